#pragma once
// The rows of a result. A recordset reads its whole result when it opens (a client cursor):
// it can move freely, count its rows, search them and, when opened for update, write changed
// fields back to their table with bound parameters. The further results of a batch are read
// at the same time and walked with NextRecordset.
#include <deque>
#include <vector>

#include "ado/Connection.h"

namespace ADODB {

class Command;
class Recordset;

// One column of a recordset, seen at the recordset's current row. A field keeps its recordset.
class Field : public TObj::IObject {
public:
    Field(Recordset* recordset, int index);
    TObj::CUnicodeString Name() const;
    long Type() const;
    // Fields of an updatable recordset may be given another type before their value is written.
    void PutType(long type);
    long DefinedSize() const;
    long Attributes() const;
    // The length of the value as the driver reported it, or adUnknown.
    long ActualSize() const;
    CVariant Value() const;
    void PutValue(const CVariant& value);
    // The next `count` bytes (binary) or characters (text) of a long value; NULL past its end.
    CVariant GetChunk(long count);
    // The first chunk after moving to a row replaces the value, the next ones are appended.
    void AppendChunk(const CVariant& chunk);
    // Dynamic properties: "ISAUTOINCREMENT", "BASETABLENAME", "BASECOLUMNNAME".
    CVariant GetProperty(const TObj::CUnicodeString& name) const;

private:
    TObj::CPtr<Recordset> m_recordset;
    int m_index;
};

class Recordset : public TObj::IObject {
public:
    struct CColumn {
        TObj::CUnicodeString name;
        long type = adEmpty;
        long definedSize = 0;
        long attributes = 0;
        bool autoIncrement = false;
        TObj::CUnicodeString baseCatalog, baseSchema, baseTable, baseColumn;
    };
    struct CRow {
        std::vector<CVariant> values;
        std::vector<int64_t> sizes;      // as the driver reported them; -1 unknown
        std::vector<CVariant> original;  // the values as read, once a field was changed
    };
    // One result of a statement: rows with their columns, or the count of rows a statement
    // without rows affected.
    struct CResult {
        bool hasRows = false;
        long recordsAffected = -1;
        std::vector<CColumn> columns;
        std::vector<CRow> rows;
    };

    Recordset();

    void PutActiveConnection(Connection* connection) { m_connection = connection; }
    TObj::CPtr<Connection> ActiveConnection() const { return m_connection; }
    long CursorLocation() const { return m_cursorLocation; }
    void PutCursorLocation(long location);
    long CursorType() const { return m_cursorType; }
    long LockType() const { return m_lockType; }

    // Runs the command and opens its first result. The connection argument is the missing
    // marker (the command's connection is used).
    void Open(Command* source, const CVariant& activeConnection, long cursorType, long lockType, long options);
    // Opens results made by this model itself (schema rowsets, command results).
    void OpenResults(Connection* connection, std::deque<CResult> results, long cursorType, long lockType);
    void Close();
    long State() const { return m_open ? adStateOpen : adStateClosed; }

    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    long RecordCount() const;
    CVariant Bookmark() const;
    void PutBookmark(const CVariant& bookmark);

    long FieldCount() const;
    // A field by ordinal (a number) or by name (a text, compared ignoring case).
    TObj::CPtr<Field> GetField(const CVariant& index);

    // Moves to the next result of the batch; answers this recordset, or null when the results
    // are used up (the recordset is closed then).
    TObj::CPtr<Recordset> NextRecordset(long* recordsAffected = nullptr);

    // Searches "field op value" (op one of = <> < > <= >= LIKE; texts in apostrophes, dates in
    // #…#, LIKE with * or % at the end) from the current row after `skip` rows. Not found
    // leaves the recordset at EOF (forward) or BOF (backward).
    void Find(const TObj::CUnicodeString& criteria, long skip, long direction, const CVariant& start);
    // The rows from the current one as text; moves past them.
    TObj::CUnicodeString GetString(long format, long rows, const TObj::CUnicodeString& columnDelimiter,
        const TObj::CUnicodeString& rowDelimiter, const TObj::CUnicodeString& nullExpression);
    // Writes every changed row back to its table.
    void UpdateBatch(long affect = adAffectAll);

private:
    friend class Field;
    TObj::CPtr<Connection> m_connection;
    long m_cursorLocation = adUseServer;
    long m_cursorType = adOpenForwardOnly;
    long m_lockType = adLockReadOnly;
    bool m_open = false;
    CResult m_current;
    std::deque<CResult> m_pending;
    long m_position = 0; // -1 before the first row (BOF), rows.size() after the last (EOF)
    // The field whose value GetChunk reads or AppendChunk writes, and how far.
    int m_chunkField = -1;
    size_t m_chunkOffset = 0;
    int m_appendField = -1;

    void beginCall() const;
    void checkOpen() const;
    CRow& currentRow();
    const CRow& currentRow() const;
    const CColumn& column(int index) const;
    void moved();
    void checkUpdatable() const;
    void setValue(int index, const CVariant& value);
};

} // namespace ADODB
