#include "ado/Connection.h"

#include <sys/stat.h>

#include <algorithm>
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
    u"NoWCHAR", u"FKSupport", u"BigInt", u"JDConv", u"NoTXN", u"SyncPragma", u"JournalMode"};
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

// A connection string may reach code only through the system's ODBC configuration: a driver
// named by its file (or a file data source, which names its own driver file) would load any
// library the string names, so opening someone else's layout could run code of theirs. The
// other items must be ones every driver the string names is given. Answers the kinds of the
// drivers named.
std::vector<TDriverKind> checkInstalled(const TObj::CUnicodeString& odbcString)
{
    const std::vector<Odbc::CStringItem> items = Odbc::SplitConnectionString(odbcString);
    std::vector<TDriverKind> kinds;
    std::vector<DriverInfo> drivers;
    bool driversRead = false;
    auto installedDrivers = [&]() -> const std::vector<DriverInfo>& {
        if (!driversRead)
            drivers = InstalledDrivers();
        driversRead = true;
        return drivers;
    };
    for (const Odbc::CStringItem& item : items) {
        const TObj::CUnicodeString value = unbraced(item.value);
        if (item.key.EqualsNoCase(u"FILEDSN") || item.key.EqualsNoCase(u"SAVEFILE"))
            ThrowCallException(CE_DriverFile, value);
        const bool driver = item.key.EqualsNoCase(u"Driver");
        if (!driver && !item.key.EqualsNoCase(u"DSN"))
            continue;
        if (looksLikeFile(value))
            ThrowCallException(CE_DriverFile, value);
        if (driver) {
            const DriverInfo* installed = findDriver(installedDrivers(), value);
            if (!installed)
                ThrowCallException(CE_NotInstalled, value);
            kinds.push_back(kindOf(*installed));
            continue;
        }
        const std::vector<DataSourceInfo> sources = InstalledDataSources();
        const auto source = std::find_if(sources.begin(), sources.end(), [&](const DataSourceInfo& s) { return s.Name.EqualsNoCase(value); });
        if (source == sources.end())
            ThrowCallException(CE_NotInstalled, value);
        const DriverInfo* installed = findDriver(installedDrivers(), source->Description);
        kinds.push_back(installed ? kindOf(*installed) : TDriverKind::Other);
    }
    for (const Odbc::CStringItem& item : items)
        for (TDriverKind kind : kinds)
            if (!allowed(kind, item.key))
                ThrowCallException(CE_KeyNotAllowed, item.key);
    return kinds;
}

// For reading only, a SQLite database must already be there: the driver would otherwise create
// an empty file at whatever path the string names.
TObj::CUnicodeString readOnlySqlite(const TObj::CUnicodeString& odbcString)
{
    TObj::CUnicodeString result;
    for (const Odbc::CStringItem& item : Odbc::SplitConnectionString(odbcString)) {
        if (item.key.EqualsNoCase(u"NoCreat"))
            continue;
        if (item.key.EqualsNoCase(u"Database")) {
            const TObj::CUnicodeString path = unbraced(item.value);
            struct stat status = {};
            if (path.IsEmpty() || ::stat(path.ToUtf8().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
                ThrowCallException(CE_NoDatabase, path);
        }
        result += item.key + u"=" + item.value + u";";
    }
    return result + u"NoCreat=1;";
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
    // The provider items are ours; everything else goes to the driver manager.
    TObj::CUnicodeString odbcString;
    for (const Odbc::CStringItem& item : Odbc::SplitConnectionString(connectionString)) {
        if (item.key.EqualsNoCase(u"Provider")) {
            const TObj::CUnicodeString provider = unquote(item.value);
            if (!provider.Upper().StartsWith(u"MSDASQL")) ThrowCallException(CE_NoProvider, provider);
            continue;
        }
        if (item.key.EqualsNoCase(u"Extended Properties")) {
            odbcString += unquote(item.value) + u";";
            continue;
        }
        if ((!user.IsEmpty() && (item.key.EqualsNoCase(u"UID") || item.key.EqualsNoCase(u"User ID"))) ||
            (!password.IsEmpty() && isSecretKey(item.key)))
            continue;
        odbcString += item.key + u"=" + item.value + u";";
    }
    if (!user.IsEmpty()) odbcString += u"UID=" + Odbc::Braced(user) + u";";
    if (!password.IsEmpty()) odbcString += u"PWD=" + Odbc::Braced(password) + u";";
    const std::vector<TDriverKind> kinds = checkInstalled(odbcString);
    const bool readOnly = m_mode == adModeRead;
    if (readOnly && std::find(kinds.begin(), kinds.end(), TDriverKind::Sqlite) != kinds.end())
        odbcString = readOnlySqlite(odbcString);

    SqliteGuard::Install();
    SQLHENV env = Odbc::Environment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    Odbc::Check(ODBC_CALL(SQLAllocHandle)(SQL_HANDLE_DBC, env, &dbc), m_errors, SQL_HANDLE_ENV, env);
    ODBC_CALL(SQLSetConnectAttrW)(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(30)), 0);
    if (readOnly) // a hint to drivers that honour it; SQLite's is made read-only by the guard
        ODBC_CALL(SQLSetConnectAttrW)(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_MODE_READ_ONLY)), 0);
    std::u16string completed(4096, u'\0');
    SQLSMALLINT completedLength = 0;
    SQLRETURN rc;
    {
        std::optional<SqliteGuard::CReadOnlyConnect> guard;
        if (readOnly)
            guard.emplace();
        rc = ODBC_CALL(SQLDriverConnectW)(dbc, nullptr, Odbc::Wide(odbcString), SQL_NTS,
            reinterpret_cast<SQLWCHAR*>(completed.data()), static_cast<SQLSMALLINT>(completed.size()), &completedLength,
            SQL_DRIVER_NOPROMPT);
    }
    if (!SQL_SUCCEEDED(rc)) {
        Odbc::CollectDiagnostics(m_errors, SQL_HANDLE_DBC, dbc);
        ODBC_CALL(SQLFreeHandle)(SQL_HANDLE_DBC, dbc);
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
