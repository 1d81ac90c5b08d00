/*
 * Builds and throws the exception that carries a TCallError and its detail, and turns the pair
 * into text when GetText is called. The error number is the index into the key table, so the table
 * and the enum must change together.
 */
#include "ado/CCallException.h"

namespace ADODB {

namespace {

// Text keys by error, in the order of TCallError.
const char* const errorKeys[] = {
    "ERR_ADO_FAILED",
    "ERR_ADO_INVALID_POINTER",
    "ERR_ADO_TYPE_MISMATCH",
    "ERR_ADO_OVERFLOW",
    "ERR_ADO_ITEM_NOT_FOUND",
    "ERR_ADO_NOT_SUPPORTED",
    "ERR_ADO_INVALID_ARGUMENT",
    "ERR_ADO_NO_CURRENT_RECORD",
    "ERR_ADO_OBJECT_CLOSED",
    "ERR_ADO_NOT_UPDATABLE",
    "ERR_ADO_ROW_CHANGED",
    "ERR_ADO_NO_PROVIDER",
    "ERR_ADO_DRIVER_FILE",
    "ERR_ADO_NOT_INSTALLED",
    "ERR_ADO_KEY_NOT_ALLOWED",
    "ERR_ADO_NO_DATABASE",
    "ERR_ADO_UNCLEAR",
    "ERR_ADO_TIMED_OUT",
    "ERR_ADO_CANCELLED",
    "ERR_ADO_VALUE_TOO_LONG",
    "ERR_ADO_RESULT_TOO_LARGE",
    "ERR_ADO_LOCKED",
    "ERR_ADO_QUERY_TOO_LONG",
};
// Compares the count only, not the order; an error added after CE_QueryTooLong must take its place
// here.
static_assert(sizeof(errorKeys) / sizeof(errorKeys[0]) == CE_QueryTooLong + 1);

} // namespace

CCallException::CCallException(TCallError error, const TObj::CUnicodeString& detail)
    : m_error(error), m_detail(detail)
{
}

TObj::CUnicodeString CCallException::GetText() const
{
    return TObj::CError(errorKeys[m_error]).SubstParam(m_detail);
}

void ThrowCallException(TCallError error, const TObj::CUnicodeString& detail)
{
    throw CCallException(error, detail);
}

} // namespace ADODB
