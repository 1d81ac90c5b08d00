/*
 * Gives typed access to an ADO recordset: moving through rows and batch results, reading and
 * writing fields, searching, and turning results into text or files. Nearly every member hands a
 * small lambda to scoped, which checks the recordset and turns a failed ADO call into a
 * CAdoException of the held connection. Field reads pass through value, and typed getters such as
 * GetInt put a plain default in place of NULL. Work on a whole batch walks from result to result
 * with NextRecordset until the recordset is null.
 */
#include "Shared/CAdoRecordset.h"

#include <cmath>
#include <new>

using ADODB::CVariant;
using TObj::CUnicodeString;

namespace {

// Long binary fields are read in chunks of this many bytes.
constexpr long binaryChunkBytes = 8192;

} // namespace

template <class TBody>
auto CAdoRecordset::scoped(TBody&& body) const -> decltype(body(std::declval<ADODB::Recordset&>()))
{
    // The null check sits inside the lambda given to AdoScope, so a missing recordset is reported
    // the same way as a failed ADO call.
    return AdoScope(m_connection, [&]() -> decltype(auto) {
        if (!m_recordset) ADODB::ThrowCallException(ADODB::CE_InvalidPointer);
        return body(*m_recordset);
    });
}

CVariant CAdoRecordset::value(ADODB::Recordset& rs, const CVariant& index) const { return rs.GetField(index)->Value(); }

bool CAdoRecordset::IsEOF() const { return scoped([](ADODB::Recordset& rs) { return rs.IsEOF(); }); }
bool CAdoRecordset::IsBOF() const { return scoped([](ADODB::Recordset& rs) { return rs.IsBOF(); }); }
bool CAdoRecordset::IsOpen() const { return scoped([](ADODB::Recordset& rs) { return rs.State() == ADODB::adStateOpen; }); }
void CAdoRecordset::MoveFirst() { scoped([](ADODB::Recordset& rs) { rs.MoveFirst(); }); }
void CAdoRecordset::MoveLast() { scoped([](ADODB::Recordset& rs) { rs.MoveLast(); }); }
void CAdoRecordset::MoveNext() { scoped([](ADODB::Recordset& rs) { rs.MoveNext(); }); }
void CAdoRecordset::MovePrevious() { scoped([](ADODB::Recordset& rs) { rs.MovePrevious(); }); }

long CAdoRecordset::GetRecordCount() const
{
    return scoped([](ADODB::Recordset& rs) -> long {
        // Once the cursor has moved past the last row this gives 0 even for a result with rows, so
        // take the count while a row is current.
        if (rs.IsEOF() || rs.IsBOF()) return 0;
        return rs.RecordCount();
    });
}

CAdoRecordset CAdoRecordset::NextRecordset()
{
    return scoped([&](ADODB::Recordset& rs) { return CAdoRecordset(m_connection, rs.NextRecordset()); });
}

void CAdoRecordset::SkipRecordsets()
{
    for (CAdoRecordset walker = *this; !walker.IsNullRecordset();) walker = walker.NextRecordset();
}

long CAdoRecordset::GetFieldCount() const { return scoped([](ADODB::Recordset& rs) { return rs.FieldCount(); }); }

void CAdoRecordset::GetFieldNames(TObj::CArray<CUnicodeString>& names) const
{
    names.DeleteAll();
    scoped([&](ADODB::Recordset& rs) {
        for (long i = 0; i < rs.FieldCount(); i++) names.Add(rs.GetField(CVariant(static_cast<int>(i)))->Name());
    });
}

bool CAdoRecordset::HasField(const CUnicodeString& name) const
{
    return scoped([&](ADODB::Recordset& rs) {
        for (long i = 0; i < rs.FieldCount(); i++)
            if (rs.GetField(CVariant(static_cast<int>(i)))->Name() == name) return true;
        return false;
    });
}

int CAdoRecordset::GetFieldKind(const CUnicodeString& name) const
{
    return scoped([&](ADODB::Recordset& rs) {
        // Only the 4-byte adInteger counts as an integer here: a smallint or bigint column gives
        // 2, and an unknown name fails in GetField.
        const long type = rs.GetField(CVariant(name))->Type();
        if (type == ADODB::adInteger) return 0;
        if (type == ADODB::adVarWChar || type == ADODB::adLongVarWChar) return 1;
        return 2;
    });
}

bool CAdoRecordset::IsNull(const CVariant& index) const
{
    return scoped([&](ADODB::Recordset& rs) { return value(rs, index).IsNull(); });
}

int CAdoRecordset::GetInt(const CVariant& index) const
{
    return scoped([&](ADODB::Recordset& rs) {
        const CVariant v = value(rs, index);
        // NULL is tested before the conversion and gives 0, which cannot be told from a stored 0;
        // GetIntOrMinusOne keeps the two apart.
        return v.IsNull() ? 0 : v.ToInt32();
    });
}

// Counterpart of SetInt: a -1 written there is stored as NULL and comes back here as -1.
int CAdoRecordset::GetIntOrMinusOne(const CVariant& index) const { return IsNull(index) ? -1 : GetInt(index); }

double CAdoRecordset::GetDouble(const CVariant& index) const
{
    return scoped([&](ADODB::Recordset& rs) {
        const CVariant v = value(rs, index);
        return v.IsNull() ? 0.0 : v.ToDouble();
    });
}

bool CAdoRecordset::GetBool(const CVariant& index) const
{
    return scoped([&](ADODB::Recordset& rs) {
        const CVariant v = value(rs, index);
        return !v.IsNull() && v.ToBool();
    });
}

CUnicodeString CAdoRecordset::GetString(const CVariant& index) const
{
    return scoped([&](ADODB::Recordset& rs) {
        const CVariant v = value(rs, index);
        return v.IsNull() ? CUnicodeString() : v.ToText();
    });
}

TObj::CTime CAdoRecordset::GetTime(const CVariant& index) const
{
    // SetTime stores the empty time as NULL, and there is no NULL test here, so a nullable column
    // needs IsNull first.
    return scoped([&](ADODB::Recordset& rs) { return ADODB::OleDateToTime(value(rs, index).ToDate()); });
}

bool CAdoRecordset::IsAutoIncrement(const CVariant& index) const
{
    // Works without scoped, so a provider lacking the property, or a missing field, yields false
    // and not a CAdoException.
    try {
        if (!m_recordset) return false;
        return m_recordset->GetField(index)->GetProperty(u"ISAUTOINCREMENT").ToBool();
    } catch (const ADODB::CCallException&) {
        return false;
    }
}

void CAdoRecordset::SetString(const CUnicodeString& name, const CUnicodeString& text)
{
    scoped([&](ADODB::Recordset& rs) { rs.GetField(CVariant(name))->PutValue(CVariant(text)); });
}

void CAdoRecordset::SetInt(const CUnicodeString& name, int v)
{
    scoped([&](ADODB::Recordset& rs) { rs.GetField(CVariant(name))->PutValue(v == -1 ? CVariant::Null() : CVariant(v)); });
}

void CAdoRecordset::SetTime(const CUnicodeString& name, const TObj::CTime& time)
{
    scoped([&](ADODB::Recordset& rs) { rs.GetField(CVariant(name))->PutValue(TimeToVariant(time)); });
}

void CAdoRecordset::SetNull(const CUnicodeString& name)
{
    scoped([&](ADODB::Recordset& rs) { rs.GetField(CVariant(name))->PutValue(CVariant::Null()); });
}

void CAdoRecordset::SetBookmark(const CVariant& bookmark)
{
    scoped([&](ADODB::Recordset& rs) { rs.PutBookmark(bookmark); });
}

void CAdoRecordset::UpdateBatch()
{
    scoped([](ADODB::Recordset& rs) { rs.UpdateBatch(ADODB::adAffectAll); });
}

void CAdoRecordset::SaveFieldToFile(const CVariant& index, const CUnicodeString& fileName)
{
    scoped([&](ADODB::Recordset& rs) {
        // One Field object serves all the reads, as each GetChunk continues where the last one
        // ended. A 20000-byte value arrives as 8192, 8192 and 3616 bytes.
        TObj::CPtr<ADODB::Field> field = rs.GetField(index);
        // Only long fields come in chunks; nothing is created for any other.
        if (!(field->Attributes() & ADODB::adFldLong)) TOBJ_INTERNAL_ERROR();
        TObj::CFile file(fileName, TObj::CFile::OF_CreateNew);
        SaveChunksToFile(file, [&] { return field->GetChunk(binaryChunkBytes); });
        file.Close();
    });
}

bool CAdoRecordset::Find(const CUnicodeString& criteria)
{
    return scoped([&](ADODB::Recordset& rs) {
        if (rs.IsEOF() || rs.IsBOF()) return false;
        // The skip of 1 leaves the current row out, so repeating the call steps to the next match.
        // A miss leaves the cursor at EOF, which is why it is then moved back to the first row.
        rs.Find(criteria, 1, ADODB::adSearchForward, CVariant::Missing());
        if (!rs.IsEOF() && !rs.IsBOF()) return true;
        rs.MoveFirst();
        return false;
    });
}

bool CAdoRecordset::FindInt(const CUnicodeString& name, int wanted)
{
    return scoped([&](ADODB::Recordset& rs) {
        // The current row is tested too, so a caller looking for a second match must move on
        // first. Unlike Find, a miss leaves the cursor at EOF.
        for (; !rs.IsEOF(); rs.MoveNext())
            if (value(rs, CVariant(name)).ToInt32() == wanted) return true;
        return false;
    });
}

CUnicodeString CAdoRecordset::GetText(long rowCount, const CUnicodeString& columnDelimiter, const CUnicodeString& rowDelimiter)
{
    return scoped([&](ADODB::Recordset& rs) { return rs.GetString(ADODB::adClipString, rowCount, columnDelimiter, rowDelimiter, {}); });
}

void CAdoRecordset::GetAllText(CUnicodeString& output, const CUnicodeString& columnDelimiter, const CUnicodeString& rowDelimiter)
{
    output.Empty();
    bool first = true;
    for (CAdoRecordset walker = *this; !walker.IsNullRecordset(); walker = walker.NextRecordset()) {
        // A statement that returns no rows gives a closed recordset, and asking it for BOF or EOF
        // fails, so IsOpen must be tested first.
        if (!walker.IsOpen() || walker.IsEmpty()) continue;
        if (first) output += rowDelimiter;
        first = false;
        output += walker.GetText(walker.GetRecordCount(), columnDelimiter, rowDelimiter);
    }
}

CVariant TimeToVariant(const TObj::CTime& time)
{
    if (time.IsZero()) return CVariant::Null();
    return CVariant::FromDate(ADODB::TimeToOleDate(time));
}

CVariant CreateNullVariant() { return CVariant::Null(); }

CVariant CreateByteArrayVariant(long count)
{
    // A negative count cast to size_t would become a huge size, so it is refused first. Zero gives
    // an empty array.
    if (count < 0) TObj::ThrowMemoryException();
    try {
        return CVariant::FromBytes(std::vector<uint8_t>(static_cast<size_t>(count)));
    } catch (const std::bad_alloc&) {
        TObj::ThrowMemoryException();
    }
}

CUnicodeString IntArrayToText(const TObj::CArray<int>& values)
{
    CUnicodeString text;
    // Each number gets its own slash, the last too, because TextToIntArray takes only pieces that
    // a slash closes; an empty list gives an empty text.
    for (int v : values) text += CUnicodeString::FromInt(v) + u"/";
    return text;
}

void TextToIntArray(const CUnicodeString& text, TObj::CArray<int>& values)
{
    // Values are appended, so earlier entries stay. For "1/x/22/7" the pieces 1 and 22 are added,
    // x is skipped, and 7 is dropped as no slash follows it.
    for (int from = 0;;) {
        const int slash = text.Find(u'/', from);
        if (slash < 0) return;
        int v = 0;
        // A piece that is no number adds nothing rather than a made-up value.
        if (text.Mid(from, slash - from).ToInt(v)) values.Add(v);
        from = slash + 1;
    }
}

void SaveChunksToFile(TObj::CFile& file, const std::function<CVariant()>& next)
{
    for (;;) {
        const CVariant chunk = next();
        if (chunk.IsNull() || chunk.IsEmpty()) return;
        if (chunk.Type() == ADODB::VT_BSTR) {
            const CUnicodeString text = chunk.ToText();
            if (text.IsEmpty()) return;
            // Length counts UTF-16 units, so 5 units are written as 10 bytes, with no terminator
            // added.
            file.Write(text.Ptr(), text.Length() * static_cast<int>(sizeof(char16_t)));
            continue;
        }
        if (chunk.Type() != ADODB::VT_ARRAY_UI1) ADODB::ThrowCallException(ADODB::CE_TypeMismatch);
        const std::vector<uint8_t>& bytes = chunk.Bytes();
        if (bytes.empty()) return;
        file.Write(bytes.data(), static_cast<int>(bytes.size()));
    }
}
