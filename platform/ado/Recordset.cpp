/*
 * Keeps the results of an executed statement in memory and serves them through a movable cursor.
 * OpenResults takes a queue of results and NextRecordset moves them one by one into m_current;
 * m_position indexes its rows, with -1 standing before the first row and the row count after the
 * last. A Field refers to its recordset and a column index, so values, edits and the progress of
 * chunked reads and writes live in the recordset. Edits go through setValue, which saves a row's
 * old values in row.original; UpdateBatch turns such rows into UPDATE statements over ODBC.
 */
#include "ado/Recordset.h"

#include <algorithm>
#include <cstdio>

#include "ado/Command.h"
#include "ado/OdbcSupport.h"

namespace ADODB {

// --- Field -------------------------------------------------------------------------------

Field::Field(Recordset* recordset, int index) : m_recordset(recordset), m_index(index) {}

// Looked up by index at the time of the call: after NextRecordset the same Field describes the
// column at its index in the new result, or raises CE_ItemNotFound if there is none.
TObj::CUnicodeString Field::Name() const { return m_recordset->column(m_index).name; }
long Field::Type() const { return m_recordset->column(m_index).type; }
long Field::DefinedSize() const { return m_recordset->column(m_index).definedSize; }

long Field::Attributes() const
{
    // The updatable flag follows from the recordset's lock type, so it is added to a copy and the
    // column's stored attributes stay as they were read.
    long attributes = m_recordset->column(m_index).attributes;
    if (m_recordset->m_lockType != adLockReadOnly) attributes |= adFldUpdatable;
    return attributes;
}

// Changes the type UpdateBatch binds the column's values with; the values already held are not
// converted.
void Field::PutType(long type)
{
    m_recordset->beginCall();
    m_recordset->checkUpdatable();
    m_recordset->m_current.columns[static_cast<size_t>(m_index)].type = type;
}

// Size in bytes of the current value: 0 for null, adUnknown where the stored size is negative, and
// capped at 0x7fffffff so that a 64-bit size fits a 32-bit long.
long Field::ActualSize() const
{
    m_recordset->beginCall();
    const Recordset::CRow& row = m_recordset->currentRow();
    if (row.values[static_cast<size_t>(m_index)].IsNull()) return 0;
    const int64_t size = row.sizes[static_cast<size_t>(m_index)];
    return size < 0 ? adUnknown : static_cast<long>(std::min<int64_t>(size, 0x7fffffff));
}

CVariant Field::Value() const
{
    m_recordset->beginCall();
    return m_recordset->currentRow().values[static_cast<size_t>(m_index)];
}

void Field::PutValue(const CVariant& value)
{
    m_recordset->beginCall();
    m_recordset->setValue(m_index, value);
    // Ends a running series of AppendChunk calls, so the next chunk replaces this value instead of
    // extending it.
    m_recordset->m_appendField = -1;
}

// Returns the next `count` bytes or characters of a long value and Null once it is used up. Ten
// bytes read with a count of 4 come as 4, 4 and 2 bytes, then Null.
CVariant Field::GetChunk(long count)
{
    m_recordset->beginCall();
    if (count < 0) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(count));
    if (!(Attributes() & adFldLong)) ThrowCallException(CE_NotSupported, Name());
    const CVariant& value = m_recordset->currentRow().values[static_cast<size_t>(m_index)];
    // One read position serves the whole recordset: a chunk read from another column starts that
    // column at 0, and coming back to the first one starts it over as well.
    if (m_recordset->m_chunkField != m_index) {
        m_recordset->m_chunkField = m_index;
        m_recordset->m_chunkOffset = 0;
    }
    // A reference, so advancing it below is what the next call continues from, even through a
    // different Field object for the same column.
    size_t& offset = m_recordset->m_chunkOffset;
    if (value.Type() == VT_ARRAY_UI1) {
        const std::vector<uint8_t>& bytes = value.Bytes();
        if (offset >= bytes.size()) return CVariant::Null();
        const size_t n = std::min(bytes.size() - offset, static_cast<size_t>(count));
        std::vector<uint8_t> chunk(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + n));
        offset += n;
        return CVariant::FromBytes(std::move(chunk));
    }
    // For text, offset and count are in characters, not in the bytes ActualSize reports.
    if (value.Type() == VT_BSTR) {
        const TObj::CUnicodeString& text = value.ToText();
        if (offset >= static_cast<size_t>(text.Length())) return CVariant::Null();
        const int n = static_cast<int>(std::min(static_cast<size_t>(text.Length()) - offset, static_cast<size_t>(count)));
        CVariant chunk(text.Mid(static_cast<int>(offset), n));
        offset += static_cast<size_t>(n);
        return chunk;
    }
    return CVariant::Null();
}

// The first chunk after a move or a PutValue replaces the value, later ones extend it: over "old",
// the chunks "ab" and "cd" give "ab", then "abcd". A chunk of another type than the current value
// starts over too.
void Field::AppendChunk(const CVariant& chunk)
{
    m_recordset->beginCall();
    if (chunk.Type() != VT_BSTR && chunk.Type() != VT_ARRAY_UI1) ThrowCallException(CE_TypeMismatch);
    const CVariant current = m_recordset->currentRow().values[static_cast<size_t>(m_index)];
    if (m_recordset->m_appendField != m_index || current.Type() != chunk.Type()) {
        m_recordset->setValue(m_index, chunk.Type() == VT_BSTR ? CVariant(chunk.ToText()) : CVariant::FromBytes(chunk.Bytes()));
        m_recordset->m_appendField = m_index;
        return;
    }
    if (chunk.Type() == VT_BSTR) {
        m_recordset->setValue(m_index, CVariant(current.ToText() + chunk.ToText()));
    } else {
        // Joined in a copy because setValue may still have to save the row's old values, for
        // instance when UpdateBatch ran between two chunks and cleared them; growing the bytes in
        // place would spoil what it saves.
        CVariant joined = current;
        joined.Bytes().insert(joined.Bytes().end(), chunk.Bytes().begin(), chunk.Bytes().end());
        m_recordset->setValue(m_index, joined);
    }
}

CVariant Field::GetProperty(const TObj::CUnicodeString& name) const
{
    // Looked up before the name is compared, so a closed recordset raises CE_ObjectClosed even for
    // an unknown property.
    const Recordset::CColumn& column = m_recordset->column(m_index);
    if (name.EqualsNoCase(u"ISAUTOINCREMENT")) return CVariant(column.autoIncrement);
    if (name.EqualsNoCase(u"BASETABLENAME")) return CVariant(column.baseTable);
    if (name.EqualsNoCase(u"BASECOLUMNNAME")) return CVariant(column.baseColumn);
    ThrowCallException(CE_ItemNotFound, name);
}

// --- Recordset ---------------------------------------------------------------------------

Recordset::Recordset() = default;

// Empties the connection's error list at the start of a public call, so that records left by an
// earlier call are not taken for this one's. It must run before the work that may add new ones.
void Recordset::beginCall() const
{
    if (m_connection) m_connection->GetErrors().Clear();
}

void Recordset::checkOpen() const
{
    if (!m_open) ThrowCallException(CE_ObjectClosed);
}

// Gives the row under the cursor or raises CE_NoCurrentRecord. With three rows, positions 0 to 2
// pass, while -1 and 3 are the two ends.
Recordset::CRow& Recordset::currentRow()
{
    checkOpen();
    if (m_position < 0 || m_position >= static_cast<long>(m_current.rows.size())) ThrowCallException(CE_NoCurrentRecord);
    return m_current.rows[static_cast<size_t>(m_position)];
}

// The cast lets both forms share one range check; the non-const form changes nothing itself.
const Recordset::CRow& Recordset::currentRow() const { return const_cast<Recordset*>(this)->currentRow(); }

const Recordset::CColumn& Recordset::column(int index) const
{
    checkOpen();
    if (index < 0 || index >= static_cast<int>(m_current.columns.size())) ThrowCallException(CE_ItemNotFound);
    return m_current.columns[static_cast<size_t>(index)];
}

// Forgets the chunk progress, which belongs to one value of one row. Whatever changes the row or
// the result must call this, or GetChunk would go on in the new row at the old row's offset. The
// -1 matches no column index.
void Recordset::moved()
{
    m_chunkField = -1;
    m_chunkOffset = 0;
    m_appendField = -1;
}

void Recordset::checkUpdatable() const
{
    checkOpen();
    if (m_lockType == adLockReadOnly) ThrowCallException(CE_NotUpdatable);
}

void Recordset::setValue(int index, const CVariant& value)
{
    checkUpdatable();
    // Called for its range check alone, as the subscripts below are unchecked.
    column(index);
    CRow& row = currentRow();
    // The first edit of a row saves all its values, later edits leave that copy alone. It must
    // happen before the assignment; a filled `original` is also how UpdateBatch recognises an
    // edited row.
    if (row.original.empty()) row.original = row.values;
    row.values[static_cast<size_t>(index)] = value;
    // Bytes: a binary counts its length, a text two per character ("abc" is 6), anything else 8. A
    // null gets 8 as well, but ActualSize answers 0 for it before looking here.
    row.sizes[static_cast<size_t>(index)] = value.Type() == VT_ARRAY_UI1 ? static_cast<int64_t>(value.Bytes().size())
        : value.Type() == VT_BSTR ? static_cast<int64_t>(value.ToText().Length()) * 2 : 8;
}

void Recordset::PutCursorLocation(long location)
{
    if (m_open) ThrowCallException(CE_NotSupported, u"CursorLocation");
    if (location != adUseServer && location != adUseClient) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(location));
    m_cursorLocation = location;
}

// The connection has to come from the command, so a separate ActiveConnection is refused. The last
// argument is ignored.
void Recordset::Open(Command* source, const CVariant& activeConnection, long cursorType, long lockType, long)
{
    beginCall();
    if (!source) ThrowCallException(CE_InvalidPointer);
    if (m_open) ThrowCallException(CE_NotSupported, u"The recordset is already open.");
    if (!activeConnection.IsMissing()) ThrowCallException(CE_NotSupported, u"ActiveConnection");
    source->ExecuteInto(*this, cursorType, lockType);
}

void Recordset::OpenResults(Connection* connection, std::deque<CResult> results, long cursorType, long lockType)
{
    m_connection = connection;
    // Unspecified settings become forward-only and read-only, so a caller who wants to edit must
    // ask for a lock type.
    m_cursorType = cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType;
    m_lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    m_pending = std::move(results);
    m_open = false;
    // Makes the first result current; with an empty queue the recordset stays closed.
    NextRecordset();
}

// Also drops the results still waiting, so NextRecordset returns null afterwards. Raises when
// already closed, which includes standing on a result without rows.
void Recordset::Close()
{
    checkOpen();
    m_open = false;
    m_current = {};
    m_pending.clear();
    moved();
}

bool Recordset::IsEOF() const
{
    beginCall();
    checkOpen();
    return m_position >= static_cast<long>(m_current.rows.size());
}

bool Recordset::IsBOF() const
{
    beginCall();
    checkOpen();
    // The test for no rows is needed because an empty result opens at position 0; with it, such a
    // result is at both ends at once.
    return m_position < 0 || m_current.rows.empty();
}

void Recordset::MoveFirst()
{
    beginCall();
    checkOpen();
    m_position = 0;
    moved();
}

void Recordset::MoveLast()
{
    beginCall();
    checkOpen();
    // An empty result goes to 0 rather than -1, so that IsEOF holds.
    m_position = m_current.rows.empty() ? 0 : static_cast<long>(m_current.rows.size()) - 1;
    moved();
}

// Stepping off the last row is allowed and reaches the end; a further step raises. With three rows
// the position runs 0, 1, 2, 3 and the next call fails.
void Recordset::MoveNext()
{
    beginCall();
    if (IsEOF()) ThrowCallException(CE_NoCurrentRecord);
    m_position++;
    moved();
}

// From the end this returns to the last row, from the first row it goes to -1, and from there it
// raises.
void Recordset::MovePrevious()
{
    beginCall();
    if (IsBOF()) ThrowCallException(CE_NoCurrentRecord);
    m_position--;
    moved();
}

long Recordset::RecordCount() const
{
    beginCall();
    checkOpen();
    return static_cast<long>(m_current.rows.size());
}

// The bookmark is the row's number counted from 1. It means something only within the current
// result, as another result numbers its own rows.
CVariant Recordset::Bookmark() const
{
    beginCall();
    currentRow();
    return CVariant(static_cast<int>(m_position + 1));
}

void Recordset::PutBookmark(const CVariant& bookmark)
{
    beginCall();
    checkOpen();
    // Back from the 1-based bookmark to an index; one out of range raises and leaves the position
    // as it was.
    const long row = bookmark.ToInt32() - 1;
    if (row < 0 || row >= static_cast<long>(m_current.rows.size())) ThrowCallException(CE_InvalidArgument, bookmark.ToText());
    m_position = row;
    moved();
}

long Recordset::FieldCount() const
{
    beginCall();
    checkOpen();
    return static_cast<long>(m_current.columns.size());
}

TObj::CPtr<Field> Recordset::GetField(const CVariant& index)
{
    beginCall();
    checkOpen();
    // A text is taken as a name even if it holds digits; among columns of the same name the first
    // is returned. Other values are converted to a zero-based ordinal.
    if (index.Type() == VT_BSTR) {
        const TObj::CUnicodeString name = index.ToText();
        for (size_t i = 0; i < m_current.columns.size(); i++)
            if (m_current.columns[i].name.EqualsNoCase(name)) return new Field(this, static_cast<int>(i));
        ThrowCallException(CE_ItemNotFound, name);
    }
    const int ordinal = index.ToInt32();
    if (ordinal < 0 || ordinal >= static_cast<int>(m_current.columns.size()))
        ThrowCallException(CE_ItemNotFound, TObj::CUnicodeString::FromInt(ordinal));
    return new Field(this, ordinal);
}

// Replaces the current result, with any edits not yet written, by the next waiting one. Null means
// none was left; a non-null answer may still be a closed recordset, when the statement returned no
// rows.
TObj::CPtr<Recordset> Recordset::NextRecordset(long* recordsAffected)
{
    beginCall();
    moved();
    if (recordsAffected) *recordsAffected = -1;
    if (m_pending.empty()) {
        m_open = false;
        m_current = {};
        return nullptr;
    }
    m_current = std::move(m_pending.front());
    m_pending.pop_front();
    if (recordsAffected) *recordsAffected = m_current.recordsAffected;
    // A result without rows is a closed recordset, as a statement that returns no rows gives.
    m_open = m_current.hasRows;
    m_position = 0;
    return this;
}

namespace {

enum TCompare { CMP_Equal, CMP_NotEqual, CMP_Less, CMP_Greater, CMP_LessEqual, CMP_GreaterEqual, CMP_Like };

// One comparison of Find. The type of `value` decides how matches() compares: as text, as dates or
// as numbers.
struct CCriteria {
    TObj::CUnicodeString field;
    TCompare op = CMP_Equal;
    CVariant value;
};

// Reads one condition such as "[Order No] >= 5" or "Name LIKE 'Ab*'"; anything malformed raises
// CE_InvalidArgument with the whole criteria as its text.
CCriteria parseCriteria(const TObj::CUnicodeString& criteria)
{
    const std::u16string& s = criteria.Str();
    size_t i = 0;
    auto skipBlanks = [&] { while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) i++; };
    // Throws, so the code after a bad() call can rely on the condition it tested.
    auto bad = [&]() -> CCriteria { ThrowCallException(CE_InvalidArgument, criteria); };
    CCriteria c;
    skipBlanks();
    // Brackets allow names with spaces or operator signs; the name ends at the first closing
    // bracket.
    if (i < s.size() && s[i] == u'[') {
        const size_t end = s.find(u']', i);
        if (end == std::u16string::npos) bad();
        c.field = TObj::CUnicodeString(s.substr(i + 1, end - i - 1));
        i = end + 1;
    } else {
        const size_t start = i;
        while (i < s.size() && s[i] != u' ' && s[i] != u'=' && s[i] != u'<' && s[i] != u'>') i++;
        c.field = TObj::CUnicodeString(s.substr(start, i - start));
    }
    if (c.field.IsEmpty()) bad();
    skipBlanks();
    // The two-character operators must come before "<" and ">": otherwise "<=5" would match "<"
    // and leave "=5" as the value.
    static const std::pair<const char16_t*, TCompare> ops[] = {
        {u"<=", CMP_LessEqual}, {u">=", CMP_GreaterEqual}, {u"<>", CMP_NotEqual}, {u"=", CMP_Equal},
        {u"<", CMP_Less}, {u">", CMP_Greater}, {u"LIKE", CMP_Like},
    };
    bool found = false;
    for (const auto& [text, op] : ops) {
        const std::u16string_view t(text);
        if (TObj::CUnicodeString(s.substr(i, t.size())).EqualsNoCase(TObj::CUnicodeString(t))) {
            c.op = op;
            i += t.size();
            found = true;
            break;
        }
    }
    if (!found) bad();
    skipBlanks();
    if (i >= s.size()) bad();
    if (s[i] == u'\'' || s[i] == u'#') {
        const char16_t quote = s[i];
        std::u16string value;
        for (i++;; i++) {
            if (i >= s.size()) bad();
            if (s[i] == quote) {
                // A doubled apostrophe stands for one, so 'O''Brien' reads as O'Brien. Between #
                // signs there is no such escape.
                if (quote == u'\'' && i + 1 < s.size() && s[i + 1] == quote) { value += quote; i++; continue; }
                i++;
                break;
            }
            value += s[i];
        }
        c.value = quote == u'#' ? CVariant::FromDate(CVariant(TObj::CUnicodeString(value)).ToDate())
                                : CVariant(TObj::CUnicodeString(value));
    } else {
        const size_t start = i;
        while (i < s.size() && s[i] != u' ') i++;
        TObj::CUnicodeString number(s.substr(start, i - start));
        double d = 0;
        if (!number.ToDouble(d)) bad();
        c.value = CVariant(d);
    }
    skipBlanks();
    // Nothing may follow the value: "a = 1 AND b = 2" stops at AND and is refused.
    if (i != s.size()) bad();
    return c;
}

// Compares without regard to case and knows a wildcard only at the end: "Sm*" takes "Smith", a
// lone "*" takes any text, and a "*" elsewhere is an ordinary character.
bool likeMatches(const TObj::CUnicodeString& text, const TObj::CUnicodeString& pattern)
{
    TObj::CUnicodeString p = pattern;
    if (p.Last() == u'*' || p.Last() == u'%') {
        p = p.Left(p.Length() - 1);
        return text.Left(p.Length()).EqualsNoCase(p);
    }
    return text.EqualsNoCase(p);
}

bool matches(const CVariant& value, const CCriteria& c)
{
    // Null meets no condition, not even "<>".
    if (value.IsNull()) return false;
    int order = 0;
    if (c.op == CMP_Like) return likeMatches(value.ToText(), c.value.ToText());
    // A quoted criterion compares as text even on a numeric column, so 10 against '9' is not a
    // numeric comparison.
    if (c.value.Type() == VT_BSTR) {
        order = value.ToText().CompareNoCase(c.value.ToText());
    } else {
        double left = 0;
        try {
            left = c.value.Type() == VT_DATE ? value.ToDate() : value.ToDouble();
        } catch (const CCallException&) {
            // A value that cannot be converted counts as no match, so one odd row does not end the
            // search.
            return false;
        }
        const double right = c.value.ToDouble();
        order = left < right ? -1 : left > right ? 1 : 0;
    }
    switch (c.op) {
    case CMP_Equal: return order == 0;
    case CMP_NotEqual: return order != 0;
    case CMP_Less: return order < 0;
    case CMP_Greater: return order > 0;
    case CMP_LessEqual: return order <= 0;
    case CMP_GreaterEqual: return order >= 0;
    default: return false;
    }
}

// Two upper-case digits per byte, high half first, without a prefix: the bytes 10 and 255 give
// "0AFF".
TObj::CUnicodeString hexText(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::u16string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text += static_cast<char16_t>(digits[b >> 4]);
        text += static_cast<char16_t>(digits[b & 15]);
    }
    return TObj::CUnicodeString(std::move(text));
}

// The primary-key columns of the table a column comes from; empty when it has none.
std::vector<TObj::CUnicodeString> primaryKeyColumns(Connection& connection, const Recordset::CColumn& column)
{
    Odbc::CStatement stmt(connection);
    const TObj::CUnicodeString catalog = column.baseCatalog, schema = column.baseSchema, table = column.baseTable;
    // An empty catalogue or schema is passed as null, which leaves it open; an empty string would
    // ask for tables that have none.
    stmt.Check(ODBC_CALL(SQLPrimaryKeysW)(stmt.Handle(), catalog.IsEmpty() ? nullptr : Odbc::Wide(catalog), SQL_NTS,
        schema.IsEmpty() ? nullptr : Odbc::Wide(schema), SQL_NTS, Odbc::Wide(table), SQL_NTS));
    std::vector<TObj::CUnicodeString> keys;
    // The fourth column of this ODBC result is the key column's name; a composite key gives one
    // row per column.
    for (const Recordset::CResult& result : Odbc::ReadResults(stmt))
        for (const Recordset::CRow& row : result.rows)
            if (row.values.size() > 3 && !row.values[3].IsNull()) keys.push_back(row.values[3].ToText());
    return keys;
}

} // namespace

// Tests the starting row too unless `skip` passes over it. With five rows, position 2 and skip 1,
// a forward search tests rows 3 and 4.
void Recordset::Find(const TObj::CUnicodeString& criteria, long skip, long direction, const CVariant& start)
{
    beginCall();
    checkOpen();
    if (!start.IsMissing()) PutBookmark(start);
    const CCriteria c = parseCriteria(criteria);
    int index = -1;
    for (size_t i = 0; i < m_current.columns.size(); i++)
        if (m_current.columns[i].name.EqualsNoCase(c.field)) index = static_cast<int>(i);
    if (index < 0) ThrowCallException(CE_ItemNotFound, c.field);
    const long step = direction == adSearchBackward ? -1 : 1;
    const long count = static_cast<long>(m_current.rows.size());
    moved();
    for (long row = m_position + step * skip; row >= 0 && row < count; row += step) {
        if (matches(m_current.rows[static_cast<size_t>(row)].values[static_cast<size_t>(index)], c)) {
            m_position = row;
            return;
        }
    }
    // Without a match the cursor ends past the last row, or before the first on a backward search,
    // which callers see through IsEOF or IsBOF.
    m_position = step > 0 ? count : -1;
}

// Writes rows from the current one on and moves past them, so repeated calls continue: five rows
// taken two at a time give 2, 2 and 1, then CE_NoCurrentRecord. A negative `rows` takes the rest.
// The row delimiter follows the last row too.
TObj::CUnicodeString Recordset::GetString(long format, long rows, const TObj::CUnicodeString& columnDelimiter,
    const TObj::CUnicodeString& rowDelimiter, const TObj::CUnicodeString& nullExpression)
{
    beginCall();
    if (format != adClipString) ThrowCallException(CE_InvalidArgument, TObj::CUnicodeString::FromInt(format));
    currentRow();
    TObj::CUnicodeString text;
    const long count = static_cast<long>(m_current.rows.size());
    for (long n = 0; m_position < count && (rows < 0 || n < rows); n++, m_position++) {
        const CRow& row = m_current.rows[static_cast<size_t>(m_position)];
        for (size_t c = 0; c < row.values.size(); c++) {
            if (c) text += columnDelimiter;
            const CVariant& value = row.values[c];
            text += value.IsNull() ? nullExpression : value.Type() == VT_ARRAY_UI1 ? hexText(value.Bytes()) : value.ToText();
        }
        text += rowDelimiter;
    }
    moved();
    return text;
}

// Sends one UPDATE for each row whose values differ from its originals. A failure raises at that
// row, which keeps its originals; rows done before it have lost theirs and are not sent again by a
// later call.
void Recordset::UpdateBatch(long)
{
    beginCall();
    checkUpdatable();
    if (!m_connection) ThrowCallException(CE_InvalidPointer);
    Connection& connection = *m_connection;
    // A driver without quoted identifiers answers a blank, which trimming makes empty; names are
    // then written as they are.
    const TObj::CUnicodeString quote = Odbc::InfoText(connection.Handle(), connection.GetErrors(), SQL_IDENTIFIER_QUOTE_CHAR).Trimmed();
    auto quoted = [&](const TObj::CUnicodeString& name) {
        if (quote.IsEmpty()) return name;
        TObj::CUnicodeString inner = name;
        // A quote character inside a name is doubled so that it does not end the name.
        inner.Replace(quote, quote + quote);
        return quote + inner + quote;
    };
    for (CRow& row : m_current.rows) {
        if (row.original.empty()) continue;
        // The changed columns must all come from one table, which names the row by the
        // original values of its columns (long values left out).
        std::vector<size_t> changed;
        for (size_t c = 0; c < row.values.size(); c++)
            if (!(row.values[c] == row.original[c])) changed.push_back(c);
        // Values set back to what they were need no statement.
        if (changed.empty()) {
            row.original.clear();
            continue;
        }
        const CColumn& first = m_current.columns[changed.front()];
        // A computed column has no base table to write to.
        if (first.baseTable.IsEmpty()) ThrowCallException(CE_NotUpdatable, first.name);
        auto sameTable = [&](const CColumn& col) {
            return col.baseTable == first.baseTable && col.baseSchema == first.baseSchema && !col.baseColumn.IsEmpty();
        };
        TObj::CUnicodeString table = quoted(first.baseTable);
        if (!first.baseSchema.IsEmpty()) table = quoted(first.baseSchema) + u"." + table;
        TObj::CUnicodeString text = u"UPDATE " + table + u" SET ";
        // Must follow the order of the question marks in the text: first the new values of SET,
        // then the originals of WHERE.
        std::vector<std::pair<size_t, bool>> bindings; // column, original value
        for (size_t i = 0; i < changed.size(); i++) {
            const CColumn& col = m_current.columns[changed[i]];
            if (!sameTable(col)) ThrowCallException(CE_NotUpdatable, col.name);
            text += (i ? u", " : u"") + quoted(col.baseColumn) + u" = ?";
            bindings.push_back({changed[i], false});
        }
        text += u" WHERE ";
        const std::vector<TObj::CUnicodeString> keys = primaryKeyColumns(connection, first);
        auto isKey = [&](const CColumn& col) {
            return std::find(keys.begin(), keys.end(), col.baseColumn) != keys.end();
        };
        // The key alone names the row when every key column was read; otherwise all columns do.
        size_t keysRead = 0;
        for (const CColumn& col : m_current.columns)
            if (sameTable(col) && isKey(col)) keysRead++;
        // The test for an empty list matters: for a table without a key, 0 read of 0 would count
        // as a full key and leave no column for the condition.
        const bool byKey = !keys.empty() && keysRead == keys.size();
        bool firstCondition = true;
        for (size_t c = 0; c < m_current.columns.size(); c++) {
            const CColumn& col = m_current.columns[c];
            // The conditions use original values, so a row whose key was itself edited is still
            // found under its old key.
            if (!sameTable(col) || (col.attributes & adFldLong) || (byKey && !isKey(col))) continue;
            text += (firstCondition ? u"" : u" AND ") + quoted(col.baseColumn);
            firstCondition = false;
            // In SQL "= NULL" is never true, so a null is tested with IS NULL and takes no
            // parameter.
            if (row.original[c].IsNull()) {
                text += u" IS NULL";
            } else {
                text += u" = ?";
                bindings.push_back({c, true});
            }
        }
        // Without a condition the statement would change every row of the table, so it is refused.
        if (firstCondition) ThrowCallException(CE_NotUpdatable, first.baseTable);
        Odbc::CStatement stmt(connection);
        stmt.SetTimeout(connection.CommandTimeout());
        // Made at full size at once: the driver keeps the addresses of bound values until the
        // statement runs, and growing the vector would move them.
        std::vector<Odbc::CBoundValue> bound(bindings.size());
        for (size_t i = 0; i < bindings.size(); i++) {
            const auto [c, original] = bindings[i];
            const CColumn& col = m_current.columns[c];
            Odbc::PrepareValue(bound[i], col.type, original ? row.original[c] : row.values[c], (col.attributes & adFldLong) != 0);
            Odbc::BindInput(stmt, static_cast<SQLUSMALLINT>(i + 1), bound[i]);
        }
        const SQLRETURN rc = ODBC_CALL(SQLExecDirectW)(stmt.Handle(), Odbc::Wide(text), SQL_NTS);
        // ODBC 3 answers SQL_NO_DATA for an UPDATE that touched no row. Check would raise a plain
        // CE_Failed for it; let through, it reaches the count below and becomes CE_RowChanged.
        if (rc != SQL_NO_DATA) stmt.Check(rc);
        SQLLEN affected = 0;
        stmt.Check(ODBC_CALL(SQLRowCount)(stmt.Handle(), &affected));
        // None means the row no longer has the values it was read with, several mean the
        // conditions did not single it out. The statement has already run by this point.
        if (affected != 1) ThrowCallException(CE_RowChanged, first.baseTable);
        // The values just written become the new starting point; the next edit saves them as
        // originals.
        row.original.clear();
    }
}

} // namespace ADODB
