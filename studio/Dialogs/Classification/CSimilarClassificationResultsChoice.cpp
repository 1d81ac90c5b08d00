/*
 * Lets the user split the project's other layout names into available and similar ones. FillLists
 * deals the names out to two list controls, whose rows carry the name object as item data, and
 * buttons and double clicks end in MoveRow, the one place where a row changes sides. While the
 * dialog is open the lists are the working state; OnOK rebuilds the caller's array from the right
 * one, so leaving otherwise changes nothing. OnIdleUpdate derives the state of the buttons from
 * the lists and m_moved.
 */
#include "Dialogs/Classification/CSimilarClassificationResultsChoice.h"

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_REMOVE_ALL = 1325;
constexpr UINT IDC_REMOVE_SELECTED = 1324;
constexpr UINT IDC_ADD_ALL = 1323;
constexpr UINT IDC_ADD_SELECTED = 1322;
constexpr UINT IDC_AVAILABLE = 1654;
constexpr UINT IDC_CHOSEN = 1655;

// Gives the layout name behind a row. Item data that is null or of another object type is an
// internal error, so callers use the result unchecked.
ITemplateObject* rowName(const CListCtrl& list, int row)
{
    auto* object = reinterpret_cast<ITemplateObject*>(list.GetItemData(row));
    if (object == nullptr || object->GetType() != TOT_PraxelName) TOBJ_INTERNAL_ERROR();
    return object;
}

// Compares the objects and not the texts, so two names that read the same are still told apart; -1
// means not found.
int findRow(const CListCtrl& list, const ITemplateObject* name)
{
    for (int i = 0; i < list.GetItemCount(); i++)
        if (reinterpret_cast<ITemplateObject*>(list.GetItemData(i)) == name) return i;
    return -1;
}
} // namespace

BEGIN_MESSAGE_MAP(CSimilarClassificationResultsChoice, CDialog)
    ON_BN_CLICKED(IDC_ADD_SELECTED, &CSimilarClassificationResultsChoice::OnAddSelected)
    ON_BN_CLICKED(IDC_ADD_ALL, &CSimilarClassificationResultsChoice::OnAddAll)
    ON_BN_CLICKED(IDC_REMOVE_SELECTED, &CSimilarClassificationResultsChoice::OnRemoveSelected)
    ON_BN_CLICKED(IDC_REMOVE_ALL, &CSimilarClassificationResultsChoice::OnRemoveAll)
    ON_NOTIFY(NM_DBLCLK, IDC_AVAILABLE, &CSimilarClassificationResultsChoice::OnAvailableDblClk)
    ON_NOTIFY(NM_DBLCLK, IDC_CHOSEN, &CSimilarClassificationResultsChoice::OnChosenDblClk)
END_MESSAGE_MAP()

CSimilarClassificationResultsChoice::CSimilarClassificationResultsChoice(IClassificationPraxelName* name, TNames& similar)
    : m_name(name), m_similar(similar)
{
    if (name == nullptr) TOBJ_INTERNAL_ERROR();
}

void CSimilarClassificationResultsChoice::Create(CWindow* parent) { SetTemplate("IDD_SH_CHOOSE_SIMILAR_CLASSIFICATION_RESULTS", parent); }

bool CSimilarClassificationResultsChoice::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CMessage("MSG_SH_CHOOSE_EXTRA_CLASSES_CAPTION").SubstParam(EngineObjectAs<ITemplateObject>(m_name.Ptr())->GetName()));
    if (!m_available.SubclassDlgItem(IDC_AVAILABLE, this) || !m_chosen.SubclassDlgItem(IDC_CHOSEN, this)) TOBJ_INTERNAL_ERROR();
    // The only column is narrower than the list by a scroll bar's width, so that a vertical scroll
    // bar does not cover it or force horizontal scrolling.
    for (CListCtrl* list : {&m_available, &m_chosen})
        list->InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, list->GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL));
    FillLists();
    if (CWindow* ok = GetDlgItem(IDOK)) ok->EnableWindow(false);
    return true;
}

// Rows are appended to whatever the lists hold, so both have to be empty when this is called.
void CSimilarClassificationResultsChoice::FillLists()
{
    CProject* project = GetCurrentProject();
    ITemplateObject* root = project && project->GetObjectTree() ? project->GetObjectTree()->GetRoot() : nullptr;
    if (root == nullptr || root->GetType() != TOT_ClassificationTree) TOBJ_INTERNAL_ERROR();
    const ITemplateObjects* items = EngineObjectAs<IClassificationTree>(root)->GetPraxelNames()->GetItems();
    const auto* edited = EngineObjectAs<ITemplateObject>(m_name.Ptr());
    for (int i = 0; items && i < items->GetCount(); i++) {
        ITemplateObject* name = items->GetItem(i);
        // The edited name gets no row on either side and so cannot be chosen as similar to itself.
        if (name == edited) continue;
        bool similar = false;
        // Only names of the tree get rows. An entry of m_similar that the tree does not list is
        // not shown, and OnOK then drops it.
        for (const auto& s : m_similar) similar = similar || EngineObjectAs<ITemplateObject>(s.Ptr()) == name;
        CListCtrl& list = similar ? m_chosen : m_available;
        const int row = list.InsertItem(list.GetItemCount(), name->GetName());
        list.SetItemData(row, reinterpret_cast<DWORD_PTR>(name));
    }
}

void CSimilarClassificationResultsChoice::MoveRow(CListCtrl& source, CListCtrl& target, int index)
{
    if (index < 0 || index >= source.GetItemCount()) TOBJ_INTERNAL_ERROR();
    ITemplateObject* name = rowName(source, index);
    // A name stands in one of the two lists at a time; finding it in the target already means they
    // are out of step.
    if (findRow(target, name) >= 0) TOBJ_INTERNAL_ERROR();
    const int row = target.InsertItem(target.GetItemCount(), source.GetItemText(index, 0));
    target.SetItemData(row, reinterpret_cast<DWORD_PTR>(name));
    // Deleted only after its text and object were copied; the rows below it move up by one, which
    // MoveRows relies on.
    source.DeleteItem(index);
    // Stays set even when the row is moved back later, so OK remains available.
    m_moved = true;
}

void CSimilarClassificationResultsChoice::MoveRows(CListCtrl& source, CListCtrl& target, bool all)
{
    // Taking row 0 until nothing is left keeps the order: A, B, C arrive as A, B, C.
    if (all) {
        while (source.GetItemCount() > 0) MoveRow(source, target, 0);
        return;
    }
    // The rows after a moved one move up into its place, which is looked at again.
    for (int row = source.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = source.GetNextItem(row - 1, LVNI_SELECTED))
        MoveRow(source, target, row);
}

void CSimilarClassificationResultsChoice::moveOnDoubleClick(CListCtrl& source, CListCtrl& target)
{
    // A double click on empty space can leave nothing selected, and then there is no row to move.
    if (source.GetSelectedCount() != 1) return;
    MoveRow(source, target, source.GetNextItem(-1, LVNI_SELECTED));
}

void CSimilarClassificationResultsChoice::OnAvailableDblClk(NMHDR*, LRESULT* result)
{
    moveOnDoubleClick(m_available, m_chosen);
    *result = 0;
}

void CSimilarClassificationResultsChoice::OnChosenDblClk(NMHDR*, LRESULT* result)
{
    moveOnDoubleClick(m_chosen, m_available);
    *result = 0;
}

void CSimilarClassificationResultsChoice::OnIdleUpdate()
{
    const struct {
        UINT Id;
        bool Enabled;
    } buttons[] = {{IDC_ADD_SELECTED, m_available.GetSelectedCount() > 0}, {IDC_ADD_ALL, m_available.GetItemCount() > 0},
        {IDC_REMOVE_SELECTED, m_chosen.GetSelectedCount() > 0}, {IDC_REMOVE_ALL, m_chosen.GetItemCount() > 0},
        {IDOK, m_moved}};
    for (const auto& button : buttons)
        if (CWindow* window = GetDlgItem(button.Id)) window->EnableWindow(button.Enabled);
}

void CSimilarClassificationResultsChoice::OnOK()
{
    // Cleared and rebuilt before the base call closes the dialog, so the caller finds the new
    // names in the order of the right list.
    m_similar.DeleteAll();
    for (int i = 0; i < m_chosen.GetItemCount(); i++)
        m_similar.Add(CPtr<IClassificationPraxelName>(EngineObjectAs<IClassificationPraxelName>(rowName(m_chosen, i))));
    CDialog::OnOK();
}
