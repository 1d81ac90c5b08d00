#pragma once
// ODBC plumbing shared by the objects of the model; included only by their sources.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/CCallException.h"
#include "ado/CVariant.h"
#include "ado/Connection.h"
#include "ado/SqliteGuard.h"

namespace ADODB::Odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use 16-bit wide characters");

// The driver manager is loaded when a call first needs it rather than with the program: most
// starts of the studio never reach a data source. The address of one of its functions; a driver
// manager that cannot be loaded, or lacks the function, raises CE_Failed.
void* DriverManagerFunction(const char* name);

// A function of the ODBC installer library, which drivers read the configuration with; as
// DriverManagerFunction.
void* InstallerFunction(const char* name);

// The process's ODBC environment (ODBC 3 behaviour), made on first use.
SQLHENV Environment();

inline SQLWCHAR* Wide(const TObj::CUnicodeString& text)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(text.Ptr()));
}

// One "key=value" item of a connection string.
struct CStringItem {
    TObj::CUnicodeString key;
    TObj::CUnicodeString value; // as written, braces or quotes included
};
// Splits "key=value;key={va;lue};key=\"va;lue\"" into its items.
std::vector<CStringItem> SplitConnectionString(const TObj::CUnicodeString& text);

// A value of a connection string in the braces ODBC takes for values with special characters.
TObj::CUnicodeString Braced(const TObj::CUnicodeString& value);

// A driver's connection string read into its keys and values the way the driver manager and
// the drivers read it, or CE_Unclear where they could read it differently from each other or
// from us: a character outside printable ASCII (the driver manager keeps only the low byte of
// each wide character, so U+0144 is its 'D' and U+013B its ';'), an item without '=', a key
// holding a space or a sign, a key given twice, a value in braces or quotes that holds ';' or
// '=' or does not close before the next ';' (the SQLite driver knows neither and ends every
// value at ';'), a value longer than the drivers keep, an empty driver or data source. Values
// come back without their braces; quotes stay, as no driver takes them off.
std::vector<CStringItem> ParseConnectionString(const TObj::CUnicodeString& text);
// The items written anew as "key=value;" with nothing any reader could take differently: no
// braces, no spaces around a key or value. Items must have come from ParseConnectionString.
TObj::CUnicodeString WriteConnectionString(const std::vector<CStringItem>& items);

// Replaces `errors` with the diagnostic records of the handle.
void CollectDiagnostics(Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle);
// A failed call: the records go to `errors`, the call raises CE_Failed with their texts.
[[noreturn]] void Fail(Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle);
inline void Check(SQLRETURN rc, Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (!SQL_SUCCEEDED(rc)) Fail(errors, handleType, handle);
}

// A statement handle of a connection, freed when it goes. While it lives, its statement stops
// when the connection's cancel check asks it to (SQLite: within a fraction of a second).
// A SQLite statement is stopped on its own thread only: the SQLite driver's SQLCancel frees the
// statement's rows, which a read running meanwhile on the statement's thread would then use.
class CStatement {
public:
    CStatement(Connection& connection);
    ~CStatement();
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    SQLHSTMT Handle() const { return m_stmt; }
    // A failed call, or any call once the statement was stopped, raises: CE_TimedOut or
    // CE_Cancelled when it was stopped, else CE_Failed with the driver's records.
    void Check(SQLRETURN rc)
    {
        CheckStopped();
        if (!SQL_SUCCEEDED(rc)) fail();
    }
    void CheckStopped() const;
    // A value of `length` characters or bytes is to be read: CE_ValueTooLong past LongestValue
    // on a connection for reading only.
    void CheckValueLength(int64_t length) const;
    // Rows of `bytes` in all were read: CE_ResultTooLarge past LargestResult on a connection for
    // reading only.
    void CheckResultSize(int64_t bytes) const;
    // Whether the connection is one for reading only, whose values and rows are bounded.
    bool Bounded() const { return m_bounded; }
    // Gives the statement `seconds` (0: no limit) from now: the driver is told, and as drivers
    // differ in what they make of it, the statement is cancelled when they run over.
    void SetTimeout(long seconds);

private:
    class CWatch;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    Errors& m_errors;
    void* m_sqlite = nullptr;
    bool m_bounded = false;
    std::atomic<bool> m_cancelled = false;
    // SQLite's time-out, kept on the statement's thread.
    long m_seconds = 0;
    std::chrono::steady_clock::time_point m_due = std::chrono::steady_clock::time_point::max();
    bool m_timedOut = false;

    // Seconds the connection waits at most for a lock another program holds.
    long m_busySeconds = 0;

    [[noreturn]] void fail();
    // The last wait for a lock of this statement ended without the lock.
    bool lockGivenUp() const;
    std::optional<SqliteGuard::CStopScope> m_stopScope;
    std::unique_ptr<CWatch> m_watch;
};

// The data type of the model for an ODBC SQL type.
long DataTypeOfSqlType(SQLSMALLINT sqlType);
// Types whose values come in pieces of unknown length (long texts and long binaries).
bool IsLongSqlType(SQLSMALLINT sqlType);
bool IsFixedLengthSqlType(SQLSMALLINT sqlType);

// Reads one column of the current row. Long values are read in pieces of a fixed size: the
// length the driver reports is never trusted for an allocation. `reportedSize` gets the
// length the driver announced with the first piece (-1 when it did not know it).
CVariant ReadColumn(CStatement& stmt, SQLUSMALLINT column, SQLSMALLINT sqlType, int64_t& reportedSize);

// A text of a column attribute or a catalogue result.
TObj::CUnicodeString ColumnAttributeText(CStatement& stmt, SQLUSMALLINT column, SQLUSMALLINT field);

// A text answered by SQLGetInfo.
TObj::CUnicodeString InfoText(SQLHDBC dbc, Errors& errors, SQLUSMALLINT infoType);
SQLUINTEGER InfoNumber(SQLHDBC dbc, Errors& errors, SQLUSMALLINT infoType, bool smallInt);

// An OLE date to the timestamp structure and back, to the millisecond.
SQL_TIMESTAMP_STRUCT TimestampOfDate(double oleDate);
double DateOfTimestamp(const SQL_TIMESTAMP_STRUCT& ts);

} // namespace ADODB::Odbc

// A function of the driver manager, looked up once per place that calls it:
// ODBC_CALL(SQLFetch)(statement).
#define ODBC_CALL(name)                                                                                                \
    ([] {                                                                                                              \
        static const auto function = reinterpret_cast<decltype(&::name)>(::ADODB::Odbc::DriverManagerFunction(#name)); \
        return function;                                                                                               \
    }())

#include <deque>

#include "ado/Recordset.h"

namespace ADODB::Odbc {

// Reads every result of an executed statement: the rows of each result with their columns,
// or the number of rows a statement without rows affected.
std::deque<Recordset::CResult> ReadResults(CStatement& stmt);

// A parameter value in the form the driver takes it; lives until the statement ran.
struct CBoundValue {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT digits = 0;
    std::vector<uint8_t> data;
    SQLLEN indicator = 0;
};
// Converts a value to the driver's form for a data type of the model.
void PrepareValue(CBoundValue& bound, long type, const CVariant& value, bool longData);
void BindInput(CStatement& stmt, SQLUSMALLINT number, CBoundValue& bound);

} // namespace ADODB::Odbc
