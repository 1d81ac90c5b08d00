#pragma once
// A small layer over SQLite: one connection and its prepared statements. Values reach SQL only
// through bound parameters; every failure becomes a check error naming the file.
#include <cstdint>
#include <string>
#include <vector>

#include "teppaobj/CUnicodeString.h"

struct sqlite3;
struct sqlite3_stmt;

namespace MorvathStudio {

class CSqliteDatabase;

// One prepared statement. Bind parameters (from 1), Step through the rows, read the columns
// (from 0). Reset makes it ready to run again with new parameters.
class CSqliteStatement {
public:
    CSqliteStatement(CSqliteDatabase& database, const char* sql);
    ~CSqliteStatement();
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;

    CSqliteStatement& Bind(int index, int64_t value);
    CSqliteStatement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    CSqliteStatement& Bind(int index, double value);
    CSqliteStatement& Bind(int index, const TObj::CUnicodeString& value);
    CSqliteStatement& Bind(int index, const char* value);
    CSqliteStatement& BindBlob(int index, const std::vector<uint8_t>& value);
    CSqliteStatement& BindNull(int index);

    // True while there is a row to read.
    bool Step();
    // Runs a statement that returns no rows, then resets it.
    void Execute();
    void Reset();

    int64_t GetInt64(int column) const;
    // Whether the column holds an integer (not text or a real that would be converted).
    bool IsInteger(int column) const;
    int GetInt(int column) const;
    double GetDouble(int column) const;
    TObj::CUnicodeString GetString(int column) const;
    std::vector<uint8_t> GetBlob(int column) const;
    bool IsNull(int column) const;

private:
    CSqliteDatabase& m_database;
    sqlite3_stmt* m_statement = nullptr;
};

class CSqliteDatabase {
public:
    enum TOpenMode {
        OM_ReadWrite,     // an existing file
        OM_ReadOnly,      // an existing file, never written
        OM_CreateNew      // a new file; an existing file is refused
    };

    CSqliteDatabase() = default;
    ~CSqliteDatabase();
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    void Open(const TObj::CUnicodeString& path, TOpenMode mode);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const TObj::CUnicodeString& GetPath() const { return m_path; }

    // Runs SQL text fixed in the program (schema, pragmas); never text built from data.
    void ExecuteFixed(const char* sql);
    int64_t GetLastInsertRowId() const;

    // Raises the database error of the last call, with the file's path.
    [[noreturn]] void RaiseError(int code) const;
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    TObj::CUnicodeString m_path;
};

// A transaction that rolls back unless committed.
class CSqliteTransaction {
public:
    explicit CSqliteTransaction(CSqliteDatabase& database);
    ~CSqliteTransaction();
    CSqliteTransaction(const CSqliteTransaction&) = delete;
    CSqliteTransaction& operator=(const CSqliteTransaction&) = delete;
    void Commit();

private:
    CSqliteDatabase& m_database;
    bool m_open = true;
};

} // namespace MorvathStudio
