#pragma once
// A query result as the studio reads it: the recordset with the connection it came from.
// Reads have fixed rules for database NULL; failures become CAdoException of the connection.
// Copies share the recordset, so walking the results of a batch moves every copy.
#include "Shared/CAdoException.h"
#include "ado/Recordset.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CTime.h"

#include <functional>

class CAdoRecordset {
public:
    CAdoRecordset() = default;
    CAdoRecordset(ADODB::Connection* connection, ADODB::Recordset* recordset) : m_recordset(recordset), m_connection(connection) {}

    ADODB::Recordset* GetRecordset() const { return m_recordset; }
    bool IsNullRecordset() const { return !m_recordset; }

    // Status and navigation.
    bool IsEOF() const;
    bool IsBOF() const;
    bool IsOpen() const;
    bool IsEmpty() const { return IsBOF() && IsEOF(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // 0 at EOF or BOF, else the number of rows.
    long GetRecordCount() const;
    // The next result of the batch (a null recordset when there is none).
    CAdoRecordset NextRecordset();
    // Consumes every pending result of the batch.
    void SkipRecordsets();

    // Fields: reads take a name or an ordinal, writes and searches a name.
    long GetFieldCount() const;
    void GetFieldNames(TObj::CArray<TObj::CUnicodeString>& names) const;
    bool HasField(const TObj::CUnicodeString& name) const;
    // 0 an integer, 1 a (long) Unicode text, 2 anything else.
    int GetFieldKind(const TObj::CUnicodeString& name) const;
    bool IsNull(const ADODB::CVariant& index) const;
    int GetInt(const ADODB::CVariant& index) const;
    int GetIntOrMinusOne(const ADODB::CVariant& index) const;
    double GetDouble(const ADODB::CVariant& index) const;
    bool GetBool(const ADODB::CVariant& index) const;
    TObj::CUnicodeString GetString(const ADODB::CVariant& index) const;
    // NULL is no time: reading it fails.
    TObj::CTime GetTime(const ADODB::CVariant& index) const;
    bool IsAutoIncrement(const ADODB::CVariant& index) const;
    void SetString(const TObj::CUnicodeString& name, const TObj::CUnicodeString& text);
    // -1 writes NULL.
    void SetInt(const TObj::CUnicodeString& name, int value);
    // The empty time writes NULL.
    void SetTime(const TObj::CUnicodeString& name, const TObj::CTime& time);
    void SetNull(const TObj::CUnicodeString& name);
    void SetBookmark(const ADODB::CVariant& bookmark);
    void UpdateBatch();
    // Writes a long binary field of the current row to a file, chunk by chunk.
    void SaveFieldToFile(const ADODB::CVariant& index, const TObj::CUnicodeString& fileName);

    // Searches forward from the row after the current one; no match moves to the first row.
    bool Find(const TObj::CUnicodeString& criteria);
    // Searches from the current row for a field equal to `value`.
    bool FindInt(const TObj::CUnicodeString& name, int value);
    TObj::CUnicodeString GetText(long rowCount, const TObj::CUnicodeString& columnDelimiter, const TObj::CUnicodeString& rowDelimiter);
    // The text of every open, non-empty result of the batch, after one row delimiter.
    void GetAllText(TObj::CUnicodeString& output, const TObj::CUnicodeString& columnDelimiter, const TObj::CUnicodeString& rowDelimiter);

private:
    TObj::CPtr<ADODB::Recordset> m_recordset;
    TObj::CPtr<ADODB::Connection> m_connection;

    // Runs `body` on the recordset inside the conversion to CAdoException.
    template <class TBody>
    auto scoped(TBody&& body) const -> decltype(body(std::declval<ADODB::Recordset&>()));
    ADODB::CVariant value(ADODB::Recordset& rs, const ADODB::CVariant& index) const;
};

// A time as an OLE date; the empty time is NULL.
ADODB::CVariant TimeToVariant(const TObj::CTime& time);
ADODB::CVariant CreateNullVariant();
ADODB::CVariant CreateByteArrayVariant(long count);

// Lists of integers as "1/22/333/" and back; text after the last "/" is ignored.
TObj::CUnicodeString IntArrayToText(const TObj::CArray<int>& values);
void TextToIntArray(const TObj::CUnicodeString& text, TObj::CArray<int>& values);

// Writes the chunks `next` delivers until one comes back empty or NULL, whatever length the
// data source announced for the value; only the bytes a chunk really holds are written.
void SaveChunksToFile(TObj::CFile& file, const std::function<ADODB::CVariant()>& next);
