// The schema rowsets of a connection, made from the driver's catalogue functions and its
// SQLGetInfo answers, with the column names callers of schema rowsets read.
#include "ado/Connection.h"
#include "ado/OdbcSupport.h"
#include "ado/Recordset.h"

namespace ADODB {

namespace {

using Odbc::CStatement;

// One column of a schema rowset as makeResult takes it. The name is only pointed to, not owned, so
// it has to live until makeResult has read it; the callers pass string literals. The order of the
// specs fixes the order in which addRow must later be given its values.
struct CColumnSpec {
    const char16_t* name;
    long type;
};

// A result with the given columns and no rows yet.
Recordset::CResult makeResult(std::initializer_list<CColumnSpec> columns)
{
    // hasRows is set although there are no rows yet, so a catalogue call that finds nothing still
    // yields a rowset with its columns, not the affected-rows kind of result.
    Recordset::CResult result;
    result.hasRows = true;
    for (const CColumnSpec& spec : columns) {
        Recordset::CColumn column;
        column.name = spec.name;
        column.type = spec.type;
        // Every column is marked nullable because a driver may leave out any catalogue value, and
        // column() turns a missing one into Null.
        column.attributes = adFldIsNullable | adFldMayBeNull;
        result.columns.push_back(std::move(column));
    }
    return result;
}

// Appends one row. The values must stand in the order of the specs given to makeResult and be as
// many; nothing here checks that, so a column added to a spec list needs its value at the same
// place in the addRow call.
void addRow(Recordset::CResult& result, std::vector<CVariant> values)
{
    Recordset::CRow row;
    // The sizes are set while values still has its elements; after the move below its size could
    // no longer be relied on. -1 marks each length as unknown, since these rows are not read
    // straight from a driver buffer.
    row.sizes.assign(values.size(), -1);
    row.values = std::move(values);
    result.rows.push_back(std::move(row));
}

// The restriction texts: element i of the array when it is a text, else none.
std::vector<TObj::CUnicodeString> restrictionTexts(const CVariant& restrictions, size_t count, std::vector<bool>& given)
{
    // Both vectors get count elements whatever the caller passed, so the schema functions can
    // index r and given without checking the array's length. The given flag tells an empty text
    // that was passed from a restriction that was not.
    std::vector<TObj::CUnicodeString> texts(count);
    given.assign(count, false);
    if (restrictions.IsMissing() || restrictions.IsEmpty()) return texts;
    if (restrictions.Type() != VT_ARRAY_VARIANT) ThrowCallException(CE_InvalidArgument, u"Restrictions");
    const std::vector<CVariant>& items = restrictions.Items();
    // Elements past count are ignored and a short array leaves the rest unrestricted. With count
    // 4, an array of Empty, "dbo", "Orders" gives the flags false, true, true, false.
    for (size_t i = 0; i < items.size() && i < count; i++) {
        if (items[i].IsEmpty() || items[i].IsMissing() || items[i].IsNull()) continue;
        texts[i] = items[i].ToText();
        given[i] = true;
    }
    return texts;
}

// Catalogue arguments are patterns: a restriction is an exact name, so its pattern
// characters are escaped.
class CPatternArgs {
public:
    // Asks the driver for its escape character once per catalogue call. When the answer is empty,
    // Exact passes names through unescaped.
    CPatternArgs(Connection& connection)
    {
        m_escape = Odbc::InfoText(connection.Handle(), connection.GetErrors(), SQL_SEARCH_PATTERN_ESCAPE);
    }
    // Builds a pattern that matches only the given name. With a backslash as escape, my_table
    // becomes my\_table, so the underscore does not also match myXtable. The escape character
    // itself is escaped too, or it would swallow the character after it. A restriction that was
    // not given becomes a null pointer, which ODBC reads as no restriction, unlike an empty
    // string.
    SQLWCHAR* Exact(const TObj::CUnicodeString& text, bool given)
    {
        if (!given) return nullptr;
        TObj::CUnicodeString escaped;
        for (char16_t ch : text.Str()) {
            if (!m_escape.IsEmpty() && (ch == u'_' || ch == u'%' || TObj::CUnicodeString(ch, 1) == m_escape)) escaped += m_escape;
            escaped += ch;
        }
        m_keep.push_back(escaped);
        return Odbc::Wide(m_keep.back());
    }
    // For arguments that are passed on as they stand: the catalogue name and the list of table
    // types. Escape characters added there would become part of the value.
    SQLWCHAR* Plain(const TObj::CUnicodeString& text, bool given)
    {
        if (!given) return nullptr;
        m_keep.push_back(text);
        return Odbc::Wide(m_keep.back());
    }

private:
    TObj::CUnicodeString m_escape;
    // Owns the texts behind the pointers handed out. A deque leaves its existing elements in place
    // when one is appended, so earlier pointers hold while later arguments of the same call are
    // built; a vector could move them. The object must therefore live until the ODBC call has
    // returned.
    std::deque<TObj::CUnicodeString> m_keep;
};

// The rows of a catalogue call's result.
std::vector<Recordset::CRow> catalogueRows(CStatement& stmt)
{
    // A catalogue call has one result, so only the first is used; if there is none, the answer is
    // an empty list and not an error.
    std::deque<Recordset::CResult> results = Odbc::ReadResults(stmt);
    return results.empty() ? std::vector<Recordset::CRow>() : std::move(results.front().rows);
}

// Reads a value by its ODBC column number, which counts from 1. Ordinal 5 reads values[4]; a
// driver that returns fewer columns gives Null for the absent ones. Ordinal 0 wraps to the largest
// size_t and so gives Null as well.
CVariant column(const Recordset::CRow& row, size_t ordinal)
{
    return ordinal - 1 < row.values.size() ? row.values[ordinal - 1] : CVariant::Null();
}

// Maps the driver's SQL type number to the type number that callers of a recordset use. Null stays
// Null.
CVariant dataType(const CVariant& sqlType)
{
    return sqlType.IsNull() ? sqlType : CVariant(static_cast<int>(Odbc::DataTypeOfSqlType(static_cast<SQLSMALLINT>(sqlType.ToInt32()))));
}

// Turns a numeric flag into a Boolean: 0 gives false, any other number true. Null stays Null, so
// "not known" is kept apart from "no".
CVariant boolean(const CVariant& value) { return value.IsNull() ? value : CVariant(value.ToInt32() != 0); }

// Lists the data types of the driver. All types are requested and then filtered here, because the
// restriction is given as the mapped type and not as the SQL type the driver works with.
Recordset::CResult providerTypes(Connection& connection, const std::vector<TObj::CUnicodeString>& r, const std::vector<bool>& given)
{
    CStatement stmt(connection);
    stmt.Check(ODBC_CALL(SQLGetTypeInfoW)(stmt.Handle(), SQL_ALL_TYPES));
    Recordset::CResult result = makeResult({{u"TYPE_NAME", adVarWChar}, {u"DATA_TYPE", adSmallInt}, {u"COLUMN_SIZE", adInteger},
        {u"LITERAL_PREFIX", adVarWChar}, {u"LITERAL_SUFFIX", adVarWChar}, {u"CREATE_PARAMS", adVarWChar},
        {u"IS_NULLABLE", adBoolean}, {u"CASE_SENSITIVE", adBoolean}, {u"SEARCHABLE", adInteger},
        {u"UNSIGNED_ATTRIBUTE", adBoolean}, {u"FIXED_PREC_SCALE", adBoolean}, {u"AUTO_UNIQUE_VALUE", adBoolean},
        {u"LOCAL_TYPE_NAME", adVarWChar}, {u"MINIMUM_SCALE", adSmallInt}, {u"MAXIMUM_SCALE", adSmallInt}, {u"IS_LONG", adBoolean}});
    for (const Recordset::CRow& row : catalogueRows(stmt)) {
        const CVariant sqlType = column(row, 2);
        const CVariant type = dataType(sqlType);
        // Compared as text, since restrictionTexts has turned the number into one. A row whose
        // type is Null passes the filter.
        if (given[0] && !type.IsNull() && type.ToText() != r[0]) continue;
        // Taken from the SQL type and not from the mapped one, as IsLongSqlType expects the
        // driver's number.
        const bool isLong = !sqlType.IsNull() && Odbc::IsLongSqlType(static_cast<SQLSMALLINT>(sqlType.ToInt32()));
        addRow(result, {column(row, 1), type, column(row, 3), column(row, 4), column(row, 5), column(row, 6),
                           column(row, 7).IsNull() ? CVariant::Null() : CVariant(column(row, 7).ToInt32() == SQL_NULLABLE),
                           boolean(column(row, 8)), column(row, 9), boolean(column(row, 10)), boolean(column(row, 11)),
                           boolean(column(row, 12)), column(row, 13), column(row, 14), column(row, 15), CVariant(isLong)});
    }
    return result;
}

// Builds the rows from SQLGetInfo answers alone, with no statement and no restrictions. A literal
// the driver does not support gets no row, so the Supported column holds true in every row there
// is.
Recordset::CResult literals(Connection& connection)
{
    SQLHDBC dbc = connection.Handle();
    Errors& errors = connection.GetErrors();
    Recordset::CResult result = makeResult({{u"LiteralName", adVarWChar}, {u"LiteralValue", adVarWChar}, {u"InvalidChars", adVarWChar},
        {u"InvalidStartingChars", adVarWChar}, {u"Literal", adInteger}, {u"Supported", adBoolean}, {u"MaxLen", adInteger}});
    auto literal = [&](const char16_t* name, int number, const CVariant& value, const CVariant& maxLength) {
        addRow(result, {CVariant(name), value, CVariant::Null(), CVariant::Null(), CVariant(number), CVariant(true), maxLength});
    };
    // A blank quote character means that the driver does not quote identifiers.
    const TObj::CUnicodeString quote = Odbc::InfoText(dbc, errors, SQL_IDENTIFIER_QUOTE_CHAR);
    // Trimmed only for the test; the rows carry the text as the driver gave it. ODBC reports a
    // single quote text for both ends of a name, so prefix and suffix are the same.
    if (!quote.Trimmed().IsEmpty()) {
        literal(u"QUOTE_PREFIX", 15, CVariant(quote), CVariant(quote.Length()));
        literal(u"QUOTE_SUFFIX", 28, CVariant(quote), CVariant(quote.Length()));
    }
    const TObj::CUnicodeString catalogSeparator = Odbc::InfoText(dbc, errors, SQL_CATALOG_NAME_SEPARATOR);
    if (!catalogSeparator.IsEmpty()) literal(u"CATALOG_SEPARATOR", 3, CVariant(catalogSeparator), CVariant(catalogSeparator.Length()));
    // ODBC names schema-qualified objects with a dot wherever schemas are used at all.
    if (Odbc::InfoNumber(dbc, errors, SQL_SCHEMA_USAGE, false) != 0) literal(u"SCHEMA_SEPARATOR", 27, CVariant(u"."), CVariant(1));
    static const std::tuple<const char16_t*, int, SQLUSMALLINT> names[] = {
        {u"TABLE_NAME", 17, SQL_MAX_TABLE_NAME_LEN},
        {u"PROCEDURE_NAME", 14, SQL_MAX_PROCEDURE_NAME_LEN},
        {u"COLUMN_NAME", 6, SQL_MAX_COLUMN_NAME_LEN},
    };
    // A name kind is reported only when the driver knows its maximum length.
    for (const auto& [name, number, info] : names) {
        // ODBC answers 0 when there is no limit or the limit is unknown, and that leaves the name
        // kind out. These rows have a maximum length but no literal value.
        const SQLUINTEGER maxLength = Odbc::InfoNumber(dbc, errors, info, true);
        if (maxLength) literal(name, number, CVariant::Null(), CVariant(static_cast<int>(maxLength)));
    }
    return result;
}

Recordset::CResult schemata(Connection& connection, const std::vector<TObj::CUnicodeString>& r, const std::vector<bool>& given)
{
    CStatement stmt(connection);
    TObj::CUnicodeString empty, all(u"%");
    // ODBC lists the schemas when the schema is "%" and catalogue and table are empty strings. The
    // empty strings must be real ones with length 0: null pointers would mean "unrestricted" and
    // make this an ordinary listing of tables.
    stmt.Check(ODBC_CALL(SQLTablesW)(stmt.Handle(), Odbc::Wide(empty), 0, Odbc::Wide(all), SQL_NTS, Odbc::Wide(empty), 0, nullptr, 0));
    Recordset::CResult result = makeResult({{u"CATALOG_NAME", adVarWChar}, {u"SCHEMA_NAME", adVarWChar}, {u"SCHEMA_OWNER", adVarWChar}});
    for (const Recordset::CRow& row : catalogueRows(stmt)) {
        const CVariant catalog = column(row, 1), schema = column(row, 2);
        if (given[0] && (catalog.IsNull() || catalog.ToText() != r[0])) continue;
        // The listing call takes no restriction on the schema, so it is applied here. A row
        // without a schema name cannot match.
        if (given[1] && (schema.IsNull() || schema.ToText() != r[1])) continue;
        addRow(result, {catalog, schema, CVariant::Null()});
    }
    return result;
}

Recordset::CResult tables(Connection& connection, const std::vector<TObj::CUnicodeString>& r, const std::vector<bool>& given)
{
    CStatement stmt(connection);
    CPatternArgs args(connection);
    // The table type goes through Plain because ODBC takes a list of types there, such as
    // TABLE,VIEW, and not a pattern.
    stmt.Check(ODBC_CALL(SQLTablesW)(stmt.Handle(), args.Plain(r[0], given[0]), SQL_NTS, args.Exact(r[1], given[1]), SQL_NTS,
        args.Exact(r[2], given[2]), SQL_NTS, args.Plain(r[3], given[3]), SQL_NTS));
    Recordset::CResult result = makeResult({{u"TABLE_CATALOG", adVarWChar}, {u"TABLE_SCHEMA", adVarWChar}, {u"TABLE_NAME", adVarWChar},
        {u"TABLE_TYPE", adVarWChar}, {u"DESCRIPTION", adVarWChar}});
    for (const Recordset::CRow& row : catalogueRows(stmt))
        addRow(result, {column(row, 1), column(row, 2), column(row, 3), column(row, 4), column(row, 5)});
    return result;
}

Recordset::CResult columns(Connection& connection, const std::vector<TObj::CUnicodeString>& r, const std::vector<bool>& given)
{
    CStatement stmt(connection);
    CPatternArgs args(connection);
    stmt.Check(ODBC_CALL(SQLColumnsW)(stmt.Handle(), args.Plain(r[0], given[0]), SQL_NTS, args.Exact(r[1], given[1]), SQL_NTS,
        args.Exact(r[2], given[2]), SQL_NTS, args.Exact(r[3], given[3]), SQL_NTS));
    Recordset::CResult result = makeResult({{u"TABLE_CATALOG", adVarWChar}, {u"TABLE_SCHEMA", adVarWChar}, {u"TABLE_NAME", adVarWChar},
        {u"COLUMN_NAME", adVarWChar}, {u"ORDINAL_POSITION", adInteger}, {u"COLUMN_HASDEFAULT", adBoolean},
        {u"COLUMN_DEFAULT", adVarWChar}, {u"COLUMN_FLAGS", adInteger}, {u"IS_NULLABLE", adBoolean}, {u"DATA_TYPE", adSmallInt},
        {u"CHARACTER_MAXIMUM_LENGTH", adInteger}, {u"NUMERIC_PRECISION", adInteger}, {u"NUMERIC_SCALE", adSmallInt},
        {u"DESCRIPTION", adVarWChar}});
    for (const Recordset::CRow& row : catalogueRows(stmt)) {
        const CVariant sqlType = column(row, 5);
        const SQLSMALLINT type = sqlType.IsNull() ? SQL_UNKNOWN_TYPE : static_cast<SQLSMALLINT>(sqlType.ToInt32());
        // Only a definite SQL_NO_NULLS makes a column not nullable; when the driver does not know,
        // it counts as nullable. The same value feeds IS_NULLABLE and the flag below.
        const bool nullable = !column(row, 11).IsNull() && column(row, 11).ToInt32() != SQL_NO_NULLS;
        long flags = 0;
        if (Odbc::IsLongSqlType(type)) flags |= DBCOLUMNFLAGS_ISLONG;
        if (Odbc::IsFixedLengthSqlType(type)) flags |= DBCOLUMNFLAGS_ISFIXEDLENGTH;
        if (nullable) flags |= DBCOLUMNFLAGS_ISNULLABLE;
        const CVariant defaultValue = column(row, 13);
        // ODBC has one size column for all types. For text it is a length and for numbers a
        // precision, so it goes to one of two output columns and the other is Null: varchar(50)
        // gives a maximum length of 50, decimal(10,2) a precision of 10 with scale 2.
        const bool isText = type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR || type == SQL_WCHAR ||
            type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
        addRow(result, {column(row, 1), column(row, 2), column(row, 3), column(row, 4), column(row, 17), CVariant(!defaultValue.IsNull()),
                           defaultValue, CVariant(static_cast<int>(flags)), CVariant(nullable), dataType(sqlType),
                           isText ? column(row, 7) : CVariant::Null(), isText ? CVariant::Null() : column(row, 7),
                           column(row, 9), column(row, 12)});
    }
    return result;
}

Recordset::CResult procedures(Connection& connection, const std::vector<TObj::CUnicodeString>& r, const std::vector<bool>& given)
{
    CStatement stmt(connection);
    CPatternArgs args(connection);
    stmt.Check(ODBC_CALL(SQLProceduresW)(stmt.Handle(), args.Plain(r[0], given[0]), SQL_NTS, args.Exact(r[1], given[1]), SQL_NTS,
        args.Exact(r[2], given[2]), SQL_NTS));
    Recordset::CResult result = makeResult({{u"PROCEDURE_CATALOG", adVarWChar}, {u"PROCEDURE_SCHEMA", adVarWChar},
        {u"PROCEDURE_NAME", adVarWChar}, {u"PROCEDURE_TYPE", adSmallInt}, {u"DESCRIPTION", adVarWChar}});
    // The driver returns the remarks (7) before the procedure type (8); the rowset has them the
    // other way round.
    for (const Recordset::CRow& row : catalogueRows(stmt))
        addRow(result, {column(row, 1), column(row, 2), column(row, 3), column(row, 8), column(row, 7)});
    return result;
}

Recordset::CResult procedureParameters(Connection& connection, const std::vector<TObj::CUnicodeString>& r, const std::vector<bool>& given)
{
    CStatement stmt(connection);
    CPatternArgs args(connection);
    stmt.Check(ODBC_CALL(SQLProcedureColumnsW)(stmt.Handle(), args.Plain(r[0], given[0]), SQL_NTS, args.Exact(r[1], given[1]), SQL_NTS,
        args.Exact(r[2], given[2]), SQL_NTS, args.Exact(r[3], given[3]), SQL_NTS));
    Recordset::CResult result = makeResult({{u"PROCEDURE_CATALOG", adVarWChar}, {u"PROCEDURE_SCHEMA", adVarWChar},
        {u"PROCEDURE_NAME", adVarWChar}, {u"PARAMETER_NAME", adVarWChar}, {u"ORDINAL_POSITION", adInteger},
        {u"PARAMETER_TYPE", adSmallInt}, {u"IS_NULLABLE", adBoolean}, {u"DATA_TYPE", adSmallInt},
        {u"CHARACTER_MAXIMUM_LENGTH", adInteger}, {u"TYPE_NAME", adVarWChar}, {u"DESCRIPTION", adVarWChar}});
    for (const Recordset::CRow& row : catalogueRows(stmt)) {
        int kind = 0;
        // The two numberings differ, so the value cannot be copied: ODBC's output parameter is 4
        // and becomes 3, its return value is 5 and becomes 4. A missing or unlisted kind stays 0.
        switch (column(row, 5).IsNull() ? 0 : column(row, 5).ToInt32()) {
        case SQL_PARAM_INPUT: kind = DBPARAMTYPE_INPUT; break;
        case SQL_PARAM_INPUT_OUTPUT: kind = DBPARAMTYPE_INPUTOUTPUT; break;
        case SQL_PARAM_OUTPUT: kind = DBPARAMTYPE_OUTPUT; break;
        case SQL_RETURN_VALUE: kind = DBPARAMTYPE_RETURNVALUE; break;
        // The continue belongs to the loop over the rows, not to the switch, so the whole row is
        // dropped.
        case SQL_RESULT_COL: continue; // a column of the result, not a parameter
        default: break;
        }
        const CVariant nullable = column(row, 11);
        addRow(result, {column(row, 1), column(row, 2), column(row, 3), column(row, 4), column(row, 18), CVariant(kind),
                           nullable.IsNull() ? nullable : CVariant(nullable.ToInt32() == SQL_NULLABLE), dataType(column(row, 6)),
                           column(row, 8), column(row, 7), column(row, 12)});
    }
    return result;
}

} // namespace

TObj::CPtr<Recordset> Connection::OpenSchema(long schema, const CVariant& restrictions)
{
    // Cleared before anything can fail, so that the collection afterwards holds only what this
    // call added.
    m_errors.Clear();
    if (!m_dbc) ThrowCallException(CE_ObjectClosed);
    std::vector<bool> given;
    // Four is the highest number of restrictions a schema function reads, r[0] to r[3]; a function
    // that needs a fifth needs a larger count here. Bad restrictions throw before the schema
    // number is looked at.
    const std::vector<TObj::CUnicodeString> r = restrictionTexts(restrictions, 4, given);
    Recordset::CResult result;
    switch (schema) {
    case adSchemaProviderTypes: result = providerTypes(*this, r, given); break;
    case adSchemaDBInfoLiterals: result = literals(*this); break;
    case adSchemaSchemata: result = schemata(*this, r, given); break;
    case adSchemaTables: result = tables(*this, r, given); break;
    case adSchemaColumns: result = columns(*this, r, given); break;
    case adSchemaProcedures: result = procedures(*this, r, given); break;
    case adSchemaProcedureParameters: result = procedureParameters(*this, r, given); break;
    default: ThrowCallException(CE_NotSupported, u"schema " + TObj::CUnicodeString::FromInt(schema));
    }
    TObj::CPtr<Recordset> recordset = new Recordset;
    // OpenResults takes a batch, so the single result is wrapped in a queue. It holds all the rows
    // by now, and the statement they came from was local to the schema function, so the recordset
    // can be static and read-only.
    std::deque<Recordset::CResult> results;
    results.push_back(std::move(result));
    recordset->OpenResults(this, std::move(results), adOpenStatic, adLockReadOnly);
    return recordset;
}

} // namespace ADODB
