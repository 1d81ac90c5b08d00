/*
 * Implements top-level frames: their native window, menu bar, accelerators, status bar, pane
 * layout and data exchange. LoadFrame creates the frame hidden and loads its resources before
 * showing it. The popups of the menu bar may be left empty until GetMenu, an opening menu or idle
 * time asks for them. Idle time and opening menus also run the command updates that enable items
 * and fill status panes. Handlers called on the way may destroy the frame, so the code looks the
 * window up again after calling them.
 */
#include "ostra/CFrameWindow.h"

#include <algorithm>
#include <utility>

#include "ostra/CIcon.h"
#include "ostra/internal/NativeDraw.h"

#include "ostra/CDataExchange.h"
#include "ostra/CDocking.h"
#include "ostra/CMenu.h"
#include "ostra/CStatusBar.h"
#include "ostra/CWinApp.h"
#include "ostra/internal/BusyFlag.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeMenu.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {

class OstraFrame : public wxFrame {
public:
    OstraFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size, long style)
        : wxFrame(parent, id, title, pos, size, style) {}
    ~OstraFrame() override { NativeWindowDestroyed(this); }
};

// Update-UI of one status pane: a disabled pane shows no text.
class CStatusPaneCmdUI : public CCmdUI {
public:
    CStatusPaneCmdUI(CStatusBar* bar, int index) : CCmdUI(bar->GetItemID(index)), m_bar(bar) { m_nIndex = static_cast<UINT>(index); }
    void Enable(bool on) override
    {
        CCmdUI::Enable(on);
        // Enabling the pane again does not bring its text back; the update handler has to call
        // SetText after Enable(true).
        if (!on) m_bar->SetPaneText(static_cast<int>(m_nIndex), {});
    }
    void SetText(const TObj::CUnicodeString& text) override
    {
        CCmdUI::SetText(text);
        m_bar->SetPaneText(static_cast<int>(m_nIndex), IsEnabled() ? text : TObj::CUnicodeString());
    }

private:
    CStatusBar* m_bar;
};

// The hint on show: the menu that showed it, its frame and the message line it covered.
struct CShownMenuHint {
    wxMenu* menu = nullptr;
    HWND frame = nullptr;
    TObj::CUnicodeString covered;
};
CShownMenuHint g_menuHint;

} // namespace

void ShowMenuHint(CWindow* window, wxMenu* menu)
{
    // An earlier hint must go first, or its text would be saved as the message it covered and stay
    // in the bar for good.
    HideMenuHint(nullptr);
    auto* frame = window ? dynamic_cast<CFrameWindow*>(window->GetTopLevelParent()) : nullptr;
    CStatusBar* bar = frame ? CFrameWindow::StatusBarOf(frame->GetSafeHwnd()) : nullptr;
    if (bar == nullptr || menu == nullptr) return;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        // The bar has room for one hint, so the first disabled item with a help text supplies it;
        // items in submenus are not searched.
        if (item->IsEnabled() || item->GetHelp().empty()) continue;
        g_menuHint = {menu, frame->GetSafeHwnd(), bar->GetMessageText()};
        bar->SetMessageText(FromWx(item->GetHelp()));
        return;
    }
}

void HideMenuHint(wxMenu* menu)
{
    // Null hides whatever hint is on show. Another menu's closing, such as that of a submenu,
    // leaves the hint of this one in place.
    if (g_menuHint.menu == nullptr || (menu && menu != g_menuHint.menu)) return;
    // The frame is kept as a handle and looked up here, so a frame that went in the meantime is
    // skipped.
    if (CStatusBar* bar = CFrameWindow::StatusBarOf(g_menuHint.frame)) bar->SetMessageText(g_menuHint.covered);
    g_menuHint = {};
}

void BindTopLevelEvents(wxTopLevelWindow* w)
{
    w->Bind(wxEVT_CLOSE_WINDOW, [w](wxCloseEvent& e) {
        CWindow* window = LookupWindow(w);
        if (window == nullptr) {
            e.Skip();
            return;
        }
        // A WM_CLOSE that no handler takes destroys the window. If a handler took it and the
        // window is still there, the close is refused, unless the toolkit allows no veto; then the
        // window is destroyed after all. The lookups make sure that a handler has not already
        // destroyed the window.
        if (!DispatchNative(w, WM_CLOSE, 0, 0)) {
            // The window's own work for WM_CLOSE: it goes.
            if (LookupWindow(w) == window) window->DestroyWindow();
            return;
        }
        if (LookupWindow(w) == window) {
            if (e.CanVeto()) e.Veto();
            else window->DestroyWindow();
        }
    });
    w->Bind(wxEVT_MENU_OPEN, [w](wxMenuEvent& e) {
        e.Skip();
        auto* frame = dynamic_cast<CFrameWindow*>(LookupWindow(w));
        if (frame == nullptr || e.GetMenu() == nullptr) return;
        // A menu opened before the first idle time is built now.
        frame->GetMenu();
        CMenu menu;
        // The wrapper lives for this event, so a WM_INITMENUPOPUP handler must not keep the
        // pointer it gets.
        AttachMenu(menu, nullptr, e.GetMenu());
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(&menu), 0);
        // The items are updated before the hint is chosen, because ShowMenuHint goes by which
        // items are disabled.
        if (LookupWindow(w) == frame) frame->UpdateMenuUI(&menu);
        if (LookupWindow(w) == frame) ShowMenuHint(frame, e.GetMenu());
    });
    w->Bind(wxEVT_MENU_CLOSE, [](wxMenuEvent& e) {
        e.Skip();
        HideMenuHint(e.GetMenu());
    });
}

const CRect CFrameWindow::rectDefault;

BEGIN_MESSAGE_MAP(CFrameWindow, CWindow)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CFrameWindow::CFrameWindow() = default;

CFrameWindow::~CFrameWindow()
{
    // The window goes before the members its handlers use.
    if (GetSafeHwnd()) {
        // With m_autoDelete still set, PostNcDestroy would delete this object a second time while
        // its destructor runs.
        m_autoDelete = false;
        DestroyWindow();
    }
}

HWND CFrameWindow::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text)
{
    // A frame with WS_CHILD is a plain child window and gets none of the close and menu handling
    // bound below.
    if (cs.style & WS_CHILD) return CWindow::CreateNativeWindow(cs, text);
    long style = wxDEFAULT_FRAME_STYLE;
    if (!(cs.style & WS_THICKFRAME)) style &= ~static_cast<long>(wxRESIZE_BORDER);
    if (!(cs.style & WS_MAXIMIZEBOX)) style &= ~static_cast<long>(wxMAXIMIZE_BOX);
    if (!(cs.style & WS_MINIMIZEBOX)) style &= ~static_cast<long>(wxMINIMIZE_BOX);
    // If either the width or the height is not positive, the position is dropped as well: a
    // rectangle at (100,50) of size 0 by 0 opens where the toolkit likes.
    const bool defaultRect = cs.cx <= 0 || cs.cy <= 0;
    auto* frame = new OstraFrame(ToWx(cs.hwndParent), WxId(cs.id), ToWx(text),
        defaultRect ? wxDefaultPosition : wxPoint(cs.x, cs.y), defaultRect ? wxDefaultSize : wxSize(cs.cx, cs.cy), style);
    BindTopLevelEvents(frame);
    if (cs.style & WS_MAXIMIZE) frame->Maximize(true);
    return ToHandle(frame);
}

bool CFrameWindow::CreateFrame(const TObj::CUnicodeString& title, DWORD style, const CRect& rect, CWindow* parent, UINT id,
    DWORD exStyle)
{
    return CreateEx(exStyle, "OstraFrame", title, style, rect, parent, id);
}

bool CFrameWindow::LoadFrame(UINT resourceId, const TObj::CUnicodeString& title, DWORD style, CWindow* parent,
    const CRect& rect, DWORD exStyle)
{
    // WS_VISIBLE is held back so that the frame first appears with its icon and menu bar in place.
    const bool visible = style & WS_VISIBLE;
    if (!CreateFrame(title, style & ~static_cast<DWORD>(WS_VISIBLE), rect, parent, 0, exStyle)) return false;
    SetIcon(resourceId);
    // The accelerators come before the menu bar, whose item labels ask FindAccelName for their key
    // names.
    LoadAccelerators(resourceId);
    LoadMenuBar(resourceId);
    if (visible) ShowWindow(SW_SHOW);
    return true;
}

bool CFrameWindow::LoadMenuBar(UINT resourceId)
{
    auto* frame = dynamic_cast<wxFrame*>(Native(this));
    const CMenuTemplate* t = FindMenuTemplate(resourceId);
    if (frame == nullptr || t == nullptr) return false;
    wxMenuBar* bar = BuildMenuBar(*t, [this](UINT id) { return FindAccelName(id); }, !m_menusWhenNeeded);
    // A bar built again replaces the one before, which the frame gives back to be deleted.
    wxMenuBar* previous = frame->GetMenuBar();
    // The wrapper is attached to the old bar, so it goes before that bar is deleted.
    m_menu.reset();
    frame->SetMenuBar(bar);
    delete previous;
    m_menu = std::make_unique<CMenu>();
    AttachMenu(*m_menu, bar, nullptr);
    // The resource id doubles as the mark that popups are still to be built; 0 means nothing is
    // pending. OnMenusBuilt runs here when they are built at once, or else at the end of
    // buildPendingMenus.
    m_pendingMenus = m_menusWhenNeeded ? resourceId : 0;
    if (!m_menusWhenNeeded) OnMenusBuilt();
    return true;
}

void CFrameWindow::buildPendingMenus()
{
    if (m_pendingMenus == 0) return;
    // The mark is cleared before the work, so a GetMenu call from OnMenusBuilt does not build the
    // menus twice.
    const UINT resourceId = std::exchange(m_pendingMenus, 0);
    auto* frame = dynamic_cast<wxFrame*>(Native(this));
    const CMenuTemplate* t = FindMenuTemplate(resourceId);
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (t == nullptr || bar == nullptr) return;
    // Menus are matched to the template by position. The smaller count keeps both lists in range
    // if the bar has gained or lost menus since it was loaded.
    const size_t count = std::min(bar->GetMenuCount(), t->items.size());
    for (size_t i = 0; i < count; i++)
        if (t->items[i].kind == CMenuItemTemplate::Popup)
            BuildMenu(bar->GetMenu(i), t->items[i].children, [this](UINT id) { return FindAccelName(id); });
    OnMenusBuilt();
}

CMenu* CFrameWindow::GetMenu() const
{
    // Building on demand hides behind a const getter, so the first call may change the menu bar
    // and run OnMenusBuilt.
    const_cast<CFrameWindow*>(this)->buildPendingMenus();
    return m_menu.get();
}

bool CFrameWindow::SetIcon(UINT iconResourceId)
{
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(Native(this));
    wxImage image;
    if (tlw == nullptr || !LoadResourceImage("Icon", iconResourceId, image)) return false;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    tlw->SetIcon(icon);
    return true;
}

bool CFrameWindow::SetIcon(const CIcon& icon)
{
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(Native(this));
    if (tlw == nullptr || !icon.IsValid()) return false;
    wxIcon native;
    native.CopyFromBitmap(wxBitmap(icon.State().image));
    tlw->SetIcon(native);
    return true;
}

CStatusBar* CFrameWindow::GetStatusBar() const
{
    // The bar is found anew from its handle on each call; the result is null when the handle leads
    // to no CStatusBar.
    return dynamic_cast<CStatusBar*>(CWindow::FromHandlePermanent(m_statusBar));
}

CStatusBar* CFrameWindow::StatusBarOf(HWND frame)
{
    auto* window = dynamic_cast<CFrameWindow*>(CWindow::FromHandlePermanent(frame));
    CStatusBar* bar = window ? window->GetStatusBar() : nullptr;
    return bar && bar->GetSafeHwnd() ? bar : nullptr;
}

// The handle is taken now, so the bar must already have its window; set earlier, it would be
// stored as null.
void CFrameWindow::SetStatusBar(CStatusBar* statusBar) { m_statusBar = statusBar ? statusBar->GetSafeHwnd() : nullptr; }

TObj::CUnicodeString CFrameWindow::FindAccelName(UINT id) { return m_accelerators.FindAccelName(id); }

void CFrameWindow::RecalcLayout()
{
    // The layout work comes from CDocking, which a derived frame mixes in; a frame without it has
    // nothing to lay out.
    auto* docking = dynamic_cast<CDocking*>(this);
    if (GetSafeHwnd() == nullptr || docking == nullptr) return;
    // Placing a pane sends it a size event, and a pane that then fits its own height (the rebar)
    // asks for a layout again. Nesting that call could go on until the stack runs out whenever
    // the toolkit does not give a pane the size it was given (a window manager sizing the frame
    // at the same time); the running layout starts over with what the panes now are instead.
    if (m_layingOut) {
        m_layoutAgain = true;
        return;
    }
    CBusyFlag busy(m_layingOut);
    constexpr int MaxPasses = 4;
    // A pass is repeated only if a pane asked for a layout during it. Panes that never settle stop
    // after 4 passes, with the last placement kept.
    for (int pass = 0; pass < MaxPasses; pass++) {
        m_layoutAgain = false;
        docking->LayoutDocking(GetClientRect());
        if (!m_layoutAgain) break;
    }
}

void CFrameWindow::OnSize(UINT, int, int)
{
    RecalcLayout();
    Default();
}

HWND CFrameWindow::UnsubclassWindow()
{
    // The menu bar stays with the native frame, which the toolkit destroys later with its bars.
    m_menu.reset();
    return CWindow::UnsubclassWindow();
}

void CFrameWindow::DoDataExchange(CDataExchange*) {}

bool CFrameWindow::UpdateData(bool save)
{
    try {
        if (!save) {
            CDataExchange fill(this, CDataExchange::Fill);
            DoDataExchange(&fill);
            return true;
        }
        // Saving runs the exchange twice: the first pass checks each field, the second stores
        // them, so a rejected field leaves the data untouched. DoDataExchange must therefore stand
        // being run twice in a row.
        CDataExchange validate(this, CDataExchange::Validate);
        DoDataExchange(&validate);
        CDataExchange store(this, CDataExchange::Save);
        DoDataExchange(&store);
        return true;
    } catch (const TObj::CUserException&) {
        return false;
    }
}

// The result code is dropped, since a frame has no modal loop waiting for it.
void CFrameWindow::CloseDialog(int) { DestroyWindow(); }

bool CFrameWindow::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // The window's own handlers come first, so a frame can override a command of the application.
    if (CWindow::OnCmdMsg(id, code, extra, handlerInfo)) return true;
    // Commands that no window handles go to the application, from top-level frames.
    if (!(GetStyle() & WS_CHILD)) {
        if (CWinApp* app = GetApp()) return app->OnCmdMsg(id, code, extra, handlerInfo);
    }
    return false;
}

bool CFrameWindow::PreTranslateMessage(MSG* msg)
{
    // Accelerators act on key presses alone; false lets every other message take its normal way.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
    return m_accelerators.TranslateAccelerator(this, msg);
}

void CFrameWindow::SetMinTrackSize(const CSize& size)
{
    if (wxWindow* w = ToWx(GetSafeHwnd())) w->SetMinSize(wxSize(size.cx, size.cy));
}

void CFrameWindow::OnIdleUpdate()
{
    // The frame's own bar, its menus built first (a derived frame may answer GetMenu otherwise).
    buildPendingMenus();
    if (m_menu) UpdateMenuUI(m_menu.get());
    UpdateStatusBarUI();
}

void CFrameWindow::UpdateMenuUI(CMenu* menu)
{
    if (menu) menu->UpdateItems(this);
}

void CFrameWindow::UpdateStatusBarUI()
{
    // An update handler may destroy the frame or its status bar, so the window, the bar and its
    // pane count are read again on each round.
    for (int i = 0; GetSafeHwnd(); i++) {
        CStatusBar* bar = GetStatusBar();
        if (bar == nullptr || i >= bar->GetCount()) break;
        // A pane with id 0 has no command to ask for its state, so its text is left alone.
        if (bar->GetItemID(i) == 0) continue;
        CStatusPaneCmdUI ui(bar, i);
        ui.DoUpdate(this, false);
    }
}

void CFrameWindow::PostNcDestroy()
{
    // The object must come from new when m_autoDelete is set, and nothing may touch a member after
    // this call.
    if (m_autoDelete) delete this;
}

} // namespace Ostra
