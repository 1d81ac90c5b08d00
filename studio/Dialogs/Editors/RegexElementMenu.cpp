/*
 * Shows a menu of regular-expression elements beside a button and inserts the chosen one into an
 * edit. A command is turned into an element, the element into text and a caret offset, and
 * InsertTextAtCaret then rewrites the edit's whole text. The repeats element gets its text from a
 * modal dialog instead of a fixed string.
 */
#include "Dialogs/Editors/RegexElementMenu.h"

#include "Dialogs/Editors/CRepeatsDialog.h"
#include "Frame/CMainFrame.h"
#include "ostra/CEdit.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

void TrackRegexElementMenu(CWindow* owner, UINT buttonId)
{
    CWindow* button = owner ? owner->GetDlgItem(buttonId) : nullptr;
    if (button == nullptr) TOBJ_INTERNAL_ERROR();
    CMenu menu;
    if (!menu.LoadMenu(IDR_REGEX_ELEMENTS_MENU)) TOBJ_INTERNAL_ERROR();
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) TOBJ_INTERNAL_ERROR();
    // TrackPopupMenu expects screen coordinates, which is what GetWindowRect gives.
    const CRect rect = button->GetWindowRect();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.right, rect.top, owner);
}

void InsertTextAtCaret(CWindow* edit, const CUnicodeString& text, int caretOffset)
{
    if (edit == nullptr) TOBJ_INTERNAL_ERROR();
    // An edit that nobody subclassed is borrowed for the selection calls.
    CEdit borrowed;
    auto* control = dynamic_cast<CEdit*>(edit);
    if (control == nullptr) {
        if (!borrowed.SubclassWindow(edit->GetSafeHwnd())) TOBJ_INTERNAL_ERROR();
        control = &borrowed;
    }
    int start = 0, end = 0;
    control->GetSel(start, end);
    const CUnicodeString before = control->GetWindowText();
    const CTextInsertion result = InsertIntoText(before, start, end, text, caretOffset);
    // Identical text is not set again, so the edit sends no change notification for it.
    if (result.Text != before) control->SetWindowText(result.Text);
    // Focusing an entry may select all of it, so the caret is placed afterwards.
    control->SetFocus();
    control->SetSel(result.Caret, result.Caret);
    // The borrowed wrapper is local and must let go of the window before it is destroyed.
    if (control == &borrowed) borrowed.UnsubclassWindow();
}

CUnicodeString FormatRepeatsText()
{
    CRepeatsDialog dialog(GetMainFrame());
    if (dialog.DoModal() != IDOK) return {};
    return FormatRepeats(dialog.m_minimum, dialog.m_maximum);
}

void InsertRegexElement(CWindow* edit, UINT command)
{
    const TRegexElement element = GetRegexElementOfCommand(command);
    const CUnicodeString text = element == RE_Repeats ? FormatRepeatsText() : GetRegexElementText(element);
    InsertTextAtCaret(edit, text, GetRegexElementCaretOffset(element));
}
