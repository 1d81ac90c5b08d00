/*
 * Wraps one SQLite connection, its prepared statements and a rollback guard, so that failed opens,
 * executions, binds and steps end in a thrown error instead of a result code to test. Open must
 * come first: a statement or transaction works on the connection it is given and keeps a reference
 * to its object, which therefore has to outlive it. A statement goes through bind, step, read and
 * reset, and may then be bound again. RaiseError is the shared exit that turns an SQLite code into
 * a project error with the stored path.
 */
#include "CSqliteDatabase.h"

#include <sqlite3.h>

#include "ProjectErrors.h"
#include <cerrno>

#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"

namespace MorvathStudio {

//////////////////////////////////////////////////////////////////////////////////////////////
// CSqliteDatabase

CSqliteDatabase::~CSqliteDatabase()
{
    Close();
}

void CSqliteDatabase::Open(const TObj::CUnicodeString& path, TOpenMode mode)
{
    // Drops any earlier connection, so an Open that fails below leaves the object closed. The path
    // is stored before the attempt and stays set even then.
    Close();
    m_path = path;
    // A connection is used by one thread at a time (the UI thread): no locking inside SQLite.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OM_ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case OM_ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OM_CreateNew: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    if (mode != OM_CreateNew && !TObj::FileSystem::AccessFile(path)) {
        // Said for what it is: "no such file" would send the user looking for a missing file.
        if (TObj::FileSystem::AccessDir(path))
            TObj::GenerateCheck(ERR_PRJ_IS_FOLDER, path);
        TObj::ThrowFileException(path, ENOENT);
    }
    if (mode == OM_CreateNew) {
        // Create the empty file exclusively, so that an existing file is never taken over, even
        // by a race between the check and the creation.
        TObj::CFile file;
        // SQLite accepts a file of zero bytes as an empty database, so the file made here can be
        // opened below. EEXIST gets its own message; other file errors pass through unchanged.
        try {
            file.Open(path, TObj::CFile::OF_Write | TObj::CFile::OF_Create | TObj::CFile::OF_Exclusive);
        } catch (const TObj::CFileException& e) {
            if (e.ErrorCode() == EEXIST)
                TObj::GenerateCheck(ERR_PRJ_FILE_EXISTS, path);
            throw;
        }
    }
    // SQLite expects the path in UTF-8. Opening does not yet read the content, so a file that is
    // no database is noticed at a later statement, as SQLITE_NOTADB.
    const int rc = sqlite3_open_v2(path.ToUtf8().c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message. The text must be
        // taken before the handle is closed.
        const TObj::CUnicodeString text = m_db ? TObj::CUnicodeString(sqlite3_errmsg(m_db)) : TObj::CUnicodeString(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        TObj::GenerateCheck(ERR_PRJ_DATABASE, path, text);
    }
    // Calls return primary codes only; RaiseError asks for the extended code itself where it needs
    // one.
    sqlite3_extended_result_codes(m_db, 0);
    // A busy file (another process saving) is waited for a little rather than refused at once.
    sqlite3_busy_timeout(m_db, 2000);
}

void CSqliteDatabase::Close()
{
    if (m_db) {
        // The v2 close tolerates statements not yet finalized: SQLite frees the connection once
        // the last of them is gone.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// The text may hold several statements separated by semicolons. They run in turn up to the first
// failure, and rows they return are dropped.
void CSqliteDatabase::ExecuteFixed(const char* sql)
{
    TOBJ_PRESUME(m_db != nullptr);
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseError(rc);
}

// The value belongs to the connection, not to a statement, so read it before another insert
// replaces it. It is 0 when nothing was inserted yet.
int64_t CSqliteDatabase::GetLastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void CSqliteDatabase::RaiseError(int code) const
{
    // Taken first, because the message describes the latest call on the connection and another
    // call could replace it.
    const TObj::CUnicodeString text = m_db ? TObj::CUnicodeString(sqlite3_errmsg(m_db)) : TObj::CUnicodeString(sqlite3_errstr(code));
    // Another program replaced or removed the file under this connection.
    if (m_db && sqlite3_extended_errcode(m_db) == SQLITE_READONLY_DBMOVED)
        TObj::GenerateCheck(ERR_PRJ_CHANGED_ELSEWHERE, m_path);
    // The low byte is the primary code: an extended 267 (SQLITE_CORRUPT_VTAB) gives 11,
    // SQLITE_CORRUPT. The cases have no break because each one ends in a throw, which the noreturn
    // declaration relies on.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        TObj::GenerateCheck(ERR_PRJ_NOT_A_PROJECT, m_path);
    case SQLITE_CORRUPT:
        TObj::GenerateCheck(ERR_PRJ_DAMAGED, m_path, text);
    case SQLITE_NOMEM:
        TObj::ThrowMemoryException();
    case SQLITE_FULL:
        TObj::GenerateCheck(ERR_PRJ_DISK_FULL, m_path);
    default:
        TObj::GenerateCheck(ERR_PRJ_DATABASE, m_path, text);
    }
}

//////////////////////////////////////////////////////////////////////////////////////////////
// CSqliteStatement

CSqliteStatement::CSqliteStatement(CSqliteDatabase& database, const char* sql) : m_database(database)
{
    TOBJ_PRESUME(database.IsOpen());
    // Only the first statement in the text is compiled, as no tail pointer is asked for. The
    // persistent flag tells SQLite that the statement will be kept and reused. On failure the
    // handle is null, so the throw leaves nothing to finalize.
    const int rc = sqlite3_prepare_v3(database.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK)
        database.RaiseError(rc);
}

CSqliteStatement::~CSqliteStatement()
{
    sqlite3_finalize(m_statement);
}

// Returns the statement so that binds can be chained. SQLite refuses a bind after a step until the
// statement is reset, and an index out of range raises an error too.
CSqliteStatement& CSqliteStatement::Bind(int index, int64_t value)
{
    const int rc = sqlite3_bind_int64(m_statement, index, value);
    if (rc != SQLITE_OK)
        m_database.RaiseError(rc);
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, double value)
{
    const int rc = sqlite3_bind_double(m_statement, index, value);
    if (rc != SQLITE_OK)
        m_database.RaiseError(rc);
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, const TObj::CUnicodeString& value)
{
    const std::string utf8 = value.ToUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local string is
    // gone when the method returns.
    const int rc = sqlite3_bind_text(m_statement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        m_database.RaiseError(rc);
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, const char* value)
{
    // Length -1 reads up to the terminating zero; a null pointer binds SQL null.
    const int rc = sqlite3_bind_text(m_statement, index, value, -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        m_database.RaiseError(rc);
    return *this;
}

CSqliteStatement& CSqliteStatement::BindBlob(int index, const std::vector<uint8_t>& value)
{
    // An empty blob is stored as an empty blob, not as null.
    static const uint8_t empty = 0;
    // SQLite takes a null pointer as SQL null whatever the length, and data() of an empty vector
    // may be null. A valid address with size 0 avoids that.
    const int rc = sqlite3_bind_blob64(m_statement, index, value.empty() ? &empty : value.data(), value.size(),
        SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        m_database.RaiseError(rc);
    return *this;
}

CSqliteStatement& CSqliteStatement::BindNull(int index)
{
    const int rc = sqlite3_bind_null(m_statement, index);
    if (rc != SQLITE_OK)
        m_database.RaiseError(rc);
    return *this;
}

bool CSqliteStatement::Step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Makes the statement usable again before the throw. The reset reports the step's failure once
    // more, so the connection still holds its message for RaiseError.
    sqlite3_reset(m_statement);
    m_database.RaiseError(rc);
}

void CSqliteStatement::Execute()
{
    // Steps to the end, since a statement is complete only at SQLITE_DONE; rows met on the way are
    // ignored.
    while (Step()) {
    }
    Reset();
}

void CSqliteStatement::Reset()
{
    sqlite3_reset(m_statement);
    // A reset alone keeps the old values. Clearing them makes a parameter not bound for the next
    // run null instead of a leftover.
    sqlite3_clear_bindings(m_statement);
}

// Columns can be read only after Step returned true. SQLite converts as needed: null reads as 0,
// and text is parsed as a number.
int64_t CSqliteStatement::GetInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

// Ask before reading the column as another type, because the reported type is undefined after a
// conversion.
bool CSqliteStatement::IsInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

int CSqliteStatement::GetInt(int column) const
{
    // Keeps the lower 32 bits: a stored 4294967297 reads as 1. Use GetInt64 for larger values.
    return sqlite3_column_int(m_statement, column);
}

double CSqliteStatement::GetDouble(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

TObj::CUnicodeString CSqliteStatement::GetString(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // Asked after the text, so that it counts the bytes of the UTF-8 form just produced.
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return text ? TObj::CUnicodeString::FromUtf8(std::string_view(text, static_cast<size_t>(bytes))) : TObj::CUnicodeString();
}

std::vector<uint8_t> CSqliteStatement::GetBlob(int column) const
{
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    // SQLite gives a null pointer for an empty blob as well as for null, so both come back as an
    // empty vector; IsNull tells them apart. The bytes are copied because the pointer does not
    // survive the next step.
    return data ? std::vector<uint8_t>(data, data + bytes) : std::vector<uint8_t>();
}

bool CSqliteStatement::IsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

//////////////////////////////////////////////////////////////////////////////////////////////
// CSqliteTransaction

CSqliteTransaction::CSqliteTransaction(CSqliteDatabase& database) : m_database(database)
{
    // IMMEDIATE takes the write lock at once, so a second writer fails here and not half-way.
    m_database.ExecuteFixed("BEGIN IMMEDIATE");
}

CSqliteTransaction::~CSqliteTransaction()
{
    // Calls SQLite directly and ignores the result: ExecuteFixed could throw, and a throw from a
    // destructor ends the program.
    if (m_open && m_database.IsOpen())
        sqlite3_exec(m_database.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void CSqliteTransaction::Commit()
{
    TOBJ_PRESUME(m_open);
    m_database.ExecuteFixed("COMMIT");
    // Cleared only after COMMIT succeeded, so that a failed commit is still rolled back by the
    // destructor.
    m_open = false;
}

} // namespace MorvathStudio
