/*
 * Carries values between a window's controls and variables, one DDX function per kind of value.
 * The caller runs the same calls once for each status: filling writes the control, validating
 * writes no new value, and saving writes the variable. Saving does not repeat the checks, so the
 * validate pass has to come first. A refused value goes through FailValue to Fail, which throws,
 * so no statement after a failed check runs and the remaining exchanges are skipped.
 */
#include "ostra/CDataExchange.h"

#include <climits>
#include <cstdint>

#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

namespace Ostra {

const TObj::CMessage MSG_OSTRA_NEED_NOT_EMPTY_TEXT("MSG_OSTRA_NEED_NOT_EMPTY_TEXT");
const TObj::CMessage MSG_OSTRA_INVALID_VALUE("MSG_OSTRA_INVALID_VALUE");
const TObj::CMessage MSG_OSTRA_TEXT_TOO_LONG("MSG_OSTRA_TEXT_TOO_LONG");
const TObj::CMessage MSG_OSTRA_TEXT_TOO_SHORT("MSG_OSTRA_TEXT_TOO_SHORT");
const TObj::CMessage MSG_OSTRA_VALUE_OUT_OF_RANGE("MSG_OSTRA_VALUE_OUT_OF_RANGE");
const TObj::CMessage MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN("MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN");
const TObj::CMessage MSG_OSTRA_VALUE_OUT_OF_RANGE_MAX("MSG_OSTRA_VALUE_OUT_OF_RANGE_MAX");
const TObj::CMessage MSG_OSTRA_FIELD_FAILURE("MSG_OSTRA_FIELD_FAILURE");

namespace {

// The item interface is a mixin beside the window class, so it takes a dynamic_cast to reach it. A
// control without items gives null and stops at the check.
wxItemContainer* itemsOf(CDataExchange* dx, UINT id)
{
    auto* items = dynamic_cast<wxItemContainer*>(Native(dx->GetControl(id)));
    TOBJ_PRESUME(items != nullptr);
    return items;
}

TObj::CUnicodeString trimmed(TObj::CUnicodeString text, int mode)
{
    // TM_Both is 3, the sum of TM_Left and TM_Right, so it passes both tests.
    if (mode & TM_Left) text.TrimLeft();
    if (mode & TM_Right) text.TrimRight();
    return text;
}

// The label that names `control` on its window: the nearest text on its line to its left, else
// the nearest just above it. Empty when none does.
TObj::CUnicodeString labelOf(wxWindow* control)
{
    wxWindow* parent = control ? control->GetParent() : nullptr;
    if (parent == nullptr) return {};
    const wxRect c = control->GetRect();
    const wxStaticText* left = nullptr;
    const wxStaticText* above = nullptr;
    for (wxWindow* child : parent->GetChildren()) {
        auto* label = dynamic_cast<wxStaticText*>(child);
        // Hidden and blank labels cannot name the control for the user, so they are passed over.
        if (label == nullptr || !label->IsShown() || label->GetLabelText().Strip(wxString::both).empty()) continue;
        const wxRect r = label->GetRect();
        // Sharing any pixel row counts as the same line: a label at rows 103 to 117 matches a
        // control at 100 to 120. Among several, the one starting furthest right is the nearest.
        if (r.GetTop() <= c.GetBottom() && r.GetBottom() >= c.GetTop() && r.GetLeft() < c.GetLeft()) {
            if (left == nullptr || r.GetLeft() > left->GetRect().GetLeft()) left = label;
        } else if (r.GetBottom() < c.GetTop() && c.GetTop() - r.GetBottom() <= 2 * label->GetCharHeight() &&
                   r.GetLeft() <= c.GetRight() && r.GetRight() >= c.GetLeft()) {
            // A label above needs some horizontal overlap and a gap of at most twice its character
            // height: at height 16, a distance of 32 passes and 33 does not. The lowest such label
            // wins.
            if (above == nullptr || r.GetBottom() > above->GetRect().GetBottom()) above = label;
        }
    }
    // A label on the left wins even when one above is closer.
    const wxStaticText* label = left ? left : above;
    if (label == nullptr) return {};
    // GetLabelText leaves out the mnemonic ampersand and the loop takes off the trailing colon and
    // spaces, so "&Width :" becomes "Width".
    wxString text = label->GetLabelText().Strip(wxString::both);
    while (!text.empty() && (text.Last() == ':' || text.Last() == ' ')) text.RemoveLast();
    return FromWx(text);
}

} // namespace

// A null window and an unknown id end at the same check, which is why the DDX functions use the
// result without testing it.
CWindow* CDataExchange::GetControl(UINT id) const
{
    CWindow* control = m_window ? m_window->GetDlgItem(id) : nullptr;
    TOBJ_PRESUME(control != nullptr);
    return control;
}

void CDataExchange::Fail(const TObj::CUnicodeString& text, UINT controlId)
{
    // The message comes before the focus change, so that the focus rests on the control once the
    // box has closed.
    if (!text.IsEmpty()) TObj::ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
    if (controlId != 0 && m_window) {
        // Looked up directly rather than through GetControl: a missing control only skips the
        // focus, and the user exception is still thrown.
        if (CWindow* control = m_window->GetDlgItem(controlId)) {
            control->SetFocus();
            // With the whole text selected, the next key typed replaces the refused value.
            if (auto* edit = dynamic_cast<wxTextCtrl*>(Native(control))) edit->SelectAll();
        }
    }
    TObj::ThrowUserException();
}

void CDataExchange::FailValue(const TObj::CUnicodeString& text, UINT controlId)
{
    CWindow* failed = controlId != 0 && m_window ? m_window->GetDlgItem(controlId) : nullptr;
    const TObj::CUnicodeString label = failed ? labelOf(Native(failed)) : TObj::CUnicodeString();
    // An empty text must stay empty, or Fail would show a box holding only the label. Without a
    // label the text stands alone.
    Fail(label.IsEmpty() || text.IsEmpty() ? text : MSG_OSTRA_FIELD_FAILURE.SubstParam(label, text), controlId);
}

void DDX_Text(CDataExchange* dx, UINT id, TObj::CUnicodeString& value, int minLength, int maxLength, int trimMode)
{
    CWindow* control = dx->GetControl(id);
    if (dx->IsFilling()) {
        // A maxLength of 0 puts no limit on the edit while filling, yet validation then accepts
        // only an empty text.
        if (maxLength > 0) {
            if (auto* edit = dynamic_cast<wxTextCtrl*>(Native(control))) {
                control->State().textLimit = maxLength;
                edit->SetMaxLength(static_cast<unsigned long>(maxLength));
            }
        }
        control->SetWindowText(value);
        return;
    }
    // Trimming precedes the length checks: with TM_Both and a minLength of 1, three blanks count
    // as length 0 and are refused. Saving trims the same way, so it stores the text that was
    // checked.
    const TObj::CUnicodeString text = trimmed(control->GetWindowText(), trimMode);
    if (dx->GetStatus() == CDataExchange::Validate) {
        if (text.Length() < minLength) {
            dx->FailValue(minLength == 1 ? MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr()
                                    : MSG_OSTRA_TEXT_TOO_SHORT.SubstParam(TObj::CUnicodeString::FromInt(minLength)),
                id);
        }
        if (maxLength >= 0 && text.Length() > maxLength)
            dx->FailValue(MSG_OSTRA_TEXT_TOO_LONG.SubstParam(TObj::CUnicodeString::FromInt(maxLength)), id);
        return;
    }
    value = text;
}

void DDX_Int(CDataExchange* dx, UINT id, int& value)
{
    CWindow* control = dx->GetControl(id);
    if (dx->IsFilling()) {
        control->SetWindowText(TObj::CUnicodeString::FromInt(value));
        return;
    }
    const TObj::CUnicodeString text = control->GetWindowText().Trimmed();
    int parsed = 0;
    if (dx->GetStatus() == CDataExchange::Validate) {
        // FailValue does not return, so an empty text never reaches the parser.
        if (text.IsEmpty()) dx->FailValue(MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr(), id);
        if (!text.ToInt(parsed)) {
            // A whole number too large for an int is refused with the range, not taken as another.
            int64_t wide = 0;
            const bool digits = text.Find(u'.') < 0 && text.Find(u'e') < 0 && text.Find(u'E') < 0;
            double magnitude = 0;
            if (digits && (text.ToInt64(wide) || text.ToDouble(magnitude)))
                dx->FailValue(MSG_OSTRA_VALUE_OUT_OF_RANGE.SubstParam(TObj::CUnicodeString::FromInt(INT_MIN),
                             TObj::CUnicodeString::FromInt(INT_MAX)),
                    id);
            dx->FailValue(MSG_OSTRA_INVALID_VALUE.UnicodeStr(), id);
        }
        return;
    }
    // A text that does not parse leaves the variable as it was.
    if (text.ToInt(parsed)) value = parsed;
}

void DDX_Check(CDataExchange* dx, UINT id, int& value)
{
    // Fetched only for its check: an id the window lacks stops here instead of being passed on to
    // the parent's calls.
    CWindow* control = dx->GetControl(id);
    CWindow* parent = dx->GetWindow();
    if (dx->IsFilling()) parent->CheckDlgButton(id, value);
    else if (dx->GetStatus() == CDataExchange::Save) value = parent->IsDlgButtonChecked(id);
    (void)control;
}

void DDX_Check(CDataExchange* dx, UINT id, bool& value)
{
    int check = value ? 1 : 0;
    DDX_Check(dx, id, check);
    // Outside the save pass check still holds the converted value, so this changes nothing. On
    // saving, the indeterminate state 2 becomes true.
    value = check != 0;
}

void DDX_Radio(CDataExchange* dx, UINT firstId, int& index)
{
    auto* first = dynamic_cast<wxRadioButton*>(Native(dx->GetControl(firstId)));
    TOBJ_PRESUME(first != nullptr);
    // The group: the first button and the radio buttons after it up to the next group start.
    // Other controls may sit between them (an edit beside its radio button); the toolkit groups
    // the radio buttons across them, and so does the exchange, or a radio button that should be
    // checked is never reached.
    std::vector<wxRadioButton*> group{first};
    for (wxWindow* w = first->GetNextSibling(); w; w = w->GetNextSibling()) {
        auto* radio = dynamic_cast<wxRadioButton*>(w);
        if (radio == nullptr) continue;
        // A button with either style starts another group and must not be counted in this one.
        if (radio->GetWindowStyleFlag() & (wxRB_GROUP | wxRB_SINGLE)) break;
        group.push_back(radio);
    }
    if (dx->IsFilling()) {
        // An index outside the group, such as -1, matches no button, so each one is set to false.
        for (size_t i = 0; i < group.size(); i++) group[i]->SetValue(static_cast<int>(i) == index);
    } else if (dx->GetStatus() == CDataExchange::Save) {
        index = -1;
        for (size_t i = 0; i < group.size(); i++)
            if (group[i]->GetValue()) index = static_cast<int>(i);
    }
}

void DDX_CBIndex(CDataExchange* dx, UINT id, int& index)
{
    wxItemContainer* items = itemsOf(dx, id);
    // An index beyond the items, perhaps from a list that has since become shorter, clears the
    // selection.
    if (dx->IsFilling()) items->SetSelection(index >= 0 && index < static_cast<int>(items->GetCount()) ? index : wxNOT_FOUND);
    else if (dx->GetStatus() == CDataExchange::Save) index = items->GetSelection();
}

void DDX_CBItemData(CDataExchange* dx, UINT id, DWORD_PTR& data)
{
    wxItemContainer* items = itemsOf(dx, id);
    if (dx->IsFilling()) {
        int found = wxNOT_FOUND;
        // The search ends at the first match, so of several items with equal data the first is
        // selected. No match clears the selection.
        for (unsigned i = 0; i < items->GetCount() && found == wxNOT_FOUND; i++)
            if (items->HasClientUntypedData() && reinterpret_cast<DWORD_PTR>(items->GetClientData(i)) == data)
                found = static_cast<int>(i);
        items->SetSelection(found);
    } else if (dx->GetStatus() == CDataExchange::Save) {
        const int selected = items->GetSelection();
        if (selected != wxNOT_FOUND && items->HasClientUntypedData())
            data = reinterpret_cast<DWORD_PTR>(items->GetClientData(static_cast<unsigned>(selected)));
    }
}

void DDX_CBItemData(CDataExchange* dx, UINT id, int& data)
{
    // Widening through intptr_t keeps the sign: -1 becomes a DWORD_PTR with all bits set, equal to
    // item data stored the same way, and narrows back to -1.
    DWORD_PTR value = static_cast<DWORD_PTR>(static_cast<intptr_t>(data));
    DDX_CBItemData(dx, id, value);
    data = static_cast<int>(static_cast<intptr_t>(value));
}

} // namespace Ostra
