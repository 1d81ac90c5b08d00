/*
 * Moves an element reference between a dialog's edit box and a CElementReference, in the direction
 * the exchange's status names. Validate parses into a temporary and asks for the owner's
 * permission, while Save parses the same text again and stores it. A null owner or an unknown
 * status is an internal error.
 */
#include "Dialogs/Relations/ElementReferenceExchange.h"

#include "MorvathStudio/ITemplateObject.h"
#include "Project/RepeatableElementSupport.h"
#include "ostra/CDataExchange.h"
#include "ostra/CWindow.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CMessage;
using TObj::CUnicodeString;

void DdxElementReference(CDataExchange* dx, UINT id, CElementReference& reference, const MorvathStudio::ITemplateObject* owner)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
    CWindow* edit = dx->GetControl(id);
    switch (dx->GetStatus()) {
    case CDataExchange::Fill:
        edit->SetWindowText(FormatElementReference(reference));
        return;
    case CDataExchange::Validate: {
        CElementReference parsed;
        const CReferenceCheck check = CheckElementReference(edit->GetWindowText(), owner, parsed);
        if (!check.Parsed) dx->Fail(CMessage("MSG_SH_INCORRECT_ELEMENT_REFERENCE").UnicodeStr(), id);
        // The engine's own reason is preferred; the general message stands in when that reason is
        // empty.
        if (!check.Allowed)
            dx->Fail(check.Reason.IsEmpty() ? CMessage("MSG_SH_CANNOT_REFERENCE_TO").UnicodeStr() : check.Reason, id);
        return;
    }
    case CDataExchange::Save: {
        // Validation ran before; a text that no longer parses still fails rather than saving half.
        CElementReference parsed;
        if (!ParseElementReference(edit->GetWindowText(), parsed, GetReferenceTemplate(owner)))
            dx->Fail(CMessage("MSG_SH_INCORRECT_ELEMENT_REFERENCE").UnicodeStr(), id);
        // Assigned after the parse has succeeded, so the target keeps its old value through Fill
        // and Validate.
        reference = parsed;
        return;
    }
    }
    TOBJ_INTERNAL_ERROR();
}
