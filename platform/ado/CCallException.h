#pragma once
// The failure of a call into the data-access object model. Failures the driver reports also
// leave their diagnostic records in the connection's Errors collection.
#include "teppaobj/CException.h"

namespace ADODB {

enum TCallError {
    CE_Failed,             // the driver refused the call; see the connection's Errors
    CE_InvalidPointer,     // a call through an object that does not exist
    CE_TypeMismatch,       // a value cannot be converted to the type asked for
    CE_Overflow,           // a value does not fit the type asked for
    CE_ItemNotFound,       // no field, parameter, error or property of that name or number
    CE_NotSupported,       // the object or data source cannot do this
    CE_InvalidArgument,    // an argument is out of range or of the wrong kind
    CE_NoCurrentRecord,    // BOF or EOF is true: there is no current row
    CE_ObjectClosed,       // the object is not open
    CE_NotUpdatable,       // the recordset was opened read-only
    CE_RowChanged,         // a row to be updated was changed or deleted by someone else
    CE_NoProvider,         // the provider named in a connection string is not available
    CE_DriverFile,         // a connection string names a driver (or file data source) by its file
    CE_NotInstalled,       // a connection string names a driver or data source the system does not have
    CE_KeyNotAllowed,      // a connection string holds an item its driver is not given
    CE_NoDatabase,         // a connection for reading names a database file that does not exist
    CE_Unclear,            // a connection string that readers could take in different ways
    CE_TimedOut,           // a statement ran longer than its time-out and was stopped
    CE_Cancelled,          // a statement was stopped because its caller asked to stop
    CE_ValueTooLong,       // a statement made or gave a value longer than LongestValue
    CE_ResultTooLarge,     // a statement's rows came to more than LargestResult
    CE_Locked,             // another program kept the database locked for as long as was waited
    CE_QueryTooLong,       // a query text longer than LongestQuery, for a connection for reading
};

class CCallException : public TObj::CException {
public:
    // `detail` fills the %1 of the error's text; for CE_Failed it is the driver's message.
    explicit CCallException(TCallError error, const TObj::CUnicodeString& detail = {});
    TObj::CUnicodeString GetText() const override;
    TCallError Error() const { return m_error; }
    const TObj::CUnicodeString& Detail() const { return m_detail; }

private:
    TCallError m_error;
    TObj::CUnicodeString m_detail;
};

[[noreturn]] void ThrowCallException(TCallError error, const TObj::CUnicodeString& detail = {});

} // namespace ADODB
