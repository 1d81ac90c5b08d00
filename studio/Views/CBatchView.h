#pragma once
// The list of the batch's pages: one row per page with the page number, the source image and
// the page's state, filled by the batch it is attached to. Enter or a double click opens a row's
// page; the selection becomes the project's current presentation.
#include <memory>
#include <vector>

#include "Project/CBatch.h"
#include "Views/CPaneView.h"
#include "ostra/CListCtrl.h"

class CBatchView : public CPaneView, public IBatchList {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CBatchView() : CPaneView("MSG_SH_BATCH_VIEW_CAPTION") {}
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    // ---- IBatchList ----
    void SetBatch(CBatch* batch) override;
    void InsertItem(CPageItem* row) override;
    void DeleteItem(CPageItem* row) override;
    void UpdateItem(CPageItem* row) override;
    void CancelDrag() override {}
    CPageItem* GetFocusedItem() const override;
    void ForgetFocusedItem() override;
    std::vector<CPageItem*> GetRowsInViewOrder() const override;

    CBatch* GetBatch() const { return m_batch; }
    Ostra::CListCtrl& GetList() { return m_list; }
    // The rows selected in the list, in list order.
    std::vector<CPageItem*> GetSelectedRows() const;
    // The engine pages of the selected rows, in display order.
    void GetSelectedPages(MorvathStudio::CPageItems& pages) const;

    void OnSize(Ostra::UINT type, int cx, int cy);
    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM wParam, Ostra::LPARAM lParam);

    // The page columns the list shows, in their order.
    static const std::vector<int>& GetShownColumns();

private:
    int findRow(const CPageItem* row) const;
    void fillRow(int index, CPageItem* row);

    CBatch* m_batch = nullptr;
    Ostra::CListCtrl m_list;
};
