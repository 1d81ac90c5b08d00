#pragma once
// The base of the studio's tree panes: a tree control driven by row objects (CTreeItem), with
// the item icons of two bitmap resources, local accelerators, the label-editing protocol, an
// in-tree drag and drop (move, or copy while Ctrl is held) with a highlight for a drop into a
// node and an insertion line between nodes, auto-scroll at the
// edges and auto-expand of a hovered node, and the context-menu protocol. What may be dragged,
// dropped, renamed and shown in a menu is for the subclasses to decide.
#include "Project/TreeItem.h"
#include "ostra/CAccelTable.h"
#include "ostra/CImageList.h"
#include "ostra/CTreeCtrl.h"

class CTreeItemView : public Ostra::CTreeCtrl, public virtual ITreeItemView {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The item icons: the images of the first bitmap followed by those of the second.
    CTreeItemView(Ostra::UINT firstBitmap, Ostra::UINT secondBitmap);
    ~CTreeItemView() override;

    bool Create(Ostra::CWindow* parent, Ostra::UINT id);
    // The row icon of `image`, as the tree draws it; false for an index the tree has no icon for.
    bool GetIcon(int image, Ostra::CIcon& icon) const { return image >= 0 && m_itemImages.GetIcon(image, icon); }

    // ---- Rows (a row passed in that has no node is an internal error) ----
    void DeleteItem(CTreeItem* item) override;
    void UpdateItem(CTreeItem* item) override;
    void InsertItem(CTreeItem* item, CTreeItem* after, bool ensureVisible) override;
    void InsertItemBefore(CTreeItem* item, CTreeItem* before, bool ensureVisible) override;
    void InsertRootItem(CTreeItem* item) override;
    void SelectItem(CTreeItem* item) override;
    bool ExpandItem(CTreeItem* item) override;
    bool CollapseItem(CTreeItem* item) override;
    void RefreshAllItems() override;

    // ---- What the subclasses decide ----
    virtual bool CanDragItem(CTreeItem*) { return false; }
    virtual bool CanDropItem(CTreeItem*, CTreeItem*, int, bool) { return false; }
    virtual bool CanHaveChildren(CTreeItem*) { return true; }
    virtual bool CanActivateItem(CTreeItem*) { return false; }
    virtual bool CanEditLabel(CTreeItem*) { return false; }
    virtual void DropItem(CTreeItem*, CTreeItem*, int, bool) {}
    virtual void ActivateItem(CTreeItem*) {}
    // True keeps the new label.
    virtual bool RenameItem(CTreeItem*, const TObj::CUnicodeString&) { return false; }
    virtual Ostra::UINT GetContextMenuId(CTreeItem* item) = 0;
    virtual void ShowContextMenu(Ostra::UINT menuId, Ostra::CPoint screenPoint);

    // The row of the selected node; null without one and while a node is being deleted.
    CTreeItem* GetSelectedTreeItem() const;
    // The node of a row; null when the row is not shown.
    Ostra::HTREEITEM FindNode(CTreeItem* item) const;
    CTreeItem* GetItemOfNode(Ostra::HTREEITEM node) const;
    void MarkCut(CTreeItem* item);
    void ClearCutMark(CTreeItem* item);
    void ActivateSelectedItem();

    // ---- Dragging (the mouse drives these; tests may too) ----
    bool IsDragging() const { return m_dragging; }
    // Starts dragging the row of `node` when the subclass allows it, grabbed at a client point
    // (the middle of its label without one).
    void BeginDrag(Ostra::HTREEITEM node, bool copy, const Ostra::CPoint* grabbed = nullptr);
    // One tracking step at a client point: target, drop position, drop mark and cursor.
    void TrackDrag(Ostra::CPoint point);
    // Ctrl pressed or released during a drag.
    void SetDragCopy(bool copy);
    // The drop at a client point: the drop itself only where it is allowed.
    void DropAt(Ostra::CPoint point);
    // Ends a drag without dropping.
    void EndDrag();
    // One tick of the drag timer: scrolling at the edges and expanding a hovered node.
    void OnDragTimer();
    Ostra::HTREEITEM GetDropTarget() const { return m_target; }
    int GetDropPosition() const { return m_dropPosition; }
    bool GetCanDrop() const { return m_canDrop; }
    bool GetDragCopy() const { return m_copy; }

    bool PreTranslateMessage(Ostra::MSG* msg) override;
    bool OnWndMsg(Ostra::UINT message, Ostra::WPARAM wParam, Ostra::LPARAM lParam, Ostra::LRESULT* result) override;

    void OnBeginDrag(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnBeginLabelEdit(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnEndLabelEdit(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnRButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnTimer(Ostra::UINT_PTR id);

protected:
    Ostra::CAccelTable m_localAccelerators;

private:
    Ostra::CImageList m_itemImages;
    Ostra::HCURSOR m_moveCursor = nullptr;
    Ostra::HCURSOR m_copyCursor = nullptr;
    Ostra::HTREEITEM m_target = nullptr;
    Ostra::HTREEITEM m_dragged = nullptr;
    int m_dropPosition = TDP_After;
    // The cursor's place in the drag image; the cursor's last place in the client.
    Ostra::CSize m_hotspot;
    Ostra::CPoint m_dragPoint;
    bool m_canDrop = false;
    bool m_copy = false;
    bool m_dragging = false;
    bool m_deleting = false;

    Ostra::HTREEITEM insertNode(CTreeItem* item, Ostra::HTREEITEM parent, Ostra::HTREEITEM after);
    Ostra::HTREEITEM parentNodeOf(CTreeItem* item) const;
    void moveFeedback(Ostra::HTREEITEM target);
    void clearDropMark();
    void refreshImages(Ostra::HTREEITEM node);
};
