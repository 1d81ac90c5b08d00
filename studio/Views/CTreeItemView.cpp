/*
 * Keeps a tree control in step with a set of row objects and runs a drag and drop inside it. A
 * node's item data holds the pointer of its row; FindNode goes from row to node by searching for
 * that pointer, GetItemOfNode goes back. A parent row has to be inserted before its children,
 * because their place is found through its node. In a drag, BeginDrag sets m_dragging, then mouse
 * moves, Ctrl and timer ticks all lead to moveFeedback, which asks the subclass and stores the
 * answer in m_canDrop. DropAt acts on that answer after EndDrag has put the control back to rest.
 */
#include "Views/CTreeItemView.h"

#include <chrono>

#include "Shell/IStudioShell.h"
#include "ostra/CBitmap.h"
#include "ostra/CListCtrl.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

const UINT_PTR DragTimer = 1;
const UINT DragTimerPeriod = 100;
const int ExpandDelay = 500;
const UINT CopyCursor = 245;
const UINT MoveCursor = 1185;

// The node a drag hovers over to expand it, shared by every tree: one drag runs at a time.
HTREEITEM g_expandCandidate = nullptr;
// A steady clock, so a change of the system time during a hover can't shorten or prolong the wait.
std::chrono::steady_clock::time_point g_candidateSince;

// The cast to IObject comes first because GetItemOfNode reads the data back as an IObject pointer;
// a plain CTreeItem address could differ from it under multiple inheritance.
DWORD_PTR dataOf(CTreeItem* item) { return reinterpret_cast<DWORD_PTR>(static_cast<TObj::IObject*>(item)); }

void beep() { Ostra::MessageBeep(static_cast<UINT>(-1)); }

} // namespace

// The mouse and Ctrl messages of a running drag are not in this map: OnWndMsg takes them before
// the map is consulted.
BEGIN_MESSAGE_MAP(CTreeItemView, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CTreeItemView::OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, &CTreeItemView::OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, &CTreeItemView::OnEndLabelEdit)
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CTreeItemView::CTreeItemView(UINT firstBitmap, UINT secondBitmap)
{
    m_itemImages.Create(16, 16, ILC_COLOR32, 0, 1);
    for (UINT id : {firstBitmap, secondBitmap}) {
        CBitmap bitmap;
        // Images are numbered in the order they are added, so a row's GetImage value counts
        // through the first bitmap and on into the second. A bitmap that fails to load adds none.
        if (bitmap.LoadAlphaBitmap(id)) m_itemImages.AddAlpha(&bitmap);
    }
    m_copyCursor = LoadCursor(CopyCursor);
    m_moveCursor = LoadCursor(MoveCursor);
}

CTreeItemView::~CTreeItemView() = default;

bool CTreeItemView::Create(CWindow* parent, UINT id)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS |
                        TVS_SHOWSELALWAYS;
    if (!CreateEx(WS_EX_STATICEDGE, "SysTreeView32", CUnicodeString(), style, CRect(), parent, id)) return false;
    SetImageList(&m_itemImages, TVSIL_NORMAL);
    m_localAccelerators.Add("IDR_STANDART_EDIT_ACCELERATORS");
    return true;
}

// ---- Rows ----

HTREEITEM CTreeItemView::FindNode(CTreeItem* item) const
{
    // Climbs to the topmost row by recursion, then searches one level of siblings per generation
    // on the way back. A row whose parent has no node is therefore not found either.
    if (item == nullptr) return nullptr;
    HTREEITEM parent = TVI_ROOT;
    if (CTreeItem* parentItem = item->GetParent()) {
        parent = FindNode(parentItem);
        if (parent == nullptr) return nullptr;
    }
    const DWORD_PTR data = dataOf(item);
    for (HTREEITEM node = GetChildItem(parent); node != nullptr; node = GetNextSiblingItem(node))
        if (GetItemData(node) == data) return node;
    return nullptr;
}

CTreeItem* CTreeItemView::GetItemOfNode(HTREEITEM node) const
{
    if (node == nullptr) return nullptr;
    // The toolkit may answer with its hidden root, which stands for no row.
    if (GetItemData(node) == 0) return nullptr;
    auto* object = reinterpret_cast<TObj::IObject*>(GetItemData(node));
    auto* item = dynamic_cast<CTreeItem*>(object);
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    return item;
}

HTREEITEM CTreeItemView::parentNodeOf(CTreeItem* item) const
{
    // Only for rows below another row: a row without a parent is an error here and goes through
    // InsertRootItem instead.
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    CTreeItem* parent = item->GetParent();
    if (parent == nullptr) TOBJ_INTERNAL_ERROR();
    HTREEITEM node = FindNode(parent);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    return node;
}

HTREEITEM CTreeItemView::insertNode(CTreeItem* item, HTREEITEM parent, HTREEITEM after)
{
    const int image = item->GetImage();
    // The same image is given for the normal and the selected state, so selecting a row doesn't
    // change its icon.
    HTREEITEM node = CTreeCtrl::InsertItem(item->GetText(), image, image, parent, after);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    // Until this is set, FindNode can't find the new node and GetItemOfNode answers null for it.
    SetItemData(node, dataOf(item));
    return node;
}

void CTreeItemView::DeleteItem(CTreeItem* item)
{
    // While this is set GetSelectedTreeItem answers null, so handlers run by the control during
    // the deletion don't get hold of a row that is going away. A CException ends as a warning
    // below, so the flag is still reset.
    m_deleting = true;
    try {
        HTREEITEM node = FindNode(item);
        if (node == nullptr) TOBJ_INTERNAL_ERROR();
        // The drag ends before its node disappears; otherwise m_dragged or m_target would keep a
        // handle the control no longer knows.
        if (m_dragging && (node == m_dragged || node == m_target)) EndDrag();
        CTreeCtrl::DeleteItem(node);
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
    }
    m_deleting = false;
}

void CTreeItemView::UpdateItem(CTreeItem* item)
{
    HTREEITEM node = FindNode(item);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    SetItemText(node, item->GetText());
    const int image = item->GetImage();
    SetItemImage(node, image, image);
}

void CTreeItemView::InsertItem(CTreeItem* item, CTreeItem* after, bool ensureVisible)
{
    HTREEITEM parent = parentNodeOf(item);
    // Without a row to follow, the new one becomes the last child of its parent.
    HTREEITEM afterNode = TVI_LAST;
    if (after != nullptr) {
        afterNode = FindNode(after);
        if (afterNode == nullptr) TOBJ_INTERNAL_ERROR();
    }
    HTREEITEM node = insertNode(item, parent, afterNode);
    if (ensureVisible) EnsureVisible(node);
}

void CTreeItemView::InsertItemBefore(CTreeItem* item, CTreeItem* before, bool ensureVisible)
{
    HTREEITEM parent = parentNodeOf(item);
    HTREEITEM afterNode = TVI_FIRST;
    if (before != nullptr) {
        HTREEITEM beforeNode = FindNode(before);
        if (beforeNode == nullptr) TOBJ_INTERNAL_ERROR();
        // The control can only insert after a node, so "before" becomes "after the previous
        // sibling". With siblings A, B, C, inserting before C means after B; before A there is no
        // previous one and TVI_FIRST stays. A null `before` also puts the row first.
        if (HTREEITEM previous = GetPrevSiblingItem(beforeNode)) afterNode = previous;
    }
    HTREEITEM node = insertNode(item, parent, afterNode);
    if (ensureVisible) EnsureVisible(node);
}

void CTreeItemView::InsertRootItem(CTreeItem* item)
{
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    insertNode(item, TVI_ROOT, TVI_LAST);
}

void CTreeItemView::SelectItem(CTreeItem* item)
{
    HTREEITEM node = FindNode(item);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    CTreeCtrl::SelectItem(node);
}

bool CTreeItemView::ExpandItem(CTreeItem* item)
{
    HTREEITEM node = FindNode(item);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    return Expand(node, TVE_EXPAND);
}

bool CTreeItemView::CollapseItem(CTreeItem* item)
{
    HTREEITEM node = FindNode(item);
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    return Expand(node, TVE_COLLAPSE);
}

void CTreeItemView::refreshImages(HTREEITEM node)
{
    // Walks the siblings in a loop and recurses only into children, so the recursion is as deep as
    // the tree, not as long as its lists.
    for (; node != nullptr; node = GetNextSiblingItem(node)) {
        const int image = GetItemOfNode(node)->GetImage();
        SetItemImage(node, image, image);
        refreshImages(GetChildItem(node));
    }
}

void CTreeItemView::RefreshAllItems()
{
    // The control keeps no icon callback: every node is given its icon again.
    refreshImages(GetRootItem());
    Invalidate();
}

CTreeItem* CTreeItemView::GetSelectedTreeItem() const
{
    if (m_deleting) return nullptr;
    return GetItemOfNode(CTreeCtrl::GetSelectedItem());
}

void CTreeItemView::MarkCut(CTreeItem* item)
{
    // The second TVIS_CUT is the mask: only that bit changes, and selection or expansion state is
    // left alone.
    if (HTREEITEM node = FindNode(item)) SetItemState(node, TVIS_CUT, TVIS_CUT);
    else TOBJ_INTERNAL_ERROR();
}

void CTreeItemView::ClearCutMark(CTreeItem* item)
{
    if (HTREEITEM node = FindNode(item)) SetItemState(node, 0, TVIS_CUT);
    else TOBJ_INTERNAL_ERROR();
}

void CTreeItemView::ActivateSelectedItem()
{
    CTreeItem* item = GetSelectedTreeItem();
    if (item != nullptr && CanActivateItem(item)) {
        ActivateItem(item);
        // Takes the focus back in case the activation moved it elsewhere.
        SetFocus();
    } else {
        beep();
    }
}

void CTreeItemView::ShowContextMenu(UINT menuId, CPoint screenPoint)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    CMenu* popup = menu.GetSubMenu(0);
    // The owner receives the chosen command, so it goes to the shell window when there is one and
    // to the tree otherwise.
    CWindow* owner = GetShellWindow() ? GetShellWindow() : this;
    if (popup != nullptr) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, owner);
}

// ---- Keys and messages ----

bool CTreeItemView::PreTranslateMessage(MSG* msg)
{
    // Only keys sent to the tree itself are translated. The edit box of a label is a window of its
    // own, so typing and editing keys in it are not taken as the tree's accelerators.
    if (msg->message >= WM_KEYDOWN && msg->message <= 0x0108 && msg->hwnd == GetSafeHwnd())
        return m_localAccelerators.TranslateAccelerator(this, msg);
    return false;
}

bool CTreeItemView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // While dragging the view takes the mouse and Ctrl for itself; otherwise the control
    // handles them as it always does.
    if (m_dragging) {
        // Signed extraction matters: with the mouse captured, points left of or above the client
        // have negative coordinates. The point has meaning only for the mouse messages below.
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        switch (message) {
        case WM_MOUSEMOVE:
            m_copy = (wParam & MK_CONTROL) != 0;
            TrackDrag(point);
            *result = 0;
            return true;
        case WM_LBUTTONUP:
            DropAt(point);
            *result = 0;
            return true;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (wParam == VK_CONTROL) SetDragCopy(message == WM_KEYDOWN);
            break;
        case WM_KILLFOCUS:
            // The control still hears of it, to draw its selection unfocused.
            EndDrag();
            break;
        default: break;
        }
    }
    return CTreeCtrl::OnWndMsg(message, wParam, lParam, result);
}

void CTreeItemView::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    *result = 0;
    // For this notification a result of 1 cancels the editing and 0 lets it begin.
    if (!CanEditLabel(GetSelectedTreeItem())) {
        beep();
        *result = 1;
    }
}

void CTreeItemView::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    if (info->item.hItem == nullptr) TOBJ_INTERNAL_ERROR();
    *result = 0;
    // The text is null when the user cancelled the editing; the row is then not asked to rename.
    if (info->item.pszText == nullptr) return;
    *result = RenameItem(GetItemOfNode(info->item.hItem), CUnicodeString(info->item.pszText)) ? 1 : 0;
}

void CTreeItemView::OnRButtonDown(UINT, CPoint point)
{
    if (m_dragging) EndDrag();
    UINT flags = 0;
    HTREEITEM node = HitTest(point, &flags);
    // The context menu is chosen by the selected row, so a right click first selects the row it
    // hits. A click beside the items leaves the selection as it is.
    if (node != nullptr && (flags & TVHT_ONITEM)) CTreeCtrl::SelectItem(node);
    SetFocus();
}

void CTreeItemView::OnContextMenu(CWindow*, CPoint point)
{
    // The point (-1, -1) means the menu was asked for from the keyboard. It then opens near the
    // selected label: a label at client (40, 60) gives (50, 70), and no selection gives (10, 10),
    // before conversion to the screen.
    if (point.x == -1 && point.y == -1) {
        CRect label;
        HTREEITEM selected = CTreeCtrl::GetSelectedItem();
        CPoint corner(0, 0);
        if (selected != nullptr && GetItemRect(selected, &label, true)) corner = CPoint(label.left, label.top);
        point = CPoint(corner.x + 10, corner.y + 10);
        ClientToScreen(&point);
    }
    Ostra::SetCursor(LoadStandardCursor(IDC_ARROW));
    ShowContextMenu(GetContextMenuId(GetSelectedTreeItem()), point);
}

void CTreeItemView::OnTimer(UINT_PTR id)
{
    // A timer message already queued can still arrive after KillTimer, and OnDragTimer treats a
    // call without a drag as an internal error.
    if (id == DragTimer && m_dragging) OnDragTimer();
}

// ---- Dragging ----

void CTreeItemView::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMTREEVIEW*>(header);
    // A negative GetKeyState value means the key is down, so holding Ctrl at the start begins a
    // copy.
    BeginDrag(info->itemNew.hItem, GetKeyState(VK_CONTROL) < 0, &info->ptDrag);
}

void CTreeItemView::BeginDrag(HTREEITEM node, bool copy, const CPoint* grabbed)
{
    if (m_dragging) TOBJ_INTERNAL_ERROR();
    SetFocus();
    m_dragged = node;
    CTreeItem* item = GetItemOfNode(node);
    if (item == nullptr || !CanDragItem(item)) return;
    SelectItem(item);
    // The picture's bottom-right corner is the label's: the cursor keeps its place in it.
    CRect label;
    GetItemRect(node, &label, true);
    const CPoint point = grabbed ? *grabbed : CPoint((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    CSize size;
    SetDragImage(node, CPoint(label.left, label.top), &size);
    // Example: a label ending at (120, 40) and a picture of 80 by 18 put the picture's corner at
    // (40, 22); grabbed at (100, 30), the hotspot is (60, 8). With the cursor at (200, 100),
    // moveFeedback then draws the picture at (140, 92).
    m_hotspot = CSize(point.x - (label.right - size.cx), point.y - (label.bottom - size.cy));
    m_dragPoint = point;
    // Capture keeps the moves and the button release coming to the tree when the cursor leaves it.
    SetCapture();
    SetTimer(DragTimer, DragTimerPeriod);
    m_dragging = true;
    m_target = node;
    m_copy = copy;
    // No drop is allowed until a first tracking step has asked the subclass.
    m_canDrop = false;
}

void CTreeItemView::TrackDrag(CPoint point)
{
    if (!m_dragging) TOBJ_INTERNAL_ERROR();
    m_dragPoint = point;
    UINT flags = 0;
    // Where no node lies under the point, the last target and drop position stay in force, and the
    // feedback is worked out for them again.
    if (HTREEITEM node = HitTest(point, &flags)) {
        CRect label;
        if (!GetItemRect(node, &label, true)) TOBJ_INTERNAL_ERROR();
        m_dropPosition = GetTreeDropPosition(point.y, label.top, label.Height(), CanHaveChildren(GetItemOfNode(node)));
        m_target = node;
    }
    moveFeedback(m_target);
}

void CTreeItemView::SetDragCopy(bool copy)
{
    if (!m_dragging) return;
    m_copy = copy;
    // CanDropItem is given the copy flag, so the permission, mark and cursor may change although
    // the mouse stood still.
    moveFeedback(m_target);
}

void CTreeItemView::clearDropMark()
{
    SetInsertMark(nullptr);
    SelectDropTarget(nullptr);
}

void CTreeItemView::moveFeedback(HTREEITEM target)
{
    if (!m_dragging) TOBJ_INTERNAL_ERROR();
    clearDropMark();
    // Scrolls the target into view; this is also how OnDragTimer scrolls, by naming a node just
    // outside the visible ones.
    if (target != nullptr) EnsureVisible(target);
    SetDragImage(m_dragged, CPoint(m_dragPoint.x - m_hotspot.cx, m_dragPoint.y - m_hotspot.cy));
    m_canDrop = target != nullptr && CanDropItem(GetItemOfNode(m_dragged), GetItemOfNode(target), m_dropPosition, m_copy);
    if (target != nullptr && m_canDrop) {
        // Into a node: the node is highlighted; between nodes: a line along the target's edge.
        if (m_dropPosition == TDP_Into) SelectDropTarget(target);
        else SetInsertMark(target, m_dropPosition == TDP_After);
    }
    HCURSOR cursor = m_canDrop ? (m_copy ? m_copyCursor : m_moveCursor) : LoadStandardCursor(IDC_NO);
    // Falls back on a standard cursor when the copy or move cursor could not be loaded.
    if (cursor == nullptr) cursor = LoadStandardCursor(m_canDrop ? IDC_ARROW : IDC_NO);
    CWindow::SetCursor(cursor);
}

void CTreeItemView::DropAt(CPoint point)
{
    TrackDrag(point);
    HTREEITEM target = m_target;
    const bool canDrop = m_canDrop;
    // Ends the drag before DropItem runs, so a subclass that deletes rows or takes the focus there
    // doesn't meet a drag in progress. EndDrag leaves m_dragged, m_dropPosition and m_copy
    // untouched, which the call below relies on.
    EndDrag();
    if (target != nullptr && canDrop)
        DropItem(GetItemOfNode(m_dragged), GetItemOfNode(target), m_dropPosition, m_copy);
}

void CTreeItemView::EndDrag()
{
    // Calling this without a drag is an internal error, so callers that can't be sure test
    // m_dragging first.
    if (!m_dragging) TOBJ_INTERNAL_ERROR();
    clearDropMark();
    SetDragImage(nullptr, CPoint());
    KillTimer(DragTimer);
    ReleaseCapture();
    CWindow::SetCursor(LoadStandardCursor(IDC_ARROW));
    m_dragging = false;
    Invalidate();
}

void CTreeItemView::OnDragTimer()
{
    if (!m_dragging) TOBJ_INTERNAL_ERROR();
    CPoint cursor = Ostra::GetCursorPosition();
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (cursor.y < 2) {
        if (HTREEITEM above = GetPrevVisibleItem(GetFirstVisibleItem())) {
            m_target = above;
            moveFeedback(above);
        }
    } else if (cursor.y > client.bottom - 2) {
        HTREEITEM below = GetFirstVisibleItem();
        const int visible = client.Height() / 18;
        // Steps down from the first visible node: a client 180 high gives 180 / 18 = 10 steps. If
        // the tree ends sooner, `below` becomes null and nothing scrolls.
        for (int i = 0; below != nullptr && i < visible; i++) below = GetNextVisibleItem(below);
        if (below != nullptr) {
            m_target = below;
            moveFeedback(below);
        }
    }
    if (m_target == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_dropPosition == TDP_Into) {
        if (m_target == g_expandCandidate) {
            // Expands at the first tick more than 500 ms after the node became the candidate; with
            // ticks about 100 ms apart that is around the sixth. Changing the target or leaving
            // the "into" position restarts the wait.
            if (now - g_candidateSince > std::chrono::milliseconds(ExpandDelay)) {
                Expand(m_target, TVE_EXPAND);
                g_expandCandidate = nullptr;
                g_candidateSince = now;
            }
        } else {
            g_expandCandidate = m_target;
            g_candidateSince = now;
        }
    } else {
        g_expandCandidate = nullptr;
        g_candidateSince = now;
    }
    // Scrolling or expanding may have brought another node under a cursor that hasn't moved, so
    // the target is determined anew.
    TrackDrag(cursor);
}
