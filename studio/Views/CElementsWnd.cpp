/*
 * Draws one line of icon and name for each row of the hypotheses graph and hands vertical
 * scrolling, selection and the context menu on to the graph window. Rows, selection and vertical
 * position live in that window; the horizontal position, the fonts and the icons are kept here.
 * Create comes first, and until SetHypothesesWnd links the graph the pane paints just its
 * background. When the graph's layout changes, the graph window calls UpdateScrollSizes to have
 * the names measured again.
 */
#include "Views/CElementsWnd.h"

#include "Shell/IStudioShell.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/TemplateObjectIcons.h"
#include "Views/CHypothesesWnd.h"
#include "ostra/CBitmap.h"
#include "ostra/CDC.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using TObj::CUnicodeString;

BEGIN_MESSAGE_MAP(CElementsWnd, CWindow)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// The graph window takes its cell size from the same constant, so row i starts at the same height
// in both panes; with two different values the names would drift away from their nodes.
constexpr int RowHeight = HYPOTHESES_CELL;
// The element icon 10 pixels in and vertically centred; the name after icon and gap.
constexpr int IconLeft = 10;
constexpr int IconTop = (RowHeight - 15) / 2;
constexpr int TextLeft = 16 + 20;
// The tree's element icons.
constexpr UINT ElementBitmap = 217;

} // namespace

bool CElementsWnd::Create(CWindow* parent, const CRect& rect, UINT id)
{
    // m_parent marks the pane as created and is set before CreateEx runs, so a second call is an
    // internal error even when the first returned false.
    if (m_parent != nullptr || parent == nullptr || parent->GetSafeHwnd() == nullptr) TOBJ_INTERNAL_ERROR();
    m_parent = parent;
    static const char* windowClass =
        RegisterWindowClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadStandardCursor(IDC_ARROW), COLOR_WINDOW);
    if (!CreateEx(WS_EX_STATICEDGE, windowClass, CUnicodeString(), WS_CHILD | WS_VISIBLE | WS_HSCROLL, rect, parent, id))
        return false;
    // The bold font is copied from the normal one, so the normal one must be made first.
    if (!m_normalFont.CreateDefaultGuiFont() || !m_boldFont.CreateWeightCopy(m_normalFont, FW_BOLD)) TOBJ_INTERNAL_ERROR();
    m_images.Create(16, 16, ILC_COLOR32, 0, 1);
    CBitmap bitmap;
    if (bitmap.LoadAlphaBitmap(ElementBitmap)) m_images.AddAlpha(&bitmap);
    UpdateScrollSizes();
    return true;
}

void CElementsWnd::SetHypothesesWnd(CHypothesesWnd* graph)
{
    if (m_graph != nullptr || graph == nullptr) TOBJ_INTERNAL_ERROR();
    m_graph = graph;
}

void CElementsWnd::UpdateScrollSizes()
{
    if (GetSafeHwnd() == nullptr) return;
    CClientDC dc(this);
    dc.SelectObject(&m_normalFont);
    const int average = dc.GetTextExtent(u"x").cx;
    int width = average + 20;
    if (m_graph != nullptr) {
        // The name with the most characters, the first on ties.
        CUnicodeString longest;
        const CHypothesesGraph& graph = m_graph->GetGraph();
        for (int i = 0; i < graph.GetRowCount(); i++) {
            const CUnicodeString name = graph.GetRow(i)->GetDisplayName();
            if (name.Length() > longest.Length()) longest = name;
        }
        // With an x 6 wide and a longest name of 100, the width is 6 + 20 + 36 + 100 = 162.
        width += TextLeft + dc.GetTextExtent(longest).cx;
    }
    SetScrollSizes(CSize(width, 0), CSize(average, 1), CSize(average, 1));
}

bool CElementsWnd::OnScroll(UINT scrollCode, UINT position, bool doScroll)
{
    // A low byte of 0xff means there is no horizontal request: 0x01ff goes to a graph that has a
    // vertical scroll bar, 0xff01 stays here.
    if (m_graph != nullptr && (scrollCode & 0xff) == 0xff && (m_graph->GetStyle() & WS_VSCROLL))
        return m_graph->OnScroll(scrollCode, position, doScroll);
    return CScrolling::OnScroll(scrollCode, position, doScroll);
}

bool CElementsWnd::OnScrollBy(CSize delta, bool update)
{
    bool moved = false;
    if (delta.cy != 0 && m_graph != nullptr) moved = m_graph->OnScrollBy(CSize(0, delta.cy), update);
    // The call stands before `moved` so that a vertical move cannot short-circuit the horizontal
    // one. A delta of (5, 40) sends (0, 40) to the graph and scrolls this pane by (5, 0).
    if (delta.cx != 0) moved = CScrolling::OnScrollBy(CSize(delta.cx, 0), update) || moved;
    return moved;
}

void CElementsWnd::PrepareDC(CDC* dc) const
{
    if (m_graph == nullptr) {
        CScrolling::PrepareDC(dc);
        return;
    }
    dc->SetViewportOrg(-GetScrollPosition().x, -m_graph->GetScrollPosition().y);
}

void CElementsWnd::OnSize(UINT type, int cx, int cy)
{
    CWindow::OnSize(type, cx, cy);
    UpdateScrollSizes();
}

void CElementsWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid()) return;
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    if (m_graph == nullptr) return;
    const CHypothesesGraph& graph = m_graph->GetGraph();
    if (graph.GetRowCount() == 0) return;
    CRect paint = client;
    paint.OffsetRect(GetScrollPosition().x, m_graph->GetScrollPosition().y);
    PrepareDC(&dc);
    // In rows of 20, a pane 100 high scrolled to 50 spans 50 to 150 and draws rows 2 to 8, one
    // past the row it ends in; both ends are held to existing rows.
    const int first = std::max(paint.top / RowHeight, 0);
    const int last = std::min(graph.GetRowCount() - 1, paint.bottom / RowHeight + 1);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const int width = std::max(client.Width(), GetTotalSize().cx);
    for (int i = first; i <= last; i++) {
        const CHypothesesRow* row = graph.GetRow(i);
        const CRect line(0, RowHeight * i, width, RowHeight * i + RowHeight);
        m_images.Draw(&dc, GetElementIconIndex(row->Element), CPoint(line.left + IconLeft, line.top + IconTop), ILD_TRANSPARENT);
        CFont& font = row == graph.GetSelectedRow() ? m_boldFont : m_normalFont;
        if (!font.IsValid()) TOBJ_INTERNAL_ERROR();
        dc.SelectObject(&font);
        CRect text(line.left + TextLeft, line.top, line.right, line.bottom);
        dc.DrawText(row->GetDisplayName(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    }
}

CHypothesesRow* CElementsWnd::selectRowAt(CPoint point)
{
    if (m_graph == nullptr) TOBJ_INTERNAL_ERROR();
    // Only y counts: the graph window adds its own vertical scroll to it, which fits here because
    // both panes show the same rows at the same height.
    CHypothesesRow* row = m_graph->RowAtClientPoint(point);
    if (row == nullptr) return nullptr;
    CHypothesesGraph& graph = m_graph->GetGraph();
    graph.SetCurrentRow(row);
    graph.SelectBestOfRow(row);
    graph.SetSelectedRow(row);
    Invalidate();
    return row;
}

void CElementsWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CWindow::OnLButtonDown(flags, point);
    selectRowAt(point);
    // The arrow keys are handled by the graph window, so a click here gives it the keyboard.
    if (m_graph) m_graph->SetFocus();
}

void CElementsWnd::OnRButtonDown(UINT flags, CPoint point)
{
    // The row is selected before the menu comes up, since the menu's commands act on the selected
    // node.
    selectRowAt(point);
    CWindow::OnRButtonDown(flags, point);
}

void CElementsWnd::OnContextMenu(CWindow*, CPoint point)
{
    if (m_graph != nullptr) m_graph->OnContextMenu(this, point);
}

void CElementsWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    CWindow::OnLButtonDblClk(flags, point);
    const CHypothesesRow* row = selectRowAt(point);
    CProject* project = GetCurrentProject();
    if (row == nullptr || project == nullptr || project->GetObjectTree() == nullptr) return;
    // An element without a node of its own opens its parent's sheet.
    auto* object = dynamic_cast<MorvathStudio::ITemplateObject*>(row->Element);
    CTemplateObjectPres* presentation = object ? project->GetObjectTree()->FindPresentation(object) : nullptr;
    if (presentation == nullptr && object != nullptr && object->GetParent() != nullptr)
        presentation = project->GetObjectTree()->FindPresentation(object->GetParent());
    if (presentation != nullptr)
        if (IStudioShell* shell = GetStudioShell()) shell->ShowPropertiesDialog(presentation);
}
