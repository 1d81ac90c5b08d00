/*
 * Builds the texts shown for errors from messages looked up by identifier; a null error is an
 * internal error.
 */
#include "Dialogs/CodeSectionErrors.h"

#include "MorvathStudio/IError.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;

CUnicodeString GetErrorSeverityPrefix(const MorvathStudio::IError* error)
{
    if (error == nullptr) TOBJ_INTERNAL_ERROR();
    // Any severity other than a warning gets the error prefix.
    return CMessage(CUnicodeString(error->GetSeverity() == MorvathStudio::ES_Warning ? "MSG_SH_SEVERITY_PREFIX_WARNING"
                                                                       : "MSG_SH_SEVERITY_PREFIX_ERROR"))
        .UnicodeStr();
}

CUnicodeString FormatCompilationError(const MorvathStudio::ICompilationError* error)
{
    if (error == nullptr) TOBJ_INTERNAL_ERROR();
    const int position = error->GetPosition();
    // Only a negative position counts as none: position 0 is still shown with the text.
    if (position < 0) return error->GetText();
    return CMessage(CUnicodeString("MSG_SH_ERROR_IN_POSITION")).SubstParam(error->GetText(), CUnicodeString::FromInt(position));
}
