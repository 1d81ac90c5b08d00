#pragma once
// The rows of the studio's tree panes and what a model may ask of the pane that shows them.
// Trees are driven by row object: a model inserts, updates, selects and deletes the rows it
// owns by passing them, never by control handle, so that models are tested without windows.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

// One row of a tree pane. The pane takes no count on it: the model that owns the row keeps it
// alive while it is shown.
class CTreeItem : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetText() const = 0;
    // Index in the pane's item image list; -1 shows no icon.
    virtual int GetImage() const = 0;
    // The parent row; null for a top-level row.
    virtual CTreeItem* GetParent() const = 0;
    // Null when the index is out of range.
    virtual CTreeItem* GetChild(int index) const = 0;
};

// The tree pane as its model drives it. A row passed in that the pane does not show is an
// internal error.
class ITreeItemView {
public:
    virtual ~ITreeItemView() = default;
    // Removes the row with its subtree.
    virtual void DeleteItem(CTreeItem* item) = 0;
    // Reads the row's text and icon again.
    virtual void UpdateItem(CTreeItem* item) = 0;
    // Under the row of item's parent, directly after `after`, or last when `after` is null.
    virtual void InsertItem(CTreeItem* item, CTreeItem* after, bool ensureVisible) = 0;
    // Directly before `before`, or first when `before` is null.
    virtual void InsertItemBefore(CTreeItem* item, CTreeItem* before, bool ensureVisible) = 0;
    // As the last top-level row.
    virtual void InsertRootItem(CTreeItem* item) = 0;
    virtual void SelectItem(CTreeItem* item) = 0;
    virtual bool ExpandItem(CTreeItem* item) = 0;
    virtual bool CollapseItem(CTreeItem* item) = 0;
    // Shows every row's icon afresh (they depend on the state of the whole description).
    virtual void RefreshAllItems() = 0;
};

// Where a dragged row lands relative to the row under the cursor.
enum TTreeDropPosition { TDP_Before = 0, TDP_After = 1, TDP_Into = 2 };

// The drop position of a point `y` over a row label from `top` with `height`: on a row that
// cannot have children the upper half is before and the lower half after; on others the
// middle third is into.
inline int GetTreeDropPosition(int y, int top, int height, bool canHaveChildren)
{
    if (height <= 0) return TDP_After;
    const int d = y - top;
    if (!canHaveChildren) return 2 * d / height > 0 ? TDP_After : TDP_Before;
    const int third = 3 * d / height;
    return third <= 0 ? TDP_Before : third == 1 ? TDP_Into : TDP_After;
}
