#pragma once
#include <functional>

struct sqlite3;

// Every SQLite database this process opens, through the ODBC driver or directly, is opened with
// extension loading out of reach: the driver switches SQLite's `load_extension()` on and has a
// loader of its own, and a query or connection string of someone else's layout could name any
// library with them. Once installed, no SQLite connection of the process can load a library:
// the operating-system layers SQLite loads libraries through refuse every one. A connection opened for
// reading only (a layout's query) also can write, create or attach no database file.
namespace ADODB::SqliteGuard {

// Registers the guard with SQLite for every connection opened from now on (once a process).
void Install();

// While it lives, the SQLite connection a driver opens on this thread is noted and bounded
// (BoundConnection) from the driver's first statement on, and with `readOnly` made read-only: no
// writes, no attached databases, no pragma that sets a value. Settings the driver makes while
// connecting are let through; the scope is left before the first statement of the caller runs.
class CDriverConnect {
public:
    CDriverConnect(bool readOnly, int longestValue, long busyMilliseconds);
    ~CDriverConnect();
    CDriverConnect(const CDriverConnect&) = delete;
    CDriverConnect& operator=(const CDriverConnect&) = delete;
    // The connection opened meanwhile, null when none was.
    sqlite3* Opened() const;
};

// Bounds a connection a driver opened: with `longestValue` above 0 no value it makes or reads is
// longer than that many bytes (which also bounds how long one step of SQLite's program can take,
// with LIKE patterns kept short and printf made to say when it goes past), and a database
// another connection keeps locked is waited for until the running statement is told to stop
// (CStopScope), or at most `busyMilliseconds`. Replaces the driver's own busy handler, which
// asks nothing while it waits.
void BoundConnection(sqlite3* db, int longestValue, long busyMilliseconds);

// While it lives, a SQLite statement this thread runs stops as soon as `stop` answers true. It is
// asked on this thread about every 50 ms while SQLite works (from SQLite's progress handler) or
// waits for a lock (from the busy handler of a bounded connection).
class CStopScope {
public:
    explicit CStopScope(std::function<bool()> stop);
    ~CStopScope();
    CStopScope(const CStopScope&) = delete;
    CStopScope& operator=(const CStopScope&) = delete;
    // Asks `stop` unless it was asked less than 50 ms ago; true once it answered true.
    bool Stopped();
    // Whether a wait for a lock another connection holds ended without the lock (stopped, or
    // at the connection's own longest wait): what failed then was the lock, not the statement.
    bool LockGivenUp() const { return m_lockGivenUp; }
    void NoteLockGivenUp() { m_lockGivenUp = true; }

private:
    CStopScope* m_outer;
    std::function<bool()> m_stop;
    long long m_nextAsk = 0;
    bool m_stopped = false;
    bool m_lockGivenUp = false;
};

} // namespace ADODB::SqliteGuard
