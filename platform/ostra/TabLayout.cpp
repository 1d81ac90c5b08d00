/*
 * Turns a stored record into a live frame tree and back by walking both in step, first pane
 * against first record and second against second. Build and Store recurse until they meet a leaf
 * and keep nothing between calls; windows and ids are matched only through the caller's callback.
 */
#include "ostra/TabLayout.h"

#include "teppaobj/CException.h"

namespace Ostra::TabLayout {

void Build(CTabFrameNode& node, const TObj::CTabFrameInfo& record, const std::function<CWindow*(int id)>& windowOf)
{
    for (const int id : record.GetWindowIds()) {
        CWindow* window = windowOf(id);
        if (!window) TObj::ThrowUserException();
        node.InsertChild(window, -1);
    }
    switch (record.GetKind()) {
    // A leaf ends the recursion here; the calls below need the two panes and so run only after a
    // Split.
    case TObj::CTabFrameInfo::K_Tabs: return;
    case TObj::CTabFrameInfo::K_SplitRows: node.Split(false, record.GetRatio(), 0); break;
    case TObj::CTabFrameInfo::K_SplitColumns: node.Split(true, record.GetRatio(), 0); break;
    default: TOBJ_INTERNAL_ERROR();
    }
    Build(*node.GetFirstPane(), *record.GetFirst(), windowOf);
    Build(*node.GetSecondPane(), *record.GetSecond(), windowOf);
}

void Attach(CTabFrameNode& node, const TObj::CArray<CWindow*>& windows)
{
    for (CWindow* window : windows) {
        // Taken out first, so a window already in the tree is moved, not added again.
        node.RemoveChild(window);
        node.AddChild(window);
    }
}

void Store(const CTabFrameNode& node, TObj::CTabFrameInfo& record, const std::function<int(CWindow*)>& idOf)
{
    if (node.IsSplit()) {
        record.SetSplit(node.IsSplitSideBySide() ? TObj::CTabFrameInfo::K_SplitColumns : TObj::CTabFrameInfo::K_SplitRows,
            node.GetSplitRatio());
        Store(*node.GetFirstPane(), *record.GetFirst(), idOf);
        Store(*node.GetSecondPane(), *record.GetSecond(), idOf);
        return;
    }
    TObj::CArray<int> ids;
    for (int i = 0; i < node.GetTabCount(); i++) ids.Add(idOf(node.GetChild(i)));
    record.SetLeaf(ids);
}

} // namespace Ostra::TabLayout
