#include "ado/SqliteGuard.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <mutex>
#include <strings.h>
#include <thread>

namespace ADODB::SqliteGuard {

namespace {

// Set while this thread connects for reading only: the connection SQLite opens meanwhile is
// the driver's, and it is then still making its own settings.
thread_local bool t_readOnlyConnect = false;
// Set while a driver connects on this thread: the connection it opens goes here, and is bounded
// as these say once the driver has set it up.
thread_local sqlite3** t_opened = nullptr;
thread_local int t_longestValue = 0;
thread_local long t_busyMilliseconds = 0;

// Distinct addresses tell the authorizer which kind of connection it guards.
char s_anyConnection;
char s_readOnlyConnection;

void refuseExtension(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_error(context, "loading extensions is not allowed", -1);
}

bool isLoadExtension(const char* name) { return name && ::strcasecmp(name, "load_extension") == 0; }

void bound(sqlite3* db, int longestValue, long busyMilliseconds);
constexpr int LongestPattern = 1000;

// What a read-only connection may do once connected: read, and call functions other than
// the extension loader.

// Pragmas that read the whole file in one step of SQLite's program, which no cancel or time-out
// reaches until it is done: on a large file that is many seconds.
bool isWholeFileCheck(const char* pragma)
{
    return pragma && (::strcasecmp(pragma, "integrity_check") == 0 || ::strcasecmp(pragma, "quick_check") == 0);
}

int authorize(void* kind, int action, const char* first, const char* second, const char*, const char*)
{
    // The driver sets its own busy handler once it has opened the database and then reads the
    // schema, which waits for a lock another program holds: ours takes over before that.
    if (t_opened && *t_opened) bound(*t_opened, t_longestValue, t_busyMilliseconds);
    if (action == SQLITE_FUNCTION && isLoadExtension(second))
        return SQLITE_DENY;
    if (kind != &s_readOnlyConnection || t_readOnlyConnect)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        // Asking a pragma's value is reading; setting one (query_only among them) is not.
        return second || isWholeFileCheck(first) ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

thread_local CStopScope* t_stopScope = nullptr;

// Loading a library goes through the layer of the database's file system; every layer refuses.
void* refuseLibrary(sqlite3_vfs*, const char*) { return nullptr; }
void refusalText(sqlite3_vfs*, int size, char* text)
{
    if (size > 0) sqlite3_snprintf(size, text, "loading libraries is not allowed");
}

long long nowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int progress(void*)
{
    CStopScope* scope = t_stopScope;
    return scope && scope->Stopped() ? 1 : 0;
}

// When this thread's wait for a lock began: the handler is asked again and again, on the thread
// that waits, from 0 on for each wait.
thread_local long long t_busySince = 0;

// Waits for a lock in short sleeps, asking the running statement whether to stop meanwhile.
int waitForLock(void* busyMilliseconds, int count)
{
    const long long now = nowMilliseconds();
    if (count == 0) t_busySince = now;
    if ((t_stopScope && t_stopScope->Stopped()) || now - t_busySince >= reinterpret_cast<intptr_t>(busyMilliseconds)) {
        if (t_stopScope) t_stopScope->NoteLockGivenUp();
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 1;
}

void bound(sqlite3* db, int longestValue, long busyMilliseconds)
{
    if (longestValue > 0) {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, longestValue);
        // A LIKE or GLOB compares its pattern at every place of the text, inside one step.
        sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, LongestPattern);
    }
    sqlite3_busy_handler(db, waitForLock, reinterpret_cast<void*>(static_cast<intptr_t>(std::max(busyMilliseconds, 0L))));
}

// SQLite's printf repeats a character as often as a precision says, one at a time even once
// the value is past the longest allowed, and then answers NULL as if nothing were wrong. A
// bounded connection gets this one instead: a width or precision past the bound, or a result
// past it, fails as too long; anything else is SQLite's own printf on a private connection
// (without the bound: what its arguments can make with widths and precisions within it stays
// small enough to make, and a NULL is then SQLite's answer to the format).
long long formatArgument(sqlite3_value** argv, int argc, int& next)
{
    if (next >= argc) return 0;
    const sqlite3_int64 value = sqlite3_value_int64(argv[next++]);
    return value >= 0 ? value : value == INT64_MIN ? INT64_MAX : -value;
}

bool formatFits(const char* format, sqlite3_value** argv, int argc, long long longest)
{
    int next = 1;
    for (const char* c = format; *c; c++) {
        if (*c != '%') continue;
        if (*++c == '%' || *c == '\0') {
            if (!*c) break;
            continue;
        }
        while (*c && std::strchr("-+ #0,!", *c)) c++;
        for (int part = 0; part < 2; part++) {
            long long number = 0;
            if (*c == '*') {
                number = formatArgument(argv, argc, next);
                c++;
            } else
                for (; *c >= '0' && *c <= '9'; c++) number = std::min(number * 10 + (*c - '0'), longest + 1);
            if (number > longest) return false;
            if (part == 0 && *c == '.') c++;
            else break;
        }
        while (*c == 'l') c++;
        if (!*c) break;
        next++;
    }
    return true;
}

void boundedPrintf(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const int longest = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
    if (!formatFits(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), argv, argc, longest))
        return sqlite3_result_error_toobig(context);
    thread_local struct CPrivate {
        sqlite3* db = nullptr;
        std::vector<sqlite3_stmt*> calls; // by the number of arguments
        ~CPrivate()
        {
            for (sqlite3_stmt* call : calls) sqlite3_finalize(call);
            sqlite3_close(db);
        }
    } helper;
    if (!helper.db && sqlite3_open_v2(":memory:", &helper.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK)
        return sqlite3_result_error_nomem(context);
    if (helper.calls.size() <= static_cast<size_t>(argc)) helper.calls.resize(static_cast<size_t>(argc) + 1, nullptr);
    sqlite3_stmt*& call = helper.calls[static_cast<size_t>(argc)];
    if (!call) {
        std::string sql = "select printf(?1";
        for (int i = 2; i <= argc; i++) sql += ",?" + std::to_string(i);
        if (sqlite3_prepare_v2(helper.db, (sql + ")").c_str(), -1, &call, nullptr) != SQLITE_OK)
            return sqlite3_result_error(context, sqlite3_errmsg(helper.db), -1);
    }
    for (int i = 0; i < argc; i++) sqlite3_bind_value(call, i + 1, argv[i]);
    if (sqlite3_step(call) != SQLITE_ROW)
        sqlite3_result_error(context, sqlite3_errmsg(helper.db), -1);
    else if (sqlite3_column_bytes(call, 0) > longest)
        sqlite3_result_error_toobig(context);
    else
        sqlite3_result_value(context, sqlite3_column_value(call, 0));
    sqlite3_reset(call);
    sqlite3_clear_bindings(call);
}

int guardConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    if (t_opened && t_longestValue > 0)
        for (const char* name : {"printf", "format"})
            sqlite3_create_function_v2(db, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, boundedPrintf, nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // A function of the connection's own takes precedence over the built-in one, whatever
    // sqlite3_enable_load_extension says later; the authorizer of a driver's connection refuses it
    // besides.
    for (int arguments : {1, 2})
        sqlite3_create_function_v2(db, "load_extension", arguments, SQLITE_UTF8, nullptr, refuseExtension, nullptr, nullptr, nullptr);
    // The program and each engine module that reads a database hold a guard of their own, each
    // registered with the one SQLite of the process and run for every connection in the order
    // registered: the handlers and the authorizer of a connection are those of the guard whose
    // driver connects it alone. A guard that did not connect it would set its own over them,
    // which know nothing of the connection's bounds, its stop or its being read-only, and no
    // guard can tell whether another connects it; the refusals above are every guard's.
    if (!t_opened) return SQLITE_OK;
    // Asked often enough that steps which each take long (a function on long values) are not
    // run by the thousand between two asks.
    sqlite3_progress_handler(db, 100, progress, nullptr);
    const bool readOnly = t_readOnlyConnect;
    if (readOnly) {
        sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    }
    sqlite3_set_authorizer(db, authorize, readOnly ? &s_readOnlyConnection : &s_anyConnection);
    *t_opened = db;
    return SQLITE_OK;
}

} // namespace

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        // The layers are registered when SQLite starts; a connection may name any of them.
        for (sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr); vfs; vfs = vfs->pNext) {
            vfs->xDlOpen = refuseLibrary;
            vfs->xDlError = refusalText;
        }
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(guardConnection));
    });
}

namespace {
thread_local sqlite3* t_openedConnection = nullptr;
}

CDriverConnect::CDriverConnect(bool readOnly, int longestValue, long busyMilliseconds)
{
    Install();
    t_readOnlyConnect = readOnly;
    t_longestValue = longestValue;
    t_busyMilliseconds = busyMilliseconds;
    t_openedConnection = nullptr;
    t_opened = &t_openedConnection;
}

CDriverConnect::~CDriverConnect()
{
    t_readOnlyConnect = false;
    t_opened = nullptr;
}

sqlite3* CDriverConnect::Opened() const { return t_openedConnection; }

void BoundConnection(sqlite3* db, int longestValue, long busyMilliseconds) { bound(db, longestValue, busyMilliseconds); }

CStopScope::CStopScope(std::function<bool()> stop) : m_outer(t_stopScope), m_stop(std::move(stop))
{
    Install();
    t_stopScope = this;
}

bool CStopScope::Stopped()
{
    if (m_stopped) return true;
    const long long now = nowMilliseconds();
    if (now < m_nextAsk) return false;
    m_nextAsk = now + 50;
    return m_stopped = m_stop();
}

CStopScope::~CStopScope()
{
    t_stopScope = m_outer;
}

} // namespace ADODB::SqliteGuard
