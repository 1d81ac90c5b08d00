/*
 * Each exchange function branches on the status of the CDataExchange it is given: filling copies
 * the value to the control, and saving copies it back. The date functions share one picker lookup,
 * which raises an internal error if the control isn't a date picker.
 */
#include "Dialogs/Controls/ElementPageExchange.h"

#include <cmath>

#include "Dialogs/Controls/UserUnitsExchange.h"
#include "Project/ElementPageRules.h"
#include "ostra/CWindow.h"
#include "ostra/Controls.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

void DdxMaskBit(CDataExchange* dx, UINT id, int& mask, int bit)
{
    CWindow* window = dx->GetWindow();
    // Only a check state of exactly 1 sets the bit on save, and the other bits of the mask stay as
    // they were.
    if (dx->IsFilling()) window->CheckDlgButton(id, (mask & bit) ? 1 : 0);
    else if (dx->GetStatus() == CDataExchange::Save) mask = SetMaskBit(mask, bit, window->IsDlgButtonChecked(id) == 1);
}

void DdxMaskBit(CDataExchange* dx, UINT id, unsigned& mask, unsigned bit)
{
    int value = static_cast<int>(mask);
    DdxMaskBit(dx, id, value, static_cast<int>(bit));
    mask = static_cast<unsigned>(value);
}

void DdxPercent(CDataExchange* dx, UINT id, double& fraction)
{
    // With 0.25 stored the edit gets 25, and typing 30 saves 0.3. A difference of up to 1e-9
    // leaves the fraction alone, so rounding in the multiplication and division can't alter it.
    double percent = fraction * 100;
    DDX_Float(dx, id, percent, 0, 100);
    if (dx->GetStatus() == CDataExchange::Save && std::fabs(percent - fraction * 100) > 1e-9) fraction = percent / 100;
}

namespace {
CDateTimeCtrl* picker(CWindow* parent, UINT id)
{
    auto* control = dynamic_cast<CDateTimeCtrl*>(parent->GetDlgItem(id));
    if (control == nullptr) TOBJ_INTERNAL_ERROR();
    return control;
}
} // namespace

bool GetPickerDate(CWindow* parent, UINT id, CTime& time)
{
    CDate date;
    if (!picker(parent, id)->GetDate(date)) return false;
    time = CTime(date.year, date.month, date.day);
    return true;
}

void DdxDateTime(CDataExchange* dx, UINT id, CTime& time)
{
    CWindow* window = dx->GetWindow();
    if (dx->IsFilling()) {
        if (!time.IsZero()) picker(window, id)->SetDate({time.GetYear(), time.GetMonth(), time.GetDay()});
        return;
    }
    if (dx->GetStatus() != CDataExchange::Save) return;
    CTime picked;
    if (!GetPickerDate(window, id, picked)) return;
    const bool sameDay = !time.IsZero() && time.GetYear() == picked.GetYear() && time.GetMonth() == picked.GetMonth() &&
                         time.GetDay() == picked.GetDay();
    // A picked time is at midnight, so assigning it for the same day would lose the stored hours.
    if (!sameDay) time = picked;
}
