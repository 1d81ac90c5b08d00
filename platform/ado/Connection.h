#pragma once
// A connection to a data source through its ODBC driver. The connection string is the
// driver's ("Driver={SQLite3};Database=…" or a DSN); a "Provider=" item may name the ODBC
// provider (MSDASQL) and nothing else, as every data source is reached through ODBC here.
#include <functional>
#include <vector>

#include "ado/AdoDefs.h"
#include "ado/CVariant.h"
#include "teppaobj/IObject.h"

namespace ADODB {

class Recordset;

// One diagnostic record of the driver.
struct Error {
    TObj::CUnicodeString Description;
    TObj::CUnicodeString SQLState;
    long NativeError = 0;
};

// The diagnostic records of the last failed call on a connection or on an object of it.
class Errors {
public:
    long Count() const { return static_cast<long>(m_items.size()); }
    // Raises CE_ItemNotFound for a number out of range.
    const Error& Item(long index) const;
    void Clear() { m_items.clear(); }
    void Add(Error error) { m_items.push_back(std::move(error)); }

private:
    std::vector<Error> m_items;
};

// What a query of a connection for reading only (someone else's layout's) may bring in: the
// longest value, in characters of a text or bytes of a binary (a SQLite statement also makes
// no longer value, so that no single step of it runs for long), and the most all its rows may
// come to, in the bytes they take on the heap (two a character of a text, with every block).
constexpr long LongestValue = 64 * 1024;
constexpr long long LargestResult = 64LL * 1024 * 1024;
// The longest query text such a connection runs, in characters: a text is compiled in one go,
// which no cancel reaches, and one of megabytes took seconds and far more memory. Any text of
// this length stays within the longest value SQLite takes once in UTF-8 (three bytes at most a
// character).
constexpr long LongestQuery = 20000;

// The connection string without its password items (also inside a provider's
// "Extended Properties"), for texts that leave the program.
TObj::CUnicodeString WithoutPasswords(const TObj::CUnicodeString& connectionString);

class Connection : public TObj::IObject {
public:
    Connection();
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects; the user name and password, when given, fill the string's UID and PWD.
    void Open(const TObj::CUnicodeString& connectionString, const TObj::CUnicodeString& user = {},
        const TObj::CUnicodeString& password = {}, long options = adOptionUnspecified);
    void Close();
    long State() const { return m_dbc ? adStateOpen : adStateClosed; }

    // The connection string as the provider reports it: the ODBC provider's name followed by
    // the string the driver completed (passwords left out).
    TObj::CUnicodeString ConnectionString() const;
    long CursorLocation() const { return m_cursorLocation; }
    void PutCursorLocation(long location);
    // adModeRead opens the data source for reading only: for SQLite, the database file must
    // exist and nothing can be written, attached or created through the connection; queries
    // bring in no longer values and no more rows than LongestValue and LargestResult allow.
    long Mode() const { return m_mode; }
    void PutMode(long mode);
    // Seconds Open may take at most (0: no limit); SQLite's driver waits this long at most for a
    // database another program keeps locked.
    long ConnectionTimeout() const { return m_connectionTimeout; }
    void PutConnectionTimeout(long seconds);
    long CommandTimeout() const { return m_commandTimeout; }
    void PutCommandTimeout(long seconds);
    // Asked while a statement of the connection runs (and, for SQLite, while it connects), on the
    // thread that runs it: a true answer stops the statement (SQLite within a fraction of a second; other drivers only at their
    // time-out), which then raises CE_Cancelled.
    const std::function<bool()>& CancelCheck() const { return m_cancelCheck; }
    void PutCancelCheck(std::function<bool()> cancelled) { m_cancelCheck = std::move(cancelled); }

    Errors& GetErrors() { return m_errors; }

    // Dynamic properties: "DBMS Name", "DBMS Version", "Driver Name", "Identifier Quote Char".
    CVariant GetProperty(const TObj::CUnicodeString& name) const;

    // The schema rowsets of AdoDefs.h; restrictions are the missing-argument marker or an
    // array of values (text to restrict by, empty for no restriction).
    TObj::CPtr<Recordset> OpenSchema(long schema, const CVariant& restrictions = CVariant::Missing());

    // Transactions; BeginTrans answers the nesting level (only one level is supported).
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    long TransactionLevel() const { return m_transactionLevel; }

    // The ODBC connection handle, for the objects of this model.
    void* Handle() const;
    // The SQLite connection under the handle when the driver is SQLite's, else null.
    void* SqliteHandle() const { return m_sqlite; }
    // How long the SQLite connection waits at most for a lock another program holds (the
    // driver's Timeout), in milliseconds.
    long LockWaitMilliseconds() const { return m_lockWait; }

private:
    void* m_dbc = nullptr;
    void* m_sqlite = nullptr;
    long m_lockWait = 0;
    TObj::CUnicodeString m_completedString;
    TObj::CUnicodeString m_dbmsName; // asked once, so that reading it never disturbs Errors
    long m_cursorLocation = adUseServer;
    long m_mode = adModeUnknown;
    long m_connectionTimeout = 30;
    long m_commandTimeout = 30;
    std::function<bool()> m_cancelCheck;
    long m_transactionLevel = 0;
    Errors m_errors;

    void endTransaction(bool commit);
};

} // namespace ADODB
