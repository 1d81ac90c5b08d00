#pragma once
// The report list of the studio's list panes. It shows row objects (CListItem) with the columns,
// widths, display order and sort state of a column layout, which it edits in place as the user
// resizes, reorders and sorts; it draws every row itself, asking the row for its texts and
// icons as the row comes into view; and it lets rows be dragged to a new place inside the list.
// Callers drive it by row object, never by row index.
#include <memory>
#include <unordered_map>
#include <vector>

#include "Project/CListItem.h"
#include "Shared/CColumnsLayout.h"
#include "ostra/CAccelTable.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CArray.h"

namespace Ostra {
class CCmdUI;
class CMenu;
}

using CListItems = TObj::CArray<TObj::CPtr<CListItem>>;
// The sort callback: item data of two rows (their CListItem) and the view's layout.
using TListCompare = int (*)(Ostra::LPARAM item1, Ostra::LPARAM item2, Ostra::LPARAM layout);

// Where dragged rows go relative to the target row.
enum TDropPosition { DP_None = 0, DP_Before = 1, DP_After = 2 };

class CListItemView : public Ostra::CListCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The layout is not owned and must outlive the view; the callback must not be null.
    CListItemView(CColumnsLayout* layout, TListCompare compare);
    ~CListItemView() override;

    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    // ---- Rows, by item ----
    // Appends when `index` is -1.
    void InsertItem(CListItem* item, int index = -1);
    // Draws the row again from its item at once.
    void UpdateItem(CListItem* item);
    void UpdateAllItems();
    void DeleteItem(CListItem* item);
    // Empties the list, fills it again and sorts it.
    void Refill();
    int FindItem(const CListItem* item) const;
    CListItem* GetItemAt(int index) const;
    CListItem* GetFocusedItem() const;
    CListItem* GetFirstItem() const;
    CListItem* GetLastItem() const;
    CListItem* GetNextItem(CListItem* item) const;
    CListItem* GetPrevItem(CListItem* item) const;
    // The selected rows in display order.
    void GetSelectedItems(CListItems& items) const;
    // Makes the row the only selected and focused row and scrolls it into view; null (or a
    // row not in the list) clears the selection and the focus.
    void SelectItem(CListItem* item);
    void SelectAll(bool select);
    void EnsureSelectionVisible();

    // ---- Sorting ----
    // Sorts by the layout's sort column; `keepVisible` scrolls the selection back into view.
    void Sort(bool keepVisible);
    int GetSortColumnId() const;
    bool IsSortAscending() const;
    // A click on the column with this list index: the sort column again inverts its direction,
    // another column becomes the sort column with the direction it keeps.
    void SortByColumn(int listColumn);
    CColumnsLayout& GetLayout() const { return *m_layout; }

    // ---- Dragging rows ----
    bool IsDragging() const { return m_dragging; }
    // Ends a drag in progress without dropping (nothing otherwise).
    void CancelDrag();
    // The drop the pointer at `point` (client coordinates) would make now: the target row and
    // where the rows would go; false when the drop is not allowed there.
    bool EvaluateDropTarget(Ostra::CPoint point);
    int GetDropTarget() const { return m_target; }
    TDropPosition GetDropPosition() const { return m_position; }
    bool CanDropNow() const { return m_canDrop; }

    // ---- Handlers ----
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    bool OnNotify(Ostra::WPARAM wParam, Ostra::LPARAM lParam, Ostra::LRESULT* result) override;
    void DrawItem(Ostra::LPDRAWITEMSTRUCT drawItem) override;
    void OnGetDispInfo(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemActivate(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnBeginDrag(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnColumnClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonUp(Ostra::UINT flags, Ostra::CPoint point);
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnKeyUp(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnKillFocus(Ostra::CWindow* newWindow);
    void OnTimer(Ostra::UINT_PTR id);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnEditClear();
    void OnUpdateEditClear(Ostra::CCmdUI* ui);
    void OnEditSelectAll();
    void OnUpdateEditSelectAll(Ostra::CCmdUI* ui);

    // The automatic width of a column (divider double click), from the widest text of its rows.
    int ComputeAutoWidth(int listColumn);

protected:
    // Inserts all rows of the model (Refill calls it).
    virtual void Fill() = 0;
    // Enter or a double click on exactly one selected row.
    virtual void OnActivateItem(CListItem* item) = 0;
    // The delete command on the selected rows.
    virtual void DeleteItems(const CListItems& items) = 0;
    // The row images: a view's own list, else an alpha bitmap resource (0 for none).
    virtual Ostra::CImageList* GetImageList() { return nullptr; }
    virtual int GetAlphaBitmapId() { return 0; }
    // Context menu resource, 0 for none.
    virtual int GetContextMenuId() = 0;
    virtual bool CanDragItem(CListItem*) { return false; }
    virtual bool CanDropItems(const CListItems&, const TObj::CPtr<CListItem>&, TDropPosition, bool) { return false; }
    virtual void DropItems(const CListItems&, const TObj::CPtr<CListItem>&, TDropPosition, bool) {}
    virtual void SetDragCursor(bool copy, bool canDrop);
    // Changes the context menu before it shows.
    virtual void PrepareContextMenu(Ostra::CMenu&) {}
    // Called after every sort with the row that had the focus before it (may be null).
    virtual void OnSorted(CListItem*) {}
    // Room left free at the left of a cell (list column index).
    virtual int GetColumnIndent(int) { return 0; }
    // The text a cell shows; the default is the row's column text. Views fit texts that must
    // suit the column's width here.
    virtual TObj::CUnicodeString GetDisplayText(CListItem* item, const CListColumnInfo& column, int width);
    // The rows in their sorted order: positions of `rows`. The default sorts with the callback.
    virtual std::vector<int> SortRows(const std::vector<CListItem*>& rows);

    // The layout column shown in list column `listColumn`.
    const CListColumnInfo& columnAt(int listColumn) const;
    // List column indexes in display order.
    std::vector<int> displayOrder() const;
    static CListItem* itemOf(Ostra::DWORD_PTR data) { return reinterpret_cast<CListItem*>(data); }

private:
    void createImageList();
    void createColumns();
    void showSortIndicator();
    void updateDropFeedback(int target, TDropPosition position);
    void endDrag();
    // Where a context menu asked for from the keyboard opens (screen point).
    Ostra::CPoint keyboardMenuPoint();
    void invalidateRowMap() { m_rowMapValid = false; }

    CColumnsLayout* m_layout;
    TListCompare m_compare;
    std::unique_ptr<Ostra::CImageList> m_images;
    Ostra::CAccelTable m_accelerators;
    CListItems m_dragged;
    bool m_dragging = false;
    bool m_copy = false;
    int m_target = -1;
    bool m_canDrop = false;
    TDropPosition m_position = DP_None;
    Ostra::CPoint m_pointer; // client point of the last mouse event of the drag
    Ostra::HCURSOR m_moveCursor = nullptr;
    Ostra::HCURSOR m_copyCursor = nullptr;
    // Rows by item, rebuilt after the rows moved; finding a row must not walk 10,000 rows.
    mutable std::unordered_map<const CListItem*, int> m_rowMap;
    mutable bool m_rowMapValid = true;
};
