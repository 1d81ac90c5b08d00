/*
 * Runs one query over a connection string and collects the first column of its rows as text, or
 * just finds out whether it would give rows. Both ways open the connection and prepare the command
 * through the same helper, and ask for the number of result columns before anything is executed.
 * Exceptions of the database layer end here, as a message or as false.
 */
#include "QueryTexts.h"

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

namespace MorvathStudio {

namespace {

TObj::CPtr<ADODB::Command> commandOn(ADODB::Connection& db, const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query,
    long timeoutSeconds = QueryTimeoutSeconds)
{
    // Time-outs and mode are set before Open: the connection time-out applies to Open itself, and
    // ADO takes the mode on a closed connection.
    db.PutConnectionTimeout(timeoutSeconds);
    db.PutCommandTimeout(timeoutSeconds);
    // A layout may be someone else's: its query reads an existing database and nothing more.
    db.PutMode(ADODB::adModeRead);
    db.Open(connection);
    TObj::CPtr<ADODB::Command> command = new ADODB::Command;
    command->PutActiveConnection(&db);
    command->CommandText = query;
    // An ADO command does not take over the connection's command time-out, so it is given its own.
    command->CommandTimeout = timeoutSeconds;
    return command;
}

} // namespace

CQueryTexts ReadQueryTexts(const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query,
    const std::function<bool()>& cancelled, long timeoutSeconds)
{
    CQueryTexts result;
    const TObj::CUnicodeString statement = query.Trimmed();
    if (connection.Trimmed().IsEmpty() || statement.IsEmpty()) {
        result.Error = TObj::CMessage("MSG_MTC_QUERY_NOTHING_TO_RUN").UnicodeStr().Str();
        return result;
    }
    try {
        TObj::CPtr<ADODB::Connection> db = new ADODB::Connection;
        db->PutCancelCheck(cancelled);
        TObj::CPtr<ADODB::Command> command = commandOn(*db, connection, statement, timeoutSeconds);
        // Compiled first, so that a statement that changes data instead of giving rows is
        // refused before it runs.
        if (command->ResultColumnCount() <= 0) {
            result.Error = TObj::CMessage("MSG_MTC_QUERY_NO_ROWS").UnicodeStr().Str();
            return result;
        }
        TObj::CPtr<ADODB::Recordset> rows = command->Execute();
        // A result that is not open has no rows to walk; the texts then stay empty without an
        // error.
        if (rows->State() == ADODB::adStateOpen) {
            for (; !rows->IsEOF(); rows->MoveNext()) {
                const ADODB::CVariant value = rows->GetField(ADODB::CVariant(0))->Value();
                if (value.IsNull() || value.IsEmpty()) continue;
                const TObj::CUnicodeString text = value.ToText().Trimmed();
                if (!text.IsEmpty()) result.Texts.push_back(text.Str());
            }
        }
        db->Close();
    } catch (const TObj::CException& e) {
        // Rows read before the failure are dropped, so a result with an error holds no texts.
        result.Texts.clear();
        result.Error = e.GetText().Str();
    }
    return result;
}

TObj::CUnicodeString ConnectionWithoutPasswords(const TObj::CUnicodeString& connection)
{
    return ADODB::WithoutPasswords(connection);
}

bool QueryGivesRows(const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query)
{
    const TObj::CUnicodeString statement = query.Trimmed();
    if (connection.Trimmed().IsEmpty() || statement.IsEmpty()) return false;
    try {
        TObj::CPtr<ADODB::Connection> db = new ADODB::Connection;
        return commandOn(*db, connection, statement)->ResultColumnCount() > 0;
    } catch (const TObj::CException&) {
        // A failed connection and a refused statement look the same to the caller, and the same as
        // a blank query.
        return false;
    }
}

} // namespace MorvathStudio
