#include "ado/SqliteGuard.h"

#include <sqlite3.h>

#include <chrono>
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

} // namespace

int progress(void*)
{
    CStopScope* scope = t_stopScope;
    if (!scope) return 0;
    const long long now = nowMilliseconds();
    if (now < scope->m_nextAsk) return 0;
    scope->m_nextAsk = now + 50;
    return scope->m_stop() ? 1 : 0;
}

namespace {

int guardConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_progress_handler(db, 1000, progress, nullptr);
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

CReadOnlyConnect::CReadOnlyConnect()
{
    Install();
    t_readOnlyConnect = true;
}

CReadOnlyConnect::~CReadOnlyConnect()
{
    t_readOnlyConnect = false;
}

CStopScope::CStopScope(std::function<bool()> stop) : m_outer(t_stopScope), m_stop(std::move(stop))
{
    Install();
    t_stopScope = this;
}

CStopScope::~CStopScope()
{
    t_stopScope = m_outer;
}

} // namespace ADODB::SqliteGuard
