#include "ado/SqliteGuard.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <strings.h>

namespace ADODB::SqliteGuard {

namespace {

// Set while this thread connects for reading only: the connection SQLite opens meanwhile is
// the driver's, and it is then still making its own settings.
thread_local bool t_readOnlyConnect = false;

// Distinct addresses tell the authorizer which kind of connection it guards.
char s_anyConnection;
char s_readOnlyConnection;

void refuseExtension(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_error(context, "loading extensions is not allowed", -1);
}

bool isLoadExtension(const char* name) { return name && ::strcasecmp(name, "load_extension") == 0; }

// What a read-only connection may do once connected: read, and call functions other than
// the extension loader.
int authorize(void* kind, int action, const char*, const char* second, const char*, const char*)
{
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
        return second ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

int guardConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    // A function of the connection's own takes precedence over the built-in one, whatever
    // sqlite3_enable_load_extension says later; the authorizer refuses it besides.
    for (int arguments : {1, 2})
        sqlite3_create_function_v2(db, "load_extension", arguments, SQLITE_UTF8, nullptr, refuseExtension, nullptr, nullptr, nullptr);
    const bool readOnly = t_readOnlyConnect;
    if (readOnly) {
        sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    }
    sqlite3_set_authorizer(db, authorize, readOnly ? &s_readOnlyConnection : &s_anyConnection);
    return SQLITE_OK;
}

} // namespace

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(guardConnection)); });
}

CReadOnlyConnect::CReadOnlyConnect()
{
    Install();
    t_readOnlyConnect = true;
}

CReadOnlyConnect::~CReadOnlyConnect()
{
    t_readOnlyConnect = false;
}

} // namespace ADODB::SqliteGuard
