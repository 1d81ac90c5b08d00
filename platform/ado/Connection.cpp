#include "ado/Connection.h"

#include <odbcinst.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "ado/DataSources.h"
#include "ado/OdbcSupport.h"
#include "ado/Recordset.h"
#include "ado/SqliteGuard.h"

namespace ADODB {

namespace {

TObj::CUnicodeString unquote(const TObj::CUnicodeString& value)
{
    if (value.Length() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.Last() == value[0]) {
        TObj::CUnicodeString inner = value.Mid(1, value.Length() - 2);
        inner.Replace(TObj::CUnicodeString(value[0], 2), TObj::CUnicodeString(value[0], 1));
        return inner;
    }
    return value;
}

bool isSecretKey(const TObj::CUnicodeString& key) { return key.EqualsNoCase(u"PWD") || key.EqualsNoCase(u"Password"); }

// A value as ODBC reads it: braces taken off, doubled closing braces made single.
TObj::CUnicodeString unbraced(const TObj::CUnicodeString& value)
{
    const TObj::CUnicodeString trimmed = value.Trimmed();
    if (trimmed.Length() >= 2 && trimmed[0] == u'{' && trimmed.Last() == u'}') {
        TObj::CUnicodeString inner = trimmed.Mid(1, trimmed.Length() - 2);
        inner.Replace(u"}}", u"}");
        return inner;
    }
    return trimmed;
}

// A name the driver manager would load as a library of its own rather than look up.
bool looksLikeFile(const TObj::CUnicodeString& name)
{
    const TObj::CUnicodeString lower = name.Lower();
    return lower.Find(u'/') >= 0 || lower.Find(u'\\') >= 0 || lower.EndsWith(u".so") || lower.Find(u".so.") >= 0 ||
           lower.EndsWith(u".dll") || lower.EndsWith(u".dylib");
}

enum class TDriverKind { Sqlite, Postgres, Other };

// The items each kind of driver is given: what chooses the database, the server, the login and
// harmless options. Anything else (a driver's way to load a library, run statements at login or
// write logs to a path of its own) could let someone else's layout do more than read words.
const char16_t* const AnyDriverKeys[] = {u"Driver", u"DSN", u"UID", u"PWD"};
const char16_t* const SqliteKeys[] = {u"Database", u"Timeout", u"NoCreat", u"StepAPI", u"ShortNames", u"LongNames",
    u"NoWCHAR", u"FKSupport", u"BigInt", u"JDConv", u"NoTXN", u"SyncPragma"};
const char16_t* const PostgresKeys[] = {u"Servername", u"Server", u"Port", u"Database", u"Username", u"Password", u"SSLmode", u"ReadOnly"};
const char16_t* const OtherKeys[] = {u"Database", u"Server", u"Port", u"Password"};

template <size_t N>
bool listed(const char16_t* const (&keys)[N], const TObj::CUnicodeString& key)
{
    return std::any_of(std::begin(keys), std::end(keys), [&](const char16_t* k) { return key.EqualsNoCase(k); });
}

bool allowed(TDriverKind kind, const TObj::CUnicodeString& key)
{
    if (listed(AnyDriverKeys, key))
        return true;
    switch (kind) {
    case TDriverKind::Sqlite: return listed(SqliteKeys, key);
    case TDriverKind::Postgres: return listed(PostgresKeys, key);
    case TDriverKind::Other: return listed(OtherKeys, key);
    }
    return false;
}

// Known by the library the system's configuration names for the driver.
TDriverKind kindOf(const DriverInfo& driver)
{
    for (const auto& [key, value] : driver.Attributes) {
        if (!key.EqualsNoCase(u"Driver"))
            continue;
        const TObj::CUnicodeString file = value.Mid(value.FindLast(u'/') + 1).Lower();
        if (file.Find(u"sqlite3odbc") >= 0)
            return TDriverKind::Sqlite;
        if (file.Find(u"psqlodbc") >= 0)
            return TDriverKind::Postgres;
    }
    return TDriverKind::Other;
}

const DriverInfo* findDriver(const std::vector<DriverInfo>& drivers, const TObj::CUnicodeString& name)
{
    const auto found = std::find_if(drivers.begin(), drivers.end(), [&](const DriverInfo& d) { return d.Name.EqualsNoCase(name); });
    return found == drivers.end() ? nullptr : &*found;
}

const Odbc::CStringItem* findItem(const std::vector<Odbc::CStringItem>& items, const char16_t* key)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const Odbc::CStringItem& item) { return item.key.EqualsNoCase(key); });
    return found == items.end() ? nullptr : &*found;
}

// The kind of an installed driver named by the system's configuration. A driver named by its
// file would load any library the name points at.
TDriverKind installedDriver(const TObj::CUnicodeString& name)
{
    if (looksLikeFile(name))
        ThrowCallException(CE_DriverFile, name);
    const std::vector<DriverInfo> drivers = InstalledDrivers();
    const DriverInfo* installed = findDriver(drivers, name);
    if (!installed)
        ThrowCallException(CE_NotInstalled, name);
    return kindOf(*installed);
}

// A value of the ODBC configuration, or with `key` null the keys of `section`, each ended by a
// zero: asked through the installer library, the way drivers ask it.
std::string profileText(const std::string& section, const char* key)
{
    std::string buffer(65536, '\0');
    static const auto read = reinterpret_cast<decltype(&::SQLGetPrivateProfileString)>(Odbc::InstallerFunction("SQLGetPrivateProfileString"));
    const int length = read(section.c_str(), key, "", buffer.data(), static_cast<int>(buffer.size()), "odbc.ini");
    buffer.resize(static_cast<size_t>(std::clamp(length, 0, static_cast<int>(buffer.size()) - 1)));
    return buffer;
}

// The items of a data source's entry in the ODBC configuration (user's or system's, as the
// driver manager finds it) that have a value.
std::vector<Odbc::CStringItem> dataSourceEntry(const TObj::CUnicodeString& name)
{
    const std::string section = name.ToUtf8();
    std::vector<std::string> keys;
    const std::string list = profileText(section, nullptr);
    for (size_t at = 0; at < list.size();) {
        const size_t stop = std::min(list.find('\0', at), list.size());
        if (stop > at) keys.push_back(list.substr(at, stop - at));
        at = stop + 1;
    }
    // A driver looks its own keys up one by one: those that load or write are asked by name too.
    for (const char* key : {"Driver", "LoadExt", "Tracefile", "JournalMode"}) keys.emplace_back(key);
    std::vector<Odbc::CStringItem> entry;
    for (const std::string& key : keys) {
        const TObj::CUnicodeString wide = TObj::CUnicodeString::FromUtf8(key);
        if (findItem(entry, wide.Ptr()))
            continue;
        const std::string value = profileText(section, key.c_str());
        if (!value.empty())
            entry.push_back({wide, TObj::CUnicodeString::FromUtf8(value)});
    }
    return entry;
}

// What a connection string reaches: the kind of its driver and, for a data source, the items
// of its entry in the ODBC configuration.
struct CSource {
    TDriverKind kind = TDriverKind::Other;
    std::vector<Odbc::CStringItem> entry;
};

// A connection string may reach code only through the system's ODBC configuration: a driver
// named by its file (or a file data source, which names its own driver file) would load any
// library the string names, so opening someone else's layout could run code of theirs. Every
// other item, of the string and of the data source's entry, must be one its driver is given.
CSource checkInstalled(const std::vector<Odbc::CStringItem>& items)
{
    for (const Odbc::CStringItem& item : items)
        if (item.key.EqualsNoCase(u"FILEDSN") || item.key.EqualsNoCase(u"SAVEFILE"))
            ThrowCallException(CE_DriverFile, item.value);
    const Odbc::CStringItem* driver = findItem(items, u"Driver");
    const Odbc::CStringItem* dataSource = findItem(items, u"DSN");
    CSource source;
    if (driver)
        source.kind = installedDriver(driver->value);
    if (dataSource) {
        if (looksLikeFile(dataSource->value))
            ThrowCallException(CE_DriverFile, dataSource->value);
        const std::vector<DataSourceInfo> sources = InstalledDataSources();
        if (std::none_of(sources.begin(), sources.end(), [&](const DataSourceInfo& s) { return s.Name.EqualsNoCase(dataSource->value); }))
            ThrowCallException(CE_NotInstalled, dataSource->value);
        source.entry = dataSourceEntry(dataSource->value);
        const Odbc::CStringItem* named = findItem(source.entry, u"Driver");
        if (!named)
            ThrowCallException(CE_NotInstalled, dataSource->value);
        source.kind = installedDriver(named->value);
    }
    // The driver manager would load the driver the string names and the driver read the data
    // source's entry besides; without either it would pick a default data source.
    if (driver && dataSource)
        ThrowCallException(CE_Unclear, u"DSN=" + dataSource->value);
    if (!driver && !dataSource)
        ThrowCallException(CE_NotInstalled, TObj::CUnicodeString(u"Driver"));
    for (const Odbc::CStringItem& item : items)
        if (!allowed(source.kind, item.key))
            ThrowCallException(CE_KeyNotAllowed, item.key);
    // The SQLite driver takes a string without a database for the name of one and creates it.
    if (source.kind == TDriverKind::Sqlite) {
        const Odbc::CStringItem* database = findItem(items, u"Database");
        if (!database) database = findItem(source.entry, u"Database");
        if (!database || database->value.IsEmpty())
            ThrowCallException(CE_NoDatabase, TObj::CUnicodeString());
    }
    for (const Odbc::CStringItem& item : source.entry)
        if (!allowed(source.kind, item.key) && !item.key.EqualsNoCase(u"Description"))
            ThrowCallException(CE_KeyNotAllowed, dataSource->value + u": " + item.key);
    return source;
}

// For reading only, a SQLite database must already be there: the driver would otherwise create
// an empty file at whatever path the string or the data source names.
void readOnlySqlite(std::vector<Odbc::CStringItem>& items, const CSource& source)
{
    std::erase_if(items, [](const Odbc::CStringItem& item) { return item.key.EqualsNoCase(u"NoCreat"); });
    const Odbc::CStringItem* database = findItem(items, u"Database");
    if (!database)
        database = findItem(source.entry, u"Database");
    const TObj::CUnicodeString path = database ? database->value : TObj::CUnicodeString();
    struct stat status = {};
    if (path.IsEmpty() || ::stat(path.ToUtf8().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        ThrowCallException(CE_NoDatabase, path);
    items.push_back({u"NoCreat", u"1"});
}

// How long a SQLite connection waits for a lock another one holds: its Timeout in milliseconds,
// from the string or the data source's entry, as the driver reads it (its default otherwise).
long busyMilliseconds(const std::vector<Odbc::CStringItem>& items, const CSource& source)
{
    const Odbc::CStringItem* timeout = findItem(items, u"Timeout");
    if (!timeout) timeout = findItem(source.entry, u"Timeout");
    if (!timeout) return 100000;
    const std::string digits = timeout->value.ToUtf8();
    char* end = nullptr;
    const long milliseconds = std::strtol(digits.c_str(), &end, 10);
    return end != digits.c_str() ? milliseconds : 100000;
}

} // namespace

TObj::CUnicodeString WithoutPasswords(const TObj::CUnicodeString& connectionString)
{
    // A string without a password stays exactly as written.
    TObj::CUnicodeString result;
    bool removed = false;
    for (const Odbc::CStringItem& item : Odbc::SplitConnectionString(connectionString)) {
        if (isSecretKey(item.key)) {
            removed = true;
            continue;
        }
        TObj::CUnicodeString value = item.value;
        if (item.key.EqualsNoCase(u"Extended Properties")) {
            const TObj::CUnicodeString inner = unquote(item.value);
            TObj::CUnicodeString without = WithoutPasswords(inner);
            if (!(without == inner)) {
                removed = true;
                without.Replace(u"\"", u"\"\"");
                value = u"\"" + without + u"\"";
            }
        }
        result += item.key + u"=" + value + u";";
    }
    return removed ? result : connectionString;
}

const Error& Errors::Item(long index) const
{
    if (index < 0 || index >= Count()) ThrowCallException(CE_ItemNotFound, TObj::CUnicodeString::FromInt(index));
    return m_items[static_cast<size_t>(index)];
}

Connection::Connection() = default;

Connection::~Connection()
{
    if (m_dbc) Close();
}

void* Connection::Handle() const { return m_dbc; }

void Connection::Open(const TObj::CUnicodeString& connectionString, const TObj::CUnicodeString& user,
    const TObj::CUnicodeString& password, long)
{
    m_errors.Clear();
    if (m_dbc) ThrowCallException(CE_InvalidArgument, u"The connection is already open.");
    // A provider's items are ours, in a grammar of quoted values; a string without them is the
    // driver's as it stands.
    const std::vector<Odbc::CStringItem> outer = Odbc::SplitConnectionString(connectionString);
    const bool provider = std::any_of(outer.begin(), outer.end(), [](const Odbc::CStringItem& item) {
        return item.key.EqualsNoCase(u"Provider") || item.key.EqualsNoCase(u"Extended Properties");
    });
    TObj::CUnicodeString odbcString = provider ? TObj::CUnicodeString() : connectionString;
    for (const Odbc::CStringItem& item : provider ? outer : std::vector<Odbc::CStringItem>()) {
        if (item.key.EqualsNoCase(u"Provider")) {
            const TObj::CUnicodeString name = unquote(item.value);
            if (!name.Upper().StartsWith(u"MSDASQL")) ThrowCallException(CE_NoProvider, name);
            continue;
        }
        if (item.key.EqualsNoCase(u"Extended Properties")) {
            odbcString += unquote(item.value) + u";";
            continue;
        }
        odbcString += item.key + u"=" + item.value + u";";
    }
    // Read once, checked, and handed on written anew: the driver gets exactly what was checked.
    std::vector<Odbc::CStringItem> items = Odbc::ParseConnectionString(odbcString);
    // The user name and password given take the place of the string's.
    auto given = [&](const char16_t* key, const TObj::CUnicodeString& value, const char16_t* other) {
        if (value.IsEmpty()) return;
        std::erase_if(items, [&](const Odbc::CStringItem& item) { return item.key.EqualsNoCase(key) || item.key.EqualsNoCase(other); });
        const std::vector<Odbc::CStringItem> read = Odbc::ParseConnectionString(TObj::CUnicodeString(key) + u"=" + value);
        if (read.size() != 1 || !(read.front().value == value)) ThrowCallException(CE_Unclear, key);
        items.push_back(read.front());
    };
    given(u"UID", user, u"User ID");
    given(u"PWD", password, u"Password");
    const CSource source = checkInstalled(items);
    const bool readOnly = m_mode == adModeRead;
    if (readOnly && source.kind == TDriverKind::Sqlite)
        readOnlySqlite(items, source);
    // The driver reads SQLite's rows one at a time rather than all of a result at once, so that
    // no more of a result is in memory than the query may read (LargestResult).
    if (source.kind == TDriverKind::Sqlite) {
        std::erase_if(items, [](const Odbc::CStringItem& item) { return item.key.EqualsNoCase(u"StepAPI"); });
        items.push_back({u"StepAPI", u"1"});
    }
    odbcString = Odbc::WriteConnectionString(items);

    SqliteGuard::Install();
    SQLHENV env = Odbc::Environment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    Odbc::Check(ODBC_CALL(SQLAllocHandle)(SQL_HANDLE_DBC, env, &dbc), m_errors, SQL_HANDLE_ENV, env);
    ODBC_CALL(SQLSetConnectAttrW)(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_connectionTimeout)), 0);
    if (readOnly) // a hint to drivers that honour it; SQLite's is made read-only by the guard
        ODBC_CALL(SQLSetConnectAttrW)(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_MODE_READ_ONLY)), 0);
    std::u16string completed(4096, u'\0');
    SQLSMALLINT completedLength = 0;
    SQLRETURN rc;
    sqlite3* opened = nullptr;
    const long busy = busyMilliseconds(items, source);
    // SQLite's driver reads the database while it connects, and so waits for a lock another
    // program holds: the wait ends at the login time-out or when the caller asks to stop.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point due = m_connectionTimeout > 0 ? Clock::now() + std::chrono::seconds(std::min(m_connectionTimeout, 1000000000L)) : Clock::time_point::max();
    bool cancelled = false, timedOut = false, lockGivenUp = false;
    {
        const SqliteGuard::CDriverConnect connecting(readOnly, readOnly ? static_cast<int>(LongestValue) : 0, busy);
        const SqliteGuard::CStopScope stopping([&] {
            cancelled = cancelled || (m_cancelCheck && m_cancelCheck());
            timedOut = !cancelled && Clock::now() >= due;
            return cancelled || timedOut;
        });
        rc = ODBC_CALL(SQLDriverConnectW)(dbc, nullptr, Odbc::Wide(odbcString), SQL_NTS,
            reinterpret_cast<SQLWCHAR*>(completed.data()), static_cast<SQLSMALLINT>(completed.size()), &completedLength,
            SQL_DRIVER_NOPROMPT);
        opened = connecting.Opened();
        lockGivenUp = stopping.LockGivenUp();
    }
    // The SQLite driver connects even when the database it reads meanwhile stays locked, or its
    // read was stopped: such a connection has waited its time already, and would only wait again
    // at its first statement.
    const bool stopped = cancelled || timedOut || lockGivenUp;
    if (!SQL_SUCCEEDED(rc) || stopped) {
        if (SQL_SUCCEEDED(rc))
            ODBC_CALL(SQLDisconnect)(dbc);
        else
            Odbc::CollectDiagnostics(m_errors, SQL_HANDLE_DBC, dbc);
        ODBC_CALL(SQLFreeHandle)(SQL_HANDLE_DBC, dbc);
        if (cancelled) ThrowCallException(CE_Cancelled);
        if (lockGivenUp)
            ThrowCallException(CE_Locked, TObj::CUnicodeString::FromInt(timedOut ? m_connectionTimeout : (busy + 999) / 1000));
        if (timedOut) ThrowCallException(CE_TimedOut, TObj::CUnicodeString::FromInt(m_connectionTimeout));
        // A driver may quote what it was given: no password leaves in a message or a log.
        Errors scrubbed;
        for (long i = 0; i < m_errors.Count(); i++) {
            Error error = m_errors.Item(i);
            for (const Odbc::CStringItem& item : Odbc::SplitConnectionString(odbcString)) {
                const TObj::CUnicodeString secret = unbraced(item.value);
                if (isSecretKey(item.key) && !secret.IsEmpty())
                    error.Description.Replace(secret, TObj::CUnicodeString(u'*', 8));
            }
            scrubbed.Add(std::move(error));
        }
        m_errors = std::move(scrubbed);
        TObj::CUnicodeString text;
        for (long i = 0; i < m_errors.Count(); i++) text += (i ? u"\n" : u"") + m_errors.Item(i).Description;
        ThrowCallException(CE_Failed, text);
    }
    m_dbc = dbc;
    m_sqlite = nullptr;
    if (source.kind == TDriverKind::Sqlite && opened) {
        SqliteGuard::BoundConnection(opened, readOnly ? static_cast<int>(LongestValue) : 0, busy);
        m_sqlite = opened;
        m_lockWait = busy;
    }
    completed.resize(static_cast<size_t>(std::clamp<SQLSMALLINT>(completedLength, 0, static_cast<SQLSMALLINT>(completed.size() - 1))));
    // The reported string never carries a password.
    m_completedString.Empty();
    for (const Odbc::CStringItem& item : Odbc::SplitConnectionString(TObj::CUnicodeString(completed))) {
        if (isSecretKey(item.key)) continue;
        m_completedString += item.key + u"=" + item.value + u";";
    }
    m_transactionLevel = 0;
    m_dbmsName = Odbc::InfoText(m_dbc, m_errors, SQL_DBMS_NAME);
}

void Connection::Close()
{
    m_errors.Clear();
    if (!m_dbc) ThrowCallException(CE_ObjectClosed);
    SQLHDBC dbc = std::exchange(m_dbc, nullptr);
    m_sqlite = nullptr;
    // Nothing left open is committed on the way out.
    if (m_transactionLevel) ODBC_CALL(SQLEndTran)(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
    m_transactionLevel = 0;
    ODBC_CALL(SQLDisconnect)(dbc);
    ODBC_CALL(SQLFreeHandle)(SQL_HANDLE_DBC, dbc);
    m_completedString.Empty();
    m_dbmsName.Empty();
}

TObj::CUnicodeString Connection::ConnectionString() const
{
    if (!m_dbc) return {};
    TObj::CUnicodeString quoted = m_completedString;
    quoted.Replace(u"\"", u"\"\"");
    return u"Provider=MSDASQL.1;Extended Properties=\"" + quoted + u"\"";
}

void Connection::PutCursorLocation(long location)
{
    if (location != adUseServer && location != adUseClient) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(location));
    m_cursorLocation = location;
}

void Connection::PutMode(long mode)
{
    if (mode != adModeUnknown && mode != adModeRead) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(mode));
    if (m_dbc) ThrowCallException(CE_InvalidArgument, u"The connection is already open.");
    m_mode = mode;
}

void Connection::PutConnectionTimeout(long seconds)
{
    if (seconds < 0) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(seconds));
    m_connectionTimeout = seconds;
}

void Connection::PutCommandTimeout(long seconds)
{
    if (seconds < 0) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(seconds));
    m_commandTimeout = seconds;
}

CVariant Connection::GetProperty(const TObj::CUnicodeString& name) const
{
    static const std::pair<const char16_t*, SQLUSMALLINT> properties[] = {
        {u"DBMS Name", SQL_DBMS_NAME},
        {u"DBMS Version", SQL_DBMS_VER},
        {u"Driver Name", SQL_DRIVER_NAME},
    };
    for (const auto& [propertyName, info] : properties) {
        if (!name.EqualsNoCase(propertyName)) continue;
        if (!m_dbc) ThrowCallException(CE_ObjectClosed);
        if (info == SQL_DBMS_NAME) return CVariant(m_dbmsName);
        return CVariant(Odbc::InfoText(m_dbc, const_cast<Errors&>(m_errors), info));
    }
    ThrowCallException(CE_ItemNotFound, name);
}

long Connection::BeginTrans()
{
    m_errors.Clear();
    if (!m_dbc) ThrowCallException(CE_ObjectClosed);
    if (m_transactionLevel) ThrowCallException(CE_NotSupported, u"Transactions cannot be nested.");
    Odbc::Check(ODBC_CALL(SQLSetConnectAttrW)(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0), m_errors,
        SQL_HANDLE_DBC, m_dbc);
    return m_transactionLevel = 1;
}

void Connection::CommitTrans() { endTransaction(true); }

void Connection::RollbackTrans() { endTransaction(false); }

void Connection::endTransaction(bool commit)
{
    m_errors.Clear();
    if (!m_dbc) ThrowCallException(CE_ObjectClosed);
    if (!m_transactionLevel) ThrowCallException(CE_InvalidArgument, u"No transaction is active.");
    Odbc::Check(ODBC_CALL(SQLEndTran)(SQL_HANDLE_DBC, m_dbc, commit ? SQL_COMMIT : SQL_ROLLBACK), m_errors, SQL_HANDLE_DBC, m_dbc);
    m_transactionLevel = 0;
    Odbc::Check(ODBC_CALL(SQLSetConnectAttrW)(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0), m_errors,
        SQL_HANDLE_DBC, m_dbc);
}

} // namespace ADODB
