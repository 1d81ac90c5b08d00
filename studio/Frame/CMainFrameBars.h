#pragma once
// The main frame's bars under the menu: the rebar, its seven toolbars (bands 2 to 8) with their
// images and tooltips, the band layout kept in the settings, the band switches for the studio's
// state, and the zoom and layout-mode combo boxes. The frame owns one and routes to it.
#include "Frame/CCommandComboBox.h"
#include "Frame/CZemToolBar.h"
#include "Shared/CToolbarBands.h"
#include "ostra/CReBarCtrl.h"
#include "ostra/Controls.h"

class CMainFrame;

class CMainFrameBars {
public:
    // Large toolbar buttons: "ShouldUseLargeTollbars" as read when the bars were made.
    explicit CMainFrameBars(CMainFrame& frame);
    CMainFrameBars(const CMainFrameBars&) = delete;
    CMainFrameBars& operator=(const CMainFrameBars&) = delete;

    // Creates the rebar docked at the frame's top, the toolbars and combos, and lays out the
    // bands from the settings.
    void Create(int width);
    bool IsLargeToolbars() const { return m_isLargeToolbars; }

    // The seven toolbars of bands 2-8 with their images, and the two combo boxes; the bars are
    // left in their update batch (Create ends it).
    void CreateToolbars();
    // The buttons' tool tips: each command's menu text with its shortcut (the frame's menus
    // must be built, which asks for them).
    void SetButtonToolTips();
    bool HasToolbars() const;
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
    // The idle pass: the visible bars of bands 2 to 8 show their buttons' states.
    void UpdateVisibleToolbars();
    // The zoom the image view reports, shown in the scale combo's edit field.
    void SetScaleText(const TObj::CUnicodeString& text);
    // Selects the layout-mode combo's item for an image-view show mode 0-3.
    void SelectLayoutMode(int mode);
    // Without an image view, the combos' commands keep their choice in the settings; false for
    // another command.
    bool ApplyComboCommand(Ostra::UINT id);

    // The toolbar of a band 2-8; another band is an internal error.
    CZemToolBar& GetToolbar(int band);
    Ostra::CReBarCtrl& GetReBar() { return m_rebar; }
    CScaleComboBox& GetScaleComboBox() { return m_scaleCombo; }
    CLayoutModeComboBox& GetLayoutModeComboBox() { return m_layoutModeCombo; }
    Ostra::CStatic& GetLayoutModeLabel() { return m_layoutModeLabel; }

private:
    CMainFrame& m_frame;
    Ostra::CReBarCtrl m_rebar;
    CZemToolBar m_toolbars[7]; // bands 2 to 8
    // Says what the layout-mode combo filters: its items alone ("Blocks") do not.
    Ostra::CStatic m_layoutModeLabel;
    CLayoutModeComboBox m_layoutModeCombo;
    CScaleComboBox m_scaleCombo;
    bool m_isLargeToolbars = true;
    bool m_createElementSubMode = true;
    // While the layout-mode band is hidden, the row-break bit the band after it had of its own.
    bool m_nextBandBreak = false;

    TObj::CUnicodeString buttonToolTip(Ostra::UINT id);
    void showComboSettings();
};
