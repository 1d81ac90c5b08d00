/*
 * Looks through the collected entries for one with severity ES_Error.
 */
#include "CModelError.h"

#include "MorvathStudio/Types.h"

bool CErrorList::HasErrors() const
{
    for (const auto& error : m_errors)
        if (error->GetSeverity() == MorvathStudio::ES_Error) return true;
    return false;
}
