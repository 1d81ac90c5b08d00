/*
 * Runs the dialog in which measured relation offsets are compared and accepted, with the selected
 * relations drawn on the page image. m_relations holds the rows, m_list shows them, and m_pages
 * looks after the drawing and the page buttons. Selection and check changes come from the list as
 * notifications and lead to highlightSelected; a lost selection is repaired by a message the
 * dialog posts to itself. The idle turn recomputes the pages for the selected rows and refreshes
 * the buttons, and OnOK hands the writing to m_relations.
 */
#include "Dialogs/Training/CChooseRelationOffsetsDialog.h"

#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

enum : UINT { IDC_FULL_NAME = 1050, IDC_SHOW_MODE = 1683, IDC_RELATIONS = 1701 };
// Item data of the combo entries; OnShowModeChanged goes by these values and not by the position
// in the box.
enum : DWORD_PTR { SHOW_CHANGED = 1684, SHOW_ALL = 1685 };

} // namespace

BEGIN_MESSAGE_MAP(CChooseRelationOffsetsDialog, CDialog)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_SHOW_MODE, &CChooseRelationOffsetsDialog::OnShowModeChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RELATIONS, &CChooseRelationOffsetsDialog::OnListChanged)
    ON_NOTIFY(LVN_GETINFOTIP, IDC_RELATIONS, &CChooseRelationOffsetsDialog::OnListInfoTip)
    ON_REGISTERED_MESSAGE("CCR_CHECK_LIST_SELECTION", &CChooseRelationOffsetsDialog::OnCheckListSelection)
    ON_BN_CLICKED(CTrainingPageButtons::IDC_NEXT_PAGE, &CChooseRelationOffsetsDialog::OnNextPage)
    ON_BN_CLICKED(CTrainingPageButtons::IDC_PREVIOUS_PAGE, &CChooseRelationOffsetsDialog::OnPreviousPage)
    ON_BN_CLICKED(CTrainingPageButtons::IDC_GO_TO_PAGE, &CChooseRelationOffsetsDialog::OnGoToPage)
END_MESSAGE_MAP()

CChooseRelationOffsetsDialog::CChooseRelationOffsetsDialog(MorvathStudio::IElement* element, const CArray<CRelation>& corrected,
    CObjectTreePres* tree, CWindow* parent)
    : m_relations(element, corrected, tree)
{
    m_pages.PrepareImageView();
    SetTemplate("IDD_SH_CHOOSE_RELATION_OFFSETS", parent);
}

bool CChooseRelationOffsetsDialog::OnInitDialog()
{
    const bool showAll = GetShellSettings().ShouldShowAllTrainedOffsets;
    m_list.Initialize(IDC_RELATIONS, this);
    m_list.SetChangedOnly(!showAll);
    // Starts with a row selected, since OnCheckListSelection only restores a selection that has
    // been lost. An empty list is skipped because SelectRow raises an internal error for a row
    // outside the list.
    if (m_list.GetItemCount() > 0) m_list.SelectRow(0);
    if (!m_showMode.SubclassDlgItem(IDC_SHOW_MODE, this)) TOBJ_INTERNAL_ERROR();
    m_showMode.SetItemData(m_showMode.AddString(TObj::CMessage("MSG_SH_SHOW_CHANGED_RELATIONS").UnicodeStr()), SHOW_CHANGED);
    m_showMode.SetItemData(m_showMode.AddString(TObj::CMessage("MSG_SH_SHOW_ALL_RELATIONS").UnicodeStr()), SHOW_ALL);
    m_showMode.SetCurSel(showAll ? 1 : 0);
    CUnicodeString fullName;
    EngineObjectAs<MorvathStudio::ITemplateObject>(m_relations.GetElement())->GetFullName(fullName);
    SetDlgItemText(IDC_FULL_NAME, fullName);
    m_pages.Initialize(this);
    // Draws the row selected above once m_pages has been initialized with the dialog.
    highlightSelected();
    return CDialog::OnInitDialog();
}

void CChooseRelationOffsetsDialog::OnDestroy()
{
    // Let go before the base class handles the destruction, while the dialog is still whole.
    m_pages.Release();
    CDialog::OnDestroy();
}

void CChooseRelationOffsetsDialog::OnShowModeChanged()
{
    const int chosen = m_showMode.GetCurSel();
    const bool showAll = chosen >= 0 && m_showMode.GetItemData(chosen) == SHOW_ALL;
    m_list.SetChangedOnly(!showAll);
    GetShellSettings().ShouldShowAllTrainedOffsets = showAll;
    m_list.SetFocus();
}

void CChooseRelationOffsetsDialog::highlightSelected()
{
    CArray<CRelation> shown;
    for (int row = 0; row < m_list.GetItemCount(); row++) {
        if (!(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        const auto* relation = dynamic_cast<CTrainedElementRelation*>(m_list.GetRowItem(row));
        TOBJ_PRESUME(relation != nullptr);
        // The check state goes in with the relation, so a selected row has to be drawn again when
        // its box changes. OnListChanged sees to that.
        shown.Add(relation->MakeShownRelation(m_list.GetModel().IsRowChecked(row)));
    }
    // Called with an empty array too, when no row is selected.
    m_pages.Highlight(shown);
}

void CChooseRelationOffsetsDialog::OnListChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (change->iItem < 0 || change->iItem >= m_list.GetItemCount() || !(change->uChanged & LVIF_STATE)) return;
    // The XOR leaves just the bits that changed: old 0x0002 and new 0x0000 give 0x0002, a
    // selection lost.
    const unsigned toggled = change->uNewState ^ change->uOldState;
    const bool selected = (change->uNewState & LVIS_SELECTED) != 0;
    // A changed box matters to the drawing only on a selected row, as the others are not drawn.
    if ((toggled & LVIS_SELECTED) || ((toggled & LVIS_STATEIMAGEMASK) && selected)) highlightSelected();
    // Posted, not sent, because the old row loses its selection before the new one gets it. Going
    // from row 2 to row 5 posts 2, but by the time it arrives row 5 is selected and nothing
    // happens. A click on empty space selects nothing, and row 2 is selected again.
    if ((toggled & LVIS_SELECTED) && !selected)
        PostMessage(GetCheckListSelectionMessage(), reinterpret_cast<WPARAM>(&m_list), static_cast<LPARAM>(change->iItem));
}

void CChooseRelationOffsetsDialog::OnListInfoTip(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(header);
    CChooseParameterValueListItem* item = m_list.GetRowItem(tip->iItem);
    if (item == nullptr || tip->pszText == nullptr || tip->cchTextMax <= 0) return;
    const CUnicodeString text = item->GetName();
    const std::u16string& name = text.Str();
    // One place is kept for the closing zero: a buffer of 10 and a name of 14 characters give 9
    // characters and the zero at index 9.
    const size_t length = std::min(name.size(), static_cast<size_t>(tip->cchTextMax - 1));
    std::copy_n(name.begin(), length, tip->pszText);
    tip->pszText[length] = 0;
}

LRESULT CChooseRelationOffsetsDialog::OnCheckListSelection(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<CChooseParameterValueList*>(wParam) != &m_list) TOBJ_INTERNAL_ERROR();
    const int row = static_cast<int>(lParam);
    // The row is tested again because the list may have been refilled with fewer rows since the
    // message was posted.
    if (m_list.GetItemCount() > 0 && m_list.GetSelectedRow() < 0 && row < m_list.GetItemCount()) m_list.SelectRow(row);
    return 0;
}

MorvathStudio::CPageItems CChooseRelationOffsetsDialog::GetSelectedRelationPages() const
{
    CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> references;
    for (int row = 0; row < m_list.GetItemCount(); row++) {
        if (!(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        const auto* relation = dynamic_cast<CTrainedElementRelation*>(m_list.GetRowItem(row));
        const TObj::CPtr<MorvathStudio::ITemplateObject>& reference = relation->GetRelation().Reference.Element;
        // Several relations may refer to the same element, which is asked for once; relations
        // without a reference element add nothing.
        if (reference != nullptr && references.Find(reference) < 0) references.Add(reference);
    }
    MorvathStudio::CPageItems all, some;
    CProject* project = GetCurrentProject();
    if (project != nullptr && !references.IsEmpty()) project->GetBatch()->GetEngineBatch()->GetPagesMarkedWithElements(references, all, some);
    // Both groups of pages the batch returns are merged into one result. Without a project or a
    // reference the result is empty.
    all.Add(some);
    return all;
}

void CChooseRelationOffsetsDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    if (!GetSafeHwnd()) return;
    m_list.UpdateReviewDialog(this);
    // Worked out afresh on each idle turn, so the page buttons follow the selection without a
    // notification of their own.
    m_pages.Update(this, GetSelectedRelationPages());
}

void CChooseRelationOffsetsDialog::OnOK()
{
    // Enter reaches here while OK is disabled: nothing is checked, nothing to write.
    if (m_list.GetHeaderCheckState() == HCS_None) return;
    if (m_relations.Apply()) EndDialog(IDOK);
}

// The pages are gathered at the moment of the click, so the step uses the current selection and
// not the last idle turn's. OnPreviousPage does the same, while OnGoToPage does not look at the
// selection.
void CChooseRelationOffsetsDialog::OnNextPage() { m_pages.GoToNext(GetSelectedRelationPages()); }

void CChooseRelationOffsetsDialog::OnPreviousPage() { m_pages.GoToPrevious(GetSelectedRelationPages()); }

void CChooseRelationOffsetsDialog::OnGoToPage() { m_pages.GoToPage(this); }
