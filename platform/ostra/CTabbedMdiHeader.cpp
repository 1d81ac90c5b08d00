/*
 * Runs the tab strip window of a tabbed frame. SyncWithFrame copies titles, selection and active
 * tab from the frame's node into m_layout, which places the items; painting and hit testing read
 * that layout. Mouse handlers change the press state and then call track, which works out hover,
 * drag and drop feedback from one point. Clicks and drops act on the frame or its nodes, and the
 * next idle pass brings the result back into the strip. Fonts must exist before any layout, so
 * Create makes them before the window.
 */
#include "ostra/CTabbedMdiHeader.h"

#include <algorithm>
#include <cstdlib>

#include "ostra/CDC.h"
#include "ostra/CTabbedMdiFrame.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include <wx/popupwin.h>
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

namespace Ostra {

namespace {

// The press timer is one-shot: OnTimer kills it and sets it again while a scroll area is held. The
// first wait is four times as long as the later ones, so a short click scrolls just one step.
const UINT_PTR pressTimer = 100;
const UINT firstRepeat = 500;
const UINT nextRepeat = 125;
const COLORREF feedbackColor = RGB(0x50, 0x50, 0x50);

// GetMetric gives -1 where the platform has no such value; that and zero are replaced by the
// fallback.
int metric(wxSystemMetric which, int fallback)
{
    const int value = wxSystemSettings::GetMetric(which);
    return value > 0 ? value : fallback;
}

// The deepest shown window under a screen point, below `root`, leaving out top-level windows
// (the drop feedback's among them).
wxWindow* windowAt(wxWindow* root, const wxPoint& point)
{
    // A hidden window rules out everything below it, and a child is found only where it lies
    // inside its parent's rectangle.
    if (!root->IsShown() || !root->GetScreenRect().Contains(point)) return nullptr;
    const wxWindowList& children = root->GetChildren();
    // Later children are tried first, so of overlapping siblings the one added last wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->IsTopLevel()) continue;
        if (wxWindow* found = windowAt(*it, point)) return found;
    }
    return root;
}

} // namespace

// The fonts and the drop feedback: four thin popups around the rectangle, over whatever the
// frame shows, so that nothing is drawn into other windows and nothing is left when they hide.
struct CTabbedMdiHeaderNative {
    wxFont normal;
    wxFont bold;
    // Made when feedback is first shown and then reused. The pointers are raw because wxWidgets
    // windows are released through Destroy, not delete.
    wxPopupWindow* sides[4] = {};
    wxString tip;

    // Fills in only fonts that are not valid, so a repeated call keeps the existing ones. To
    // rebuild them, reset both first, as OnSettingChange does. Throws when the system gives no
    // default font.
    void makeFonts()
    {
        wxFont base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        if (!base.IsOk()) throw TObj::CMemoryException();
        if (!normal.IsOk()) normal = base.GetBaseFont();
        if (!bold.IsOk()) bold = normal.Bold();
    }
    // Takes a rectangle in screen coordinates; an empty one hides the popups. With
    // (100,100)-(300,200) and width 4, the top bar is (100,100)-(300,104), the bottom
    // (100,196)-(300,200), the left (100,100)-(104,200) and the right (296,100)-(300,200).
    void showFeedback(wxWindow* owner, const CRect& rect, int width)
    {
        if (rect.IsRectEmpty()) {
            hideFeedback();
            return;
        }
        const CRect parts[4] = {CRect(rect.left, rect.top, rect.right, rect.top + width),
            CRect(rect.left, rect.bottom - width, rect.right, rect.bottom),
            CRect(rect.left, rect.top, rect.left + width, rect.bottom),
            CRect(rect.right - width, rect.top, rect.right, rect.bottom)};
        for (int i = 0; i < 4; i++) {
            if (!sides[i]) {
                sides[i] = new wxPopupWindow(wxGetTopLevelParent(owner), wxBORDER_NONE);
                sides[i]->SetBackgroundColour(ToWxColour(feedbackColor));
            }
            sides[i]->SetSize(ToWx(parts[i]));
            sides[i]->Show();
            sides[i]->Raise();
        }
    }
    void hideFeedback()
    {
        for (wxPopupWindow* side : sides)
            if (side) side->Hide();
    }
    // Called from both UnsubclassWindow and the destructor. Clearing the pointers makes the second
    // call do nothing and lets showFeedback create new popups.
    void destroyFeedback()
    {
        for (wxPopupWindow*& side : sides) {
            if (side) side->Destroy();
            side = nullptr;
        }
    }
};

BEGIN_MESSAGE_MAP(CTabbedMdiHeader, CWindow)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_SETTINGCHANGE, &CTabbedMdiHeader::OnSettingChange)
END_MESSAGE_MAP()

CTabbedMdiHeader::CTabbedMdiHeader()
    : m_native(std::make_unique<CTabbedMdiHeaderNative>()), m_alive(std::make_shared<bool>(true))
{
}

// The flag is cleared first, so that a handler still on the stack, holding its own copy of
// m_alive, can tell that the strip is gone. The window goes before the popups, while m_native
// still exists for any message sent during destruction.
CTabbedMdiHeader::~CTabbedMdiHeader()
{
    *m_alive = false;
    DestroyWindow();
    m_native->destroyFeedback();
}

// The parent must itself be a tabbed frame, not merely a window inside one. Fonts come before
// CreateEx because OnCreate already lays out the strip, and prepareLayout insists on valid fonts.
bool CTabbedMdiHeader::Create(DWORD exStyle, DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    TOBJ_PRESUME(parent != nullptr && FindTabbedFrame(parent) == parent);
    static const char* className = RegisterWindowClass(0, LoadStandardCursor(IDC_ARROW));
    m_native->makeFonts();
    return CreateEx(exStyle, className, {}, style, rect, parent, id);
}

// Looked up on each call instead of stored, so there is no frame pointer here to go stale. The
// strip must have a tabbed frame above it.
CTabbedMdiFrame* CTabbedMdiHeader::frame() const
{
    CTabbedMdiFrame* frame = GetParentTabbedFrame(const_cast<CTabbedMdiHeader*>(this));
    TOBJ_PRESUME(frame != nullptr);
    return frame;
}

// After this the fonts are invalid, so nothing may lay out the strip until makeFonts has run
// again.
HWND CTabbedMdiHeader::UnsubclassWindow()
{
    m_native->destroyFeedback();
    m_native->normal = wxFont();
    m_native->bold = wxFont();
    return CWindow::UnsubclassWindow();
}

// Layout.

void CTabbedMdiHeader::prepareLayout()
{
    wxWindow* self = Native(this);
    TOBJ_PRESUME(m_native->normal.IsOk() && m_native->bold.IsOk());
    wxFontMetrics fm;
    {
        wxClientDC dc(self);
        dc.SetFont(m_native->normal);
        fm = dc.GetFontMetrics();
    }
    CTabStripLayout::CMetrics metrics;
    metrics.charHeight = fm.height;
    // Kept at 1 or more, so that the layout never receives a zero character width.
    metrics.aveCharWidth = std::max(1, fm.averageWidth);
    metrics.captionHeight = metric(wxSYS_CAPTION_Y, fm.height + 10);
    metrics.borderWidth = metric(wxSYS_BORDER_X, 1);
    wxFont* normal = &m_native->normal;
    wxFont* bold = &m_native->bold;
    // The callback holds pointers to the font members, not copies, so it measures with whatever
    // fonts are set when it runs.
    m_layout.SetMetrics(metrics, [self, normal, bold](const TObj::CUnicodeString& text, bool useBold) {
        int width = 0, height = 0;
        self->GetTextExtent(ToWx(text), &width, &height, nullptr, nullptr, useBold ? bold : normal);
        return width;
    });
    m_layout.SetSingleTab((frame()->GetFrameStyle() & TMF_SINGLE_TAB) != 0);

    // The strip is as high as a caption; the frame lays out its work area below it.
    const CRect client = GetClientRect();
    const int height = m_layout.GetHeight();
    if (client.Height() != height && !m_resizing) {
        // The move sends WM_SIZE, which would lay the strip out again inside this layout.
        m_resizing = true;
        CRect window = GetWindowRect();
        GetParent()->ScreenToClient(&window);
        // The difference between window and client height is kept as border. A window 22 high with
        // a client height of 20 and a wanted height of 24 becomes 22 - 20 + 24 = 26 high. The
        // rectangle was turned into parent coordinates first, as MoveWindow needs for a child.
        MoveWindow(CRect(window.left, window.top, window.right, window.top + window.Height() - client.Height() + height));
        frame()->RecalcLayout();
        m_resizing = false;
    }
    // Read afresh, because the move and the frame's RecalcLayout above may have changed the width.
    m_layout.SetClientWidth(GetClientRect().Width());
}

// For changes that leave the selected tab where it can be seen; otherwise ensureSelectedVisible
// takes the same steps and also brings that tab into view.
void CTabbedMdiHeader::relayout()
{
    prepareLayout();
    m_layout.Layout();
    afterLayout();
}

void CTabbedMdiHeader::ensureSelectedVisible()
{
    prepareLayout();
    m_layout.EnsureSelectedVisible();
    afterLayout();
}

void CTabbedMdiHeader::afterLayout()
{
    m_native->tip.clear();
    Invalidate(true);
}

// Cheap enough for each idle pass: when count, titles, selection and active tab all match, nothing
// is laid out unless the caller asks for it.
void CTabbedMdiHeader::SyncWithFrame(bool relayoutAnyway)
{
    if (!GetSafeHwnd()) return;
    CTabFrameNode& node = frame()->GetNode();
    bool ensure = false, layout = relayoutAnyway;
    const int count = node.GetTabCount();
    if (static_cast<int>(m_layout.tabs.size()) != count) {
        // Resizing cuts or adds at the end, whichever tab really went. If the first of A, B, C is
        // removed, A, B remain here and the loop below rewrites them to B, C.
        m_layout.tabs.resize(static_cast<size_t>(count));
        ensure = true;
    }
    for (int i = 0; i < count; i++) {
        const TObj::CUnicodeString text = node.TabAt(i)->GetWindowText();
        CTabStripTab& tab = m_layout.tabs[static_cast<size_t>(i)];
        if (text == tab.title) continue;
        tab.title = text;
        if (m_layout.IsTabVisible(i)) {
            // A new width at or before the selected tab can push that tab out of view. With tabs 0
            // to 5 visible and 3 selected, a change to tab 2 asks for ensure, while one to tab 4
            // needs a plain layout. A changed title outside the visible range only gets stored.
            if (m_layout.selected >= i && m_layout.selected <= m_layout.GetLastVisible()) ensure = true;
            else layout = true;
        }
    }
    // While a press holds, track shows the pressed tab as selected; copying the node's selection
    // now would undo that.
    if (m_pressed == -1) {
        const int selected = node.GetCurrentIndex();
        CWindow* active = node.GetActiveChild();
        const int activeTab = active ? node.FindTab(active) : -1;
        if (selected != m_layout.selected || activeTab != m_layout.active) ensure = true;
        m_layout.selected = selected;
        m_layout.active = activeTab;
    }
    if (ensure) ensureSelectedVisible();
    else if (layout) relayout();
}

// Emphasis and closing.

bool CTabbedMdiHeader::IsActiveTabEmphasized()
{
    CTabbedMdiFrame* own = frame();
    CTabbedMdiFrame* topFrame = GetTopFrame(own);
    if (!topFrame) return true;
    static const UINT hasFocus = RegisterWindowMessage("WMF_HAS_FOCUS");
    // The top frame decides. Zero, which is also the default result for a message nobody handles,
    // means emphasized; any other answer takes the bold face away.
    return topFrame->SendMessage(hasFocus, reinterpret_cast<WPARAM>(own), 0) == 0;
}

void CTabbedMdiHeader::CloseSelectedTab()
{
    CTabbedMdiFrame* own = frame();
    const int selected = m_layout.selected;
    // The strip can lag behind the node until the next sync. Closing goes ahead only when both
    // agree on the tab, so a different window is not closed by mistake.
    if (selected < 0 || own->GetCurrentIndex() != selected) return;
    CWindow* window = own->GetCurrentWindow();
    static const UINT closeTab = RegisterWindowMessage("WMF_CLOSETAB");
    const std::shared_ptr<bool> alive = m_alive;
    CTabbedMdiFrame* topFrame = GetTopFrame(window);
    // The top frame is asked first. A nonzero answer ends the matter here; zero, or no top frame,
    // leaves it to the strip to send WM_CLOSE.
    const LRESULT answer = topFrame ? topFrame->SendMessage(closeTab, reinterpret_cast<WPARAM>(window), 0) : 0;
    // The owner may have closed more than the tab, this strip with it.
    if (!*alive) return;
    if (answer == 0 && CWindow::FromHandlePermanent(window->GetSafeHwnd()) == window) window->SendMessage(WM_CLOSE);
}

// Mouse.

void CTabbedMdiHeader::trackCursor()
{
    // Reads the real pointer position, for callers that have no mouse message at hand: timer,
    // idle, paint and cancel.
    const wxPoint screen = wxGetMousePosition();
    CPoint point(screen.x, screen.y);
    ScreenToClient(&point);
    track(point);
}

// Brings all mouse state up to date for one point in client coordinates. The button handlers call
// it before and after changing the press, so that the first call settles a stale press and the
// second shows the new state.
void CTabbedMdiHeader::track(CPoint point)
{
    if (!GetSafeHwnd()) return;
    const bool emphasis = IsActiveTabEmphasized();
    // Emphasis switches the active tab between normal and bold, which changes its text width, so
    // repainting alone would not do.
    if (emphasis != m_layout.emphasis) {
        m_layout.emphasis = emphasis;
        relayout();
    }
    // Losing the capture, for whatever reason, ends the press. Handlers therefore cancel by
    // releasing the capture and tracking again. The press had taken the focus, which goes back to
    // the active child.
    if (m_pressed != -1 && GetCapture() != this) {
        m_pressed = -1;
        CTabbedMdiFrame* own = frame();
        if (GetFocus() == this && own->GetActiveChild()) own->GetActiveChild()->SetFocus();
        KillTimer(pressTimer);
    }
    if (m_pressed == -1) {
        // Only tabs, numbered from 0, can be dragged; the buttons have negative codes. With a
        // threshold of 4, a move of 4 pixels is still a click and 5 starts a drag, which then
        // lasts until the press ends, even if the pointer comes back.
        m_dragging = false;
    } else if (m_pressed >= 0 && !m_dragging &&
        (std::abs(point.x - m_pressPoint.x) > metric(wxSYS_DRAG_X, 4) ||
            std::abs(point.y - m_pressPoint.y) > metric(wxSYS_DRAG_Y, 4))) {
        m_dragging = true;
    }
    updateDropFeedback(point);

    const int under = m_layout.HitTest(point);
    CWindow* capture = GetCapture();
    int hot = -1;
    // Nothing is hot while another window has the capture, while a different item is pressed, or
    // over the active tab. With tab 2 pressed and the pointer over tab 3, hot stays -1.
    if ((capture == nullptr || capture == this) && !(m_pressed != -1 && m_pressed != under) && under != m_layout.active)
        hot = under;
    // A button counts as pushed only with the pointer still on it; OnTimer relies on this to pause
    // scrolling when the pointer leaves.
    const int pushed = m_pressed <= CTabStripLayout::HitScrollLeft && under == m_pressed ? m_pressed : -1;
    if (hot != m_hot) {
        invalidateItem(m_hot);
        invalidateItem(hot);
        m_hot = hot;
    }
    if (pushed != m_pushed) {
        invalidateItem(m_pushed);
        invalidateItem(pushed);
        m_pushed = pushed;
    }
    if (m_pressed >= 0 && m_pressed != m_layout.selected) {
        // invalidateItem treats the selected tab specially, so the old one must be invalidated
        // before the change and the new one after it.
        invalidateItem(m_layout.selected);
        m_layout.selected = m_pressed;
        invalidateItem(m_pressed);
    }
    updateTip(point);
}

void CTabbedMdiHeader::invalidateItem(int item)
{
    if (item == -1) return;
    CRect rect = m_layout.GetItemRect(item);
    // The tab before the selected one is painted without its separator, so a change of selection
    // alters that neighbour too.
    if (item >= 0 && item == m_layout.selected && item > m_layout.GetFirstVisible())
        rect.UnionRect(rect, m_layout.GetItemRect(item - 1));
    if (!rect.IsRectEmpty()) InvalidateRect(&rect, true);
}

void CTabbedMdiHeader::updateTip(CPoint point)
{
    wxString tip;
    // The first tip whose rectangle holds the point wins. An entry with a text key takes its text
    // from CMessage; the others carry their own.
    for (const CTabStripTip& t : m_layout.GetTips()) {
        if (!t.rect.PtInRect(point)) continue;
        tip = ToWx(t.textKey ? TObj::CMessage(t.textKey).UnicodeStr() : t.text);
        break;
    }
    if (tip == m_native->tip) return;
    m_native->tip = tip;
    if (tip.empty()) Native(this)->UnsetToolTip();
    else Native(this)->SetToolTip(tip);
}

void CTabbedMdiHeader::OnMouseMove(UINT flags, CPoint point)
{
    CWindow::OnMouseMove(flags, point);
    track(point);
}

void CTabbedMdiHeader::OnLButtonDown(UINT flags, CPoint point)
{
    CWindow::OnLButtonDown(flags, point);
    track(point);
    if (m_pressed == -1) {
        const int item = m_layout.HitTest(point);
        if (item != -1) {
            m_pressed = item;
            m_pressPoint = point;
            m_dragging = false;
            // The capture must be held before the closing track call, which would otherwise take
            // the press as ended. The focus is taken so that Escape reaches OnKeyDown.
            SetCapture();
            SetFocus();
            SetTimer(pressTimer, firstRepeat);
        }
    } else {
        // Another button press during a running one cancels it: the track call below sees the lost
        // capture and clears m_pressed.
        ReleaseCapture();
    }
    track(point);
}

void CTabbedMdiHeader::OnLButtonUp(UINT flags, CPoint point)
{
    CWindow::OnLButtonUp(flags, point);
    track(point);
    // Copied now, because the track call after the release clears both.
    const int item = m_pressed;
    const bool dragging = m_dragging;
    // Where the drop goes is decided while the press still holds.
    const CPoint screen = [&] { CPoint p = point; ClientToScreen(&p); return p; }();
    const CTabDropTarget drop = dragging ? findDrop(screen) : CTabDropTarget();
    if (GetCapture() == this) ReleaseCapture();
    // Ends the press and hides the feedback before any tab is moved.
    track(point);
    if (item == -1) return;
    // Releasing on the pressed item is a click, even after a drag that went out and came back; a
    // drop counts only elsewhere.
    if (m_layout.HitTest(point) == item) click(item);
    else if (drop.kind != CTabDropTarget::None) TabDrop::Apply(drop);
}

void CTabbedMdiHeader::OnTimer(UINT_PTR id)
{
    if (id != pressTimer) {
        CWindow::OnTimer(id);
        return;
    }
    KillTimer(pressTimer);
    trackCursor();
    // trackCursor may just have ended the press, and then the timer stays off. A scroll area held
    // for one second scrolls at 500, 625, 750, 875 and 1000 ms. The timer keeps running while the
    // pointer is away, so scrolling resumes on its return.
    if (m_pressed == CTabStripLayout::HitScrollLeft || m_pressed == CTabStripLayout::HitScrollRight) {
        if (m_pressed == m_pushed) click(m_pressed);
        SetTimer(pressTimer, nextRepeat);
    }
}

void CTabbedMdiHeader::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    CWindow::OnKeyDown(key, repeat, flags);
    if (key == VK_ESCAPE) OnCancelMode();
}

void CTabbedMdiHeader::OnCancelMode()
{
    // Without the capture there is no press to cancel. Otherwise trackCursor clears the press and
    // hides the feedback, so a later button release drops nothing.
    if (GetCapture() != this) return;
    ReleaseCapture();
    trackCursor();
}

void CTabbedMdiHeader::click(int item)
{
    CTabbedMdiFrame* own = frame();
    // The second argument says whether closing is allowed, which TMF_NO_CLOSE forbids.
    if (!m_layout.IsEnabled(item, !(own->GetFrameStyle() & TMF_NO_CLOSE))) return;
    switch (item) {
    case CTabStripLayout::HitClose: CloseSelectedTab(); return;
    case CTabStripLayout::HitScrollLeft:
        prepareLayout();
        m_layout.ScrollLeft();
        afterLayout();
        return;
    case CTabStripLayout::HitScrollRight:
        prepareLayout();
        m_layout.ScrollRight();
        afterLayout();
        return;
    default:
        // The node may have lost tabs since the strip was last synchronized.
        if (item >= own->GetNode().GetTabCount()) return;
        // Noted before activation, which can lead to a new layout. A tab cut off at the end of the
        // strip is then brought fully into view.
        const bool clippedLast = item == m_layout.GetLastVisible() && m_layout.IsLastClipped();
        own->ActivateChild(own->GetNode().TabAt(item));
        if (clippedLast) ensureSelectedVisible();
    }
}

// Dragging.

CTabDropTarget CTabbedMdiHeader::findDrop(CPoint screenPoint) const
{
    CTabbedMdiFrame* source = frame();
    // Buttons cannot be dropped, and the pressed index may be stale if tabs have gone meanwhile.
    if (m_pressed < 0 || m_pressed >= source->GetNode().GetTabCount()) return {};
    CTabbedMdiFrame* topFrame = GetTopFrame(source);
    // The search starts at the top-level window around the strip, so drops are found within that
    // window alone.
    wxWindow* found = windowAt(wxGetTopLevelParent(Native(this)), wxPoint(screenPoint.x, screenPoint.y));
    while (found && LookupWindow(found) == nullptr && !found->IsTopLevel()) found = found->GetParent();
    CWindow* under = found ? LookupWindow(found) : nullptr;
    // A frame of a nested tree leaves the choice to the frame that holds that tree.
    CTabbedMdiFrame* target = FindTabbedFrame(under);
    while (target && GetTopFrame(target) != topFrame) target = GetParentTabbedFrame(GetTopFrame(target));
    if (!target) return {};

    CTabbedMdiHeader* strip = target->GetHeader();
    CRect area = target->GetClientRect();
    target->ClientToScreen(&area);
    CRect stripClient, stripScreen;
    bool overStrip = false;
    CPoint stripPoint = screenPoint;
    if (strip && strip->GetSafeHwnd() && strip->IsWindowVisible()) {
        const CRect stripWindow = strip->GetWindowRect();
        // The strip is taken out of the drop area: with the frame's top at 100 and the strip's
        // bottom at 124, the area starts at 124.
        area.top = std::max(area.top, stripWindow.bottom);
        overStrip = stripWindow.PtInRect(screenPoint);
        stripClient = strip->GetClientRect();
        strip->ScreenToClient(&stripPoint);
    }
    // An empty layout to pass on when the target frame has no strip.
    static const CTabStripLayout none;
    return TabDrop::Find(&source->GetNode(), m_pressed, &target->GetNode(), strip ? strip->m_layout : none, overStrip,
        stripPoint, stripClient, area, screenPoint);
}

void CTabbedMdiHeader::updateDropFeedback(CPoint point)
{
    CRect feedback;
    // OnPaint also comes through here by way of trackCursor; while m_paintDepth is above zero the
    // popups are neither moved nor hidden.
    if (m_dragging && m_paintDepth == 0) {
        CPoint screen = point;
        ClientToScreen(&screen);
        const CTabDropTarget drop = findDrop(screen);
        if (drop.kind != CTabDropTarget::None) {
            CTabbedMdiFrame* target = CTabbedMdiFrame::FromNode(drop.target);
            CTabbedMdiHeader* strip = target->GetHeader();
            CRect area = target->GetClientRect();
            target->ClientToScreen(&area);
            CRect stripRect = strip->GetClientRect();
            strip->ClientToScreen(&stripRect);
            if (strip->IsWindowVisible()) area.top = std::max(area.top, strip->GetWindowRect().bottom);
            feedback = TabDrop::FeedbackRect(drop, strip->m_layout, stripRect, area, metric(wxSYS_FRAMESIZE_X, 4));
        }
    } else if (m_paintDepth > 0) {
        return;
    }
    // Keeps the popups from being resized and raised again at each mouse move. Without a drop
    // target the rectangle is empty, which hides them.
    if (feedback == m_feedback) return;
    m_feedback = feedback;
    m_native->showFeedback(Native(this), m_feedback, metric(wxSYS_FRAMESIZE_X, 4));
}

// Painting.

BOOL CTabbedMdiHeader::OnEraseBkgnd(CDC* dc)
{
    const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    // Three parts window colour to one part button face: 255 and 240 give 191.25 + 60, cut to 251.
    const auto mix = [](int a, int b) { return std::clamp(static_cast<int>(0.75 * a + 0.25 * b), 0, 255); };
    dc->FillSolidRect(GetClientRect(), RGB(mix(TObj::GetRValue(window), TObj::GetRValue(face)),
                                           mix(TObj::GetGValue(window), TObj::GetGValue(face)),
                                           mix(TObj::GetBValue(window), TObj::GetBValue(face))));
    return TRUE;
}

void CTabbedMdiHeader::OnPaint()
{
    // Raised around the whole paint and lowered on an exception too; if it stayed up, drop
    // feedback would stop for good. Tracking comes before drawing so that hover and emphasis are
    // current.
    m_paintDepth++;
    try {
        trackCursor();
        CPaintDC dc(this);
        if (dc.IsValid()) paint(dc);
    } catch (...) {
        m_paintDepth--;
        throw;
    }
    m_paintDepth--;
}

void CTabbedMdiHeader::paint(CDC& dc)
{
    OnEraseBkgnd(&dc);
    wxDC& native = *dc.State().dc;
    const int count = static_cast<int>(m_layout.tabs.size());
    if (!m_layout.IsSingleTab()) {
        const CRect close = m_layout.GetCloseRect();
        const bool enabled = m_layout.IsEnabled(CTabStripLayout::HitClose, !(frame()->GetFrameStyle() & TMF_NO_CLOSE));
        if (m_pushed == CTabStripLayout::HitClose) dc.FillSolidRect(close, GetSysColor(COLOR_BTNSHADOW));
        else if (m_hot == CTabStripLayout::HitClose && enabled) dc.FillSolidRect(close, GetSysColor(COLOR_BTNFACE));
        // A disabled button is drawn faint: half way between the grey text and the strip.
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), face = GetSysColor(COLOR_WINDOW);
        const COLORREF faint = RGB((TObj::GetRValue(grey) + TObj::GetRValue(face)) / 2,
            (TObj::GetGValue(grey) + TObj::GetGValue(face)) / 2, (TObj::GetBValue(grey) + TObj::GetBValue(face)) / 2);
        native.SetPen(wxPen(ToWxColour(enabled ? GetSysColor(COLOR_BTNTEXT) : faint), 2));
        // A quarter of the button's width, but at least 3 pixels: 20 wide gives 5, 8 wide gives 3.
        const int inset = std::max(3, close.Width() / 4);
        native.DrawLine(close.left + inset, close.top + inset, close.right - inset, close.bottom - inset);
        native.DrawLine(close.left + inset, close.bottom - inset, close.right - inset, close.top + inset);
        // The scroll areas get an arrow while they can scroll.
        native.SetPen(*wxTRANSPARENT_PEN);
        native.SetBrush(wxBrush(ToWxColour(GetSysColor(COLOR_BTNTEXT))));
        for (int item : {CTabStripLayout::HitScrollLeft, CTabStripLayout::HitScrollRight}) {
            if (!m_layout.IsEnabled(item, true)) continue;
            const CRect r = m_layout.GetItemRect(item);
            const int cy = (r.top + r.bottom) / 2, half = std::max(2, r.Height() / 4);
            const int cx = (r.left + r.right) / 2;
            const int dir = item == CTabStripLayout::HitScrollLeft ? -1 : 1;
            // The point faces the scroll direction. For an area 20 high, half is 5: the left arrow
            // has its tip at cx - 5 and its base at cx + 2, the right one at cx + 5 and cx - 2.
            wxPoint arrow[3] = {{cx + dir * half, cy}, {cx - dir * half / 2, cy - half}, {cx - dir * half / 2, cy + half}};
            native.DrawPolygon(3, arrow);
        }
    }
    // A negative first index is raised to 0, and the count keeps the loop inside the tab list.
    for (int i = std::max(m_layout.GetFirstVisible(), 0); i <= m_layout.GetLastVisible() && i < count; i++) {
        const CTabStripTab& tab = m_layout.tabs[static_cast<size_t>(i)];
        if (i == m_layout.selected) {
            const CRect& r = tab.tabRect;
            // Light left and top edges and a dark right edge raise the selected tab; it gets no
            // bottom line and so stays open towards the work area.
            native.SetPen(wxPen(ToWxColour(GetSysColor(COLOR_BTNHIGHLIGHT))));
            native.DrawLine(r.left, r.bottom - 1, r.left, r.top);
            native.DrawLine(r.left, r.top, r.right - 1, r.top);
            native.SetPen(wxPen(ToWxColour(GetSysColor(COLOR_BTNSHADOW))));
            native.DrawLine(r.right - 1, r.top, r.right - 1, r.bottom);
            dc.FillSolidRect(CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom), GetSysColor(COLOR_BTNFACE));
        } else if (i + 1 != m_layout.selected) {
            native.SetPen(wxPen(ToWxColour(GetSysColor(COLOR_GRAYTEXT))));
            // Reached only when the next tab is not the selected one, whose own left edge already
            // divides them. With tab 3 selected, neither 2 nor 3 gets a separator.
            native.DrawLine(tab.tabRect.right - 1, tab.textRect.top, tab.tabRect.right - 1, tab.textRect.bottom);
        }
        const bool bold = i == m_layout.active && m_layout.emphasis;
        int colour = COLOR_GRAYTEXT;
        // The active tab keeps the button text colour. A tab selected but not active has it until
        // the pointer makes it hot; the remaining tabs are grey.
        if (i == m_layout.active || (i == m_layout.selected && i != m_hot)) colour = COLOR_BTNTEXT;
        else if (i == m_hot) colour = COLOR_HOTLIGHT;
        native.SetFont(bold ? m_native->bold : m_native->normal);
        native.SetTextForeground(ToWxColour(GetSysColor(colour)));
        native.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // Keeps long text inside its own tab; the clipping ends with each turn of the loop.
        wxDCClipper clip(native, ToWx(tab.textRect));
        const int textHeight = native.GetCharHeight();
        native.DrawText(ToWx(tab.shown), tab.textRect.left, tab.textRect.top + (tab.textRect.Height() - textHeight) / 2);
    }
}

// Other messages.

int CTabbedMdiHeader::OnCreate(LPCREATESTRUCT cs)
{
    if (CWindow::OnCreate(cs) == -1) return -1;
    ensureSelectedVisible();
    return 0;
}

void CTabbedMdiHeader::OnSize(UINT type, int cx, int cy)
{
    CWindow::OnSize(type, cx, cy);
    // A narrower strip may hide the selected tab. Size messages caused by prepareLayout's own move
    // are skipped, since that layout is still running.
    if (!m_resizing) ensureSelectedVisible();
}

LRESULT CTabbedMdiHeader::OnSettingChange(WPARAM, LPARAM)
{
    // Both are made invalid first, because makeFonts leaves valid fonts alone and would keep the
    // old ones.
    m_native->normal = wxFont();
    m_native->bold = wxFont();
    m_native->makeFonts();
    ensureSelectedVisible();
    return 0;
}

void CTabbedMdiHeader::OnIdleUpdate()
{
    // Tracking sends messages and may move the focus, and their handlers could destroy this strip;
    // the copied flag outlives it, so it can be checked before the sync.
    const std::shared_ptr<bool> alive = m_alive;
    trackCursor();
    if (*alive) SyncWithFrame();
}

} // namespace Ostra
