/*
 * Turns the errors a connection holds after a failed call into texts for the user. The constructor
 * copies the errors, asks which database system is behind the connection, and translates each
 * error on its own. For SQL Server, some native error numbers lead to a message whose key is built
 * from a quoted name in the description. Otherwise, a description that carries a message key is
 * formatted from it, and any other text passes unchanged.
 */
#include "Shared/CAdoException.h"

#include "Shared/CAdoConnection.h"

namespace {

const char16_t* const sqlMessageMarker = u"MSG_SQL_";

// The text between apostrophe 2n+1 and 2n+2, or the whole description when there are fewer.
TObj::CUnicodeString quotedItem(const TObj::CUnicodeString& description, int item)
{
    int from = -1;
    int position = -1;
    // For item 1 the loop passes four apostrophes: the third sets the start and the fourth ends
    // the text. In "key 'A' in 'B'" that gives B.
    for (int i = 0; i < 2 * item + 2; i++) {
        position = description.Find(u'\'', position + 1);
        if (position < 0) return description;
        if (i == 2 * item) from = position + 1;
    }
    return description.Mid(from, position - from);
}

TObj::CUnicodeString quotedItemRule(const TObj::CUnicodeString& description, int item, const char16_t* prefix)
{
    const TObj::CUnicodeString name = quotedItem(description, item);
    if (name.IsEmpty()) return description;
    const TObj::CMessage message(TObj::CUnicodeString(prefix) + name.Upper());
    // A constraint 'PK_Orders' with the prefix MSG_SQL_INS_ looks up MSG_SQL_INS_PK_ORDERS.
    // Without a message of that key the driver's own description is kept.
    return message.IsDefined() ? message.UnicodeStr() : description;
}

TObj::CUnicodeString statementConflictRule(const TObj::CUnicodeString& description)
{
    const int blank = description.Find(u' ');
    if (blank < 0) return description;
    const TObj::CUnicodeString word = description.Left(blank);
    static const std::pair<const char16_t*, const char16_t*> statements[] = {
        {u"INSERT", u"MSG_SQL_INS_"},
        {u"UPDATE", u"MSG_SQL_UPD_"},
        {u"DELETE", u"MSG_SQL_DEL_"},
    };
    // Only the first word decides; a description that starts with anything else comes back
    // unchanged.
    for (const auto& [statement, prefix] : statements)
        if (word.EqualsNoCase(statement)) return quotedItemRule(description, 0, prefix);
    return description;
}

bool isKeyChar(char16_t ch)
{
    return ch == u'_' || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
}

TDbmsType dbmsOf(ADODB::Connection* connection)
{
    try {
        return GetDbmsTypeOf(connection);
    } catch (const TObj::CException&) {
        return DBMS_Unknown; // a connection that cannot tell keeps its texts as they are
    }
}

} // namespace

CAdoException::CAdoException(ADODB::Connection* connection, const TObj::CException& caught)
{
    if (!connection) ADODB::ThrowCallException(ADODB::CE_InvalidPointer);
    // The errors are taken before anything else is asked of the connection.
    std::vector<ADODB::Error> errors;
    for (long i = 0; i < connection->GetErrors().Count(); i++) errors.push_back(connection->GetErrors().Item(i));
    const TDbmsType dbms = dbmsOf(connection);
    for (const ADODB::Error& error : errors) {
        TObj::CUnicodeString text = TranslateErrorText(error.NativeError, error.Description, dbms);
        if (!text.IsEmpty()) m_texts.Add(std::move(text));
    }
    // Keeps at least one text in the list, even when there were no errors or all were translated
    // to nothing.
    if (m_texts.IsEmpty()) m_texts.Add(caught.GetText());
}

TObj::CUnicodeString CAdoException::GetText() const
{
    TObj::CUnicodeString text;
    for (int i = 0; i < m_texts.Size(); i++) {
        if (i) text += u'\n';
        text += m_texts[i];
    }
    return text;
}

TObj::CUnicodeString CAdoException::TranslateErrorText(long nativeError, const TObj::CUnicodeString& description, TDbmsType dbms)
{
    if (dbms == DBMS_SqlServer) {
        switch (nativeError) {
        case 547: return statementConflictRule(description);
        // A duplicate in a unique index names the table first and the index second, hence item 1;
        // the constraint violation below names the constraint first.
        case 2601: return quotedItemRule(description, 1, u"MSG_SQL_INS_");
        case 2627: return quotedItemRule(description, 0, u"MSG_SQL_INS_");
        // This one merely reports that the statement was terminated, so the empty text makes the
        // constructor drop it.
        case 3621: return {};
        default: break;
        }
    }
    if (description.Find(sqlMessageMarker) >= 0) return FormatSqlMessage(description);
    return description;
}

TObj::CUnicodeString FormatSqlMessage(const TObj::CUnicodeString& description)
{
    // Drivers put their own words around the database's text; the key starts at the marker.
    const int start = std::max(description.Find(sqlMessageMarker), 0);
    const TObj::CUnicodeString text = description.Mid(start);
    const int semicolon = text.Find(u';');
    if (semicolon < 0) {
        // Without parameters, the key ends at the first character that can't belong to it, which
        // cuts off words that follow.
        int end = 0;
        while (end < text.Length() && isKeyChar(text[end])) end++;
        return TObj::CMessage(text.Left(end)).UnicodeStr();
    }
    TObj::CUnicodeString params[9];
    int count = 0;
    // Each parameter must be closed by its own semicolon: "MSG_SQL_X;Orders;5; end" gives Orders
    // and 5, and the rest is dropped. Reading stops after nine.
    for (int from = semicolon + 1; count < 9;) {
        const int next = text.Find(u';', from);
        if (next < 0) break;
        params[count++] = text.Mid(from, next - from);
        from = next + 1;
    }
    return TObj::SubstituteParams(TObj::CMessage(text.Left(semicolon)).UnicodeStr(), params, count);
}

void ThrowAdoException(ADODB::Connection* connection, const TObj::CException& caught)
{
    throw CAdoException(connection, caught);
}
