#include "Views/CBatchView.h"

#include "Project/CProject.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

struct CShownColumn {
    int Column;          // the row's column number
    const char* Caption; // text key of the heading
    int Width;
};

// Number first; the source path is what tells pages apart when a batch is new.
const CShownColumn ShownColumns[] = {
    {0, "MSG_SH_COL_NUMBER", 60},
    {7, "MSG_SH_COL_SOURCE", 260},
    {6, "MSG_SH_COL_COMMENT", 140},
    {4, "MSG_SH_COL_MATCHED_TYPE", 90},
    {13, "MSG_SH_COL_MATCHED_DOC", 90},
};

} // namespace

BEGIN_MESSAGE_MAP(CBatchView, CPaneView)
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CBatchView::OnUpdateActive)
END_MESSAGE_MAP()

const std::vector<int>& CBatchView::GetShownColumns()
{
    static const std::vector<int> columns = [] {
        std::vector<int> result;
        for (const CShownColumn& column : ShownColumns) result.push_back(column.Column);
        return result;
    }();
    return columns;
}

bool CBatchView::Create(CWindow* parent, UINT id)
{
    if (!CreatePane(parent, CRect(), id)) return false;
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, GetClientRect(), this, 0)) return false;
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(ShownColumns)); i++)
        m_list.InsertColumn(i, CMessage(ShownColumns[i].Caption).UnicodeStr(), LVCFMT_LEFT, ShownColumns[i].Width);
    return true;
}

void CBatchView::OnSize(UINT, int cx, int cy)
{
    if (m_list.GetSafeHwnd()) m_list.MoveWindow(CRect(0, 0, cx, cy));
}

LRESULT CBatchView::OnUpdateActive(WPARAM, LPARAM)
{
    // The focused row becomes the project's current presentation.
    CProject* project = GetCurrentProject();
    if (project == nullptr || m_batch == nullptr) return 0;
    if (CPageItem* row = GetFocusedItem()) project->SetCurrentPresentation(row);
    return 1;
}

void CBatchView::SetBatch(CBatch* batch)
{
    m_batch = batch;
    if (!m_list.GetSafeHwnd()) return;
    m_list.DeleteAllItems();
    if (batch == nullptr) return;
    for (int i = 0; i < batch->GetPageItemCount(); i++) InsertItem(batch->GetPageItem(i));
    if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
}

void CBatchView::fillRow(int index, CPageItem* row)
{
    const bool classifier = GetCurrentProject() && GetCurrentProject()->IsClassifier();
    for (int i = 0; i < static_cast<int>(std::size(ShownColumns)); i++)
        m_list.SetItemText(index, i, row->GetColumnText(ShownColumns[i].Column, classifier));
}

void CBatchView::InsertItem(CPageItem* row)
{
    if (!m_list.GetSafeHwnd()) return;
    const int index = m_list.InsertItem(m_list.GetItemCount(), row->GetName());
    m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(row));
    fillRow(index, row);
}

int CBatchView::findRow(const CPageItem* row) const
{
    for (int i = 0; i < m_list.GetItemCount(); i++)
        if (reinterpret_cast<const CPageItem*>(m_list.GetItemData(i)) == row) return i;
    return -1;
}

void CBatchView::DeleteItem(CPageItem* row)
{
    if (const int index = findRow(row); index >= 0) m_list.DeleteItem(index);
}

void CBatchView::UpdateItem(CPageItem* row)
{
    if (const int index = findRow(row); index >= 0) fillRow(index, row);
}

CPageItem* CBatchView::GetFocusedItem() const
{
    if (!m_list.GetSafeHwnd()) return nullptr;
    const int index = m_list.GetNextItem(-1, LVNI_FOCUSED);
    return index < 0 ? nullptr : reinterpret_cast<CPageItem*>(m_list.GetItemData(index));
}

void CBatchView::ForgetFocusedItem()
{
    if (const int index = m_list.GetNextItem(-1, LVNI_FOCUSED); index >= 0) m_list.SetItemState(index, 0, LVIS_FOCUSED);
}

std::vector<CPageItem*> CBatchView::GetRowsInViewOrder() const
{
    std::vector<CPageItem*> rows;
    for (int i = 0; i < m_list.GetItemCount(); i++) rows.push_back(reinterpret_cast<CPageItem*>(m_list.GetItemData(i)));
    return rows;
}

void CBatchView::GetSelectedPages(MorvathStudio::CPageItems& pages) const
{
    for (CPageItem* row : GetSelectedRows()) pages.Add(row->GetEnginePageItem());
}

std::vector<CPageItem*> CBatchView::GetSelectedRows() const
{
    std::vector<CPageItem*> rows;
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(reinterpret_cast<CPageItem*>(m_list.GetItemData(i)));
    return rows;
}
