/*
 * Opens a database connection, tells which system is behind it, and runs SQL text or stored
 * procedures on it. Open connects and then loads provider types and literal information, which
 * Close drops again. SQL text goes through execute, with files bound as binary parameters in array
 * order. Procedures go through openProcedureResult and OpenProcedure, which refuses to run inside
 * an open transaction; CreateProcedureCommand builds their parameters from a string of type
 * letters and an argument list read in step with it. Both ways hand back a CAdoRecordset.
 */
#include "Shared/CAdoConnection.h"

#include "Shared/AdoBinaryData.h"

using ADODB::CVariant;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Connections get a time-out long enough for the heaviest queries of a layout.
constexpr long defaultCommandTimeout = 600;

const TObj::CError ERR_TRANCOUNT_IS_NONZERO("ERR_TRANCOUNT_IS_NONZERO");

CPtr<ADODB::Parameter> makeParameter(ADODB::Command* command, long type, long size, const CVariant& value)
{
    // The Create...Parameter functions end up here, so this one test covers a null command for
    // them.
    if (!command) ADODB::ThrowCallException(ADODB::CE_InvalidPointer);
    return command->CreateParameter({}, type, ADODB::adParamInput, size, value);
}

} // namespace

// --- Telling the database system ---------------------------------------------------------

TDbmsType DbmsTypeFromNames(const CUnicodeString& connectionString, const std::function<CUnicodeString()>& dbmsName)
{
    // The connection string is tested before the data source is asked, so dbmsName is called just
    // for the two providers that can front several systems.
    if (connectionString.Find(u"SQLOLEDB") >= 0) return DBMS_SqlServer;
    if (connectionString.Find(u"MSDAORA") >= 0 || connectionString.Find(u"OraOLEDB") >= 0) return DBMS_OracleOleDb;
    if (connectionString.Find(u"Microsoft.Jet.OLEDB") >= 0) return dbmsName().EqualsNoCase(u"ACCESS") ? DBMS_Access : DBMS_Unknown;
    if (connectionString.Find(u"MSDASQL") >= 0) {
        static const std::pair<const char16_t*, TDbmsType> names[] = {
            {u"ACCESS", DBMS_Access},
            {u"Microsoft SQL Server", DBMS_SqlServer},
            {u"Oracle", DBMS_OracleOdbc},
        };
        // An ODBC source is told by its reported name: "Oracle" gives DBMS_OracleOdbc, while an
        // Oracle OLE DB provider was already caught above. A name not in the table falls through
        // to DBMS_Unknown.
        const CUnicodeString name = dbmsName();
        for (const auto& [text, type] : names)
            if (name.EqualsNoCase(text)) return type;
    }
    return DBMS_Unknown;
}

TDbmsType GetDbmsTypeOf(ADODB::Connection* connection)
{
    if (!connection) ADODB::ThrowCallException(ADODB::CE_InvalidPointer);
    // The property is read inside a lambda, so it is fetched only when the connection string alone
    // does not decide.
    return DbmsTypeFromNames(connection->ConnectionString(),
        [connection] { return connection->GetProperty(u"DBMS Name").ToText(); });
}

// --- Connection --------------------------------------------------------------------------

CAdoConnection::~CAdoConnection() { Close(); }

void CAdoConnection::AfterOpen()
{
    // The loaders below work on the live connection, so it must be open by now.
    if (!IsOpen()) TOBJ_INTERNAL_ERROR();
    LoadProviderTypes(m_providerTypes);
    LoadLiteralInfo();
}

void CAdoConnection::Open(const CUnicodeString& connectionString, long cursorLocation)
{
    m_connectionString = connectionString;
    // Lets go of the former connection before the new one is made, so Open can be called again
    // without a Close.
    m_connection = nullptr;
    m_connection = new ADODB::Connection;
    scoped([&] {
        m_connection->Open(connectionString, {}, {}, ADODB::adOptionUnspecified);
        // Applies to recordsets opened from this connection later on.
        m_connection->PutCursorLocation(cursorLocation);
        AfterOpen();
        SetCommandTimeout(defaultCommandTimeout);
    });
}

void CAdoConnection::Close()
{
    // Dropping the reference leaves the object without a connection: execute and SetCommandTimeout
    // raise an internal error until the next Open.
    m_connection = nullptr;
    m_connectionString.Empty();
    m_literalInfo.Reset();
    m_providerTypes.DeleteAll();
}

bool CAdoConnection::IsOpen() const { return m_connection && m_connection->State() == ADODB::adStateOpen; }

void CAdoConnection::SetCommandTimeout(long seconds)
{
    if (!m_connection) TOBJ_INTERNAL_ERROR();
    if (seconds < 0) TOBJ_INTERNAL_ERROR();
    scoped([&] { m_connection->PutCommandTimeout(seconds); });
}

TDbmsType CAdoConnection::GetDbmsType() const { return GetDbmsTypeOf(m_connection); }

// --- Commands ----------------------------------------------------------------------------

CPtr<ADODB::Parameter> CreateNullParameter(ADODB::Command* command)
{
    return makeParameter(command, ADODB::adTinyInt, 0, CreateNullVariant());
}

CPtr<ADODB::Parameter> CreateAnsiTextParameter(ADODB::Command* command, const char* text)
{
    // A null pointer becomes NULL, whereas "" stays an empty text.
    if (!text) return CreateNullParameter(command);
    return makeParameter(command, ADODB::adChar, 0, CVariant(CUnicodeString(text)));
}

CPtr<ADODB::Parameter> CreateDoubleParameter(ADODB::Command* command, double value)
{
    return makeParameter(command, ADODB::adDouble, 8, CVariant(value));
}

CPtr<ADODB::Parameter> CreateIntParameter(ADODB::Command* command, int value, bool minusOneIsNull)
{
    // With minusOneIsNull, -1 serves as the mark for no value; without it, -1 is sent as a number.
    if (minusOneIsNull && value == -1) return CreateNullParameter(command);
    return makeParameter(command, ADODB::adInteger, 0, CVariant(value));
}

CPtr<ADODB::Parameter> CreateTimeParameter(ADODB::Command* command, const TObj::CTime& time)
{
    if (time.IsZero()) return CreateNullParameter(command);
    return makeParameter(command, ADODB::adDate, 0, TimeToVariant(time));
}

CPtr<ADODB::Parameter> CreateWideTextParameter(ADODB::Command* command, const char16_t* text)
{
    if (!text) return CreateNullParameter(command);
    const CUnicodeString value(text);
    // The extra 1 keeps the size above zero for an empty text, since ADO rejects a variable-length
    // parameter of size 0. "abc" gets size 4.
    return makeParameter(command, ADODB::adVarWChar, value.Length() + 1, CVariant(value));
}

CPtr<ADODB::Parameter> CreateBinaryFileParameter(ADODB::Command* command, const CUnicodeString* fileName)
{
    CPtr<ADODB::Parameter> parameter = makeParameter(command, ADODB::adBinary, 0, CVariant::Missing());
    // ADO accepts AppendChunk on a parameter only when it is marked long, so this must come before
    // the load, which also changes the type to adLongVarBinary.
    parameter->Attributes |= ADODB::adParamLong;
    LoadParameterFromFile(parameter, fileName);
    return parameter;
}

CPtr<ADODB::Command> CAdoConnection::CreateCommand()
{
    if (!m_connection) ADODB::ThrowCallException(ADODB::CE_InvalidPointer);
    CPtr<ADODB::Command> command = new ADODB::Command;
    command->PutActiveConnection(m_connection);
    return command;
}

CPtr<ADODB::Recordset> CAdoConnection::CreateRecordset()
{
    if (!m_connection) ADODB::ThrowCallException(ADODB::CE_InvalidPointer);
    CPtr<ADODB::Recordset> recordset = new ADODB::Recordset;
    recordset->PutActiveConnection(m_connection);
    return recordset;
}

CAdoRecordset CAdoConnection::execute(const CUnicodeString& sql, const TObj::CArray<CUnicodeString>* fileNames)
{
    if (!m_connection) TOBJ_INTERNAL_ERROR();
    if (sql.IsEmpty()) TOBJ_INTERNAL_ERROR();
    return scoped([&] {
        CPtr<ADODB::Command> command = CreateCommand();
        command->CommandText = sql;
        command->CommandType = ADODB::adCmdText;
        // An ADO command does not inherit its connection's time-out; without this line the value
        // set by SetCommandTimeout would not reach the query.
        command->CommandTimeout = m_connection->CommandTimeout();
        if (fileNames)
            for (const CUnicodeString& fileName : *fileNames)
                command->GetParameters().Append(CreateBinaryFileParameter(command, &fileName));
        return CAdoRecordset(m_connection, command->Execute(ADODB::adCmdText));
    });
}

CAdoRecordset CAdoConnection::ExecuteSql(const CUnicodeString& sql) { return execute(sql, nullptr); }

CAdoRecordset CAdoConnection::ExecuteSqlWithFiles(const CUnicodeString& sql, const TObj::CArray<CUnicodeString>& fileNames)
{
    return execute(sql, &fileNames);
}

CPtr<ADODB::Command> CAdoConnection::CreateProcedureCommand(const CUnicodeString& name, const char* letters, CAdoArgs& args)
{
    // CreateCommand throws when there is no connection, which guards the use of m_connection
    // below.
    CPtr<ADODB::Command> command = CreateCommand();
    command->CommandText = name;
    command->CommandType = ADODB::adCmdStoredProc;
    command->CommandTimeout = m_connection->CommandTimeout();
    // Each letter makes one parameter and, apart from N, takes one argument, so letters and
    // arguments must agree in order and type. "IwN" with -1 and u"ab" gives NULL, the text "ab"
    // and NULL. Null letters mean no parameters.
    for (const char* letter = letters ? letters : ""; *letter; letter++) {
        CPtr<ADODB::Parameter> parameter;
        switch (*letter) {
        case 'B':
        case 'b': {
            const char16_t* fileName = args.Next<const char16_t*>();
            const CUnicodeString name(fileName ? fileName : u"");
            // Null and empty names are kept apart: null gives a NULL parameter, an empty one is
            // opened as a file. The local name may go out of scope afterwards because the file is
            // read during this call.
            parameter = CreateBinaryFileParameter(command, fileName ? &name : nullptr);
            break;
        }
        case 'C':
        case 'c': parameter = CreateAnsiTextParameter(command, args.Next<const char*>()); break;
        case 'D':
        case 'd': parameter = CreateDoubleParameter(command, args.Next<double>()); break;
        case 'I': parameter = CreateIntParameter(command, args.Next<int>(), true); break;
        case 'i': parameter = CreateIntParameter(command, args.Next<int>(), false); break;
        case 'N':
        case 'n': parameter = CreateNullParameter(command); break;
        case 'T':
        case 't': parameter = CreateTimeParameter(command, args.Next<TObj::CTime>()); break;
        case 'W':
        case 'w': parameter = CreateWideTextParameter(command, args.Next<const char16_t*>()); break;
        default: TOBJ_INTERNAL_ERROR();
        }
        command->GetParameters().Append(parameter);
    }
    return command;
}

void CAdoConnection::checkNoTransaction()
{
    // SQL Server counts its transactions itself (they may be opened by SQL); elsewhere the
    // connection's own transaction is what can be open.
    int count = 0;
    // The column alias in the query and the name passed to GetInt must stay the same. ExecuteSql
    // does not come back to this check, so there is no recursion.
    if (GetDbmsType() == DBMS_SqlServer)
        count = ExecuteSql(u"select @@trancount as Trancount").GetInt(CVariant(u"Trancount"));
    else
        count = static_cast<int>(m_connection->TransactionLevel());
    if (count != 0) TObj::GenerateCheck(ERR_TRANCOUNT_IS_NONZERO);
}

CPtr<ADODB::Recordset> CAdoConnection::OpenProcedure(const CUnicodeString& name, long cursorLocation, long cursorType,
    long lockType, const char* letters, CAdoArgs& args)
{
    // Comes before the command is built, so a failed check leaves the arguments unread and no file
    // loaded. On SQL Server it costs one more query per procedure.
    checkNoTransaction();
    CPtr<ADODB::Command> command = CreateProcedureCommand(name, letters, args);
    CPtr<ADODB::Recordset> recordset = new ADODB::Recordset;
    // ADO fixes the cursor's location when the recordset opens, so it has to be set before Open.
    recordset->PutCursorLocation(cursorLocation);
    // The connection argument is left out because the command already carries its active
    // connection, and ADO does not accept both.
    recordset->Open(command, CVariant::Missing(), cursorType, lockType, ADODB::adOptionUnspecified);
    return recordset;
}

CAdoRecordset CAdoConnection::openProcedureResult(const CUnicodeString& name, long lockType, const char* letters, CAdoArgs& args)
{
    if (!m_connection) TOBJ_INTERNAL_ERROR();
    return scoped([&] {
        // BeforeQuery runs ahead of the transaction check in OpenProcedure. The client-side static
        // cursor then lets the rows be scrolled freely without a cursor held on the server.
        BeforeQuery();
        return CAdoRecordset(m_connection, OpenProcedure(name, ADODB::adUseClient, ADODB::adOpenStatic, lockType, letters, args));
    });
}
