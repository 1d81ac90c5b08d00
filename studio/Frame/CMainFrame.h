#pragma once
// The studio's one top-level window. It carries the menu bar, the accelerators and the status
// bar, routes every command its own table does not handle to the pane that registered for it,
// runs the idle pass, keeps the title and switches training mode. While no project is open a
// placeholder fills its work area.
#include "Frame/CCommandComboBox.h"
#include "Frame/CEmptyClientView.h"
#include "Frame/CZemToolBar.h"
#include "ostra/CAccelTable.h"
#include "ostra/CDocking.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CReBarCtrl.h"
#include "ostra/CStatusBar.h"
#include "teppaobj/CArray.h"

namespace Ostra {
class CMenu;
class CCmdUI;
class CDataExchange;
} // namespace Ostra

class CTreeTabView;
class CImageTabView;
class CElementBrowserFrame;
class CObjectsTreeView;
class CTrainingView;
class CBatchView;
class CPropertiesView;
class CImageView;
class CHypothesisView;
class CClassificationLogView;

// The project kinds as the frame tells menus and bands apart.
enum TProjectKind { PK_Layout = 0, PK_Classifier = 1 };

class CMainFrame : public Ostra::CFrameWindow, public Ostra::CDocking {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window and everything in it.
    bool Create();
    bool IsTrainingMode() const { return m_isTrainingMode; }
    // Large toolbar buttons: "ShouldUseLargeTollbars" as read when the frame was constructed.
    bool IsLargeToolbars() const { return m_isLargeToolbars; }

    // Panes; each is null while it does not exist (no project is open).
    CTreeTabView* GetTreeTabView() const { return nullptr; }
    CImageTabView* GetImageTabView() const { return nullptr; }
    CElementBrowserFrame* GetElementBrowserFrame() const { return nullptr; }
    CObjectsTreeView* GetObjectsTreeView() const { return nullptr; }
    CTrainingView* GetTrainingView() const { return nullptr; }
    CBatchView* GetBatchView() const { return nullptr; }
    CPropertiesView* GetPropertiesView() const { return nullptr; }
    CImageView* GetImageView() const { return nullptr; }
    CHypothesisView* GetHypothesisView() const { return nullptr; }
    CClassificationLogView* GetClassificationLogView() const { return nullptr; }
    bool IsElementBrowserShown() const { return false; }
    // The kind of the open project; a layout project while none is open.
    TProjectKind GetProjectKind() const { return PK_Layout; }

    // Command receivers: a pane lists the commands it takes (ids ended by 0) while it exists.
    void RegisterCommandReceiver(Ostra::CWindow* window, const Ostra::UINT* ids);
    void UnregisterCommandReceiver(Ostra::CWindow* window);
    // The first registration, in registration order, whose window exists, is enabled and lists the id.
    Ostra::CWindow* FindCommandReceiver(int id) const;

    void SetTrainingMode(bool on);
    void UpdateTitle();
    // The frame's title: the project's name with "*" while it has unsaved changes, then " - ",
    // then the studio's name; just the studio's name without a project.
    static TObj::CUnicodeString FormatTitle(bool hasProject, const TObj::CUnicodeString& projectName, bool isModified,
        const TObj::CUnicodeString& studioName);
    // The frame's normal rectangle at creation: the stored one brought back onto the work area
    // (a monitor it lay on may be gone), or, when none is stored, three quarters of the work
    // area in its middle.
    static TObj::CRect GetInitialRect(const TObj::CRect& stored, const TObj::CRect& workArea);
    // Removes the menu items that do not apply in the studio's state (popup menus about to open).
    static void PruneMenu(Ostra::CMenu& menu, bool isTraining, TProjectKind projectKind);

    // ---- Toolbars and their bands ----
    // The seven toolbars of bands 2-8 with their images, and the two combo boxes.
    void CreateToolbars();
    // The band layout from the settings, and back (when the window goes).
    void LoadToolbarBands();
    void SaveToolbarBands();
    // Swaps the tool band for the studio's state: 0 after training mode changed, 1 when a
    // project closes, 2 when one has opened.
    void SwitchToolbarBand(int mode);
    // The rebar's part of a switch: the target band takes the source's style, width and place
    // and shows while the source hides; then the layout-mode band shows or hides. A row that
    // band starts is started by the band after it while it is hidden; `nextBandBreak` keeps that
    // band's own row-start bit meanwhile.
    static void ApplyBandSwitch(Ostra::CReBarCtrl& rebar, const CToolbarBandSwitch& bandSwitch, bool showLayoutModeBand,
        bool& nextBandBreak);
    // The images of bands 4 and 5 for the image view's create-element sub-mode.
    void UpdateToolbarImages(bool createElementSubMode);
    void UpdateCreateElementToolTip(bool active);
    // Lets bands 8, 7 and 4 show their buttons' states at once.
    void UpdateToolbarButtons();
    // The zoom the image view reports, shown in the scale combo's edit field.
    void SetScaleText(const TObj::CUnicodeString& text);
    // Selects the layout-mode combo's item for an image-view show mode 0-3.
    void SelectLayoutMode(int mode);
    // The toolbar of a band 2-8; another band is an internal error.
    CZemToolBar& GetToolbar(int band);
    Ostra::CReBarCtrl& GetReBar() { return m_rebar; }
    CScaleComboBox& GetScaleComboBox() { return m_scaleCombo; }
    CLayoutModeComboBox& GetLayoutModeComboBox() { return m_layoutModeCombo; }

    Ostra::CStatusBar& GetStatusBarControl() { return m_statusBar; }
    Ostra::CAccelTable& GetLocalAccelTable() { return m_localAccelerators; }

    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    void OnIdleUpdate() override;
    TObj::CUnicodeString FindAccelName(Ostra::UINT id) override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

    void OnClose();
    void OnDestroy();

private:
    struct CReceiver {
        Ostra::CWindow* Window;
        TObj::CArray<int> Ids;
    };

    CEmptyClientView m_emptyView;
    TObj::CPointerArray<CReceiver> m_receivers;
    Ostra::CAccelTable m_localAccelerators;
    Ostra::CStatusBar m_statusBar;
    Ostra::CReBarCtrl m_rebar;
    CZemToolBar m_toolbars[7]; // bands 2 to 8
    CLayoutModeComboBox m_layoutModeCombo;
    CScaleComboBox m_scaleCombo;
    bool m_isTrainingMode = false;
    bool m_isLargeToolbars = true;
    bool m_createElementSubMode = true;
    // While the layout-mode band is hidden, the row-break bit the band after it had of its own.
    bool m_nextBandBreak = false;

    void pruneMenuTree(Ostra::CMenu& menu);
    void createStatusBar();
    TObj::CUnicodeString buttonToolTip(Ostra::UINT id);
    // Without an image view, the combos' commands keep their choice in the settings.
    bool applyComboCommand(Ostra::UINT id);
    void showComboSettings();
    void exchangeStatusBarVisibility(Ostra::CDataExchange* dx);
    void storeWindowPlacement();

    Ostra::LRESULT OnInitMenuPopup(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnToolbarDropDown(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnFeedback();
    void OnStatusBar();
    void OnUpdateStatusBar(Ostra::CCmdUI* ui);
    void OnUpdateEmptyPane(Ostra::CCmdUI* ui);
    void OnUpdateUserUnitsPane(Ostra::CCmdUI* ui);
    void OnUpdateToolPane(Ostra::CCmdUI* ui);
    void OnUpdateLaterCommand(Ostra::CCmdUI* ui);
    void OnUpdatePaneActivation(Ostra::CCmdUI* ui);
    void OnUpdateReferenceItem(Ostra::CCmdUI* ui);
};

// The application's main frame; null before it is created.
CMainFrame* GetMainFrame();

// Registers a pane as a command receiver for as long as this object lives.
class CCommandReceiverRegistration {
public:
    CCommandReceiverRegistration(Ostra::CWindow* window, const Ostra::UINT* ids);
    ~CCommandReceiverRegistration();
    CCommandReceiverRegistration(const CCommandReceiverRegistration&) = delete;
    CCommandReceiverRegistration& operator=(const CCommandReceiverRegistration&) = delete;

private:
    Ostra::CWindow* m_window;
};

// "MSG_SH_DOT" ... "MSG_SH_INCH" for the user-units types 0 to 4.
TObj::CUnicodeString GetUserUnitsName(int type);
