#pragma once
#include <functional>

// Every SQLite database this process opens, through the ODBC driver or directly, is opened with
// extension loading out of reach: the driver switches SQLite's `load_extension()` on and has a
// loader of its own, and a query or connection string of someone else's layout could name any
// library with them. Once installed, no SQLite connection of the process can load a library:
// the operating-system layers SQLite loads libraries through refuse every one. A connection opened for
// reading only (a layout's query) also can write, create or attach no database file.
namespace ADODB::SqliteGuard {

// Registers the guard with SQLite for every connection opened from now on (once a process).
void Install();

// While it lives, a SQLite connection this thread opens is made read-only: no writes, no
// attached databases, no pragma that sets a value. Settings the driver makes while connecting
// are let through; the scope is left before the first statement of the caller runs.
class CReadOnlyConnect {
public:
    CReadOnlyConnect();
    ~CReadOnlyConnect();
    CReadOnlyConnect(const CReadOnlyConnect&) = delete;
    CReadOnlyConnect& operator=(const CReadOnlyConnect&) = delete;
};

// While it lives, a SQLite statement this thread runs stops as soon as `stop` answers true. It is
// asked on this thread, from SQLite's progress handler, about every 50 ms while SQLite works.
class CStopScope {
public:
    explicit CStopScope(std::function<bool()> stop);
    ~CStopScope();
    CStopScope(const CStopScope&) = delete;
    CStopScope& operator=(const CStopScope&) = delete;

private:
    CStopScope* m_outer;
    std::function<bool()> m_stop;
    long long m_nextAsk = 0;

    friend int progress(void*);
};

} // namespace ADODB::SqliteGuard
