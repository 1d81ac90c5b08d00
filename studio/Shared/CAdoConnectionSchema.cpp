// What a connection learns about its data source: provider types, literal rules, schemas,
// tables, columns, procedures and their parameters, and the choice of types for a purpose.
#include "Shared/CAdoConnection.h"

#include <climits>

using ADODB::CVariant;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

// "n" for an empty text, "w" for any other.
CUnicodeString lettersOfTexts(const CArray<CUnicodeString>& texts)
{
    CUnicodeString letters;
    for (const CUnicodeString& text : texts) letters += text.IsEmpty() ? u'n' : u'w';
    return letters;
}

} // namespace

// Turns the texts and their letters into the restriction array of a schema query, one item per
// text in the same order. For example, the texts "", "dbo", "Orders", "TABLE" with the letters
// "nwww" give an empty item followed by the three texts. A "w" over an empty text still restricts,
// to the empty name, which is not the same as leaving that item open.
ADODB::CVariant MakeSchemaRestrictions(const CArray<CUnicodeString>& texts, const CUnicodeString& lettersGiven)
{
    CUnicodeString letters = lettersGiven.Lower();
    while (letters.Length() < texts.Size()) letters += u'n';
    // With nothing to restrict, the whole argument is left out instead of passing an array of
    // empty items.
    if (letters == CUnicodeString(u'n', texts.Size())) return CVariant::Missing();
    std::vector<CVariant> items;
    for (int i = 0; i < texts.Size(); i++) items.push_back(letters[i] == u'w' ? CVariant(texts[i]) : CVariant());
    return CVariant::FromArray(std::move(items));
}

// Consumes the rows from their current position to the end. Both outputs are cleared first, so a
// literal the data source doesn't list keeps its default: an empty text, or -1 for a length.
void ReadLiteralInfo(CAdoRecordset& rows, CAdoLiteralInfo& info, CUnicodeString& schemaSeparator)
{
    info.Reset();
    schemaSeparator.Empty();
    struct CKind {
        const char16_t* name;
        CAdoIdentifierRules CAdoLiteralInfo::*rules;
    };
    // Maps a literal's name to the member that takes its rules. The names must stay in upper case,
    // because the row's name is upper-cased before the comparison.
    static const CKind kinds[] = {
        {u"TABLE_NAME", &CAdoLiteralInfo::tableName},
        {u"PROCEDURE_NAME", &CAdoLiteralInfo::procedureName},
        {u"COLUMN_NAME", &CAdoLiteralInfo::columnName},
    };
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const CUnicodeString name = rows.GetString(CVariant(u"LiteralName")).Upper();
        const CUnicodeString value = rows.GetString(CVariant(u"LiteralValue"));
        // Quote and separator literals are recognised by parts of their names. "Quote_Suffix" sets
        // the suffix, while any other name with "QUOTE" in it sets the prefix; if several rows
        // match the same target, the last one wins.
        if (name.Find(u"QUOTE") >= 0) {
            (name.Find(u"SUFFIX") >= 0 ? info.quoteSuffix : info.quotePrefix) = value;
        } else if (name.Find(u"SCHEMA") >= 0 && name.Find(u"SEPARATOR") >= 0) {
            schemaSeparator = value;
        } else {
            for (const CKind& kind : kinds) {
                // Here the whole name must match, and the rules come from the row's other columns,
                // not from LiteralValue.
                if (name != kind.name) continue;
                CAdoIdentifierRules& rules = info.*kind.rules;
                rules.invalidChars = rows.GetString(CVariant(u"InvalidChars"));
                rules.invalidStartingChars = rows.GetString(CVariant(u"InvalidStartingChars"));
                rules.maxLength = rows.GetInt(CVariant(u"MaxLen"));
            }
        }
    }
}

// --- Type choosers -----------------------------------------------------------------------

namespace AdoTypeChoice {

// Two types "int" and "int identity" of the same data type give "int,int identity". The result is
// empty when no type has that code.
CUnicodeString GetTypeNamesOfDataType(const CArray<CAdoTypeInfo>& types, int dataType)
{
    CUnicodeString names;
    for (const CAdoTypeInfo& type : types) {
        if (type.dataType != dataType) continue;
        if (!names.IsEmpty()) names += u",";
        names += type.typeName;
    }
    return names;
}

// The first match in the list's order wins, and `out` stays untouched when there is none.
bool FindTypeByName(const CArray<CAdoTypeInfo>& types, const CUnicodeString& name, CAdoTypeInfo& out)
{
    for (const CAdoTypeInfo& type : types) {
        if (!type.typeName.EqualsNoCase(name)) continue;
        out = type;
        return true;
    }
    return false;
}

// The order of the names below is the order of preference, whatever the order of the type list. A
// type without a literal prefix is passed over, as its values have no quoted form to write in SQL
// text.
bool FindLiteralStringType(const CArray<CAdoTypeInfo>& types, CAdoTypeInfo& out)
{
    for (const char16_t* name : {u"VarChar", u"Char", u"LongChar", u"Text", u"LongText"}) {
        // A local copy takes the lookup result, so a rejected candidate never reaches `out`.
        CAdoTypeInfo found;
        if (FindTypeByName(types, name, found) && !found.literalPrefix.IsEmpty()) {
            out = found;
            return true;
        }
    }
    return false;
}

// The long flag is required for all three binary codes, even for adLongVarBinary. The first such
// type in the list is taken.
bool FindLongBinaryType(const CArray<CAdoTypeInfo>& types, CAdoTypeInfo& out)
{
    for (const CAdoTypeInfo& type : types) {
        if ((type.dataType == ADODB::adBinary || type.dataType == ADODB::adVarBinary || type.dataType == ADODB::adLongVarBinary) &&
            type.isLong) {
            out = type;
            return true;
        }
    }
    return false;
}

namespace {

// The smallest candidate that `accept` takes: a type that takes a length, is not long and is
// at least `minimumSize` long. The first of equal sizes wins.
bool chooseSmallest(const CArray<CAdoTypeInfo>& types, int minimumSize, const std::function<bool(const CAdoTypeInfo&)>& accept,
    CAdoTypeInfo& out)
{
    // With sizes 8000, 255 and 255 and a minimum of 100, 8000 is taken first, then replaced by the
    // first 255; the second 255 isn't smaller and changes nothing. `out` is written only when a
    // candidate is accepted, so a caller can run a second pass after a failed one.
    int best = INT_MAX;
    bool chosen = false;
    for (const CAdoTypeInfo& type : types) {
        if (type.createParams.IsEmpty() || type.isLong || type.columnSize < minimumSize || !accept(type)) continue;
        if (type.columnSize < best) {
            best = type.columnSize;
            out = type;
            chosen = true;
        }
    }
    return chosen;
}

} // namespace

bool FindSizedTextType(const CArray<CAdoTypeInfo>& types, int dataType, CAdoTypeInfo& out, int minimumSize)
{
    // National-character types first, when the data source has one that fits.
    if (chooseSmallest(types, minimumSize,
            [&](const CAdoTypeInfo& t) { return t.dataType == dataType && t.typeName.Upper().Find(u"NCHAR") >= 0; }, out))
        return true;
    // Reached when no NCHAR type is large enough: any type of the code will do now. The name test
    // looks for "NCHAR" as a connected piece, so "nvarchar" doesn't pass it and is considered only
    // here.
    return chooseSmallest(types, minimumSize, [&](const CAdoTypeInfo& t) { return t.dataType == dataType; }, out);
}

// Prefers a type by the start of its name, then falls back to the data type alone. The second code
// matters in the first pass only: a "varchar" listed as adChar is found for the word VARCHAR, but
// an adChar type with another name is never the fallback for adVarChar.
bool FindNamedSizedTextType(const CArray<CAdoTypeInfo>& types, int dataType, int secondDataType, const CUnicodeString& word,
    CAdoTypeInfo& out, int minimumSize)
{
    const CUnicodeString upperWord = word.Upper();
    if (chooseSmallest(types, minimumSize,
            [&](const CAdoTypeInfo& t) {
                // The name must start with the word, which keeps "nvarchar" from answering a
                // search for "VARCHAR".
                return (t.dataType == dataType || t.dataType == secondDataType) && t.typeName.Upper().StartsWith(upperWord);
            },
            out))
        return true;
    return chooseSmallest(types, minimumSize, [&](const CAdoTypeInfo& t) { return t.dataType == dataType; }, out);
}

// Searches in three steps: the first integer type that doesn't number itself, then the last
// auto-unique integer type, then the last numeric type. An auto-unique type comes second because a
// column of it would generate its own values.
bool FindIntegerType(const CArray<CAdoTypeInfo>& types, CAdoTypeInfo& out)
{
    for (const CAdoTypeInfo& type : types) {
        if (type.dataType == ADODB::adInteger && !type.autoUnique) {
            out = type;
            return true;
        }
    }
    // Both fallbacks share this pointer. The numeric search runs only while it is still null, and
    // a later match replaces an earlier one.
    const CAdoTypeInfo* last = nullptr;
    for (const CAdoTypeInfo& type : types)
        if (type.dataType == ADODB::adInteger && type.autoUnique) last = &type;
    if (!last)
        for (const CAdoTypeInfo& type : types)
            if (type.dataType == ADODB::adNumeric) last = &type;
    if (!last) return false;
    out = *last;
    return true;
}

// Looks for a type that is long by its code or by its flag, and the first in the list's order
// wins. So a long varType entry listed before the longType entry is the one chosen.
bool FindLongTextType(const CArray<CAdoTypeInfo>& types, int longType, int varType, int fixedType, CAdoTypeInfo& out)
{
    for (const CAdoTypeInfo& type : types) {
        if (type.dataType == longType || ((type.dataType == varType || type.dataType == fixedType) && type.isLong)) {
            out = type;
            return true;
        }
    }
    // No long type exists, so an ordinary one has to serve. Variable length goes before fixed
    // length, and within each code the last entry of the list is taken.
    for (int dataType : {varType, fixedType}) {
        const CAdoTypeInfo* last = nullptr;
        for (const CAdoTypeInfo& type : types)
            if (type.dataType == dataType) last = &type;
        if (last) {
            out = *last;
            return true;
        }
    }
    return false;
}

// The first auto-unique integer type names the answer; an empty text means that the data source
// lists none.
CUnicodeString GetAutoIncrementTypeName(const CArray<CAdoTypeInfo>& types)
{
    for (const CAdoTypeInfo& type : types)
        if (type.dataType == ADODB::adInteger && type.autoUnique) return type.typeName;
    return {};
}

} // namespace AdoTypeChoice

// These members run the choosers over m_providerTypes. While that list is empty they find nothing
// and answer false or an empty text.
CUnicodeString CAdoConnection::GetTypeNamesOfDataType(int dataType) const { return AdoTypeChoice::GetTypeNamesOfDataType(m_providerTypes, dataType); }
bool CAdoConnection::FindTypeByName(const CUnicodeString& name, CAdoTypeInfo& out) const { return AdoTypeChoice::FindTypeByName(m_providerTypes, name, out); }
bool CAdoConnection::FindLiteralStringType(CAdoTypeInfo& out) const { return AdoTypeChoice::FindLiteralStringType(m_providerTypes, out); }
bool CAdoConnection::FindLongBinaryType(CAdoTypeInfo& out) const { return AdoTypeChoice::FindLongBinaryType(m_providerTypes, out); }
bool CAdoConnection::FindSizedTextType(int dataType, CAdoTypeInfo& out, int minimumSize) const
{
    return AdoTypeChoice::FindSizedTextType(m_providerTypes, dataType, out, minimumSize);
}
bool CAdoConnection::FindAnsiCharType(CAdoTypeInfo& out, int minimumSize) const { return FindSizedTextType(ADODB::adChar, out, minimumSize); }
bool CAdoConnection::FindUnicodeCharType(CAdoTypeInfo& out, int minimumSize) const { return FindSizedTextType(ADODB::adWChar, out, minimumSize); }
bool CAdoConnection::FindNamedSizedTextType(int dataType, int secondDataType, const CUnicodeString& word, CAdoTypeInfo& out,
    int minimumSize) const
{
    return AdoTypeChoice::FindNamedSizedTextType(m_providerTypes, dataType, secondDataType, word, out, minimumSize);
}
// A type named VARCHAR... is accepted under either the variable or the fixed code, but the
// fallback without the name takes the variable code only.
bool CAdoConnection::FindVarCharType(CAdoTypeInfo& out, int minimumSize) const
{
    return FindNamedSizedTextType(ADODB::adVarChar, ADODB::adChar, u"VARCHAR", out, minimumSize);
}
bool CAdoConnection::FindNVarCharType(CAdoTypeInfo& out, int minimumSize) const
{
    return FindNamedSizedTextType(ADODB::adVarWChar, ADODB::adWChar, u"NVARCHAR", out, minimumSize);
}
bool CAdoConnection::FindIntegerType(CAdoTypeInfo& out) const { return AdoTypeChoice::FindIntegerType(m_providerTypes, out); }
bool CAdoConnection::FindLongUnicodeTextType(CAdoTypeInfo& out) const
{
    return AdoTypeChoice::FindLongTextType(m_providerTypes, ADODB::adLongVarWChar, ADODB::adVarWChar, ADODB::adWChar, out);
}
bool CAdoConnection::FindLongAnsiTextType(CAdoTypeInfo& out) const
{
    return AdoTypeChoice::FindLongTextType(m_providerTypes, ADODB::adLongVarChar, ADODB::adVarChar, ADODB::adChar, out);
}
CUnicodeString CAdoConnection::GetAutoIncrementTypeName() const { return AdoTypeChoice::GetAutoIncrementTypeName(m_providerTypes); }

// --- Loading and queries -----------------------------------------------------------------

CAdoRecordset CAdoConnection::openSchema(long schema, const CVariant& restrictions)
{
    // The callers run this inside scoped(), and a new caller should do the same.
    return CAdoRecordset(m_connection, m_connection->OpenSchema(schema, restrictions));
}

CAdoRecordset CAdoConnection::openObjectSchema(long schema, const CUnicodeString& object, const CUnicodeString& schemaName)
{
    // The four places are catalog, schema, object name and column or parameter name, the order ADO
    // expects for both schemas used here. The letters are fixed instead of taken from the texts,
    // so the object name restricts even when it is empty and can't widen the query to every
    // object.
    const CArray<CUnicodeString> texts{{}, schemaName, object, {}};
    return openSchema(schema, MakeSchemaRestrictions(texts, schemaName.IsEmpty() ? u"nnwn" : u"nwwn"));
}

// The common path of the name, column and parameter queries. BeforeQuery comes before `open`, so a
// derived class can act before the result exists, and the fetching and reading of rows stay inside
// the same scope as the opening. Callers empty their list first; a failure midway leaves the rows
// read so far in it. An empty result never calls `row`.
void CAdoConnection::readSchema(const std::function<CAdoRecordset()>& open, const std::function<void(CAdoRecordset&)>& row)
{
    if (!m_connection) TOBJ_INTERNAL_ERROR();
    scoped([&] {
        BeforeQuery();
        for (CAdoRecordset rs = open(); !rs.IsEOF(); rs.MoveNext()) row(rs);
    });
}

// Fills the caller's array, not m_providerTypes by itself. The order of the rows is kept, and it
// matters: the choosers above settle ties by it.
void CAdoConnection::LoadProviderTypes(CArray<CAdoTypeInfo>& types)
{
    if (!IsOpen()) TOBJ_INTERNAL_ERROR();
    types.DeleteAll();
    BeforeQuery();
    scoped([&] {
        for (CAdoRecordset rs = openSchema(ADODB::adSchemaProviderTypes, CVariant::Missing()); !rs.IsEOF(); rs.MoveNext()) {
            CAdoTypeInfo type;
            type.typeName = rs.GetString(CVariant(u"TYPE_NAME"));
            type.dataType = rs.GetInt(CVariant(u"DATA_TYPE"));
            type.columnSize = rs.GetInt(CVariant(u"COLUMN_SIZE"));
            type.createParams = rs.GetString(CVariant(u"CREATE_PARAMS"));
            type.literalPrefix = rs.GetString(CVariant(u"LITERAL_PREFIX"));
            type.literalSuffix = rs.GetString(CVariant(u"LITERAL_SUFFIX"));
            // Read as a number and compared with zero, because a true variant converts to -1, not
            // to 1.
            type.autoUnique = rs.GetInt(CVariant(u"AUTO_UNIQUE_VALUE")) != 0;
            type.isLong = rs.GetBool(CVariant(u"IS_LONG"));
            types.Add(std::move(type));
        }
    });
}

// Both members are cleared before the query, so if the data source refuses it, the rules of an
// earlier connection don't remain.
void CAdoConnection::LoadLiteralInfo()
{
    if (!IsOpen()) TOBJ_INTERNAL_ERROR();
    m_literalInfo.Reset();
    m_schemaSeparator.Empty();
    scoped([&] {
        CAdoRecordset rows = openSchema(ADODB::adSchemaDBInfoLiterals, CVariant::Missing());
        ReadLiteralInfo(rows, m_literalInfo, m_schemaSeparator);
    });
}

void CAdoConnection::GetLiteralInfo(CAdoLiteralInfo& info) const
{
    info.Reset();
    info = m_literalInfo;
}

void CAdoConnection::GetQuoteChars(CUnicodeString& prefix, CUnicodeString& suffix) const
{
    prefix = m_literalInfo.quotePrefix;
    suffix = m_literalInfo.quoteSuffix;
}

// The separator is assigned in either case, so on false the caller's text has become empty.
bool CAdoConnection::GetSchemaSeparator(CUnicodeString& separator) const
{
    separator = m_schemaSeparator;
    return !separator.IsEmpty();
}

void CAdoConnection::GetSchemaNames(CArray<CUnicodeString>& names)
{
    names.DeleteAll();
    readSchema([&] { return openSchema(ADODB::adSchemaSchemata, CVariant::Missing()); },
        [&](CAdoRecordset& rs) {
            const CUnicodeString name = rs.GetString(CVariant(u"SCHEMA_NAME"));
            // A schema listed in several rows is kept once: dbo, sys, dbo gives dbo, sys.
            if (!names.Has(name)) names.Add(name);
        });
}

void CAdoConnection::GetTableNames(CArray<CUnicodeString>& names, const CUnicodeString& schema, const CUnicodeString& table)
{
    names.DeleteAll();
    // The fourth place restricts the table type, and "TABLE" keeps views and system tables out. An
    // empty schema or table name leaves its place open, so with both empty the letters are "nnnw"
    // and all plain tables are listed.
    const CArray<CUnicodeString> texts{{}, schema, table, u"TABLE"};
    readSchema([&] { return openSchema(ADODB::adSchemaTables, MakeSchemaRestrictions(texts, lettersOfTexts(texts))); },
        [&](CAdoRecordset& rs) { names.Add(rs.GetString(CVariant(u"TABLE_NAME"))); });
}

void CAdoConnection::GetColumnNames(const CUnicodeString& table, CArray<CUnicodeString>& names, const CUnicodeString& schema)
{
    names.DeleteAll();
    readSchema([&] { return openObjectSchema(ADODB::adSchemaColumns, table, schema); },
        [&](CAdoRecordset& rs) { names.Add(rs.GetString(CVariant(u"COLUMN_NAME"))); });
}

void CAdoConnection::GetColumns(const CUnicodeString& table, CArray<CAdoColumnInfo>& columns, const CUnicodeString& schema)
{
    columns.DeleteAll();
    readSchema([&] { return openObjectSchema(ADODB::adSchemaColumns, table, schema); },
        [&](CAdoRecordset& rs) {
            CAdoColumnInfo column;
            column.name = rs.GetString(CVariant(u"COLUMN_NAME"));
            column.dataType = rs.GetInt(CVariant(u"DATA_TYPE"));
            // The names come from the cached provider types, so these must be loaded before for
            // the text to be filled.
            column.typeNames = GetTypeNamesOfDataType(column.dataType);
            // The column's flags share one number, so the long bit is masked out before the test.
            column.isLong = (rs.GetInt(CVariant(u"COLUMN_FLAGS")) & ADODB::DBCOLUMNFLAGS_ISLONG) != 0;
            columns.Add(std::move(column));
        });
}

void CAdoConnection::GetProcedureNames(CArray<CUnicodeString>& names, const CUnicodeString& schema, const CUnicodeString& procedure)
{
    names.DeleteAll();
    // A group number after ";" is not part of the name the data source lists.
    const int semicolon = procedure.Find(u';');
    // "GetOrders;2" has its semicolon at 9 and is cut to the nine characters "GetOrders". An empty
    // name, or one that starts with ";", leaves the place open and lists every procedure of the
    // schema.
    const CArray<CUnicodeString> texts{{}, schema, semicolon < 0 ? procedure : procedure.Left(semicolon), {}};
    readSchema([&] { return openSchema(ADODB::adSchemaProcedures, MakeSchemaRestrictions(texts, lettersOfTexts(texts))); },
        [&](CAdoRecordset& rs) { names.Add(rs.GetString(CVariant(u"PROCEDURE_NAME"))); });
}

void CAdoConnection::GetProcedureInputParameterNames(const CUnicodeString& procedure, CArray<CUnicodeString>& names,
    const CUnicodeString& schema)
{
    names.DeleteAll();
    readSchema([&] { return openObjectSchema(ADODB::adSchemaProcedureParameters, procedure, schema); },
        [&](CAdoRecordset& rs) {
            // Parameters that are both input and output have a type of their own and are left out,
            // as are output parameters and the return value.
            if (rs.GetInt(CVariant(u"PARAMETER_TYPE")) == ADODB::DBPARAMTYPE_INPUT) names.Add(rs.GetString(CVariant(u"PARAMETER_NAME")));
        });
}

// Takes parameters of every kind, the return value included, and leaves it to the caller to tell
// them apart by parameterType.
void CAdoConnection::GetProcedureParameters(const CUnicodeString& procedure, CArray<CAdoParameterInfo>& parameters,
    const CUnicodeString& schema)
{
    parameters.DeleteAll();
    readSchema([&] { return openObjectSchema(ADODB::adSchemaProcedureParameters, procedure, schema); },
        [&](CAdoRecordset& rs) {
            CAdoParameterInfo parameter;
            parameter.name = rs.GetString(CVariant(u"PARAMETER_NAME"));
            parameter.dataType = rs.GetInt(CVariant(u"DATA_TYPE"));
            parameter.typeNames = GetTypeNamesOfDataType(parameter.dataType);
            parameter.parameterType = rs.GetInt(CVariant(u"PARAMETER_TYPE"));
            parameters.Add(std::move(parameter));
        });
}

// Unlike readSchema, this hands the open result to the caller, whose reading of the rows then
// happens outside the scope used here.
CAdoRecordset CAdoConnection::OpenSchemaRecordset(long schema)
{
    if (!m_connection) TOBJ_INTERNAL_ERROR();
    return scoped([&] {
        BeforeQuery();
        return openSchema(schema, CVariant::Missing());
    });
}

namespace {

bool hasNoCase(const CArray<CUnicodeString>& names, const CUnicodeString& name)
{
    for (const CUnicodeString& n : names)
        if (n.EqualsNoCase(name)) return true;
    return false;
}

} // namespace

// Fetches all schema names and compares them here without regard to case; the query itself isn't
// restricted.
bool CAdoConnection::HasSchema(const CUnicodeString& name)
{
    CArray<CUnicodeString> names;
    GetSchemaNames(names);
    return hasNoCase(names, name);
}

// The name already restricts the query, and the returned names are still compared, so a result
// with other names doesn't count as a hit.
bool CAdoConnection::HasTable(const CUnicodeString& name, const CUnicodeString& schema)
{
    CArray<CUnicodeString> names;
    GetTableNames(names, schema, name);
    return hasNoCase(names, name);
}

bool CAdoConnection::HasProcedure(const CUnicodeString& name, const CUnicodeString& schema)
{
    CArray<CUnicodeString> names;
    // HasSchema and HasTable let a failed query through to their callers; here it counts as not
    // found.
    try {
        GetProcedureNames(names, schema, name);
    } catch (const TObj::CException&) {
        return false;
    }
    return hasNoCase(names, name);
}
