#pragma once
// Frame windows: the top-level window with its menu bar, status bar and accelerators, and the
// child frames the panes are made of. A frame routes commands to its own map and, for a
// top-level frame, to the application; its idle turn runs the update-UI pass of its menu bar and
// status bar. Before a menu of its menu bar opens, the frame gets WM_INITMENUPOPUP (wParam: the
// CMenu*) and may change the menu; the update-UI pass over that menu follows.
#include <memory>

#include "ostra/CAccelTable.h"
#include "ostra/CWindow.h"

namespace Ostra {

class CIcon;

class CDataExchange;
class CMenu;
class CStatusBar;

class CFrameWindow : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CFrameWindow();
    ~CFrameWindow() override;

    // An empty rectangle lets the desktop choose.
    static const CRect rectDefault;

    // A top-level frame without WS_CHILD in the style, else a child frame of `parent`.
    bool CreateFrame(const TObj::CUnicodeString& title, DWORD style, const CRect& rect = rectDefault,
        CWindow* parent = nullptr, UINT id = 0, DWORD exStyle = 0);
    // CreateFrame, then the icon, menu bar and main accelerator table of the resource id, each
    // when the resource module has it.
    bool LoadFrame(UINT resourceId, const TObj::CUnicodeString& title, DWORD style, CWindow* parent = nullptr,
        const CRect& rect = rectDefault, DWORD exStyle = 0);
    // The menu bar of a top-level frame from a menu resource; shortcut texts come from the main
    // accelerator table (FindAccelName). Loading again replaces the bar (and its CMenu) with a new one.
    bool LoadMenuBar(UINT resourceId);
    // While on, LoadMenuBar builds only the bar's titles, and the menus under them when they are
    // first needed: when GetMenu is called (the first idle time's update-UI pass calls it) or
    // when one of them opens. Keys reach their commands through the accelerator table meanwhile.
    void SetMenusBuiltWhenNeeded(bool whenNeeded) { m_menusWhenNeeded = whenNeeded; }
    // False while the bar's menus wait to be built.
    bool AreMenusBuilt() const { return m_pendingMenus == 0; }
    // The bar's menu, with every menu under it built.
    CMenu* GetMenu() const override;
    bool SetIcon(UINT iconResourceId);
    // The window's own icon (title bar, task switcher) from an icon made in the program; false for
    // a window that is not top-level or an invalid icon.
    bool SetIcon(const CIcon& icon);

    // The main accelerator table, offered every key pressed anywhere in the frame.
    CAccelTable& GetAccelTable() { return m_accelerators; }
    // A key pressed in one of the application's modeless windows, sent as the frame's command
    // when it is one of the frame's own keys (not of its panes'); a frame whose menu shows its
    // panes' keys offers those as well.
    virtual bool TranslateFrameAccelerator(const MSG* msg) { return m_accelerators.TranslateAccelerator(this, msg); }
    bool LoadAccelerators(UINT resourceId) { return m_accelerators.Add(resourceId); }
    // The shortcut text shown beside a command in menus.
    virtual TObj::CUnicodeString FindAccelName(UINT id);

    // The frame's status bar while its window exists.
    CStatusBar* GetStatusBar() const;
    // The status bar of the frame window `frame` while both windows exist, else null: for those
    // who keep a frame's handle past a moment in which it may go (a hint shown, a wait).
    static CStatusBar* StatusBarOf(HWND frame);
    void SetStatusBar(CStatusBar* statusBar);

    // Lays out the docked panes and the work area (frames that derive from CDocking). A call made
    // while the frame is laying out (a pane that changed its own size on being placed) does not
    // nest: the running layout goes round once more instead, a few times at most.
    virtual void RecalcLayout();
    // The smallest size (window size, pixels) the user can give a top-level frame.
    void SetMinTrackSize(const CSize& size);
    // The frame object is deleted when its window is destroyed.
    void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    // Data exchange between the frame's state and its controls or settings (see CDataExchange).
    virtual void DoDataExchange(CDataExchange* dx);
    // save false: fill; save true: validate, then save. False when a check failed.
    bool UpdateData(bool save = true);
    // Ends a dialog-like frame with a result; a plain frame is destroyed.
    virtual void CloseDialog(int result);

    HWND UnsubclassWindow() override;
    bool OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo) override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnIdleUpdate() override;
    // The update-UI pass over a menu (all its items, submenus included).
    void UpdateMenuUI(CMenu* menu);
    // The update-UI pass over the status bar's panes.
    void UpdateStatusBarUI();

    void OnSize(UINT type, int cx, int cy);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;
    void PostNcDestroy() override;
    // Called each time the menus of a bar that LoadMenuBar loaded are all built.
    virtual void OnMenusBuilt() {}

private:
    void buildPendingMenus();
    CAccelTable m_accelerators;
    HWND m_statusBar = nullptr;
    std::unique_ptr<CMenu> m_menu;
    bool m_menusWhenNeeded = false;
    UINT m_pendingMenus = 0; // the menu resource whose menus are still to be built
    bool m_autoDelete = false;
    bool m_layingOut = false;
    bool m_layoutAgain = false;
};

} // namespace Ostra
