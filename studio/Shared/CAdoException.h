#pragma once
// A database failure as the user sees it: the texts of the driver's diagnostic records of the
// connection, one a line, with the studio's keyed messages put in where a database error
// names one (a constraint with a message of its own, or a "MSG_SQL_" key raised by SQL).
#include "ado/CCallException.h"
#include "ado/Connection.h"
#include "teppaobj/CArray.h"

// The database systems the wrappers tell apart.
enum TDbmsType {
    DBMS_Unknown = 0,
    DBMS_SqlServer = 1,
    DBMS_OracleOdbc = 2,
    DBMS_OracleOleDb = 3,
    DBMS_Access = 4,
};

class CAdoException : public TObj::CException {
public:
    // The texts of the connection's errors; when none survives, the caught exception's text.
    // A missing connection raises the call failure for a missing object instead.
    CAdoException(ADODB::Connection* connection, const TObj::CException& caught);
    explicit CAdoException(TObj::CArray<TObj::CUnicodeString> texts) : m_texts(std::move(texts)) {}

    // The texts joined by line feeds.
    TObj::CUnicodeString GetText() const override;
    const TObj::CArray<TObj::CUnicodeString>& GetTexts() const { return m_texts; }

    // The text one database error contributes; empty for none. The native numbers are those
    // of SQL Server and count only when the connection is to SQL Server.
    static TObj::CUnicodeString TranslateErrorText(long nativeError, const TObj::CUnicodeString& description, TDbmsType dbms);

private:
    TObj::CArray<TObj::CUnicodeString> m_texts;
};

// Throws a CAdoException made from the connection and the caught failure.
[[noreturn]] void ThrowAdoException(ADODB::Connection* connection, const TObj::CException& caught);

// The text of a "MSG_SQL_" key found in a database error: the key runs to the first ";", the
// pieces that follow, each ended by ";", are its parameters.
TObj::CUnicodeString FormatSqlMessage(const TObj::CUnicodeString& description);

// Runs `body`, turning a failed data-access call into a CAdoException of the connection.
// Other exceptions pass unchanged.
template <class TBody>
auto AdoScope(ADODB::Connection* connection, TBody&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const ADODB::CCallException& e) {
        ThrowAdoException(connection, e);
    }
}
