/*
 * Loads the ODBC driver manager at run time and builds on it what statements need: connection
 * strings taken apart and written, driver diagnostics turned into exceptions, time-outs and
 * cancelling, and column values read into variants. A CStatement takes its handle from an open
 * Connection and leaves its diagnostics in that connection's Errors. SetTimeout starts the clock:
 * a SQLite statement is stopped by a check that looks at the time, while one of another driver is
 * cancelled from a shared watch thread. ReadColumn then fetches values through the statement,
 * which refuses those too long for a connection opened for reading only.
 */
#include "ado/OdbcSupport.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace ADODB::Odbc {

namespace {

// Long values are read in pieces of this many bytes.
constexpr SQLLEN pieceBytes = 32768;

} // namespace

namespace {

// A function of a library loaded by its soname (or its plain name) once and kept: drivers the
// driver manager loads stay in the process too.
void* libraryFunction(void* library, const char* soname, const char16_t* what, const char* name)
{
    // Tested at each lookup and not at loading, so a library that is absent raises an error
    // whenever a function of it is wanted, not just the first time.
    if (library == nullptr)
        ThrowCallException(CE_Failed, u"The " + TObj::CUnicodeString(what) + u" (" + TObj::CUnicodeString::FromUtf8(soname) + u") cannot be loaded.");
    void* function = dlsym(library, name);
    if (function == nullptr)
        ThrowCallException(CE_Failed, u"The " + TObj::CUnicodeString(what) + u" has no " + TObj::CUnicodeString::FromUtf8(name) + u".");
    return function;
}

// RTLD_NOW makes a library with unresolved symbols fail here instead of in the middle of a later
// call; RTLD_GLOBAL lets libraries loaded afterwards use its symbols. The plain name is tried only
// when the soname cannot be loaded.
void* openLibrary(const char* soname, const char* plain)
{
    void* handle = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
    return handle != nullptr ? handle : dlopen(plain, RTLD_NOW | RTLD_GLOBAL);
}

} // namespace

void* DriverManagerFunction(const char* name)
{
    // Loaded by the first call, also when several threads come at once. A failed load is kept as
    // null, so it is not tried again in this process.
    static void* const library = openLibrary(PRAXEL_ODBC_LIBRARY, "libodbc.so");
    return libraryFunction(library, PRAXEL_ODBC_LIBRARY, u"ODBC driver manager", name);
}

void* InstallerFunction(const char* name)
{
    static void* const library = openLibrary(PRAXEL_ODBCINST_LIBRARY, "libodbcinst.so");
    return libraryFunction(library, PRAXEL_ODBCINST_LIBRARY, u"ODBC installer library", name);
}

SQLHENV Environment()
{
    // One environment serves the whole process and is not freed. If the initialiser raises, the
    // static stays unset and the next call tries again.
    static SQLHENV env = [] {
        SQLHENV handle = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(ODBC_CALL(SQLAllocHandle)(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
            ThrowCallException(CE_Failed, u"The ODBC driver manager cannot be initialised.");
        // The version has to be declared before a connection handle is allocated from the
        // environment; the driver manager refuses the allocation otherwise.
        ODBC_CALL(SQLSetEnvAttr)(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return handle;
    }();
    return env;
}

// Splits "key=value;key={va;lue};key=\"va;lue\"" into its items.
std::vector<CStringItem> SplitConnectionString(const TObj::CUnicodeString& text)
{
    // This reader is lenient and raises nothing over the form of the text, unlike
    // ParseConnectionString. "UID=me;Trusted;PWD={a;b}" gives UID with "me", Trusted with no
    // value, and PWD with "{a;b}": braces and quotes stay part of the value.
    std::vector<CStringItem> items;
    const std::u16string& s = text.Str();
    size_t i = 0;
    while (i < s.size()) {
        const size_t equals = s.find(u'=', i);
        const size_t semicolon = s.find(u';', i);
        if (equals == std::u16string::npos || (semicolon != std::u16string::npos && semicolon < equals)) {
            // An item without a value is kept as a key alone.
            const size_t end = semicolon == std::u16string::npos ? s.size() : semicolon;
            TObj::CUnicodeString key(s.substr(i, end - i));
            if (!key.Trim().IsEmpty()) items.push_back({key, {}});
            i = end + 1;
            continue;
        }
        CStringItem item;
        item.key = TObj::CUnicodeString(s.substr(i, equals - i));
        item.key.Trim();
        size_t j = equals + 1;
        while (j < s.size() && s[j] == u' ') j++;
        size_t end = j;
        // Inside braces or quotes a semicolon does not end the item. Text between the closing
        // character and the next semicolon still belongs to the value, and a value that is never
        // closed runs to the end of the string.
        if (j < s.size() && (s[j] == u'{' || s[j] == u'"' || s[j] == u'\'')) {
            const char16_t close = s[j] == u'{' ? u'}' : s[j];
            end = j + 1;
            while (end < s.size()) {
                if (s[end] == close) {
                    // A doubled closing character stands for itself.
                    if (end + 1 < s.size() && s[end + 1] == close) { end += 2; continue; }
                    end++;
                    break;
                }
                end++;
            }
            while (end < s.size() && s[end] != u';') end++;
        } else {
            end = s.find(u';', j);
            if (end == std::u16string::npos) end = s.size();
        }
        item.value = TObj::CUnicodeString(s.substr(j, end - j));
        item.value.TrimRight();
        if (!item.key.IsEmpty()) items.push_back(std::move(item));
        i = end + 1;
    }
    return items;
}

namespace {

// The SQLite driver keeps a name or path in a buffer of 512 bytes and an option's value in one
// of 32, and cuts what is longer.
constexpr size_t longestName = 500;
constexpr size_t longestOption = 31;
// Keys whose values may have the longer length, compared without regard to case. Any key not
// listed here is held to the limit of an option.
const char16_t* const NameKeys[] = {u"Database", u"Driver", u"DSN", u"UID", u"PWD", u"LoadExt", u"Tracefile", u"FILEDSN", u"SAVEFILE", u"Server", u"Servername",
    u"Username", u"Password"};

[[noreturn]] void unclear(const std::u16string& near) { ThrowCallException(CE_Unclear, TObj::CUnicodeString(near)); }

std::u16string trimmedSpaces(const std::u16string& s)
{
    const size_t first = s.find_first_not_of(u' ');
    if (first == std::u16string::npos) return {};
    return s.substr(first, s.find_last_not_of(u' ') - first + 1);
}

} // namespace

// The strict reader: it raises CE_Unclear for an item without "=", an odd character in a key, a
// special character inside a quoted value, a repeated key or a value the driver would cut. Empty
// items are skipped, so an empty text gives no items.
std::vector<CStringItem> ParseConnectionString(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    // With printable ASCII alone a character is one byte, so the length limits below, which are
    // the driver's byte counts, can be compared with character counts.
    for (const char16_t c : s)
        if (c < 0x20 || c > 0x7E) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            unclear(TObj::CUnicodeString::FromUtf8(code).Str());
        }
    std::vector<CStringItem> items;
    size_t start = 0;
    while (start <= s.size()) {
        // Semicolons are split on without regard to quoting. That is enough, because a quoted
        // value holding one is refused: "PWD={a;b}" yields the piece "PWD={a", whose value does
        // not end with its closing brace.
        size_t end = s.find(u';', start);
        if (end == std::u16string::npos) end = s.size();
        const std::u16string written = s.substr(start, end - start);
        const std::u16string item = trimmedSpaces(written);
        start = end + 1;
        if (item.empty()) continue;
        const size_t equals = item.find(u'=');
        if (equals == std::u16string::npos) unclear(item);
        const std::u16string key = trimmedSpaces(item.substr(0, equals));
        if (key.empty() || key.find_first_of(u" {}()[],;?*!@=\"'") != std::u16string::npos) unclear(item);
        std::u16string value = trimmedSpaces(item.substr(equals + 1));
        const char16_t open = value.empty() ? u'\0' : value.front();
        if (open == u'{' || open == u'"' || open == u'\'') {
            const char16_t close = open == u'{' ? u'}' : open;
            // A quoted value that is not closed, or is a lone opening character, gets ";" as its
            // inner text. Each of the three sets tested next contains it, so the same test refuses
            // the item.
            const std::u16string inner = value.size() >= 2 && value.back() == close ? value.substr(1, value.size() - 2) : std::u16string(1, u';');
            if (inner.find_first_of(open == u'{' ? u";={}" : (open == u'"' ? u";=\"" : u";='")) != std::u16string::npos) unclear(item);
            // Braces are dropped and quotes are kept: {SQLite3} becomes SQLite3, while "x" stays
            // as written.
            if (open == u'{') value = inner;
        }
        const bool name = std::any_of(std::begin(NameKeys), std::end(NameKeys), [&](const char16_t* k) { return TObj::CUnicodeString(key).EqualsNoCase(k); });
        // The driver cuts a value with the spaces around it, as written.
        const size_t writtenLength = written.size() - written.find(u'=') - 1;
        // The length counts everything after the first "=" of the untrimmed piece, braces and
        // spaces included: "Timeout= 500 " counts five characters, not three.
        if (writtenLength > (name ? longestName : longestOption)) unclear(key);
        // Without a driver or data source the driver manager picks one of its own.
        if (value.empty() && (TObj::CUnicodeString(key).EqualsNoCase(u"Driver") || TObj::CUnicodeString(key).EqualsNoCase(u"DSN"))) unclear(item);
        for (const CStringItem& known : items)
            if (known.key.EqualsNoCase(TObj::CUnicodeString(key))) unclear(key);
        items.push_back({TObj::CUnicodeString(key), TObj::CUnicodeString(std::move(value))});
    }
    return items;
}

// Adds no braces or quotes, so a value must not hold a semicolon of its own. Values from
// ParseConnectionString never do, as that function splits at each one.
TObj::CUnicodeString WriteConnectionString(const std::vector<CStringItem>& items)
{
    TObj::CUnicodeString text;
    for (const CStringItem& item : items) text += item.key + u"=" + item.value + u";";
    return text;
}

// The value "a}b" becomes "{a}}b}". Without the doubling, a reader would take the first closing
// brace for the end of the value.
TObj::CUnicodeString Braced(const TObj::CUnicodeString& value)
{
    TObj::CUnicodeString inner = value;
    inner.Replace(u"}", u"}}");
    return u"{" + inner + u"}";
}

// Has to run before another ODBC call on the same handle, since such a call discards the records
// of the failed one. Records are numbered from 1 and are read until a number has none.
void CollectDiagnostics(Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle)
{
    errors.Clear();
    for (SQLSMALLINT record = 1;; record++) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // The first call passes no buffer and only learns the length in characters; the second
        // fetches the text into a buffer one larger, for the terminating zero.
        if (!SQL_SUCCEEDED(ODBC_CALL(SQLGetDiagRecW)(handleType, handle, record, state, &native, nullptr, 0, &length))) break;
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        ODBC_CALL(SQLGetDiagRecW)(handleType, handle, record, state, &native, reinterpret_cast<SQLWCHAR*>(text.data()),
            static_cast<SQLSMALLINT>(text.size()), &length);
        text.resize(static_cast<size_t>(std::min<SQLSMALLINT>(length, static_cast<SQLSMALLINT>(text.size() - 1))));
        Error error;
        error.Description = TObj::CUnicodeString(std::move(text)).TrimRight();
        error.SQLState = TObj::CUnicodeString(reinterpret_cast<const char16_t*>(state));
        error.NativeError = native;
        errors.Add(std::move(error));
    }
}

// Does not return: it raises CE_Failed with the descriptions of the records joined by line breaks.
// The records themselves stay in errors for the caller to look at.
void Fail(Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle)
{
    CollectDiagnostics(errors, handleType, handle);
    TObj::CUnicodeString text;
    for (long i = 0; i < errors.Count(); i++) {
        if (i) text += u'\n';
        text += errors.Item(i).Description;
    }
    if (text.IsEmpty()) text = u"The ODBC driver reported a failure without a description.";
    ThrowCallException(CE_Failed, text);
}

// A statement of a driver other than SQLite's given a time-out, watched by the process's one
// watch thread: once its time is up it is cancelled (ODBC's way of stopping a call running on
// another thread), and again every fifth of a second until the statement is done (a cancel that
// comes between two calls is otherwise lost).
class CStatement::CWatch {
public:
    CWatch(SQLHSTMT stmt, long seconds);
    ~CWatch();
    bool Fired() const { return m_fired; }

private:
    class CWatcher;
    SQLHSTMT m_stmt;
    std::chrono::steady_clock::time_point m_due; // guarded by the watcher's lock
    // Written by the watch thread but read by Fired without the watcher's lock, hence atomic.
    std::atomic<bool> m_fired = false;
};

// One thread for all statements: starting a thread for each one costs more than most statements.
class CStatement::CWatch::CWatcher {
public:
    static CWatcher& Get()
    {
        static CWatcher watcher;
        return watcher;
    }
    void Add(CWatch* watch)
    {
        std::lock_guard lock(m_mutex);
        m_watches.push_back(watch);
        // The thread may be asleep without limit, or until a later time than this watch's. Waking
        // it makes it work out its next time again.
        m_wake.notify_all();
    }
    // Returns once no cancel of the statement is under way.
    void Remove(CWatch* watch)
    {
        // The watch thread holds this lock while it calls SQLCancel, so waiting for the lock waits
        // for the cancel too. After that the pointer is gone from the list and both the watch and
        // its handle may be freed.
        std::lock_guard lock(m_mutex);
        std::erase(m_watches, watch);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<CWatch*> m_watches;
    bool m_stop = false;
    std::thread m_thread; // last: started when the rest is ready

    CWatcher() : m_thread([this] { run(); }) {}
    ~CWatcher()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock so that the thread cannot test the flag, miss the change and then
            // go to sleep for good.
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void run()
    {
        // The lock is held except while waiting. With watches due at 10 s and 12 s the thread
        // sleeps until 10 s, cancels the first, moves its time to 10.2 s and sleeps until then. A
        // wake-up without cause does no harm, as the times are compared afresh in each round.
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            const auto now = std::chrono::steady_clock::now();
            auto next = std::chrono::steady_clock::time_point::max();
            for (CWatch* watch : m_watches) {
                if (watch->m_due <= now) {
                    watch->m_fired = true;
                    ODBC_CALL(SQLCancel)(watch->m_stmt);
                    watch->m_due = now + std::chrono::milliseconds(200);
                }
                next = std::min(next, watch->m_due);
            }
            // The maximum is left only when there are no watches, so the thread then sleeps until
            // Add or the destructor wakes it.
            if (next == std::chrono::steady_clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }
};

CStatement::CWatch::CWatch(SQLHSTMT stmt, long seconds)
    // A time-out of more than thirty years is none: the clock would overflow before it.
    : m_stmt(stmt), m_due(std::chrono::steady_clock::now() + std::chrono::seconds(std::min(seconds, 1000000000L)))
{
    // Comes after the members are set, because the watch thread may read them as soon as the watch
    // is in the list. The list holds its address, so the watch must stay where it is until it is
    // destroyed.
    CWatcher::Get().Add(this);
}

CStatement::CWatch::~CWatch() { CWatcher::Get().Remove(this); }

// The wait for locks is rounded up to whole seconds for the message: 2500 ms gives 3, 0 gives 0.
// Only a connection in adModeRead makes the statement bounded.
CStatement::CStatement(Connection& connection)
    : m_errors(connection.GetErrors()), m_sqlite(connection.SqliteHandle()), m_bounded(connection.Mode() == adModeRead),
      m_busySeconds((connection.LockWaitMilliseconds() + 999) / 1000)
{
    SQLHDBC dbc = connection.Handle();
    if (!dbc) ThrowCallException(CE_ObjectClosed);
    Odbc::Check(ODBC_CALL(SQLAllocHandle)(SQL_HANDLE_STMT, dbc, &m_stmt), m_errors, SQL_HANDLE_DBC, dbc);
    const std::function<bool()>& cancelled = connection.CancelCheck();
    // The check is captured as a copy, so replacing the connection's check later does not change a
    // statement that already exists. SQLite needs this scope even without a check, since its
    // time-out is noticed here. The closure also points to the statement, which must therefore not
    // move.
    if (cancelled || m_sqlite)
        m_stopScope.emplace([this, cancelled] {
            if (cancelled && cancelled()) m_cancelled = true;
            if (!m_cancelled && std::chrono::steady_clock::now() >= m_due) m_timedOut = true;
            return m_cancelled || m_timedOut;
        });
}

CStatement::~CStatement()
{
    // The watch goes first: its destructor waits for a cancel under way, which would otherwise be
    // using a handle already freed.
    m_watch.reset();
    if (m_stmt != SQL_NULL_HSTMT) ODBC_CALL(SQLFreeHandle)(SQL_HANDLE_STMT, m_stmt);
}

// Returns quietly when nothing stopped the statement. Cancelling is told before a time-out, so a
// statement that met both raises CE_Cancelled. The time-out has two sources, the stop check's flag
// and the watch of another driver.
void CStatement::CheckStopped() const
{
    if (m_cancelled) ThrowCallException(CE_Cancelled);
    // Its time went by waiting for a lock another program holds: the lock is what to tell of.
    if (m_timedOut && lockGivenUp()) ThrowCallException(CE_Locked, TObj::CUnicodeString::FromInt(m_seconds));
    if (m_timedOut || (m_watch && m_watch->Fired())) ThrowCallException(CE_TimedOut, TObj::CUnicodeString::FromInt(m_seconds));
}

bool CStatement::lockGivenUp() const
{
    if (m_stopScope && m_stopScope->LockGivenUp()) return true;
    // The mask reduces an extended result code to its primary one: SQLITE_BUSY_SNAPSHOT, 517,
    // becomes 5, which is SQLITE_BUSY. For other drivers the code counts as SQLITE_OK.
    const int code = m_sqlite ? sqlite3_errcode(static_cast<sqlite3*>(m_sqlite)) & 0xff : SQLITE_OK;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The length is in characters for text and bytes for binary. Exactly 65536 still passes and 65537
// raises; the message gives the bound as 64. A connection that is not bounded accepts any length.
void CStatement::CheckValueLength(int64_t length) const
{
    if (m_bounded && length > LongestValue) ThrowCallException(CE_ValueTooLong, TObj::CUnicodeString::FromInt(LongestValue / 1024));
}

void CStatement::CheckResultSize(int64_t bytes) const
{
    if (m_bounded && bytes > LargestResult)
        ThrowCallException(CE_ResultTooLarge, TObj::CUnicodeString::FromInt(static_cast<long>(LargestResult / (1024 * 1024))));
}

void CStatement::fail()
{
    // SQLite refuses to make or read a value past the connection's bound.
    if (m_sqlite && sqlite3_errcode(static_cast<sqlite3*>(m_sqlite)) == SQLITE_TOOBIG) {
        // The records are read first because CheckValueLength raises without collecting them. It
        // raises only on a bounded connection; otherwise the failure goes on to the general case
        // below, where collecting again starts from an empty list.
        CollectDiagnostics(m_errors, SQL_HANDLE_STMT, m_stmt);
        CheckValueLength(LongestValue + 1);
    }
    // The connection's own longest wait for a lock (the driver's Timeout) passed.
    if (lockGivenUp()) {
        CollectDiagnostics(m_errors, SQL_HANDLE_STMT, m_stmt);
        ThrowCallException(CE_Locked, TObj::CUnicodeString::FromInt(m_busySeconds));
    }
    Fail(m_errors, SQL_HANDLE_STMT, m_stmt);
}

void CStatement::SetTimeout(long seconds)
{
    // The result is not looked at, as a driver may not support the attribute. The time-out does
    // not rest on it: the due time or the watch below enforces it.
    ODBC_CALL(SQLSetStmtAttr)(m_stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
    // Time counts from this call, so it belongs just before the run. The old watch is removed
    // first, or it could cancel the new run. An earlier time-out is forgotten here, but a cancel
    // is not.
    m_watch.reset();
    m_seconds = seconds;
    m_timedOut = false;
    // A time-out of more than thirty years is none: the clock would overflow before it.
    m_due = seconds > 0 ? std::chrono::steady_clock::now() + std::chrono::seconds(std::min(seconds, 1000000000L))
                        : std::chrono::steady_clock::time_point::max();
    // SQLite needs no watch, as its stop check compares the clock with the due time. Zero seconds
    // means no limit.
    if (seconds > 0 && !m_sqlite) m_watch = std::make_unique<CWatch>(m_stmt, seconds);
}

long DataTypeOfSqlType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_CHAR: return adChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WCHAR: return adWChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return adNumeric;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_INTEGER: return adInteger;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_BIT: return adBoolean;
    case SQL_TINYINT: return adTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    case SQL_DATE:
    case SQL_TYPE_DATE: return adDBDate;
    case SQL_TIME:
    case SQL_TYPE_TIME: return adDBTime;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return adDBTimeStamp;
    case SQL_GUID: return adGUID;
    // A type not listed is described as wide text, in line with ReadColumn, which reads such a
    // column as text.
    default: return adVarWChar;
    }
}

bool IsLongSqlType(SQLSMALLINT sqlType)
{
    return sqlType == SQL_LONGVARCHAR || sqlType == SQL_WLONGVARCHAR || sqlType == SQL_LONGVARBINARY;
}

// Only the variable and long types are named, so SQL_CHAR and SQL_BINARY count as fixed along with
// numbers and dates.
bool IsFixedLengthSqlType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return false;
    default: return true;
    }
}

namespace {

// Reads a character or binary value piece by piece, growing by what each piece delivered.
CVariant readPieces(CStatement& stmt, SQLUSMALLINT column, bool binary, int64_t& reportedSize)
{
    // A text of 40000 characters is 80000 bytes, and a piece holds 32766 of them beside the
    // terminator. The calls announce 80000, 47234 and 14468 bytes left; the first two deliver
    // 32766 each and the third the rest, with SQL_SUCCESS.
    std::vector<uint8_t> data;
    std::vector<uint8_t> piece(static_cast<size_t>(pieceBytes));
    const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_WCHAR;
    // A wide text piece ends with a terminating character that is not part of the data.
    const SQLLEN usable = binary ? pieceBytes : pieceBytes - static_cast<SQLLEN>(sizeof(SQLWCHAR));
    reportedSize = -1;
    const int64_t unit = binary ? 1 : static_cast<int64_t>(sizeof(SQLWCHAR));
    for (bool first = true;; first = false) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = ODBC_CALL(SQLGetData)(stmt.Handle(), column, cType, piece.data(), pieceBytes, &indicator);
        if (rc == SQL_NO_DATA) break;
        stmt.Check(rc);
        if (indicator == SQL_NULL_DATA) return CVariant::Null();
        // Only the first call announces the whole size, in bytes; later ones tell what is left. It
        // stays -1 when the driver does not know the total or the value is null.
        if (first && indicator >= 0) reportedSize = indicator;
        // A value announced, or found, longer than one may be is refused before it is read on.
        if (indicator >= 0) stmt.CheckValueLength((static_cast<int64_t>(data.size()) + indicator) / unit);
        // When the total is unknown or larger than the piece, the piece is full. The terminator is
        // left out, or a zero would appear in the text at every seam.
        const SQLLEN got = indicator == SQL_NO_TOTAL || indicator > usable ? usable : indicator;
        data.insert(data.end(), piece.begin(), piece.begin() + got);
        stmt.CheckValueLength(static_cast<int64_t>(data.size()) / unit);
        if (rc == SQL_SUCCESS) break; // the last piece
        if (got == 0) break;          // a driver that stops delivering ends the value
    }
    if (binary) return CVariant::FromBytes(std::move(data));
    std::u16string text(data.size() / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * 2);
    return CVariant(TObj::CUnicodeString(std::move(text)));
}

} // namespace

CVariant ReadColumn(CStatement& stmt, SQLUSMALLINT column, SQLSMALLINT sqlType, int64_t& reportedSize)
{
    reportedSize = -1;
    SQLLEN indicator = 0;
    // Reads a value of fixed size and answers whether there was one. The reported size is that of
    // the C type read into, so a SQL_SMALLINT reports 4, and a null leaves it at -1.
    auto fixed = [&](SQLSMALLINT cType, void* target, SQLLEN size) {
        stmt.Check(ODBC_CALL(SQLGetData)(stmt.Handle(), column, cType, target, size, &indicator));
        if (indicator != SQL_NULL_DATA) reportedSize = size;
        return indicator != SQL_NULL_DATA;
    };
    switch (sqlType) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT: {
        SQLINTEGER value = 0;
        return fixed(SQL_C_SLONG, &value, sizeof value) ? CVariant(static_cast<int>(value)) : CVariant::Null();
    }
    case SQL_BIGINT: {
        SQLBIGINT value = 0;
        return fixed(SQL_C_SBIGINT, &value, sizeof value) ? CVariant::FromInt64(value) : CVariant::Null();
    }
    case SQL_BIT: {
        unsigned char value = 0;
        return fixed(SQL_C_BIT, &value, sizeof value) ? CVariant(value != 0) : CVariant::Null();
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        double value = 0;
        return fixed(SQL_C_DOUBLE, &value, sizeof value) ? CVariant(value) : CVariant::Null();
    }
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: {
        // Plain dates are fetched as timestamps too; ODBC fills the time with zeros, so one
        // conversion serves both.
        SQL_TIMESTAMP_STRUCT value{};
        return fixed(SQL_C_TYPE_TIMESTAMP, &value, sizeof value) ? CVariant::FromDate(DateOfTimestamp(value)) : CVariant::Null();
    }
    case SQL_TIME:
    case SQL_TYPE_TIME: {
        SQL_TIME_STRUCT value{};
        if (!fixed(SQL_C_TYPE_TIME, &value, sizeof value)) return CVariant::Null();
        // 30 December 1899 is day zero of OLE dates, so only the fraction of the day remains:
        // 06:00 gives 0.25.
        return CVariant::FromDate(TimeToOleDate(CheckedTime(1899, 12, 30, value.hour, value.minute, value.second, 0)));
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return readPieces(stmt, column, true, reportedSize);
    default: return readPieces(stmt, column, false, reportedSize);
    }
}

TObj::CUnicodeString ColumnAttributeText(CStatement& stmt, SQLUSMALLINT column, SQLUSMALLINT field)
{
    SQLWCHAR buffer[512] = {};
    SQLSMALLINT length = 0;
    // A failure gives an empty text and raises nothing, unlike InfoText. The buffer size is passed
    // in bytes, as this ODBC call expects, and a longer text is cut to fit.
    if (!SQL_SUCCEEDED(ODBC_CALL(SQLColAttributeW)(stmt.Handle(), column, field, buffer, sizeof buffer, &length, nullptr))) return {};
    return TObj::CUnicodeString(reinterpret_cast<const char16_t*>(buffer));
}

TObj::CUnicodeString InfoText(SQLHDBC dbc, Errors& errors, SQLUSMALLINT infoType)
{
    SQLWCHAR buffer[512] = {};
    SQLSMALLINT length = 0;
    Check(ODBC_CALL(SQLGetInfoW)(dbc, infoType, buffer, sizeof buffer, &length), errors, SQL_HANDLE_DBC, dbc);
    return TObj::CUnicodeString(reinterpret_cast<const char16_t*>(buffer));
}

SQLUINTEGER InfoNumber(SQLHDBC dbc, Errors& errors, SQLUSMALLINT infoType, bool smallInt)
{
    // The flag must match the width ODBC defines for the information type, because the driver
    // writes that many bytes into the variable whatever its size.
    if (smallInt) {
        SQLUSMALLINT value = 0;
        Check(ODBC_CALL(SQLGetInfoW)(dbc, infoType, &value, sizeof value, nullptr), errors, SQL_HANDLE_DBC, dbc);
        return value;
    }
    SQLUINTEGER value = 0;
    Check(ODBC_CALL(SQLGetInfoW)(dbc, infoType, &value, sizeof value, nullptr), errors, SQL_HANDLE_DBC, dbc);
    return value;
}

SQL_TIMESTAMP_STRUCT TimestampOfDate(double oleDate)
{
    const TObj::CTime t = OleDateToTime(oleDate);
    SQL_TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<SQLSMALLINT>(t.GetYear());
    ts.month = static_cast<SQLUSMALLINT>(t.GetMonth());
    ts.day = static_cast<SQLUSMALLINT>(t.GetDay());
    ts.hour = static_cast<SQLUSMALLINT>(t.GetHour());
    ts.minute = static_cast<SQLUSMALLINT>(t.GetMinute());
    ts.second = static_cast<SQLUSMALLINT>(t.GetSecond());
    // ODBC counts the fraction in nanoseconds: 250 ms become 250000000. Anything finer than a
    // millisecond is not passed on.
    ts.fraction = static_cast<SQLUINTEGER>(t.GetMillisecond()) * 1000000u;
    return ts;
}

double DateOfTimestamp(const SQL_TIMESTAMP_STRUCT& ts)
{
    // Nanoseconds to the nearest microsecond, which the time keeps.
    const int64_t us = (static_cast<int64_t>(ts.fraction) + 500) / 1000;
    // The microseconds are added as a span because rounding can reach a full second: a fraction of
    // 999999999 gives 1000000, which has to carry into the next second, or even the next day.
    return TimeToOleDate(CheckedTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second, 0) + TObj::CTimeSpan::FromMicroseconds(us));
}

} // namespace ADODB::Odbc
