/*
 * Shows the hypotheses graph as a scrolling picture of nodes and edges and turns clicks, keys and
 * menu commands into calls on m_graph, which holds rows, nodes and selection. Create makes this
 * window the graph's view, and the graph then calls back for captions, repaints, scrolling and
 * relayouts. Node positions are in content pixels: client points gain the scroll position on the
 * way in, and areas lose it on the way out. OnScrollBy keeps the elements pane level. The tip runs
 * from OnMouseMove through a timer to showToolTip; scrolling, relayout or loss of focus ends it.
 */
#include "Views/CHypothesesWnd.h"

#include "CommandIds.h"
#include "Shell/IStudioShell.h"
#include "Layout/TipPlacement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/PropertyTexts.h"
#include "Shared/CShellSettings.h"
#include "Views/CElementsWnd.h"
#include "Views/CHypothesisView.h"
#include "ostra/CWinApp.h"
#include "ostra/CBitmap.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CGraphics.h"
#include "ostra/CMenu.h"
#include "ostra/CPopupWindow.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using MorvathStudio::IHypothesis;
using TObj::CUnicodeString;

BEGIN_MESSAGE_MAP(CHypothesesWnd, CWindow)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CHypothesesWnd::OnMouseLeave)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CHypothesesWnd::OnUpdateActive)
    ON_COMMAND(ID_HYPOTHESES_NAVIGATE_INTO, &CHypothesesWnd::OnNavigateInto)
    ON_UPDATE_COMMAND_UI(ID_HYPOTHESES_NAVIGATE_INTO, &CHypothesesWnd::OnUpdateNavigateInto)
    ON_COMMAND(ID_HYPOTHESES_NAVIGATE_BACK, &CHypothesesWnd::OnNavigateBack)
    ON_UPDATE_COMMAND_UI(ID_HYPOTHESES_NAVIGATE_BACK, &CHypothesesWnd::OnUpdateNavigateBack)
    ON_COMMAND(ID_HYPOTHESES_ELEMENT_PROPERTIES, &CHypothesesWnd::OnElementProperties)
    ON_UPDATE_COMMAND_UI(ID_HYPOTHESES_ELEMENT_PROPERTIES, &CHypothesesWnd::OnUpdateElementProperties)
    ON_COMMAND(ID_HYPOTHESES_EXPAND, &CHypothesesWnd::OnExpandNode)
    ON_UPDATE_COMMAND_UI(ID_HYPOTHESES_EXPAND, &CHypothesesWnd::OnUpdateExpandNode)
    ON_COMMAND(ID_HYPOTHESES_COLLAPSE, &CHypothesesWnd::OnCollapseNode)
    ON_UPDATE_COMMAND_UI(ID_HYPOTHESES_COLLAPSE, &CHypothesesWnd::OnUpdateCollapseNode)
    ON_COMMAND(ID_HYPOTHESES_EXPAND_ALL, &CHypothesesWnd::OnExpandAll)
    ON_UPDATE_COMMAND_UI(ID_HYPOTHESES_EXPAND_ALL, &CHypothesesWnd::OnUpdateExpandAll)
    ON_COMMAND(ID_HYPOTHESES_COLLAPSE_ALL, &CHypothesesWnd::OnCollapseAll)
    ON_UPDATE_COMMAND_UI(ID_HYPOTHESES_COLLAPSE_ALL, &CHypothesesWnd::OnUpdateCollapseAll)
END_MESSAGE_MAP()

namespace {

constexpr int Cell = HYPOTHESES_CELL;
// Edge pens: half-transparent black, green on the best path.
constexpr CColor EdgeColor{0x7F, 0, 0, 0};
constexpr CColor BestPathColor{0xFF, 0x00, 0xAB, 0x22};
constexpr double EdgeWidth = 1.0;
// The arrow head's length along the edge.
constexpr double ArrowSize = 5.0;

// The tip shows once the mouse has rested this long over a node (milliseconds).
constexpr UINT ToolTipDelay = 500;
constexpr UINT_PTR ToolTipTimer = 1;

// The commands menu 240 and the accelerators deliver through the main frame.
const UINT ReceivedCommands[] = {ID_HYPOTHESES_NAVIGATE_INTO, ID_HYPOTHESES_NAVIGATE_BACK, ID_HYPOTHESES_ELEMENT_PROPERTIES,
    ID_HYPOTHESES_EXPAND, ID_HYPOTHESES_COLLAPSE, ID_HYPOTHESES_EXPAND_ALL, ID_HYPOTHESES_COLLAPSE_ALL, 0};

CUnicodeString toolTipOf(const CHypothesisNode* node)
{
    // No node gives an empty text, and OnMouseMove starts no timer for that. A node without a
    // hypothesis gets the message for an incomplete group, any other its three qualities.
    if (node == nullptr) return {};
    if (node->Hypothesis == nullptr) return TObj::CMessage("MSG_SH_PROPERTY_INCOMPLETE_GROUP").UnicodeStr();
    const IHypothesis* h = node->Hypothesis;
    return TObj::CMessage("MSG_SH_HYPOTHESIS_TOOLTIP")
        .SubstParam(FormatQuality(h->GetParametersQuality()), FormatQuality(h->GetRelationsQuality()), FormatQuality(h->GetChainQuality()));
}

// The scroll that brings `cell` into `visible`: nothing when either holds the other's overlap
// entirely, else the least move, centring a cell larger than the view.
int scrollToShow(int cellLow, int cellHigh, int visibleLow, int visibleHigh)
{
    // A cell of 0 to 50 in a view of 0 to 30 gives 25 - 15 = 10, which centres it. A cell of 100
    // to 120 gives 10 for a view of 0 to 110 and -10 for one of 110 to 300.
    if (cellHigh - cellLow >= visibleHigh - visibleLow) return (cellLow + cellHigh) / 2 - (visibleLow + visibleHigh) / 2;
    if (cellLow < visibleLow) return cellLow - visibleLow;
    if (cellHigh > visibleHigh) return cellHigh - visibleHigh;
    return 0;
}

} // namespace

CHypothesesWnd::CHypothesesWnd() = default;

CHypothesesWnd::~CHypothesesWnd()
{
    // Another window may have made its own graph the shown source since, so only this graph's
    // entry is withdrawn.
    if (GetShownHypothesesSource() == &m_graph) SetShownHypothesesSource(nullptr);
    // The graph is detached first, so that nothing Clear does can call back into a window being
    // destroyed.
    m_graph.SetView(nullptr);
    m_graph.Clear();
}

bool CHypothesesWnd::Create(CHypothesisView* view, const CRect& rect, UINT id)
{
    // m_view is set before CreateEx runs, so Create can be called just once, even if it returns
    // false.
    if (view == nullptr || m_view != nullptr) TOBJ_INTERNAL_ERROR();
    m_view = view;
    static const char* windowClass =
        RegisterWindowClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadStandardCursor(IDC_ARROW), COLOR_WINDOW);
    if (!CreateEx(WS_EX_STATICEDGE, windowClass, CUnicodeString(), WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rect, view, id))
        return false;
    m_nodeImages.Create(16, 16, ILC_COLOR32, 0, 1);
    CBitmap bitmap;
    if (bitmap.LoadAlphaBitmap(IDB_HYPOTHESES_NODES)) m_nodeImages.AddAlpha(&bitmap);
    m_accelerators.Add("IDR_HYPOTHESES_LOCAL_ACCELERATORS");
    if (m_toolTipNode != nullptr || GetSafeHwnd() == nullptr) TOBJ_INTERNAL_ERROR();
    if (GetStudioShell()) m_commands = std::make_unique<CCommandReceiverRegistration>(this, ReceivedCommands);
    m_graph.SetView(this);
    SetShownHypothesesSource(&m_graph);
    updateScrollSizes();
    return true;
}

void CHypothesesWnd::SetElementsWnd(CElementsWnd* elements)
{
    if (m_elements != nullptr || elements == nullptr || elements->GetSafeHwnd() == nullptr) TOBJ_INTERNAL_ERROR();
    m_elements = elements;
}

CHypothesisNode* CHypothesesWnd::NodeAtClientPoint(CPoint point) const
{
    const CPoint scroll = GetScrollPosition();
    // With a scroll of (0, 200), client point (10, 5) is looked up at (10, 205).
    return m_graph.NodeAt(CPoint(point.x + scroll.x, point.y + scroll.y));
}

CHypothesesRow* CHypothesesWnd::RowAtClientPoint(CPoint point) const { return m_graph.RowAt(point.y + GetScrollPosition().y); }

// ---- What the graph asks ----

void CHypothesesWnd::SetCaption(const CUnicodeString& first, const CUnicodeString& second)
{
    if (m_view) m_view->SetCaption(first, second);
}

void CHypothesesWnd::RepaintSelection(const CHypothesisNode& node)
{
    if (GetSafeHwnd() == nullptr) return;
    // OnSetFocus and OnKillFocus use this too, as the ring's strength depends on the focus;
    // repainting just its area spares the rest.
    CRect area = node.GetEllipseRepaintRect();
    const CPoint scroll = GetScrollPosition();
    area.OffsetRect(-scroll.x, -scroll.y);
    InvalidateRect(&area, true);
}

void CHypothesesWnd::ScrollIntoView(const CHypothesisNode& node)
{
    if (GetSafeHwnd() == nullptr) return;
    // A hidden node is the caller's mistake; updateScrollSizes tests IsVisible before it calls.
    if (node.Hidden) TOBJ_INTERNAL_ERROR();
    const CRect cell = node.GetCell();
    CRect visible = GetClientRect();
    const CPoint scroll = GetScrollPosition();
    visible.OffsetRect(scroll.x, scroll.y);
    CRect common;
    common.IntersectRect(cell, visible);
    // Nothing to do when the cell is wholly in view or fills the whole view.
    if (common == cell || common == visible) return;
    const int dx = scrollToShow(cell.left, cell.right, visible.left, visible.right);
    const int dy = scrollToShow(cell.top, cell.bottom, visible.top, visible.bottom);
    OnScrollBy(CSize(dx, dy), true);
}

void CHypothesesWnd::RepaintElements()
{
    if (m_elements && m_elements->GetSafeHwnd()) m_elements->Invalidate();
}

void CHypothesesWnd::OnRelayout()
{
    // The rows may have been built anew: the tip is worked out again at the next move.
    hideToolTip();
    if (GetSafeHwnd() == nullptr) return;
    updateScrollSizes();
    Invalidate();
    RepaintElements();
}

void CHypothesesWnd::RepaintGraph()
{
    if (GetSafeHwnd() == nullptr) return;
    Invalidate();
    RepaintElements();
}

void CHypothesesWnd::updateScrollSizes()
{
    SetScrollSizes(m_graph.GetTotalSize(), CSize(1, 1), CSize(Cell, Cell));
    if (m_elements) m_elements->UpdateScrollSizes();
    // The new sizes are set first, because the scroll to the selected node has to fit the new
    // range.
    if (const CHypothesisNode* selected = m_graph.GetSelectedNode())
        if (selected->IsVisible()) ScrollIntoView(*selected);
}

bool CHypothesesWnd::OnScrollBy(CSize delta, bool update)
{
    const bool moved = CScrolling::OnScrollBy(delta, update);
    // The nodes moved from under the tip.
    if (moved) hideToolTip();
    // The elements pane follows vertically: it draws at the graph's vertical position.
    if (moved && delta.cy != 0 && m_elements && m_elements->GetSafeHwnd()) {
        m_elements->Invalidate();
        // Painted at once when the caller wants an update, so the names do not lag behind the
        // nodes during a scroll.
        if (update) m_elements->UpdateWindow();
    }
    return moved;
}

// ---- Painting ----

BOOL CHypothesesWnd::OnEraseBkgnd(CDC*) { return 1; }

void CHypothesesWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid()) return;
    CRect client = GetClientRect();
    // OnEraseBkgnd erases nothing, so the background has to be filled here.
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    CRect paint;
    // The clip box is read before PrepareDC shifts the origin, since it comes in the dc's own
    // coordinates and would otherwise have the scroll added twice. When it cannot be had or is
    // empty, the whole client area is drawn.
    if (dc.GetClipBox(&paint) == 0 || paint.IsRectEmpty()) paint = client;
    const CPoint scroll = GetScrollPosition();
    paint.OffsetRect(scroll.x, scroll.y);
    PrepareDC(&dc);
    if (m_graph.GetRowCount() == 0) return;
    const int firstRow = std::max(paint.top / Cell, 0);
    // With cells of 20, a strip from 50 to 90 takes rows 2 to 5, one past the row it ends in, as
    // far as there are rows.
    const int lastRow = std::min(paint.bottom / Cell + 1, m_graph.GetRowCount() - 1);
    std::vector<CHypothesesEdge> edges;
    m_graph.CollectEdges(firstRow, lastRow, paint.left, paint.right, edges);
    {
        // Edges go first so that the nodes lie on top of them. The block ends this CGraphics
        // before drawNode works on the same dc.
        CGraphics graphics(dc);
        for (const CHypothesesEdge& edge : edges) {
            const CColor& color = edge.Highlight ? BestPathColor : EdgeColor;
            if (!edge.Arrow) {
                graphics.DrawLine(color, EdgeWidth, edge.From.x, edge.From.y, edge.To.x, edge.To.y);
                continue;
            }
            // The head sits four fifths of the way along, pointing to the node.
            const CPoint head = GetArrowHeadPoint(edge.From, edge.To);
            graphics.DrawLine(color, EdgeWidth, head.x, head.y, edge.To.x, edge.To.y);
            // An edge is drawn in two pieces because the arrow is a line cap: this piece ends at
            // the head, the one before runs on to the node.
            graphics.DrawLine(color, EdgeWidth, edge.From.x, edge.From.y, head.x, head.y, CGraphics::CapFlat,
                CGraphics::CapArrow, ArrowSize);
        }
    }
    for (int i = firstRow; i <= lastRow; i++) {
        const CHypothesesRow* row = m_graph.GetRow(i);
        for (const auto& node : row->Nodes) {
            const CRect cell = node->GetCell();
            // The bounds are strict: a cell from 40 to 60 has nothing to draw in a strip starting
            // at 60.
            if (node->IsVisible() && cell.right > paint.left && cell.left < paint.right) drawNode(dc, *node);
        }
    }
}

void CHypothesesWnd::drawNode(CDC& dc, const CHypothesisNode& node) const
{
    // The 16 pixel icon is centred one pixel right of and below the position: a node at (100, 100)
    // is drawn from (93, 93).
    m_nodeImages.Draw(&dc, m_graph.GetNodeIconIndex(&node), CPoint(node.Position.x + 1 - 8, node.Position.y + 1 - 8), ILD_NORMAL);
    if (!node.Selected) return;
    const CShellSettings& settings = GetShellSettings();
    // The missing hypothesis is tested first, since IsNullHypothesis is called through the
    // pointer.
    const COLORREF colour = node.Hypothesis == nullptr          ? settings.IncompleteHypothesis
                            : node.Hypothesis->IsNullHypothesis() ? settings.NotFoundHypothesisColor
                                                                  : settings.FoundHypothesis;
    const BYTE alpha = GetFocus() == this ? 255 : 127;
    CGraphics graphics(dc);
    const CRect ellipse = node.GetEllipseRect();
    graphics.DrawEllipse(CColor::FromCOLORREF(colour, alpha), 2.0, ellipse.left, ellipse.top, ellipse.Width(), ellipse.Height());
}

// ---- Mouse and keys ----

void CHypothesesWnd::OnSize(UINT type, int cx, int cy)
{
    CWindow::OnSize(type, cx, cy);
    m_graph.Relayout();
    Invalidate();
}

void CHypothesesWnd::OnMouseMove(UINT flags, CPoint point)
{
    CWindow::OnMouseMove(flags, point);
    const CHypothesisNode* node = NodeAtClientPoint(point);
    // Moves within one node neither restart the timer nor hide the tip. After a click the node is
    // still remembered, so its tip stays away until the mouse has gone elsewhere and come back.
    if (node == m_toolTipNode) return;
    hideToolTip();
    m_toolTipNode = node;
    m_toolTipText = toolTipOf(node);
    if (!m_toolTipText.IsEmpty()) SetTimer(ToolTipTimer, ToolTipDelay);
}

LRESULT CHypothesesWnd::OnMouseLeave(WPARAM, LPARAM)
{
    hideToolTip();
    return 0;
}

void CHypothesesWnd::OnTimer(UINT_PTR id)
{
    if (id != ToolTipTimer) return;
    // A Windows timer repeats until it is killed; the tip needs just one tick.
    KillTimer(ToolTipTimer);
    showToolTip();
}

bool CHypothesesWnd::isUnderModal() const { return IsModalLoopRunning(); }

void CHypothesesWnd::OnIdleUpdate()
{
    CWindow::OnIdleUpdate();
    // The graph may not have the focus, and the mouse may stay on it: neither tells it that a
    // question came up, which the tip would otherwise stand over.
    if ((m_toolTip.IsShown() || m_toolTipNode != nullptr) && isUnderModal()) hideToolTip();
}

void CHypothesesWnd::showToolTip()
{
    // Things may have changed during the delay, so the conditions are tested again, and below the
    // node under the mouse as well.
    if (m_toolTipNode == nullptr || m_toolTipText.IsEmpty() || !IsWindowVisible() || isUnderModal()) return;
    CPoint pointer = GetCursorPosition();
    CPoint client = pointer;
    ScreenToClient(&client);
    if (NodeAtClientPoint(client) != m_toolTipNode) return;
    // Every node in sight is kept clear, so that the next click lands on the graph; the tip may
    // reach past the pane, within the screen the mouse is on.
    const CPoint scroll = GetScrollPosition();
    CRect visible = GetClientRect();
    visible.OffsetRect(scroll.x, scroll.y);
    std::vector<CRect> cells = m_graph.GetNodeCellsIn(visible);
    for (CRect& cell : cells) {
        // The cells go from content to client to screen coordinates, the ones the pointer and the
        // tip's place are in.
        cell.OffsetRect(-scroll.x, -scroll.y);
        ClientToScreen(&cell);
    }
    CRect bounds = GetDesktopWorkArea();
    // The desktop's work area stays in force when the pointer is in no monitor's work area, as
    // over a taskbar.
    for (const CRect& area : GetMonitorWorkAreas())
        if (area.PtInRect(pointer)) bounds = area;
    const CRect place = PlaceTipClearOf(m_toolTip.Measure(this, m_toolTipText), pointer, cells, bounds);
    m_toolTip.Show(this, m_toolTipText, place.TopLeft());
}

void CHypothesesWnd::OnLButtonDown(UINT flags, CPoint point)
{
    dismissToolTip();
    SetFocus();
    CWindow::OnLButtonDown(flags, point);
    if (CHypothesisNode* node = NodeAtClientPoint(point)) {
        m_graph.SetCurrentRow(node->Row);
        m_graph.SelectNode(node);
        // ToggleSelected takes no node, so the clicked one has to be selected before it.
        if (flags & MK_SHIFT) m_graph.ToggleSelected();
    }
}

void CHypothesesWnd::OnRButtonDown(UINT flags, CPoint point)
{
    dismissToolTip();
    SetFocus();
    // The current row stays: the page keeps showing the hypotheses it showed.
    if (CHypothesisNode* node = NodeAtClientPoint(point)) m_graph.SelectNode(node);
    CWindow::OnRButtonDown(flags, point);
}

void CHypothesesWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    dismissToolTip();
    SetFocus();
    if (CHypothesisNode* node = NodeAtClientPoint(point)) m_graph.SelectNode(node);
    CWindow::OnLButtonDblClk(flags, point);
    CHypothesisNode* selected = m_graph.GetSelectedNode();
    if (selected != nullptr && m_graph.CanNavigateInto(selected)) m_graph.NavigateInto(selected->Set);
}

void CHypothesesWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The four arrow codes are consecutive: left, up, right, down. With Shift, each of them
    // toggles instead of moving.
    if (key >= VK_LEFT && key <= VK_DOWN) {
        if (GetKeyState(VK_SHIFT) < 0) {
            m_graph.ToggleSelected();
        } else if (CHypothesisNode* selected = m_graph.GetSelectedNode()) {
            CHypothesisNode* target = key == VK_LEFT   ? m_graph.GetPreviousInRow(selected)
                                      : key == VK_UP   ? selected->Parent
                                      : key == VK_RIGHT ? m_graph.GetNextInRow(selected)
                                                        : selected->GetFirstVisibleChild();
            // At the end of a row, at the root or at a childless node there is no target: the
            // selection stays, and the key is still used up.
            if (target != nullptr) {
                m_graph.SetCurrentRow(target->Row);
                m_graph.SelectNode(target);
            }
        }
        // The arrows are the graph's: left to the toolkit, they would move the keyboard out of it.
        return;
    }
    CWindow::OnKeyDown(key, repeat, flags);
}

bool CHypothesesWnd::PreTranslateMessage(MSG* msg)
{
    // The accelerators are tried just for keys sent to the graph window itself, and before the
    // base class sees them.
    if (msg->message >= WM_KEYDOWN && msg->message <= 0x0108 && msg->hwnd == GetSafeHwnd() &&
        m_accelerators.TranslateAccelerator(this, msg))
        return true;
    return CWindow::PreTranslateMessage(msg);
}

void CHypothesesWnd::OnSetFocus(CWindow* old)
{
    if (const CHypothesisNode* selected = m_graph.GetSelectedNode()) RepaintSelection(*selected);
    CWindow::OnSetFocus(old);
    // Coming back to the graph makes its selection current again, as the frame's idle pass would.
    OnUpdateActive(0, 0);
}

void CHypothesesWnd::hideToolTip()
{
    dismissToolTip();
    // Forgetting the node lets the next mouse move start the tip afresh, even over the same node.
    m_toolTipNode = nullptr;
}

void CHypothesesWnd::dismissToolTip()
{
    // There may be no window, as OnRelayout hides the tip before it tests the handle.
    if (GetSafeHwnd()) KillTimer(ToolTipTimer);
    m_toolTip.Hide();
    m_toolTipText = CUnicodeString();
}

void CHypothesesWnd::OnKillFocus(CWindow* next)
{
    hideToolTip();
    if (const CHypothesisNode* selected = m_graph.GetSelectedNode()) RepaintSelection(*selected);
    CWindow::OnKillFocus(next);
}

void CHypothesesWnd::OnContextMenu(CWindow*, CPoint point)
{
    hideToolTip();
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: at the selected node, else in the middle of the view.
        point = GetClientRect().CenterPoint();
        if (const CHypothesisNode* selected = m_graph.GetSelectedNode(); selected && selected->IsVisible()) {
            // A node scrolled out of sight gets the menu at the nearest edge of the view.
            const CPoint scroll = GetScrollPosition();
            const CRect client = GetClientRect();
            // In a client area 300 wide, a node at 500 with a scroll of 100 would lie at 400 and
            // is held to 299. The std::max keeps the upper bound from falling below the lower in
            // an empty area, which std::clamp does not allow.
            point = CPoint(std::clamp(selected->Position.x - scroll.x, client.left, std::max(client.left, client.right - 1)),
                std::clamp(selected->Position.y - scroll.y, client.top, std::max(client.top, client.bottom - 1)));
        }
        // Just the keyboard's point needs this; the mouse's comes in screen coordinates.
        ClientToScreen(&point);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_HYPOTHESES_MENU)) return;
    CMenu* popup = menu.GetSubMenu(0);
    // With the shell window as owner, the menu's commands go there and on to the registered
    // receiver; without it they come straight here.
    CWindow* owner = GetShellWindow() ? GetShellWindow() : this;
    if (popup != nullptr) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
}

void CHypothesesWnd::OnDestroy()
{
    hideToolTip();
    // The registration is given up while the window still exists, so that no command is sent to it
    // afterwards.
    m_commands.reset();
    CWindow::OnDestroy();
}

LRESULT CHypothesesWnd::OnUpdateActive(WPARAM, LPARAM)
{
    if (CProject* project = GetCurrentProject()) project->SetCurrentPresentation(m_graph.GetPresentation(), false);
    return 1;
}

// ---- Commands ----

void CHypothesesWnd::OnNavigateInto()
{
    CHypothesisNode* selected = m_graph.GetSelectedNode();
    if (m_graph.CanNavigateInto(selected)) m_graph.NavigateInto(selected->Set);
}

void CHypothesesWnd::OnUpdateNavigateInto(CCmdUI* ui) { ui->Enable(m_graph.CanNavigateInto(m_graph.GetSelectedNode())); }

void CHypothesesWnd::OnNavigateBack() { m_graph.NavigateBack(); }

void CHypothesesWnd::OnUpdateNavigateBack(CCmdUI* ui) { ui->Enable(m_graph.GetDepth() >= 1); }

CTemplateObjectPres* CHypothesesWnd::selectedElementPresentation() const
{
    const CHypothesisNode* selected = m_graph.GetSelectedNode();
    CProject* project = GetCurrentProject();
    if (selected == nullptr || project == nullptr || project->GetObjectTree() == nullptr) return nullptr;
    auto* object = dynamic_cast<MorvathStudio::ITemplateObject*>(selected->Set->GetElement());
    // Null for an element that is no template object or has no node in the objects tree. The
    // command and its update both ask here, so the menu item is enabled just when there is a sheet
    // to open.
    return object ? project->GetObjectTree()->FindPresentation(object) : nullptr;
}

void CHypothesesWnd::OnElementProperties()
{
    hideToolTip();
    if (CTemplateObjectPres* presentation = selectedElementPresentation())
        if (IStudioShell* shell = GetStudioShell()) shell->ShowPropertiesDialog(presentation);
}

void CHypothesesWnd::OnUpdateElementProperties(CCmdUI* ui) { ui->Enable(selectedElementPresentation() != nullptr); }

void CHypothesesWnd::OnExpandNode()
{
    CHypothesisNode* selected = m_graph.GetSelectedNode();
    // The same conditions as in OnUpdateExpandNode, so a disabled command that still gets here is
    // an internal error. A node with one child can be neither expanded nor collapsed.
    if (selected == nullptr || selected->Children.size() < 2 || selected->Expanded) TOBJ_INTERNAL_ERROR();
    m_graph.ExpandNode(selected);
    m_graph.Relayout();
}

void CHypothesesWnd::OnUpdateExpandNode(CCmdUI* ui)
{
    const CHypothesisNode* selected = m_graph.GetSelectedNode();
    ui->Enable(selected != nullptr && selected->Children.size() >= 2 && !selected->Expanded);
}

void CHypothesesWnd::OnCollapseNode()
{
    CHypothesisNode* selected = m_graph.GetSelectedNode();
    if (selected == nullptr || selected->Children.size() < 2 || !selected->Expanded) TOBJ_INTERNAL_ERROR();
    m_graph.CollapseNode(selected);
    m_graph.Relayout();
}

void CHypothesesWnd::OnUpdateCollapseNode(CCmdUI* ui)
{
    const CHypothesisNode* selected = m_graph.GetSelectedNode();
    // With three children, exactly one of expand and collapse is enabled; with one child, neither.
    ui->Enable(selected != nullptr && selected->Children.size() > 1 && selected->Expanded);
}

void CHypothesesWnd::OnExpandAll() { m_graph.ExpandAll(); }

// The graph is asked without a node, unlike for the single expand, which tests the selected one.
void CHypothesesWnd::OnUpdateExpandAll(CCmdUI* ui) { ui->Enable(m_graph.CanExpandAll()); }

void CHypothesesWnd::OnCollapseAll() { m_graph.CollapseAll(); }

void CHypothesesWnd::OnUpdateCollapseAll(CCmdUI* ui) { ui->Enable(m_graph.CanCollapseAll()); }
