/*
 * Lets the user pick an existing alternative of the current template or type a name for a new one.
 * The list is filled from the template, and selecting a row copies its name into the edit field;
 * from there on only the text of the field counts. OnOK looks the name up among the rows, asks
 * before an existing alternative is rewritten and records its index, or -1 for a new name.
 * DoDataExchange checks the name and keeps it in m_chosenName. The window size and the column
 * layout are kept in the shell settings.
 */
#include "Dialogs/Training/CTemplateChoiceDialog.h"

#include <algorithm>

#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

enum : UINT { IDC_NAME = 1189, IDC_ALTERNATIVES = 1633 };
// The list never gets shorter than this, in pixels.
constexpr int MinListHeight = 50;
// Height of the label above the name field, in dialog units.
constexpr int LabelHeight = 10;

// Null when no project is open or the project has no current template; the callers in this file
// test for both at once.
MorvathStudio::ITemplate* currentTemplate()
{
    CProject* project = GetCurrentProject();
    return project != nullptr ? project->GetEngineProject()->GetCurrentTemplate() : nullptr;
}

} // namespace

// ---- The list ----

CTemplateChoiceView::CTemplateChoiceView() : CListItemView(&GetShellSettings().TemplateChoiceColumns, &CompareAlternativeRows) {}

bool CTemplateChoiceView::Create(CTemplateChoiceDialog* dialog, UINT id)
{
    if (dialog == nullptr) TOBJ_INTERNAL_ERROR();
    if (!CListItemView::Create(dialog, id)) return false;
    ModifyStyle(0, static_cast<DWORD>(LVS_SINGLESEL) | static_cast<DWORD>(WS_TABSTOP));
    // Needs the rows in place, since it looks the current alternative up in m_rows.
    SelectCurrentAlternative();
    return true;
}

void CTemplateChoiceView::Fill()
{
    m_rows.DeleteAll();
    MorvathStudio::ITemplate* layout = currentTemplate();
    if (layout == nullptr) return;
    for (int i = 0; i < layout->GetAlternativeCount(); i++) {
        // The row remembers its index in the template, because sorting moves it on screen and the
        // dialog reports the index as the choice.
        CPtr<CTemplateAlternativeElement> row(new CTemplateAlternativeElement(layout->GetAlternative(i), i));
        m_rows.Add(row);
        InsertItem(row);
    }
}

void CTemplateChoiceView::SelectCurrentAlternative()
{
    MorvathStudio::ITemplate* layout = currentTemplate();
    const int current = layout != nullptr ? layout->GetMatchingAlternative() : -1;
    // A negative index means that no alternative matched, or that there is no template; the list
    // then starts with nothing selected.
    if (current < 0) {
        SelectAll(false);
        return;
    }
    // m_rows stays in template order however the view is sorted, so the index can be used
    // directly. A mismatch means the template has changed since Fill.
    if (current >= m_rows.Size() || m_rows[current]->GetIndex() != current) TOBJ_INTERNAL_ERROR();
    SelectItem(m_rows[current]);
}

int CTemplateChoiceView::CompareAlternativeRows(LPARAM row1, LPARAM row2, LPARAM layoutParam)
{
    const auto* layout = reinterpret_cast<const CColumnsLayout*>(layoutParam);
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    const CListColumnInfo& column = layout->GetSortColumnInfo();
    if (column.Type != LCT_Text) TOBJ_INTERNAL_ERROR();
    const auto* first = reinterpret_cast<const CListItem*>(row1);
    const auto* second = reinterpret_cast<const CListItem*>(row2);
    const int order = first->GetColumnText(column.ColumnId).CompareNoCase(second->GetColumnText(column.ColumnId));
    // Follows the list view's sort contract: negative puts the first row before the second.
    // "alpha" against "Beta" is negative when case is ignored, so alpha comes first; for a
    // descending column the sign is turned and Beta leads.
    return column.IsSortAscending ? order : -order;
}

// ---- The dialog ----

BEGIN_MESSAGE_MAP(CTemplateChoiceDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ALTERNATIVES, &CTemplateChoiceDialog::OnSelectionChanged)
END_MESSAGE_MAP()

CTemplateChoiceDialog::CTemplateChoiceDialog() = default;

void CTemplateChoiceDialog::Create(CWindow* parent) { SetTemplate("IDD_SH_ALTERNATIVE_NAME_CHOICE", parent); }

bool CTemplateChoiceDialog::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_DLGMODALFRAME);
    for (UINT button : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
        if (CWindow* control = GetDlgItem(button)) control->ModifyStyle(0, WS_CLIPSIBLINGS);
    CDialog::OnInitDialog();
    if (!m_list.Create(this, IDC_ALTERNATIVES)) TOBJ_INTERNAL_ERROR();
    // The size is the stored one, never below the one that shows the label whole; the dialog
    // opens over the frame as every dialog does, wherever it was closed last.
    const CRect fitted = GetWindowRect();
    // Only the size of this rectangle lasts, as CenterWindow sets the place. With a stored width
    // of 200 and a fitted width of 350, a left edge at 100 gives a right edge at 450. An empty
    // rectangle grows to the fitted size in the same way.
    CRect stored = GetShellSettings().TemplateChoicePosition;
    stored.right = std::max(stored.right, stored.left + fitted.Width());
    stored.bottom = std::max(stored.bottom, stored.top + fitted.Height());
    MoveWindow(stored);
    CenterWindow();
    const CRect client = GetClientRect();
    // Called by hand because size messages that came before the list existed were dropped by
    // OnSize, and a MoveWindow that keeps the size sends none.
    OnSize(0, client.Width(), client.Height());
    // The name field is the first control: the framework gives it the focus as the window shows.
    if (auto* name = dynamic_cast<CEdit*>(GetDlgItem(IDC_NAME))) name->SetSel(0, -1);
    return true;
}

void CTemplateChoiceDialog::OnSize(UINT, int cx, int cy)
{
    CWindow* name = GetDlgItem(IDC_NAME);
    CWindow* ok = GetDlgItem(IDOK);
    CWindow* cancel = GetDlgItem(IDCANCEL);
    // Size messages can arrive while the window is still being built, before the controls or the
    // list are there.
    if (name == nullptr || ok == nullptr || cancel == nullptr || !m_list.GetSafeHwnd()) return;
    const int labelHeight = MapDialogRect(CRect(0, 0, 0, LabelHeight)).Height();
    const int nameHeight = name->GetWindowRect().Height();
    const CRect button = ok->GetWindowRect();
    name->MoveWindow(7, labelHeight + 14, cx - 14, nameHeight);
    const int top = nameHeight + labelHeight + 21;
    // With a label of 20, a name field of 24, buttons of 28 and a client height of 400, top is 65
    // and the list gets 400 - 65 - 28 - 14 = 293. The buttons then start at 365 and end at 393,
    // which leaves the margin of 7. At a height of 120 the sum gives 13 and the minimum of 50 is
    // used.
    const int listHeight = std::max(cy - top - button.Height() - 14, MinListHeight);
    m_list.MoveWindow(7, top, cx - 14, listHeight);
    const int buttonTop = top + listHeight + 7;
    // Both buttons take the size of OK. For a width of 400 and buttons of 80, OK spans 226 to 306
    // and Cancel 313 to 393, with 7 between them and 7 to the edge.
    ok->MoveWindow(cx - 2 * button.Width() - 14, buttonTop, button.Width(), button.Height());
    cancel->MoveWindow(cx - button.Width() - 7, buttonTop, button.Width(), button.Height());
}

void CTemplateChoiceDialog::OnDestroy()
{
    // The rectangle has to be read while the window still exists. It is stored however the dialog
    // was closed, Cancel included.
    GetShellSettings().TemplateChoicePosition = GetWindowRect();
    CDialog::OnDestroy();
}

void CTemplateChoiceDialog::OnSelectionChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE) || !((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) return;
    CListItems selected;
    m_list.GetSelectedItems(selected);
    if (selected.Size() > 1) TOBJ_INTERNAL_ERROR();
    // Moving from one row to another can clear the field for the row that is left and fill it for
    // the row that is entered.
    SetDlgItemText(IDC_NAME, selected.IsEmpty() ? CUnicodeString() : selected[0]->GetName());
}

CTemplateAlternativeElement* CTemplateChoiceDialog::FindAlternative(const CUnicodeString& name) const
{
    // The pointer returned belongs to m_rows and is good until the next Fill.
    for (const CPtr<CTemplateAlternativeElement>& row : m_list.GetRows())
        if (row->GetName() == name) return row;
    return nullptr;
}

void CTemplateChoiceDialog::validateName(CDataExchange* dx, const CUnicodeString& name)
{
    // The name of an existing alternative is accepted here, since choosing it means rewriting;
    // OnOK asks about that.
    if (FindAlternative(name) != nullptr) return;
    MorvathStudio::ITemplate* layout = currentTemplate();
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    // Through the template: before a first generation the layout has no alternative to ask.
    CUnicodeString error;
    if (!CheckNewAlternativeName(layout, name, error)) dx->Fail(error, IDC_NAME);
}

void CTemplateChoiceDialog::DoDataExchange(CDataExchange* dx)
{
    CUnicodeString name = m_chosenName;
    if (dx->GetStatus() != CDataExchange::Fill) {
        name = GetDlgItemText(IDC_NAME);
        // Checked before the exchange below, so that a refused name does not get as far as
        // m_chosenName.
        validateName(dx, name);
    }
    DDX_Text(dx, IDC_NAME, name);
    // The name is checked in any state but Fill, yet kept only on Save.
    if (dx->GetStatus() == CDataExchange::Save) m_chosenName = name;
}

void CTemplateChoiceDialog::OnOK()
{
    // Cleared first, so that an earlier choice does not linger when the user answers No or types a
    // new name.
    m_chosenIndex = -1;
    const CUnicodeString name = GetDlgItemText(IDC_NAME);
    if (CTemplateAlternativeElement* existing = FindAlternative(name)) {
        // No is the default button. Any answer but Yes leaves the dialog open and the alternative
        // as it was.
        if (TObj::MessageBoxW(TObj::CMessage("MSG_SH_REWRITE_EXISTING_ALTERNATIVE_WARNING").SubstParam(name), MB_YESNO | MB_DEFBUTTON2) !=
            IDYES)
            return;
        m_chosenIndex = existing->GetIndex();
    }
    CDialog::OnOK();
}
