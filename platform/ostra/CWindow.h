#pragma once
// A window of the framework. A CWindow object wraps one native window: it is created by
// Create/CreateEx (or attached to a control of a dialog), receives the window's messages through
// its message map, and is detached when the native window goes. The object and the native window
// live separately: destroying the object destroys the window; a window destroyed first (with its
// parent, for instance) leaves the object empty, and PostNcDestroy may delete it then.
#include <functional>
#include <memory>
#include <vector>

#include "ostra/CCmdTarget.h"
#include "ostra/MessageMap.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CDC;
class CFont;
class CMenu;
struct CWindowState;

// Told of every menu or accelerator command that a window's handlers took, after they ran: a
// test follows with it where a key went. Empty to stop.
void SetHandledCommandObserver(std::function<void(UINT command)> observer);

class CWindow : public CCmdTarget {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CWindow();
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Creation of a plain child window (a custom-drawn pane). The class name is kept only as
    // a name. False when the window could not be made or WM_CREATE answered -1.
    bool Create(const TObj::CUnicodeString& text, DWORD style, const CRect& rect, CWindow* parent, UINT id);
    bool CreateEx(DWORD exStyle, const char* className, const TObj::CUnicodeString& text, DWORD style,
        const CRect& rect, CWindow* parent, UINT id);
    virtual bool DestroyWindow();

    // Handles and the map from native windows to their objects.
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    // The object of a window; for a native control without one, a wrapper that lives as long
    // as the control. Null for a null handle.
    static CWindow* FromHandle(HWND hwnd);
    // Only objects created or attached by the program itself, never wrappers.
    static CWindow* FromHandlePermanent(HWND hwnd);
    static bool IsWindow(HWND hwnd);
    // Makes this object the window's object (subclassing a dialog control).
    bool SubclassWindow(HWND hwnd);
    bool SubclassDlgItem(UINT id, CWindow* parent);
    // The object lets go of its window, which stays. Also how an object lets go of a window that
    // is being destroyed: classes keeping state with the native window take theirs back here.
    virtual HWND UnsubclassWindow();

    // Messages. SendMessage dispatches at once through WindowProc; PostMessage queues the message
    // for the window and returns; a window gone by then gets nothing.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends a message to every descendant, depth first.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool deep = true);

    // Overridables of the message flow.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Keyboard messages pass here before they are dispatched, from the window that has the
    // focus up to its top-level window; true consumes the message.
    virtual bool PreTranslateMessage(MSG* msg);
    // Called at every idle turn of the message loop while the window exists.
    virtual void OnIdleUpdate() {}
    // Called after the window is gone; the object may delete itself here.
    virtual void PostNcDestroy() {}

    // Family.
    CWindow* GetParent() const;
    CWindow* SetParent(CWindow* newParent);
    CWindow* GetTopLevelParent() const;
    CWindow* GetDlgItem(UINT id) const;
    UINT GetDlgCtrlId() const;
    void SetDlgCtrlId(UINT id);
    bool IsChild(const CWindow* window) const;
    CWindow* GetWindow(bool firstChild) const;
    // Children in z-order (creation order).
    int GetChildCount() const;
    CWindow* GetChildAt(int index) const;

    // Text. SetWindowText sends WM_SETTEXT (lParam: a const TObj::CUnicodeString*), whose default
    // sets the native text.
    TObj::CUnicodeString GetWindowText() const;
    void SetWindowText(const TObj::CUnicodeString& text);
    TObj::CUnicodeString GetDlgItemText(UINT id) const;
    void SetDlgItemText(UINT id, const TObj::CUnicodeString& text);
    void CheckDlgButton(UINT id, int check);
    int IsDlgButtonChecked(UINT id) const;

    // Styles as Windows numbers; the framework acts on the bits it knows.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    bool ModifyStyle(DWORD remove, DWORD add);
    bool ModifyStyleEx(DWORD remove, DWORD add);
    // The class a window was created with; for controls of dialog templates the standard
    // control's class name ("Static", "Edit", "Button", "ComboBox", "ListBox"), else empty.
    const char* GetClassName() const;

    // Visibility, state and placement.
    bool ShowWindow(int showCommand);
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    bool IsIconic() const;
    bool IsZoomed() const;
    void MoveWindow(const CRect& rect, bool repaint = true);
    void MoveWindow(int x, int y, int cx, int cy, bool repaint = true) { MoveWindow(CRect(x, y, x + cx, y + cy), repaint); }
    bool SetWindowPos(const CWindow* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Puts the window above its siblings: a child drawn over siblings it overlaps.
    void BringWindowToTop();
    // A top-level window centred on its owner where the display server shows the owner, inside
    // the work area of the owner's monitor.
    void CenterWindow();
    // Screen coordinates.
    void GetWindowRect(CRect* rect) const;
    CRect GetWindowRect() const { CRect r; GetWindowRect(&r); return r; }
    void GetClientRect(CRect* rect) const;
    CRect GetClientRect() const { CRect r; GetClientRect(&r); return r; }
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    bool GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    // Where the window lies in its parent's client area (a top-level window: on the screen) as
    // the toolkit last placed it; empty without a window. Not read through the screen: a window
    // manager that moves the top-level window between two readings (framing one just shown)
    // would put them out of step.
    CRect GetRectInParent() const;
    bool SetWindowPlacement(const WINDOWPLACEMENT* placement);
    static CWindow* WindowFromPoint(CPoint screenPoint);

    // Focus and capture.
    CWindow* SetFocus();
    static CWindow* GetFocus();
    CWindow* SetCapture();
    static bool ReleaseCapture();
    static CWindow* GetCapture();

    // Cursor shown while the mouse is over the window (null: the default arrow).
    void SetCursor(HCURSOR cursor);
    // The font the window (a control) shows its text in; the font is copied.
    void SetFont(const CFont& font);

    // The window's own scroll bar (made with WS_VSCROLL or WS_HSCROLL; bar SB_VERT or SB_HORZ)
    // over the positions 0 .. maximum with a page of `page`, so the position goes up to
    // maximum - page + 1. The bar stays shown when the page covers the range, with nothing to move.
    void SetScrollBar(int bar, int position, int page, int maximum);
    int GetScrollPos(int bar) const;

    // Timers: WM_TIMER with the id every `elapse` milliseconds until killed.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    bool KillTimer(UINT_PTR id);

    // Painting.
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true);
    void UpdateWindow();

    // Dialog units of the window's font to pixels.
    CRect MapDialogRect(const CRect& rect) const;

    // The menu bar of a top-level frame; null for other windows.
    virtual CMenu* GetMenu() const { return nullptr; }

    // Default handlers of native messages; each lets the window do its normal work.
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnShowWindow(bool show, UINT status);
    void OnSetFocus(CWindow* oldWindow);
    void OnKillFocus(CWindow* newWindow);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnContextMenu(CWindow* window, CPoint point);
    void OnHScroll(UINT code, UINT pos, CWindow* scrollBar);
    void OnVScroll(UINT code, UINT pos, CWindow* scrollBar);
    BOOL OnSetCursor(CWindow* window, UINT hitTest, UINT message);
    void OnCaptureChanged(CWindow* window);
    void OnCancelMode();
    // WM_PARENTNOTIFY: a child was created or is being destroyed (message WM_CREATE or WM_DESTROY,
    // lParam the child's handle), unless the child has WS_EX_NOPARENTNOTIFY.
    void OnParentNotify(UINT message, LPARAM lParam);

    // Framework internals: the native window behind the handle, state kept beside it.
    CWindowState& State() const { return *m_state; }

protected:
    // Lets the window do its normal work for the message being handled.
    LRESULT Default();
    // Makes the native window; overridden by frames and dialogs.
    virtual HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text);

public:
    // Framework internals, called from the native side.
    void AttachHandle(HWND hwnd, bool permanent);
    void OnNativeDestroyed();

private:
    void setNativeText(const TObj::CUnicodeString& text);
    void notifyParent(UINT event);
    // Destruction of a window and the windows below it: WM_DESTROY to all, then the objects let
    // go of their native windows (collected in `gone`, children first), then PostNcDestroy.
    void sendDestroyToTree();
    void detachTree(std::vector<CWindow*>& gone);
    static void finishDestroy(const std::vector<CWindow*>& gone);
    HWND m_hWnd = nullptr;
    std::unique_ptr<CWindowState> m_state;
};

using CWnd = CWindow;

// True when `window` is `ancestor` or lies below it.
bool IsDescendant(const CWindow* ancestor, const CWindow* window);
// The least window size `window` asks for (WM_GETMINMAXINFO); zero for none, or without a window.
CSize GetMinimumWindowSize(CWindow* window);

// Window classes: what windows created with the class name share. The class style's CS_DBLCLKS
// lets double clicks arrive as WM_LBUTTONDBLCLK (without it a second press is a second
// WM_LBUTTONDOWN); the cursor shows over the window (null: the arrow); the background colour
// (a COLOR_ index, -1 for none) is painted before WM_PAINT. Returns the class name: `name`, or a
// name made up for the class when null. Registering a name again replaces its class.
const char* RegisterWindowClass(UINT classStyle, HCURSOR cursor = nullptr, int backgroundColor = -1,
    const char* name = nullptr);
// The colour of a system colour index (COLOR_), from the desktop's theme.
COLORREF GetSysColor(int index);
// Sizes of the desktop's window parts: SM_CXVSCROLL (a vertical scroll bar's width) and
// SM_CYCAPTION (a title bar's height); 0 for other indices.
enum : int { SM_CXVSCROLL = 2, SM_CYCAPTION = 4 };
int GetSystemMetrics(int index);
// Horizontal pixels per inch of the screen.
int GetScreenDpi();

// Cursors: the standard ones (IDC_) and those of the resource module by id.
HCURSOR LoadStandardCursor(UINT id);
HCURSOR LoadCursor(UINT resourceId);
// Sets the cursor shown now (until the mouse moves over another window).
HCURSOR SetCursor(HCURSOR cursor);
// The mouse pointer in screen coordinates.
CPoint GetCursorPosition();
// The desktop's warning sound (a refused action).
void MessageBeep(UINT type);

} // namespace Ostra
