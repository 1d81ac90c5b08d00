/*
 * Integers pass through one helper that is given the text to show and the function that checks
 * typed text, so the ranged and the unlimited exchange differ only in those two. A typed number
 * goes into a local first and reaches the caller's variable only on save. String lists are copied
 * whole between an array and a list box.
 */
#include "Dialogs/Controls/IntValueExchange.h"

#include "Project/PropertyTexts.h"
#include "Shared/NumericEntry.h"
#include "ostra/CWindow.h"
#include "ostra/Controls.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

void DDX_IntValue(CDataExchange* dx, UINT id, int& value)
{
    switch (dx->GetStatus()) {
    case CDataExchange::Fill:
    case CDataExchange::Validate:
    case CDataExchange::Save: DDX_Int(dx, id, value); break;
    default: TOBJ_INTERNAL_ERROR();
    }
}

namespace {

using TIntCheck = CUnicodeString (*)(const CUnicodeString&, int, int, int&);

// The caller formats `shown` in advance even when nothing is being filled; only Fill uses it.
// `check` returns an empty string when the text is acceptable and puts the number in its last
// argument.
void exchangeInt(CDataExchange* dx, int id, int& value, int min, int max, const CUnicodeString& shown, TIntCheck check)
{
    CWindow* control = dx->GetControl(static_cast<UINT>(id));
    switch (dx->GetStatus()) {
    case CDataExchange::Fill: control->SetWindowText(shown); return;
    case CDataExchange::Validate:
    case CDataExchange::Save: {
        int read = value;
        const CUnicodeString failure = check(control->GetWindowText(), min, max, read);
        if (!failure.IsEmpty()) dx->FailValue(failure, static_cast<UINT>(id));
        if (dx->GetStatus() == CDataExchange::Save) value = read;
        return;
    }
    }
    // Reached only with a status other than the three handled above.
    TOBJ_INTERNAL_ERROR();
}

} // namespace

void DdxIntRange(CDataExchange* dx, int id, int& value, int min, int max)
{
    exchangeInt(dx, id, value, min, max, CUnicodeString::FromInt(value), &CheckIntText);
}

void DdxIntOrUnlimited(CDataExchange* dx, int id, int& value, int min, int max)
{
    exchangeInt(dx, id, value, min, max, FormatIntWithInfinity(value), &CheckIntOrUnlimitedText);
}

void DdxStringList(CDataExchange* dx, int id, CArray<CUnicodeString>& lines)
{
    // A failed cast matters only to Fill and Save, since Validate never touches the list.
    auto* list = dynamic_cast<CListBox*>(dx->GetControl(static_cast<UINT>(id)));
    switch (dx->GetStatus()) {
    case CDataExchange::Fill:
        if (list == nullptr) TOBJ_INTERNAL_ERROR();
        // A second fill (a reload) shows the lines once, not after the old ones.
        list->ResetContent();
        for (const CUnicodeString& line : lines) list->AddString(line);
        return;
    case CDataExchange::Validate: return;
    case CDataExchange::Save:
        if (list == nullptr) TOBJ_INTERNAL_ERROR();
        // Emptied first, so that saving replaces the old lines instead of adding to them.
        lines.DeleteAll();
        for (int i = 0; i < list->GetCount(); i++) lines.Add(list->GetText(i));
        return;
    }
    TOBJ_INTERNAL_ERROR();
}
