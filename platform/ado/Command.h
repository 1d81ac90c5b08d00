#pragma once
// A statement to run on a connection: SQL text with "?" markers or a stored procedure, with
// its parameters. Values always travel as bound parameters, never inside the text.
#include <vector>

#include "ado/Connection.h"

namespace ADODB {

class Recordset;

class Parameter : public TObj::IObject {
public:
    TObj::CUnicodeString Name;
    long Type = adEmpty;
    long Direction = adParamInput;
    long Size = 0;
    long Attributes = 0;

    const CVariant& Value() const { return m_value; }
    void PutValue(const CVariant& value);
    // The first chunk after the value was set replaces it, the next ones are appended.
    void AppendChunk(const CVariant& chunk);

private:
    CVariant m_value;
    bool m_appending = false;
};

class Parameters {
public:
    long Count() const { return static_cast<long>(m_items.size()); }
    TObj::CPtr<Parameter> Item(long index) const;
    void Append(const TObj::CPtr<Parameter>& parameter);
    void Clear() { m_items.clear(); }

private:
    std::vector<TObj::CPtr<Parameter>> m_items;
};

class Command : public TObj::IObject {
public:
    void PutActiveConnection(Connection* connection) { m_connection = connection; }
    TObj::CPtr<Connection> ActiveConnection() const { return m_connection; }
    TObj::CUnicodeString CommandText;
    long CommandType = adCmdText;
    long CommandTimeout = 30;

    Parameters& GetParameters() { return m_parameters; }
    TObj::CPtr<Parameter> CreateParameter(const TObj::CUnicodeString& name, long type, long direction, long size,
        const CVariant& value = CVariant::Missing());

    // Runs the command; a statement without rows gives a closed recordset.
    TObj::CPtr<Recordset> Execute(long options = -1);
    // Runs the command into a recordset with the given cursor and lock (Recordset::Open).
    void ExecuteInto(Recordset& target, long cursorType, long lockType);
    // Compiles the statement without running it: the number of columns of its first result,
    // 0 for a statement that gives no rows. A statement the data source refuses raises.
    long ResultColumnCount();

    // The text given to the driver: the command text, or the call of a stored procedure,
    // whose name must be one or more plain or quoted identifiers joined by dots.
    TObj::CUnicodeString StatementText() const;

private:
    TObj::CPtr<Connection> m_connection;
    Parameters m_parameters;

    // The statement to give the driver, once the command is found ready to run.
    TObj::CUnicodeString readyStatement();
};

} // namespace ADODB
