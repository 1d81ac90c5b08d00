#pragma once
// Every SQLite database this process opens, through the ODBC driver or directly, is opened with
// extension loading out of reach: the driver switches SQLite's `load_extension()` on, and a
// query of someone else's layout could name any library with it. A connection opened for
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

} // namespace ADODB::SqliteGuard
