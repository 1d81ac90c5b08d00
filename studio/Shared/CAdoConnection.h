#pragma once
// A database connection of the studio over the data-access layer: opens a connection string,
// tells the database system behind it, caches the data source's types and literal rules,
// answers schema queries and runs SQL texts and stored procedures with bound parameters.
#include <functional>
#include <variant>

#include "Shared/CAdoException.h"
#include "Shared/CAdoRecordset.h"
#include "ado/Command.h"

// One data type of the data source.
struct CAdoTypeInfo {
    TObj::CUnicodeString typeName;
    int dataType = 0;
    int columnSize = 0;
    TObj::CUnicodeString createParams;
    TObj::CUnicodeString literalPrefix;
    TObj::CUnicodeString literalSuffix;
    bool autoUnique = false;
    bool isLong = false;
};

// What characters names of one kind may not hold or start with, and how long they may be.
struct CAdoIdentifierRules {
    TObj::CUnicodeString invalidChars;
    TObj::CUnicodeString invalidStartingChars;
    int maxLength = -1; // -1: not reported
};

struct CAdoLiteralInfo {
    TObj::CUnicodeString quotePrefix;
    TObj::CUnicodeString quoteSuffix;
    CAdoIdentifierRules tableName;
    CAdoIdentifierRules procedureName;
    CAdoIdentifierRules columnName;
    void Reset() { *this = CAdoLiteralInfo(); }
};

struct CAdoColumnInfo {
    TObj::CUnicodeString name;
    TObj::CUnicodeString typeNames; // every type of the data type, comma-separated
    int dataType = 0;
    bool isLong = false;
};

struct CAdoParameterInfo : CAdoColumnInfo {
    int parameterType = 0; // 1 input, 2 input and output, 3 output, 4 return value
};

// The values of a stored-procedure call, taken one per letter: B a file name, C a narrow
// (UTF-8) text, D a double, I an integer (-1 for NULL), i an integer, N nothing (NULL),
// T a time (the empty time for NULL), W a wide text. A value of the wrong kind for its letter
// is an internal error.
class CAdoArgs {
public:
    using TValue = std::variant<const char16_t*, const char*, double, int, TObj::CTime>;
    CAdoArgs() = default;
    template <class... TArgs>
    explicit CAdoArgs(TArgs&&... args)
    {
        (m_values.push_back(value(std::forward<TArgs>(args))), ...);
    }
    // The next value, which must be of kind T.
    template <class T>
    T Next()
    {
        if (m_next >= m_values.size() || !std::holds_alternative<T>(m_values[m_next])) TOBJ_INTERNAL_ERROR();
        return std::get<T>(m_values[m_next++]);
    }

private:
    std::vector<TValue> m_values;
    size_t m_next = 0;
    static TValue value(std::nullptr_t) { return static_cast<const char16_t*>(nullptr); }
    template <class T>
    static TValue value(T&& v) { return TValue(std::forward<T>(v)); }
};

// The database system by the rules of provider names in the connection string as the
// provider reports it, then, for generic providers, the data source's "DBMS Name" (read only
// when needed).
TDbmsType DbmsTypeFromNames(const TObj::CUnicodeString& connectionString, const std::function<TObj::CUnicodeString()>& dbmsName);
// The same for an open connection of the data-access layer.
TDbmsType GetDbmsTypeOf(ADODB::Connection* connection);

// Schema restrictions: texts whose letter is "w" restrict, the others don't; letters default
// to "n". All "n" gives the missing-argument marker.
ADODB::CVariant MakeSchemaRestrictions(const TObj::CArray<TObj::CUnicodeString>& texts, const TObj::CUnicodeString& letters);

// Reads the literal rows of a data source into `info` and `schemaSeparator`.
void ReadLiteralInfo(CAdoRecordset& rows, CAdoLiteralInfo& info, TObj::CUnicodeString& schemaSeparator);

// Choosers over a type list, in the list's order.
namespace AdoTypeChoice {
TObj::CUnicodeString GetTypeNamesOfDataType(const TObj::CArray<CAdoTypeInfo>& types, int dataType);
bool FindTypeByName(const TObj::CArray<CAdoTypeInfo>& types, const TObj::CUnicodeString& name, CAdoTypeInfo& out);
bool FindLiteralStringType(const TObj::CArray<CAdoTypeInfo>& types, CAdoTypeInfo& out);
bool FindLongBinaryType(const TObj::CArray<CAdoTypeInfo>& types, CAdoTypeInfo& out);
bool FindSizedTextType(const TObj::CArray<CAdoTypeInfo>& types, int dataType, CAdoTypeInfo& out, int minimumSize);
bool FindNamedSizedTextType(const TObj::CArray<CAdoTypeInfo>& types, int dataType, int secondDataType,
    const TObj::CUnicodeString& word, CAdoTypeInfo& out, int minimumSize);
bool FindIntegerType(const TObj::CArray<CAdoTypeInfo>& types, CAdoTypeInfo& out);
bool FindLongTextType(const TObj::CArray<CAdoTypeInfo>& types, int longType, int varType, int fixedType, CAdoTypeInfo& out);
TObj::CUnicodeString GetAutoIncrementTypeName(const TObj::CArray<CAdoTypeInfo>& types);
} // namespace AdoTypeChoice

// Parameter makers: each creates an input parameter on the command, NULL ones typed tiny
// integer as the data source's NULL.
TObj::CPtr<ADODB::Parameter> CreateNullParameter(ADODB::Command* command);
TObj::CPtr<ADODB::Parameter> CreateAnsiTextParameter(ADODB::Command* command, const char* text);
TObj::CPtr<ADODB::Parameter> CreateDoubleParameter(ADODB::Command* command, double value);
TObj::CPtr<ADODB::Parameter> CreateIntParameter(ADODB::Command* command, int value, bool minusOneIsNull);
TObj::CPtr<ADODB::Parameter> CreateTimeParameter(ADODB::Command* command, const TObj::CTime& time);
TObj::CPtr<ADODB::Parameter> CreateWideTextParameter(ADODB::Command* command, const char16_t* text);
// A long binary parameter filled from the file (NULL without a file name).
TObj::CPtr<ADODB::Parameter> CreateBinaryFileParameter(ADODB::Command* command, const TObj::CUnicodeString* fileName);

class CAdoConnection {
public:
    CAdoConnection() = default;
    virtual ~CAdoConnection();
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;

    // Runs after every successful open: loads the provider types and literal rules.
    virtual void AfterOpen();
    // Runs at the start of every schema query and stored-procedure result.
    virtual void BeforeQuery() {}

    // Connects with the cursor location (2 server, 3 client); a refused string or data source
    // raises CAdoException with the driver's texts.
    void Open(const TObj::CUnicodeString& connectionString, long cursorLocation);
    void Close();
    bool IsOpen() const;
    void SetCommandTimeout(long seconds);
    TDbmsType GetDbmsType() const;
    ADODB::Connection* GetConnection() const { return m_connection; }
    const TObj::CUnicodeString& GetConnectionString() const { return m_connectionString; }
    const TObj::CArray<CAdoTypeInfo>& GetProviderTypes() const { return m_providerTypes; }

    // Commands.
    TObj::CPtr<ADODB::Command> CreateCommand();
    TObj::CPtr<ADODB::Recordset> CreateRecordset();
    CAdoRecordset ExecuteSql(const TObj::CUnicodeString& sql);
    // The files become binary parameters, in order, of the SQL text's markers.
    CAdoRecordset ExecuteSqlWithFiles(const TObj::CUnicodeString& sql, const TObj::CArray<TObj::CUnicodeString>& fileNames);
    TObj::CPtr<ADODB::Command> CreateProcedureCommand(const TObj::CUnicodeString& name, const char* letters, CAdoArgs& args);
    // Refuses with ERR_TRANCOUNT_IS_NONZERO while a transaction is open on the connection.
    TObj::CPtr<ADODB::Recordset> OpenProcedure(const TObj::CUnicodeString& name, long cursorLocation, long cursorType,
        long lockType, const char* letters, CAdoArgs& args);
    template <class... TArgs>
    CAdoRecordset OpenProcedureForUpdate(const TObj::CUnicodeString& name, const char* letters, TArgs&&... values)
    {
        CAdoArgs args(std::forward<TArgs>(values)...);
        return openProcedureResult(name, ADODB::adLockBatchOptimistic, letters, args);
    }
    template <class... TArgs>
    CAdoRecordset OpenProcedureReadOnly(const TObj::CUnicodeString& name, const char* letters, TArgs&&... values)
    {
        CAdoArgs args(std::forward<TArgs>(values)...);
        return openProcedureResult(name, ADODB::adLockReadOnly, letters, args);
    }

    // Provider types and literal rules, loaded after each open.
    void LoadProviderTypes(TObj::CArray<CAdoTypeInfo>& types);
    void LoadLiteralInfo();
    void GetLiteralInfo(CAdoLiteralInfo& info) const;
    void GetQuoteChars(TObj::CUnicodeString& prefix, TObj::CUnicodeString& suffix) const;
    bool GetSchemaSeparator(TObj::CUnicodeString& separator) const;

    // Schema queries.
    void GetSchemaNames(TObj::CArray<TObj::CUnicodeString>& names);
    void GetTableNames(TObj::CArray<TObj::CUnicodeString>& names, const TObj::CUnicodeString& schema, const TObj::CUnicodeString& table);
    void GetColumnNames(const TObj::CUnicodeString& table, TObj::CArray<TObj::CUnicodeString>& names, const TObj::CUnicodeString& schema);
    void GetColumns(const TObj::CUnicodeString& table, TObj::CArray<CAdoColumnInfo>& columns, const TObj::CUnicodeString& schema);
    // The query is restricted by the name up to its first ";".
    void GetProcedureNames(TObj::CArray<TObj::CUnicodeString>& names, const TObj::CUnicodeString& schema,
        const TObj::CUnicodeString& procedure);
    void GetProcedureInputParameterNames(const TObj::CUnicodeString& procedure, TObj::CArray<TObj::CUnicodeString>& names,
        const TObj::CUnicodeString& schema);
    void GetProcedureParameters(const TObj::CUnicodeString& procedure, TObj::CArray<CAdoParameterInfo>& parameters,
        const TObj::CUnicodeString& schema);
    CAdoRecordset OpenSchemaRecordset(long schema);
    bool HasSchema(const TObj::CUnicodeString& name);
    bool HasTable(const TObj::CUnicodeString& name, const TObj::CUnicodeString& schema);
    // Any failure of the query answers false.
    bool HasProcedure(const TObj::CUnicodeString& name, const TObj::CUnicodeString& schema);

    // Type choosers over the cached types.
    TObj::CUnicodeString GetTypeNamesOfDataType(int dataType) const;
    bool FindTypeByName(const TObj::CUnicodeString& name, CAdoTypeInfo& out) const;
    bool FindLiteralStringType(CAdoTypeInfo& out) const;
    bool FindLongBinaryType(CAdoTypeInfo& out) const;
    bool FindSizedTextType(int dataType, CAdoTypeInfo& out, int minimumSize) const;
    bool FindAnsiCharType(CAdoTypeInfo& out, int minimumSize) const;
    bool FindUnicodeCharType(CAdoTypeInfo& out, int minimumSize) const;
    bool FindNamedSizedTextType(int dataType, int secondDataType, const TObj::CUnicodeString& word, CAdoTypeInfo& out,
        int minimumSize) const;
    bool FindVarCharType(CAdoTypeInfo& out, int minimumSize) const;
    bool FindNVarCharType(CAdoTypeInfo& out, int minimumSize) const;
    bool FindIntegerType(CAdoTypeInfo& out) const;
    bool FindLongUnicodeTextType(CAdoTypeInfo& out) const;
    bool FindLongAnsiTextType(CAdoTypeInfo& out) const;
    TObj::CUnicodeString GetAutoIncrementTypeName() const;

private:
    TObj::CPtr<ADODB::Connection> m_connection;
    TObj::CUnicodeString m_connectionString;
    TObj::CArray<CAdoTypeInfo> m_providerTypes;
    CAdoLiteralInfo m_literalInfo;
    TObj::CUnicodeString m_schemaSeparator;

    template <class TBody>
    auto scoped(TBody&& body) -> decltype(body()) { return AdoScope(m_connection, std::forward<TBody>(body)); }
    CAdoRecordset openSchema(long schema, const ADODB::CVariant& restrictions);
    // A schema of a named object (a table's columns, a procedure's parameters), restricted
    // by the schema only when one is given.
    // Runs a schema query: `open` makes the result, `row` reads each of its rows.
    void readSchema(const std::function<CAdoRecordset()>& open, const std::function<void(CAdoRecordset&)>& row);
    CAdoRecordset openObjectSchema(long schema, const TObj::CUnicodeString& object, const TObj::CUnicodeString& schemaName);
    CAdoRecordset execute(const TObj::CUnicodeString& sql, const TObj::CArray<TObj::CUnicodeString>* fileNames);
    CAdoRecordset openProcedureResult(const TObj::CUnicodeString& name, long lockType, const char* letters, CAdoArgs& args);
    void checkNoTransaction();
};
