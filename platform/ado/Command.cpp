/*
 * Runs a command's statement on an ODBC connection and loads what it gives into a recordset. A
 * command is first checked and turned into driver text by readyStatement, then each parameter is
 * converted to a buffer by PrepareValue, bound by BindInput and sent along with the text.
 * ReadResults then walks through the results and copies them to memory, so the recordset is opened
 * only once the reading has succeeded. The buffers must stay where they are from binding until
 * execution, since the driver keeps their addresses. Failures leave through exceptions at
 * whichever step meets them.
 */
#include "ado/Command.h"

#include <cstring>

#include "ado/OdbcSupport.h"
#include "ado/Recordset.h"

namespace ADODB {

namespace {

// Characters from 0x80 up count as letters, so names in other scripts pass; a digit or a dollar
// sign passes only after the first character.
bool isPlainIdentifierChar(char16_t ch, bool first)
{
    if (ch == u'_' || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch >= 0x80) return true;
    return !first && ((ch >= u'0' && ch <= u'9') || ch == u'$');
}

// Checks that `name` is identifiers joined by dots, each plain or in double quotes.
bool isProcedureName(const std::u16string& name)
{
    size_t i = 0;
    for (;;) {
        // Reached at the start of a part: an empty name fails here, and so does one that ends in a
        // dot, such as "a.", because a part must follow.
        if (i >= name.size()) return false;
        if (name[i] == u'"') {
            i++;
            for (;;) {
                if (i >= name.size()) return false;
                if (name[i] == u'"') {
                    // A doubled quote is a quote inside the name and does not end it: in "a""b"
                    // the scan steps over the pair and stops at the last quote.
                    if (i + 1 < name.size() && name[i + 1] == u'"') { i += 2; continue; }
                    i++;
                    break;
                }
                i++;
            }
        } else {
            if (!isPlainIdentifierChar(name[i], true)) return false;
            while (i < name.size() && isPlainIdentifierChar(name[i], false)) i++;
        }
        if (i == name.size()) return true;
        // After a complete part only a dot may follow, so a space, a bracket or a semicolon
        // outside quotes refuses the whole name.
        if (name[i] != u'.') return false;
        i++;
    }
}

} // namespace

void Parameter::PutValue(const CVariant& value)
{
    m_value = value;
    // Ends a run of chunks: the next AppendChunk replaces this value instead of adding to it.
    m_appending = false;
}

void Parameter::AppendChunk(const CVariant& chunk)
{
    // Checked before anything changes, so a refused chunk leaves the value and the run of chunks
    // as they were.
    if (chunk.Type() != VT_BSTR && chunk.Type() != VT_ARRAY_UI1) ThrowCallException(CE_TypeMismatch);
    // A chunk of another kind than the value also starts over: bytes after a text replace the
    // text, as the two cannot be joined.
    if (!m_appending || m_value.Type() != chunk.Type()) {
        // The bytes are copied into a new value, so that later appends do not grow the caller's
        // own array.
        m_value = chunk.Type() == VT_BSTR ? CVariant(chunk.ToText()) : CVariant::FromBytes(chunk.Bytes());
        m_appending = true;
        return;
    }
    if (chunk.Type() == VT_BSTR)
        m_value = CVariant(m_value.ToText() + chunk.ToText());
    else
        m_value.Bytes().insert(m_value.Bytes().end(), chunk.Bytes().begin(), chunk.Bytes().end());
}

TObj::CPtr<Parameter> Parameters::Item(long index) const
{
    // Indexes count from 0. The range is tested while the index is still signed; cast first, a
    // negative one would become a huge position.
    if (index < 0 || index >= Count()) ThrowCallException(CE_ItemNotFound, TObj::CUnicodeString::FromInt(index));
    return m_items[static_cast<size_t>(index)];
}

void Parameters::Append(const TObj::CPtr<Parameter>& parameter)
{
    // Refusing null here lets ExecuteInto dereference each item without a test of its own.
    if (!parameter) ThrowCallException(CE_InvalidPointer);
    m_items.push_back(parameter);
}

// Only builds the parameter; the caller still has to append it to the command's list. With the
// value left out it stays empty, which PrepareValue sends as NULL.
TObj::CPtr<Parameter> Command::CreateParameter(const TObj::CUnicodeString& name, long type, long direction, long size,
    const CVariant& value)
{
    if (size < 0) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(size));
    TObj::CPtr<Parameter> parameter = new Parameter;
    parameter->Name = name;
    parameter->Type = type;
    parameter->Direction = direction;
    parameter->Size = size;
    if (!value.IsMissing()) parameter->PutValue(value);
    return parameter;
}

TObj::CUnicodeString Command::StatementText() const
{
    if (CommandType == adCmdText) return CommandText;
    if (CommandType != adCmdStoredProc) ThrowCallException(CE_NotSupported, TObj::CUnicodeString::FromInt(CommandType));
    // The name becomes part of the statement itself and cannot be bound like a value, so it must
    // match the identifier grammar before it is joined in.
    if (!isProcedureName(CommandText.Str())) ThrowCallException(CE_InvalidArgument, CommandText);
    TObj::CUnicodeString text = u"{call " + CommandText + u"(";
    // One marker for each parameter, in list order: dbo.P with two parameters gives {call
    // dbo.P(?,?)}, and with none {call dbo.P()}.
    for (long i = 0; i < m_parameters.Count(); i++) text += i ? u",?" : u"?";
    return text + u")}";
}

TObj::CUnicodeString Command::readyStatement()
{
    if (!m_connection) ThrowCallException(CE_InvalidPointer);
    // Cleared before the remaining checks, so errors of an earlier statement are not taken for
    // this one's.
    m_connection->GetErrors().Clear();
    if (m_connection->State() != adStateOpen) ThrowCallException(CE_ObjectClosed);
    if (CommandText.IsEmpty()) ThrowCallException(CE_InvalidArgument, u"CommandText");
    // The length limit holds only for connections opened for reading, and is measured on the
    // command text before a procedure call is wrapped around it.
    if (m_connection->Mode() == adModeRead && CommandText.Length() > LongestQuery)
        ThrowCallException(CE_QueryTooLong, TObj::CUnicodeString::FromInt(LongestQuery));
    return StatementText();
}

void Command::ExecuteInto(Recordset& target, long cursorType, long lockType)
{
    const TObj::CUnicodeString text = readyStatement();
    Odbc::CStatement stmt(*m_connection);
    stmt.SetTimeout(CommandTimeout);
    // Sized once, before binding: the driver keeps the address of each element's data and
    // indicator until the statement runs, so the vector must not grow in between.
    std::vector<Odbc::CBoundValue> bound(static_cast<size_t>(m_parameters.Count()));
    for (long i = 0; i < m_parameters.Count(); i++) {
        const Parameter& p = *m_parameters.Item(i);
        if (p.Direction != adParamInput) ThrowCallException(CE_NotSupported, u"output parameters");
        Odbc::PrepareValue(bound[static_cast<size_t>(i)], p.Type, p.Value(), (p.Attributes & adParamLong) != 0);
        // ODBC numbers markers from 1, the list counts from 0.
        Odbc::BindInput(stmt, static_cast<SQLUSMALLINT>(i + 1), bound[static_cast<size_t>(i)]);
    }
    const SQLRETURN rc = ODBC_CALL(SQLExecDirectW)(stmt.Handle(), Odbc::Wide(text), SQL_NTS);
    // SQL_NO_DATA is no failure here: ODBC 3 returns it for an update or delete that matched no
    // row.
    if (rc != SQL_NO_DATA) stmt.Check(rc);
    std::deque<Recordset::CResult> results = Odbc::ReadResults(stmt);
    // A statement stopped while its rows were read may have ended them early, seemingly well.
    stmt.CheckStopped();
    // The target is touched only now, so an error while running or reading leaves it as it was.
    target.OpenResults(m_connection, std::move(results), cursorType, lockType);
}

long Command::ResultColumnCount()
{
    const TObj::CUnicodeString text = readyStatement();
    Odbc::CStatement stmt(*m_connection);
    stmt.SetTimeout(CommandTimeout);
    // The markers stay unbound, which ODBC permits as long as the statement is only prepared.
    stmt.Check(ODBC_CALL(SQLPrepareW)(stmt.Handle(), Odbc::Wide(text), SQL_NTS));
    SQLSMALLINT columns = 0;
    stmt.Check(ODBC_CALL(SQLNumResultCols)(stmt.Handle(), &columns));
    stmt.CheckStopped();
    return columns;
}

TObj::CPtr<Recordset> Command::Execute(long)
{
    TObj::CPtr<Recordset> recordset = new Recordset;
    ExecuteInto(*recordset, adOpenForwardOnly, adLockReadOnly);
    return recordset;
}

namespace Odbc {

void PrepareValue(CBoundValue& bound, long type, const CVariant& value, bool longData)
{
    // These three kinds travel as NULL. Each case below tests the flag before converting, since a
    // conversion of NULL would raise instead.
    const bool null = value.IsNull() || value.IsEmpty() || value.IsMissing();
    // Copies the value into the buffer, because the locals it comes from are gone before the
    // driver reads them. The indicator is the length in bytes.
    auto store = [&](const void* data, size_t size) {
        bound.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        bound.indicator = static_cast<SQLLEN>(size);
    };
    switch (type) {
    case adTinyInt:
    case adUnsignedTinyInt:
    case adSmallInt:
    case adInteger: {
        bound.cType = SQL_C_SLONG;
        // The four integer types share one 32-bit C buffer; only the declared SQL type differs,
        // and the driver converts between them.
        bound.sqlType = type == adInteger ? SQL_INTEGER : type == adSmallInt ? SQL_SMALLINT : SQL_TINYINT;
        const SQLINTEGER v = null ? 0 : value.ToInt32();
        store(&v, sizeof v);
        break;
    }
    case adBigInt: {
        bound.cType = SQL_C_SBIGINT;
        bound.sqlType = SQL_BIGINT;
        const SQLBIGINT v = null ? 0 : value.ToInt64();
        store(&v, sizeof v);
        break;
    }
    case adBoolean: {
        bound.cType = SQL_C_BIT;
        bound.sqlType = SQL_BIT;
        const unsigned char v = !null && value.ToBool() ? 1 : 0;
        store(&v, sizeof v);
        break;
    }
    case adSingle:
    case adDouble:
    case adNumeric: {
        bound.cType = SQL_C_DOUBLE;
        bound.sqlType = SQL_DOUBLE;
        bound.columnSize = 15;
        const double v = null ? 0 : value.ToDouble();
        store(&v, sizeof v);
        break;
    }
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp: {
        bound.cType = SQL_C_TYPE_TIMESTAMP;
        bound.sqlType = SQL_TYPE_TIMESTAMP;
        // The length of a timestamp written with milliseconds: 19 characters down to the seconds,
        // a point and 3 digits make 23. Dates and times alone go as full timestamps too.
        bound.columnSize = 23;
        bound.digits = 3;
        const SQL_TIMESTAMP_STRUCT v = null ? SQL_TIMESTAMP_STRUCT{} : TimestampOfDate(value.ToDate());
        store(&v, sizeof v);
        break;
    }
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: {
        bound.cType = SQL_C_BINARY;
        bound.sqlType = type == adLongVarBinary || longData ? SQL_LONGVARBINARY : SQL_VARBINARY;
        if (!null && value.Type() != VT_ARRAY_UI1) ThrowCallException(CE_TypeMismatch);
        const std::vector<uint8_t>& bytes = value.Bytes();
        bound.data = bytes;
        bound.indicator = static_cast<SQLLEN>(bytes.size());
        // An empty array is declared with size 1, while its indicator stays 0, so it arrives as an
        // empty value and not as NULL.
        bound.columnSize = std::max<SQLULEN>(bytes.size(), 1);
        break;
    }
    default: {
        bound.cType = SQL_C_WCHAR;
        switch (type) {
        case adChar:
        case adVarChar: bound.sqlType = SQL_VARCHAR; break;
        case adLongVarChar: bound.sqlType = SQL_LONGVARCHAR; break;
        case adLongVarWChar: bound.sqlType = SQL_WLONGVARCHAR; break;
        // Also taken by types no case above names: they go as wide text, long if the parameter is
        // marked so.
        default: bound.sqlType = longData ? SQL_WLONGVARCHAR : SQL_WVARCHAR; break;
        }
        const TObj::CUnicodeString text = null ? TObj::CUnicodeString() : value.ToText();
        // The indicator counts bytes and the column size characters: "abc" gives 6 and 3.
        store(text.Ptr(), static_cast<size_t>(text.Length()) * sizeof(char16_t));
        bound.columnSize = std::max<SQLULEN>(static_cast<SQLULEN>(text.Length()), 1);
        break;
    }
    }
    // Must follow the switch, as it overwrites the types and the placeholder value that the cases
    // stored.
    if (null) {
        // NULL goes as an untyped text, which every data source takes for a column or an
        // argument of any type; a typed NULL (a small integer, say) is refused by some.
        bound.cType = SQL_C_WCHAR;
        bound.sqlType = SQL_WVARCHAR;
        bound.columnSize = 1;
        bound.digits = 0;
        bound.data.clear();
        bound.indicator = SQL_NULL_DATA;
    }
}

void BindInput(CStatement& stmt, SQLUSMALLINT number, CBoundValue& bound)
{
    // A buffer of at least one element, so that an empty value still has an address.
    if (bound.data.empty()) bound.data.resize(sizeof(SQLWCHAR));
    stmt.Check(ODBC_CALL(SQLBindParameter)(stmt.Handle(), number, SQL_PARAM_INPUT, bound.cType, bound.sqlType, bound.columnSize,
        bound.digits, bound.data.data(), static_cast<SQLLEN>(bound.data.size()), &bound.indicator));
}

namespace {

// What a row read keeps on the heap: the blocks of its values and their sizes, and what each
// value holds besides.
int64_t rowBytes(const Recordset::CRow& row)
{
    // Capacity is counted rather than size, as that is what the heap gives up. Room for five sizes
    // is 40 bytes, which AllocatedBytes makes 48.
    int64_t bytes = static_cast<int64_t>(AllocatedBytes(row.values.capacity() * sizeof(CVariant)) +
                                         AllocatedBytes(row.sizes.capacity() * sizeof(int64_t)));
    for (const CVariant& value : row.values) bytes += static_cast<int64_t>(value.HeldBytes());
    return bytes;
}

// The block of a result's rows once `rows` takes one more: a full block is replaced by one twice
// its size, and both are held while the rows move over.
int64_t rowsBlockBytes(const std::vector<Recordset::CRow>& rows)
{
    // With 4 rows in a block for 4, the next row counts a block of 4 and one of 8; with no block
    // yet, it counts 0 plus a block for one row.
    const size_t capacity = rows.capacity();
    if (rows.size() < capacity) return static_cast<int64_t>(AllocatedBytes(capacity * sizeof(Recordset::CRow)));
    return static_cast<int64_t>(AllocatedBytes(capacity * sizeof(Recordset::CRow)) +
                                AllocatedBytes(std::max<size_t>(1, 2 * capacity) * sizeof(Recordset::CRow)));
}

} // namespace

std::deque<Recordset::CResult> ReadResults(CStatement& stmt)
{
    std::deque<Recordset::CResult> results;
    // Runs on over the whole statement, so several results share one limit rather than having one
    // each.
    int64_t bytes = 0;
    for (;;) {
        Recordset::CResult result;
        SQLSMALLINT columns = 0;
        stmt.Check(ODBC_CALL(SQLNumResultCols)(stmt.Handle(), &columns));
        std::vector<SQLSMALLINT> sqlTypes;
        // No columns means a statement without rows, such as an update, which has a count of
        // affected rows instead.
        if (columns > 0) {
            result.hasRows = true;
            for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); c++) {
                SQLWCHAR name[256] = {};
                SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
                SQLULEN size = 0;
                stmt.Check(ODBC_CALL(SQLDescribeColW)(stmt.Handle(), c, name, 256, &nameLength, &sqlType, &size, &digits, &nullable));
                Recordset::CColumn column;
                column.name = TObj::CUnicodeString(reinterpret_cast<const char16_t*>(name));
                column.type = DataTypeOfSqlType(sqlType);
                // Capped before the cast, because a driver may report a size beyond what a 32-bit
                // long holds.
                column.definedSize = static_cast<long>(std::min<SQLULEN>(size, 0x7fffffff));
                if (IsLongSqlType(sqlType)) column.attributes |= adFldLong;
                if (IsFixedLengthSqlType(sqlType)) column.attributes |= adFldFixed;
                // A column whose nullability the driver does not know is treated as one that may
                // hold NULL.
                if (nullable != SQL_NO_NULLS) column.attributes |= adFldIsNullable | adFldMayBeNull;
                SQLLEN autoUnique = 0;
                // A driver may not support this attribute; the column then keeps its default
                // rather than failing the whole read.
                if (SQL_SUCCEEDED(ODBC_CALL(SQLColAttributeW)(stmt.Handle(), c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique)))
                    column.autoIncrement = autoUnique == SQL_TRUE;
                column.baseCatalog = ColumnAttributeText(stmt, c, SQL_DESC_CATALOG_NAME);
                column.baseSchema = ColumnAttributeText(stmt, c, SQL_DESC_SCHEMA_NAME);
                column.baseTable = ColumnAttributeText(stmt, c, SQL_DESC_BASE_TABLE_NAME);
                column.baseColumn = ColumnAttributeText(stmt, c, SQL_DESC_BASE_COLUMN_NAME);
                result.columns.push_back(std::move(column));
                sqlTypes.push_back(sqlType);
            }
            for (;;) {
                const SQLRETURN rc = ODBC_CALL(SQLFetch)(stmt.Handle());
                if (rc == SQL_NO_DATA) break;
                stmt.Check(rc);
                Recordset::CRow row;
                row.values.resize(sqlTypes.size());
                row.sizes.resize(sqlTypes.size());
                for (size_t c = 0; c < sqlTypes.size(); c++)
                    row.values[c] = ReadColumn(stmt, static_cast<SQLUSMALLINT>(c + 1), sqlTypes[c], row.sizes[c]);
                if (stmt.Bounded()) {
                    bytes += rowBytes(row);
                    // Tested before the row is stored, so the limit stops the growth of the block
                    // beforehand. The block is added for this test only: it changes as rows
                    // arrive, and summing it at each row would count it many times.
                    stmt.CheckResultSize(bytes + rowsBlockBytes(result.rows));
                }
                result.rows.push_back(std::move(row));
            }
        } else {
            SQLLEN count = -1;
            if (SQL_SUCCEEDED(ODBC_CALL(SQLRowCount)(stmt.Handle(), &count))) result.recordsAffected = static_cast<long>(count);
        }
        // The finished block is now added once and for good, so that it counts against the results
        // that follow.
        bytes += static_cast<int64_t>(AllocatedBytes(result.rows.capacity() * sizeof(Recordset::CRow)));
        results.push_back(std::move(result));
        const SQLRETURN more = ODBC_CALL(SQLMoreResults)(stmt.Handle());
        // The way out of the loop comes after a result has been stored, so the returned list holds
        // at least one, even for a statement without rows.
        if (more == SQL_NO_DATA) break;
        stmt.Check(more);
    }
    return results;
}

} // namespace Odbc

} // namespace ADODB
