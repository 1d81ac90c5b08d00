/*
 * Fills edits with formatted text and, when not filling, runs the typed text through a check
 * function that returns a failure message or an empty string. Each exchange reads into a local
 * copy and assigns the caller's value only on Save, so a Validate pass never alters it. Length
 * formats and checks use the shell settings, fetched anew on each call.
 */
#include "Dialogs/Controls/UserUnitsExchange.h"

#include "Dialogs/Controls/NumericEdits.h"
#include "Shared/NumericEntry.h"
#include "ostra/CWindow.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

namespace {

CUnicodeString controlText(CDataExchange* dx, UINT id) { return dx->GetControl(id)->GetWindowText(); }
void setControlText(CDataExchange* dx, UINT id, const CUnicodeString& text) { dx->GetControl(id)->SetWindowText(text); }

// An empty message means the text passed, so callers can hand over a check's result directly.
void failIf(CDataExchange* dx, UINT id, const CUnicodeString& failure)
{
    if (!failure.IsEmpty()) dx->FailValue(failure, id);
}

} // namespace

void DDX_UserUnits(CDataExchange* dx, UINT id, int& value, int min, int max)
{
    const CShellSettings& settings = GetShellSettings();
    if (dx->IsFilling()) {
        setControlText(dx, id, settings.FormatUserUnits(value, true));
        return;
    }
    // Starts from the current value, and is stored only on Save.
    int dots = value;
    failIf(dx, id, CheckUserUnitsText(settings, controlText(dx, id), min, max, dots));
    if (dx->GetStatus() == CDataExchange::Save) value = dots;
}

void DDX_UserUnitsRect(CDataExchange* dx, UINT id, CRect& rect, bool strict)
{
    const CShellSettings& settings = GetShellSettings();
    if (dx->IsFilling()) {
        setControlText(dx, id, settings.FormatUserUnitsRect(rect, true));
        return;
    }
    CRect read = rect;
    // Stays false when the text gives no rectangle. That can come without a failure message when
    // `strict` is off, so it is tested separately from the message; `rect` then keeps its value.
    bool parsed = false;
    failIf(dx, id, CheckUserUnitsRectText(settings, controlText(dx, id), strict, read, parsed));
    // A loose rectangle that does not read quietly shows the current one again.
    if (!parsed) setControlText(dx, id, settings.FormatUserUnitsRect(rect, true));
    else if (dx->GetStatus() == CDataExchange::Save) rect = read;
}

void DDX_UserUnitsQuad(CDataExchange* dx, UINT id, CUserUnitsQuad& quad)
{
    const CShellSettings& settings = GetShellSettings();
    if (dx->IsFilling()) {
        setControlText(dx, id, settings.FormatUserUnitsQuad(quad, true));
        return;
    }
    CUserUnitsQuad read = quad;
    failIf(dx, id, CheckUserUnitsQuadText(settings, controlText(dx, id), read));
    if (dx->GetStatus() == CDataExchange::Save) quad = read;
}

void DDX_Float(CDataExchange* dx, UINT id, double& value, double min, double max)
{
    // The float edit keeps the text to one point that reads back; another control would not.
    if (dynamic_cast<CFloatEdit*>(dx->GetControl(id)) == nullptr) TOBJ_INTERNAL_ERROR();
    if (dx->IsFilling()) {
        setControlText(dx, id, FormatFloatText(value));
        return;
    }
    // The range applies to typed text only; filling shows the value even if it lies outside `min`
    // and `max`.
    double read = value;
    failIf(dx, id, CheckFloatText(controlText(dx, id), min, max, read));
    if (dx->GetStatus() == CDataExchange::Save) value = read;
}
