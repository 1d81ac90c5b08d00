#pragma once
// The list of the batch's pages, one row per page, in the tree tab view. Beyond the list base it
// draws the document brackets beside the page numbers, keeps the training check boxes (Shift
// clicks mark ranges), reorders pages by dragging while the list is sorted by page number,
// makes the focused page the current presentation and opens pages in the image view. Its page
// commands (which are on, what each does) are a CBatchCommands that the list hosts.
#include <memory>
#include <vector>

#include "Dialogs/Controls/CListItemView.h"
#include "Project/BatchViewRules.h"
#include "Project/CBatch.h"
#include "Shell/IStudioPanes.h"
#include "Views/CBatchCommands.h"

class CCommandReceiverRegistration;
namespace Ostra {
class CCmdUI;
class CMenu;
}

class CBatchView : public CListItemView, public IBatchList, public IBatchPane, private IBatchCommandsHost {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Over the batch layout of the open project's kind.
    CBatchView();
    // Over the layout of the kind given: the pane is made before its project is current.
    explicit CBatchView(bool classifier);
    ~CBatchView() override;
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    // ---- IBatchList ----
    void SetBatch(CBatch* batch) override;
    void DetachBatch() override;
    void InsertPageRow(CPageItem* row) override { InsertItem(row, -1); }
    void DeletePageRow(CPageItem* row) override { DeleteItem(row); }
    void UpdatePageRow(CPageItem* row) override;
    void UpdateAllPageRows() override { UpdateAllItems(); }
    void CancelDrag() override { CListItemView::CancelDrag(); }
    void SortAgain() override;
    CPageItem* GetFocusedPageRow() const override;
    void ForgetFocusedRow() override;
    std::vector<CPageItem*> GetRowsInViewOrder() const override;
    CPageItem* GetActivePageItem() const override;

    CBatch* GetBatch() const override { return m_batch; }
    Ostra::CWindow* GetPaneWindow() override { return this; }

    // ---- Queries ----
    // The engine pages of the selected rows, in display order.
    void GetSelectedPages(MorvathStudio::CPageItems& pages) const;
    // The pages marked for training, in batch order.
    void GetCheckedPages(MorvathStudio::CPageItems& pages) const override;
    // Training mode with drafts and checked pages: a layout can be generated, drafts predicted.
    bool CanTrainOnCheckedPages() const { return m_pageCommands.CanTrainOnCheckedPages(); }
    // Training mode: generates a layout from the checked pages, in page-number order.
    void GenerateFromCheckedPages() { m_pageCommands.GenerateFromCheckedPages(); }
    std::vector<CPageItem*> GetSelectedRows() const override;
    // Training navigation: whether a row from the next (previous) page on, in display order,
    // holds one of the pages; the Go… forms open it and return it (null when none).
    bool HasNextPageIn(const MorvathStudio::CPageItems& pages) const override;
    bool HasPreviousPageIn(const MorvathStudio::CPageItems& pages) const override;
    CPageItem* GoToNextPageIn(const MorvathStudio::CPageItems& pages) override;
    CPageItem* GoToPreviousPageIn(const MorvathStudio::CPageItems& pages) override;

    // ---- Pages in the image view ----
    // Makes the row the selected one and shows its page in the image view.
    void OpenPage(CPageItem* row) override;
    // Shows the pages of the selected rows in the image view, `current` (or the first) current;
    // no selected row closes the pages.
    void ShowSelectedPages(CPageItem* current = nullptr) override;

    // ---- Check boxes ----
    // A click on the training check box of `row`: its page (with Shift, every page from the row
    // clicked last to it) takes the opposite of the row's mark.
    void ClickCheckBox(CPageItem* row, bool shift);
    // The horizontal extent of the training column in client coordinates.
    bool GetCheckColumnExtent(int& left, int& right) const;

    // The status text: the selected count, then the row count.
    TObj::CUnicodeString GetStatusText() const;
    // Classifier projects: trains the classifier first when it asks to and the user agrees,
    // then classifies the pages.
    void ClassifyPages(const MorvathStudio::CPageItems& pages) { m_pageCommands.ClassifyPages(pages); }
    // Puts the set-reference popup in place of its placeholder (nothing when it does not apply).
    void PrepareMenu(Ostra::CMenu& menu) { m_pageCommands.PrepareMenu(menu); }

    // ---- Handlers ----
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    void DrawItem(Ostra::LPDRAWITEMSTRUCT drawItem) override;
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnDestroy();
    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnGetPropPages(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnCommandRange(Ostra::UINT id);
    void OnUpdateCommandRange(Ostra::CCmdUI* ui);
    void OnUpdateIndicator(Ostra::CCmdUI* ui);

    // The sort callback: two rows (CPageItem) and the layout.
    static int CompareItems(Ostra::LPARAM item1, Ostra::LPARAM item2, Ostra::LPARAM layout);

protected:
    void Fill() override;
    void OnActivateItem(CListItem* item) override;
    void DeleteItems(const CListItems& items) override;
    int GetAlphaBitmapId() override { return 206; }
    int GetContextMenuId() override { return GetSelectedCount() > 0 ? 1042 : 411; }
    bool CanDragItem(CListItem* item) override;
    bool CanDropItems(const CListItems& items, const TObj::CPtr<CListItem>& target, TDropPosition position, bool copy) override;
    void DropItems(const CListItems& items, const TObj::CPtr<CListItem>& target, TDropPosition position, bool copy) override;
    void SetDragCursor(bool copy, bool canDrop) override;
    void OnSorted(CListItem* focused) override;
    int GetColumnIndent(int listColumn) override;
    TObj::CUnicodeString GetDisplayText(CListItem* item, const CListColumnInfo& column, int width) override;
    std::vector<int> SortRows(const std::vector<CListItem*>& rows) override;
    void PrepareContextMenu(Ostra::CMenu& menu) override { PrepareMenu(menu); }

private:
    bool isLayoutProject() const;
    void drawDocumentBrackets(Ostra::LPDRAWITEMSTRUCT drawItem, CPageItem* row);

    // ---- IBatchCommandsHost ----
    void DeleteSelectedRows() override { OnEditClear(); }
    void DocumentsChanged() override;
    bool IsImageViewShown() const override;
    Ostra::CWindow* GetCommandWindow() override { return this; }

    CBatchCommands m_pageCommands;
    std::unique_ptr<CCommandReceiverRegistration> m_commands;
    Ostra::CAccelTable m_batchAccelerators;
    TObj::CPtr<CBatch> m_batch;
    // The row whose check box was clicked last: held, so that a row that left the batch is
    // never reached through it (it is still checked against the list on every use).
    TObj::CPtr<CPageItem> m_checkAnchor;
    // Whether the last sort moved any row, and whether a sort may show the selected pages
    // (not while the batch renumbers pages and shows them itself).
    bool m_sortMovedRows = false;
    bool m_showAfterSort = true;
};
