#pragma once
// ODBC plumbing shared by the objects of the model; included only by their sources.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <vector>

#include "ado/CCallException.h"
#include "ado/CVariant.h"
#include "ado/Connection.h"

namespace ADODB::Odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use 16-bit wide characters");

// The driver manager is loaded when a call first needs it rather than with the program: most
// starts of the studio never reach a data source. The address of one of its functions; a driver
// manager that cannot be loaded, or lacks the function, raises CE_Failed.
void* DriverManagerFunction(const char* name);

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

// Replaces `errors` with the diagnostic records of the handle.
void CollectDiagnostics(Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle);
// A failed call: the records go to `errors`, the call raises CE_Failed with their texts.
[[noreturn]] void Fail(Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle);
inline void Check(SQLRETURN rc, Errors& errors, SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (!SQL_SUCCEEDED(rc)) Fail(errors, handleType, handle);
}

// A statement handle of a connection, freed when it goes.
class CStatement {
public:
    CStatement(Connection& connection);
    ~CStatement();
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    SQLHSTMT Handle() const { return m_stmt; }
    void Check(SQLRETURN rc) { Odbc::Check(rc, m_errors, SQL_HANDLE_STMT, m_stmt); }
    // Applies a query time-out; drivers that cannot time out are left as they are.
    void SetTimeout(long seconds);

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    Errors& m_errors;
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
