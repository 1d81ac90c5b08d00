/*
 * Models a tree of tab frames in which a node is either a leaf, with an ordered list of windows
 * and a current index, or split into two sub-frames it owns. Splitting and merging move windows
 * one at a time through removeAt and AddChild, so an attached site hears of each removal and
 * insertion. The site also holds the live ratio and active pane of a split, which pullSplitState
 * fetches before they are used. The active window is found by following active panes down to a
 * leaf's current window. Windows are plain pointers that are not deleted here, and a window may be
 * in the tree just once.
 */
#include "ostra/CTabFrameNode.h"

#include "teppaobj/CException.h"

namespace Ostra {

namespace {

// Tells Split to leave the ratio alone; it lies outside the accepted 0 to 1, so it cannot be
// mistaken for a real ratio.
const TObj::rational keepRatio(-1);

} // namespace

CTabFrameNode::CTabFrameNode(DWORD style, CTabFrameNode* parent) : m_style(style), m_parent(parent) {}

CTabFrameNode::~CTabFrameNode() = default;

void CTabFrameNode::ModifyStyle(DWORD remove, DWORD add, bool recursive)
{
    const DWORD style = (m_style & ~remove) | add;
    // A bit in both `remove` and `add` ends up set, but the sub-frame bit has to come out as it
    // was.
    TOBJ_PRESUME((style & TMF_SUBFRAME) == (m_style & TMF_SUBFRAME));
    m_style = style;
    if (recursive && IsSplit()) {
        m_first->ModifyStyle(remove, add, true);
        m_second->ModifyStyle(remove, add, true);
    }
}

CTabFrameNode* CTabFrameNode::GetTop()
{
    CTabFrameNode* node = this;
    while (!node->IsTop() && node->m_parent) node = node->m_parent;
    return node;
}

// Shape.

void CTabFrameNode::Split(bool sideBySide, const TObj::rational& ratio, UINT splitterFlags)
{
    // Bit 0 follows `sideBySide` whatever the caller passed: 0x21 becomes 0x20 for side by side,
    // and 0x20 becomes 0x21 otherwise.
    const UINT flags = sideBySide ? (splitterFlags & ~1u) : (splitterFlags | 1u);
    if (ratio != keepRatio) TOBJ_PRESUME(ratio >= TObj::rational(0) && ratio <= TObj::rational(1));
    if (IsSplit()) {
        // Fetches the live state first, so that a kept ratio is the one the site has now and not
        // an older stored one.
        pullSplitState();
        m_splitterFlags = flags;
        if (ratio != keepRatio) m_ratio = ratio;
        if (m_site) m_site->OnSplitChanged();
        return;
    }
    m_splitterFlags = flags;
    if (ratio != keepRatio) m_ratio = ratio;
    m_activePane = -1;
    // Both halves can collapse, so MergeIfCollapsed may undo this split once one of them is empty.
    const DWORD childStyle = m_style | TMF_SUBFRAME | TMF_COLLAPSE;
    m_first = std::make_unique<CTabFrameNode>(childStyle, this);
    m_second = std::make_unique<CTabFrameNode>(childStyle, this);
    if (m_site) m_site->OnSplitting();
    // This node is still the leaf that holds the windows; they all go to the first sub-frame.
    CWindow* const keep = GetCurrentWindow();
    // With no current tab, taking tabs out from the front does not make each following window
    // current in turn.
    setCurrent(-1);
    while (!m_tabs.IsEmpty()) m_first->AddChild(removeAt(0));
    // The first window moved became current in the sub-frame, so the former choice is restored
    // here. The call does real work inside TOBJ_PRESUME, which therefore has to evaluate its
    // argument in every build.
    if (keep) TOBJ_PRESUME(m_first->activateBelow(keep));
    tabsChanged();
    if (m_site) m_site->OnSplitDone();
}

bool CTabFrameNode::IsSplitSideBySide() const
{
    TOBJ_PRESUME(IsSplit());
    return !(m_splitterFlags & 1u);
}

TObj::rational CTabFrameNode::GetSplitRatio() const
{
    TOBJ_PRESUME(IsSplit());
    pullSplitState();
    return m_ratio;
}

UINT CTabFrameNode::GetSplitterFlags() const
{
    TOBJ_PRESUME(IsSplit());
    return m_splitterFlags;
}

CTabFrameNode* CTabFrameNode::GetFirstPane() const
{
    TOBJ_PRESUME(IsSplit());
    return m_first.get();
}

CTabFrameNode* CTabFrameNode::GetSecondPane() const
{
    TOBJ_PRESUME(IsSplit());
    return m_second.get();
}

CTabFrameNode* CTabFrameNode::GetActivePane() const
{
    TOBJ_PRESUME(IsSplit());
    pullSplitState();
    // Gives null while neither half has been made active, as after a fresh split.
    return m_activePane == 0 ? m_first.get() : m_activePane == 1 ? m_second.get() : nullptr;
}

void CTabFrameNode::SetActivePane(CTabFrameNode* pane)
{
    TOBJ_PRESUME(IsSplit());
    TOBJ_PRESUME(pane == m_first.get() || pane == m_second.get());
    m_activePane = pane == m_first.get() ? 0 : 1;
    if (m_site) m_site->OnActivePaneChanged();
}

void CTabFrameNode::Interchange()
{
    TOBJ_PRESUME(IsSplit());
    pullSplitState();
    std::swap(m_first, m_second);
    // The same sub-frame stays active under its new place: 0 becomes 1 and 1 becomes 0.
    if (m_activePane >= 0) m_activePane = 1 - m_activePane;
    if (m_site) m_site->OnInterchanged();
}

void CTabFrameNode::pullSplitState() const
{
    // Overwrites the stored ratio and active pane even though the method is const; without a site
    // the stored values are the state.
    if (m_site && IsSplit()) m_site->QuerySplitState(m_ratio, m_activePane);
}

// Windows of a leaf.

void CTabFrameNode::InsertChild(CWindow* window, int index)
{
    TOBJ_PRESUME(window != nullptr);
    TOBJ_PRESUME(!IsSplit());
    // Looks through the whole tree, not just this leaf, so a window must be removed from its old
    // place before it is inserted in a new one.
    TOBJ_PRESUME(!GetTop()->ContainsChild(window));
    TOBJ_PRESUME(index == -1 || (index >= 0 && index <= m_tabs.Size()));
    // The site hears of the window before it is in the list and before it can become current.
    if (m_site) m_site->OnWindowInserted(window);
    if (index == -1) index = m_tabs.Size();
    m_tabs.InsertAt(index, window);
    // Keeps the same window current: with tab 2 current, an insert at 1 makes it 3. The first
    // window put into a leaf without a current tab becomes current itself.
    if (m_current >= index) m_current++;
    if (m_current < 0) setCurrent(index);
    tabsChanged();
}

CWindow* CTabFrameNode::RemoveChildAt(int index)
{
    TOBJ_PRESUME(!IsSplit());
    TOBJ_PRESUME(index >= 0 && index < m_tabs.Size());
    return removeAt(index);
}

CWindow* CTabFrameNode::removeAt(int index)
{
    // Picks the right neighbour, or the left one for the last tab, while the old window is still
    // in the list for the site to see. Of three tabs with 1 current, removing 1 selects 2, which
    // the decrement below turns into 1 again. A lone tab gives -1.
    if (index == m_current) setCurrent(index < m_tabs.Size() - 1 ? index + 1 : index - 1);
    CWindow* const window = m_tabs[index];
    if (m_site) m_site->OnWindowRemoved(window);
    m_tabs.DeleteAt(index);
    if (m_current > index) m_current--;
    tabsChanged();
    return window;
}

CWindow* CTabFrameNode::GetChild(int index) const
{
    TOBJ_PRESUME(!IsSplit());
    TOBJ_PRESUME(index >= 0 && index < m_tabs.Size());
    return m_tabs[index];
}

int CTabFrameNode::FindTab(const CWindow* window) const
{
    for (int i = 0; i < m_tabs.Size(); i++)
        if (m_tabs[i] == window) return i;
    return -1;
}

CWindow* CTabFrameNode::GetCurrentWindow() const { return m_current >= 0 ? m_tabs[m_current] : nullptr; }

void CTabFrameNode::SetActiveChildIndex(int index)
{
    TOBJ_PRESUME(!IsSplit());
    TOBJ_PRESUME(index >= -1 && index < m_tabs.Size());
    setCurrent(index);
}

void CTabFrameNode::setCurrent(int index)
{
    if (index == m_current) return;
    CWindow* const previous = GetCurrentWindow();
    m_current = index;
    // Either window is null when its index is -1. An unchanged index returns above, so the site is
    // not told of a change that is none.
    if (m_site) m_site->OnCurrentChanged(previous, GetCurrentWindow());
    tabsChanged();
}

void CTabFrameNode::tabsChanged()
{
    if (m_site) m_site->OnTabsChanged();
}

// Windows of the subtree.

void CTabFrameNode::AddChild(CWindow* window)
{
    TOBJ_PRESUME(window != nullptr);
    CTabFrameNode* node = this;
    // Goes down to the pane with fewer windows at each split, the first on a tie: with 2 and 1
    // windows the new one goes to the second.
    while (node->IsSplit())
        node = node->m_first->GetChildCount() <= node->m_second->GetChildCount() ? node->m_first.get()
                                                                                   : node->m_second.get();
    node->InsertChild(window, -1);
}

bool CTabFrameNode::RemoveChild(CWindow* window)
{
    TOBJ_PRESUME(window != nullptr);
    CTabFrameNode* const leaf = FindLeafOf(window);
    if (!leaf) return false;
    // The leaf stays in the tree even when this empties it; removing it is up to MergeIfCollapsed
    // or MergeCollapsedTree.
    leaf->removeAt(leaf->FindTab(window));
    return true;
}

int CTabFrameNode::GetChildCount() const
{
    return IsSplit() ? m_first->GetChildCount() + m_second->GetChildCount() : m_tabs.Size();
}

bool CTabFrameNode::ContainsChild(const CWindow* window) const
{
    if (IsSplit()) return m_first->ContainsChild(window) || m_second->ContainsChild(window);
    return FindTab(window) >= 0;
}

void CTabFrameNode::GetAllChildren(TObj::CArray<CWindow*>& windows) const
{
    if (IsSplit()) {
        // Appends first pane before second, which is the order ActivateNextChild steps through.
        m_first->GetAllChildren(windows);
        m_second->GetAllChildren(windows);
    } else {
        windows.Add(m_tabs);
    }
}

CTabFrameNode* CTabFrameNode::FindLeafOf(const CWindow* window)
{
    if (!IsSplit()) return FindTab(window) >= 0 ? this : nullptr;
    if (CTabFrameNode* leaf = m_first->FindLeafOf(window)) return leaf;
    return m_second->FindLeafOf(window);
}

// Active branch.

bool CTabFrameNode::IsOnActiveBranch() const
{
    // Climbs to the top and fails at the first parent whose active pane is another node or none; a
    // top node is on the branch by definition.
    const CTabFrameNode* node = this;
    while (!node->IsTop()) {
        // A sub-frame being merged away is no longer below a split.
        if (!node->m_parent || !node->m_parent->IsSplit() || node->m_parent->GetActivePane() != node) return false;
        node = node->m_parent;
    }
    return true;
}

CWindow* CTabFrameNode::GetActiveChild() const
{
    // A node off the active branch gives null even when it has a current window of its own.
    if (!IsOnActiveBranch()) return nullptr;
    const CTabFrameNode* node = this;
    while (node && node->IsSplit()) node = node->GetActivePane();
    return node ? node->GetCurrentWindow() : nullptr;
}

bool CTabFrameNode::activateBelow(CWindow* window)
{
    if (!IsSplit()) {
        const int index = FindTab(window);
        if (index < 0) return false;
        setCurrent(index);
        return true;
    }
    CTabFrameNode* const pane = m_first->ContainsChild(window) ? m_first.get()
        : m_second->ContainsChild(window)                    ? m_second.get()
                                                              : nullptr;
    if (!pane) return false;
    // Sets the panes from this node downwards; those above it are left to ActivateChild.
    SetActivePane(pane);
    return pane->activateBelow(window);
}

void CTabFrameNode::ActivateChild(CWindow* window)
{
    TOBJ_PRESUME(window != nullptr);
    TOBJ_PRESUME(activateBelow(window));
    // The panes above this node have to point at the window too, or GetActiveChild on the top
    // would end elsewhere. The climb starts at the leaf, so panes already set below this node get
    // the same value again.
    for (CTabFrameNode* node = FindLeafOf(window); !node->IsTop(); node = node->m_parent) {
        TOBJ_PRESUME(node->m_parent != nullptr && node->m_parent->IsSplit());
        node->m_parent->SetActivePane(node);
    }
}

void CTabFrameNode::ActivateNextChild(bool forward)
{
    TObj::CArray<CWindow*> all;
    GetAllChildren(all);
    const int count = all.Size();
    if (count == 0) return;
    const int position = all.Find(GetActiveChild());
    int next;
    // Wraps at both ends: of three windows, forward from 2 goes to 0 and backward from 0 goes to
    // 2. With no active window, forward takes the first and backward the last.
    if (forward) next = position < 0 || position == count - 1 ? 0 : position + 1;
    else next = position <= 0 ? count - 1 : position - 1;
    ActivateChild(all[next]);
}

// Merging.

bool CTabFrameNode::MergeIfCollapsed()
{
    if (!IsSplit()) return false;
    const auto collapsed = [](const CTabFrameNode& pane) {
        return (pane.m_style & TMF_COLLAPSE) && pane.GetChildCount() == 0;
    };
    // One empty pane with TMF_COLLAPSE is enough; a pane without that style keeps the split even
    // when empty.
    if (!collapsed(*m_first) && !collapsed(*m_second)) return false;
    Merge();
    return true;
}

void CTabFrameNode::MergeCollapsedTree()
{
    if (!IsSplit()) return;
    // Works from the bottom up, so a node merges panes whose own splits have already been tidied.
    m_first->MergeCollapsedTree();
    m_second->MergeCollapsedTree();
    MergeIfCollapsed();
}

void CTabFrameNode::Merge()
{
    TOBJ_PRESUME(IsSplit());
    pullSplitState();
    // The half moved first hands on its shape and current window, so the active half goes first,
    // and so does the second when the first is empty. This needs the state fetched above, as the
    // split is gone afterwards.
    const bool secondFirst = m_first->GetChildCount() == 0 || m_activePane == 1;
    if (m_site) m_site->OnMerging();
    // With both halves taken out, this node is an empty leaf that can receive windows. The old
    // sub-frames live in these locals until after OnMerged.
    std::unique_ptr<CTabFrameNode> first = std::move(m_first);
    std::unique_ptr<CTabFrameNode> second = std::move(m_second);
    m_activePane = -1;
    if (secondFirst) std::swap(first, second);
    moveWindows(first.get(), this);
    moveWindows(second.get(), this);
    if (m_site) m_site->OnMerged();
}

void CTabFrameNode::moveWindows(CTabFrameNode* source, CTabFrameNode* destination)
{
    TOBJ_PRESUME(destination != nullptr);
    if (source->IsSplit()) {
        source->pullSplitState();
        // A destination that already has a shape or windows keeps it and takes the source's
        // windows one by one, the active pane's first unless that pane is an empty first one.
        if (destination->IsSplit() || destination->GetChildCount() > 0) {
            const bool firstFirst = source->m_first->GetChildCount() > 0 && source->m_activePane != 1;
            moveWindows(firstFirst ? source->m_first.get() : source->m_second.get(), destination);
            moveWindows(firstFirst ? source->m_second.get() : source->m_first.get(), destination);
        } else {
            // An empty leaf copies the split instead, with its direction, ratio and active pane,
            // so a nested layout survives the merge one level up.
            destination->Split(source->IsSplitSideBySide(), source->m_ratio, 0);
            moveWindows(source->m_first.get(), destination->m_first.get());
            moveWindows(source->m_second.get(), destination->m_second.get());
            if (source->m_activePane >= 0)
                destination->SetActivePane(source->m_activePane == 0 ? destination->m_first.get()
                                                                      : destination->m_second.get());
        }
        return;
    }
    // Null when the destination already has windows, whose own current tab then stays.
    CWindow* const keep = destination->GetChildCount() > 0 ? nullptr : source->GetCurrentWindow();
    // Cleared before the loop, as in Split, so that the removals do not select one neighbour after
    // another.
    source->setCurrent(-1);
    while (!source->m_tabs.IsEmpty()) destination->AddChild(source->removeAt(0));
    if (keep) TOBJ_PRESUME(destination->activateBelow(keep));
}

// Captions and keys.

TObj::CUnicodeString CTabFrameNode::ComposeCaption(const TObj::CUnicodeString& baseTitle, bool hasActiveChild,
    const TObj::CUnicodeString& activeChildText)
{
    // "Report" with an active child "Page 1" gives "Report - Page 1". The flag decides, not the
    // text, so an active child with an empty text still adds the separator.
    if (!hasActiveChild) return baseTitle;
    return baseTitle + u" - " + activeChildText;
}

CTabFrameNode::TNavigation CTabFrameNode::GetNavigationKey(UINT key, bool ctrl, bool shift, bool alt) const
{
    if (!ctrl) return NavNone;
    // Only the top node answers the cycling keys, so nested frames do not each step on. Ctrl+F4
    // has no such limit, but needs Shift and Alt up.
    if (IsTop() && (key == VK_TAB || key == VK_F6)) return shift ? NavPrevious : NavNext;
    if (key == VK_F4 && !shift && !alt && !(m_style & TMF_NO_CLOSE)) return NavClose;
    return NavNone;
}

} // namespace Ostra
