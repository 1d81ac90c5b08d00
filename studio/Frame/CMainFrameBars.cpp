/*
 * Builds the rebar under the frame's menu, fills it with toolbars, a layout mode combo and a scale
 * combo, and keeps them in step with the shell settings and the studio's state. Create comes
 * first: it makes the toolbars, then the bands that hold them, and the other methods work on those
 * windows. Switching modes swaps one tool band for another in place and shows or hides the layout
 * mode band. A combo command is written to the shell settings, and the combos are then set again
 * from those settings, so both show what is stored.
 */
#include "Frame/CMainFrameBars.h"

#include "CommandIds.h"
#include "Frame/CMainFrame.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDC.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

// Styles of the bars, as their common-controls numbers.
const DWORD ReBarStyle = 0x5600A748;
const DWORD ToolBarStyle = 0x5600094C;

} // namespace

CMainFrameBars::CMainFrameBars(CMainFrame& frame) : m_frame(frame)
{
    // Read before any bar exists, because CreateToolbars and UpdateToolbarImages both choose their
    // image sets by this flag.
    m_isLargeToolbars = GetShellSettings().ShouldUseLargeTollbars;
}

// The frame's window must exist already, since the rebar is made as its child. A window that
// cannot be created is an internal error.
void CMainFrameBars::Create(int width)
{
    if (!m_rebar.Create(ReBarStyle, CRect(0, 0, width, 0), &m_frame, IDC_REBAR)) TOBJ_INTERNAL_ERROR();
    m_frame.AddDockedPane(&m_rebar, CDocking::DockTop);
    // The bars take every change and the rebar its bands before anything is built or laid out:
    // each shown bar is built once, a hidden one when it first shows, and the bands are laid
    // out once, with the bars' sizes.
    m_rebar.SetRedraw(false);
    // The toolbars come before the bands because each band is inserted with its toolbar as the
    // child window.
    CreateToolbars();
    LoadToolbarBands();
    // Ends the batch that CreateToolbars began on each bar with BeginUpdate; the two must stay
    // paired.
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand; band++) GetToolbar(band).EndUpdate();
    m_rebar.SetRedraw(true);
}

// Hidden bars are skipped. The frame's window is tested again before each bar, so the loop stops
// as soon as the window is gone.
void CMainFrameBars::UpdateVisibleToolbars()
{
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand && m_frame.GetSafeHwnd(); band++)
        if (GetToolbar(band).IsWindowVisible()) GetToolbar(band).UpdateButtons(&m_frame, true);
}

// Band ids start at GeneralBand while the array starts at 0, hence the subtraction. The loops in
// this class rely on the ids from GeneralBand to LayoutModeBand having no gaps; an id outside them
// is an internal error.
CZemToolBar& CMainFrameBars::GetToolbar(int band)
{
    if (band < ToolbarBands::GeneralBand || band > ToolbarBands::LayoutModeBand) TOBJ_INTERNAL_ERROR();
    return m_toolbars[band - ToolbarBands::GeneralBand];
}

// Empty when there is no menu or the command has no text in it. A text "Open" with the shortcut
// "Ctrl+O" gives "Open (Ctrl+O)"; without a shortcut the text stands alone.
CUnicodeString CMainFrameBars::buttonToolTip(UINT id)
{
    // The command's menu text, with its shortcut.
    CUnicodeString text = m_frame.GetMenu() != nullptr ? m_frame.GetMenu()->GetItemText(id) : CUnicodeString();
    const CUnicodeString shortcut = m_frame.FindAccelName(id);
    if (!text.IsEmpty() && !shortcut.IsEmpty()) text += u" (" + shortcut + u")";
    return text;
}

void CMainFrameBars::CreateToolbars()
{
    // Every bar takes all its changes in one rebuild of its native buttons, when Create ends
    // their batch.
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand; band++) {
        CZemToolBar& toolbar = GetToolbar(band);
        // These two bars carry the create-element button, which opens a drop-down, so they need
        // the style that draws drop-down arrows.
        const bool toolBand = band == ToolbarBands::LayoutToolsBand || band == ToolbarBands::TrainingToolsBand;
        if (!toolbar.CreateEx(&m_rebar, toolBand ? (TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_HIDECLIPPEDBUTTONS)
                                                  : TBSTYLE_EX_HIDECLIPPEDBUTTONS,
                ToolBarStyle, toolBand ? IDC_TOOL_BAND : 0))
            TOBJ_INTERNAL_ERROR();
        // The bar's parent is the rebar, so the frame has to be named as its owner explicitly.
        toolbar.SetOwner(&m_frame);
        toolbar.BeginUpdate();
    }
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand; band++) {
        CZemToolBar& toolbar = GetToolbar(band);
        const bool toolBand = band == ToolbarBands::LayoutToolsBand || band == ToolbarBands::TrainingToolsBand;
        const CToolbarResources resources = ToolbarBands::GetResources(band, m_isLargeToolbars, true);
        // Without the resource module the bars stay empty; the studio still starts.
        toolbar.LoadToolBar(resources.Toolbar);
        if (toolBand) {
            // The index is negative when the bar has no such button, as when its resource did not
            // load. The drop-down bit is added to the button's style so that its other bits
            // survive.
            const int index = toolbar.CommandToIndex(ID_TOOL_CREATE_ELEMENT);
            if (index >= 0) toolbar.SetButtonStyle(index, toolbar.GetButtonStyle(index) | BTNS_DROPDOWN);
        }
        toolbar.LoadImages(resources.Images[0], resources.Images[1], resources.Images[2]);
    }

    // Equal heights: every bar gets the button height of band 4.
    CSize padding = GetToolbar(ToolbarBands::GeneralBand).GetPadding();
    padding.cy += GetToolbar(ToolbarBands::LayoutToolsBand).GetBitmapSize().cy -
        GetToolbar(ToolbarBands::GeneralBand).GetBitmapSize().cy;
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand; band++)
        GetToolbar(band).SetPadding(padding);

    // Made on their toolbars at once: moving a control onto a native toolbar later is not
    // reliable with the toolkit.
    if (!m_layoutModeCombo.Create(&GetToolbar(ToolbarBands::LayoutModeBand), ID_SCALE_COMBO) ||
        !m_scaleCombo.Create(&GetToolbar(ToolbarBands::ScaleBand), ID_SCALE_COMBO))
        TOBJ_INTERNAL_ERROR();
    CZemToolBar& modeBar = GetToolbar(ToolbarBands::LayoutModeBand);
    const CUnicodeString label = CMessage("MSG_SH_LAYOUT_MODE_LABEL").UnicodeStr();
    if (!m_layoutModeLabel.Create(label, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &modeBar, ID_LAYOUT_MODE_LABEL))
        TOBJ_INTERNAL_ERROR();
    // The label is created with a size of 1 by 1 because its text can only be measured once its
    // window exists; it then gets the measured size plus 6 pixels of width.
    const CSize extent = CClientDC(&m_layoutModeLabel).GetTextExtent(label);
    m_layoutModeLabel.MoveWindow(CRect(0, 0, extent.cx + 6, extent.cy), false);
    modeBar.SetButtonControl(ID_LAYOUT_MODE_LABEL, &m_layoutModeLabel);
    modeBar.SetButtonControl(ID_LAYOUT_MODE_COMBO, &m_layoutModeCombo);
    GetToolbar(ToolbarBands::ScaleBand).SetButtonControl(ID_SCALE_COMBO, &m_scaleCombo);
    // Comes last, as it selects entries in both combos and they must exist by then.
    showComboSettings();
}

bool CMainFrameBars::HasToolbars() const { return m_rebar.GetSafeHwnd() != nullptr; }

void CMainFrameBars::SetButtonToolTips()
{
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand; band++) {
        CZemToolBar& toolbar = GetToolbar(band);
        // Items with id 0, such as separators, have no command and get no tooltip.
        for (int i = 0; i < toolbar.GetButtonCount(); i++)
            if (const UINT id = toolbar.GetItemID(i)) toolbar.SetButtonToolTip(id, buttonToolTip(id));
    }
    // The loop has just given the create-element button its plain menu text, so its own tooltip is
    // put back here, in the inactive wording.
    UpdateCreateElementToolTip(false);
}

void CMainFrameBars::LoadToolbarBands()
{
    for (const CToolbarBandInfo& band : ToolbarBands::LoadBands())
        m_rebar.InsertBand(-1, {static_cast<UINT>(band.Band), &GetToolbar(band.Band), band.Style, band.Width});
    // These two bands are inserted hidden at the end, so that ApplyBandSwitch can find them by id
    // when a mode needs them.
    for (int band : {ToolbarBands::ClassifierToolsBand, ToolbarBands::TrainingToolsBand})
        m_rebar.InsertBand(-1, {static_cast<UINT>(band), &GetToolbar(band), RBBS_BREAK | RBBS_GRIPPERALWAYS | RBBS_USECHEVRON | RBBS_HIDDEN, -1});
    m_frame.RecalcLayout();
}

void CMainFrameBars::SaveToolbarBands()
{
    CArray<CToolbarBandInfo> bands;
    // Only these five bands are stored. One whose data cannot be read is left out, and the rest
    // are still saved.
    for (int band : {2, 3, 4, 7, 8}) {
        const int index = m_rebar.IDToIndex(static_cast<UINT>(band));
        CReBarBandInfo info;
        if (!m_rebar.GetBandInfo(index, info)) continue;
        // Positions count the menu band before the toolbars. A band hidden for the studio's
        // state is stored as shown: the state it was hidden for is gone at the next start.
        bands.Add({band, info.Style & ~static_cast<unsigned>(RBBS_HIDDEN), index + 1, info.Width});
    }
    ToolbarBands::SaveBands(bands);
}

// When GetSwitch has no switch for the mode, the bands stay as they are. m_nextBandBreak is handed
// over by reference because it must last from the call that hides the layout mode band to the one
// that shows it again.
void CMainFrameBars::SwitchToolbarBand(int mode)
{
    CToolbarBandSwitch bandSwitch;
    const bool isTraining = m_frame.IsTrainingMode();
    if (!ToolbarBands::GetSwitch(mode, isTraining, m_frame.GetProjectKind() == PK_Classifier, bandSwitch)) return;
    ApplyBandSwitch(m_rebar, bandSwitch, ToolbarBands::IsLayoutModeBandShown(mode, isTraining), m_nextBandBreak);
}

void CMainFrameBars::ApplyBandSwitch(CReBarCtrl& rebar, const CToolbarBandSwitch& bandSwitch, bool showLayoutModeBand,
    bool& nextBandBreak)
{
    // The destructor turns drawing on again on every way out, including the early return below.
    struct CRedrawOff {
        CReBarCtrl& rebar;
        explicit CRedrawOff(CReBarCtrl& r) : rebar(r) { rebar.SetRedraw(false); }
        ~CRedrawOff() { rebar.SetRedraw(true); }
    } redrawOff(rebar);
    const int source = rebar.IDToIndex(static_cast<UINT>(bandSwitch.Source));
    CReBarBandInfo sourceInfo;
    if (!rebar.GetBandInfo(source, sourceInfo)) TOBJ_INTERNAL_ERROR();
    const int target = rebar.IDToIndex(static_cast<UINT>(bandSwitch.Target));
    // The target takes over the source's style and width, line break included, so the row looks
    // the same after the swap.
    if (!rebar.SetBandInfo(target, sourceInfo.Style, sourceInfo.Width)) TOBJ_INTERNAL_ERROR();
    rebar.MoveBand(target, source);
    // Indexes are looked up again because the move shifted them: with the source at 2 and the
    // target at 5, the target is now at 2 and the source at 3.
    rebar.ShowBand(rebar.IDToIndex(static_cast<UINT>(bandSwitch.Source)), false);
    rebar.ShowBand(rebar.IDToIndex(static_cast<UINT>(bandSwitch.Target)), true);

    const int index = rebar.IDToIndex(ToolbarBands::LayoutModeBand);
    CReBarBandInfo info;
    if (!rebar.GetBandInfo(index, info)) TOBJ_INTERNAL_ERROR();
    // Without this return, a second hide would record the break forced on the next band as that
    // band's own.
    if (rebar.IsBandVisible(index) == showLayoutModeBand) return;
    CReBarBandInfo next;
    if (index + 1 < rebar.GetBandCount() && (info.Style & RBBS_BREAK) && rebar.GetBandInfo(index + 1, next)) {
        // If the layout mode band starts a row, hiding it would let the next band slide up to the
        // row above. That band therefore gets a break, and its own state is remembered: one that
        // had none gets RBBS_BREAK on hiding and loses it on showing, while one that had it keeps
        // it.
        if (!showLayoutModeBand) {
            nextBandBreak = (next.Style & RBBS_BREAK) != 0;
            rebar.SetBandInfo(index + 1, next.Style | RBBS_BREAK, next.Width);
        } else if (!nextBandBreak) {
            rebar.SetBandInfo(index + 1, next.Style & ~static_cast<UINT>(RBBS_BREAK), next.Width);
        }
    }
    rebar.ShowBand(index, showLayoutModeBand);
}

void CMainFrameBars::UpdateToolbarImages(bool createElementSubMode)
{
    m_createElementSubMode = createElementSubMode;
    // Only these two bars have images that depend on the create-element submode.
    for (int band : {ToolbarBands::LayoutToolsBand, ToolbarBands::TrainingToolsBand}) {
        const CToolbarResources resources = ToolbarBands::GetResources(band, m_isLargeToolbars, createElementSubMode);
        GetToolbar(band).LoadImages(resources.Images[0], resources.Images[1], resources.Images[2]);
        GetToolbar(band).Invalidate();
    }
}

void CMainFrameBars::UpdateCreateElementToolTip(bool active)
{
    GetToolbar(ToolbarBands::LayoutToolsBand)
        .SetButtonToolTip(ID_TOOL_CREATE_ELEMENT,
            CMessage(active ? "MSG_SH_TOOL_CREATE_ELEMENT_ACTIVE" : "MSG_SH_TOOL_CREATE_ELEMENT_INACTIVE").UnicodeStr());
}

void CMainFrameBars::UpdateToolbarButtons()
{
    // Unlike UpdateVisibleToolbars, this updates its three bars even while they are hidden.
    for (int band : {ToolbarBands::LayoutModeBand, ToolbarBands::ScaleBand, ToolbarBands::LayoutToolsBand})
        GetToolbar(band).UpdateButtons(&m_frame, true);
}

void CMainFrameBars::SetScaleText(const CUnicodeString& text) { m_scaleCombo.SetEditText(text); }

void CMainFrameBars::SelectLayoutMode(int mode)
{
    m_layoutModeCombo.SetCurSel(m_layoutModeCombo.FindCommand(ToolbarBands::GetLayoutModeCommand(mode)));
}

void CMainFrameBars::showComboSettings()
{
    const CShellSettings& settings = GetShellSettings();
    // A stored mode above 3 leaves the combo's selection untouched.
    if (settings.LayoutShowMode <= 3) SelectLayoutMode(static_cast<int>(settings.LayoutShowMode));
    // The preset the settings hold; a zoom of the view's own shows as its percent.
    for (const ToolbarBands::CComboItem& item : ToolbarBands::GetScaleItems()) {
        const ToolbarBands::CScalePreset preset = ToolbarBands::GetScalePreset(item.Command);
        // The percent counts only for LST_Normal; a fit preset matches by its type alone, whatever
        // zoom is stored.
        if (preset.ScaleType == settings.LayoutScaleType && (preset.ScaleType != LST_Normal || preset.Percent == settings.LayoutScale)) {
            m_scaleCombo.SetCurSel(m_scaleCombo.FindCommand(item.Command));
            return;
        }
    }
    // Reached only when no preset matched: a plain zoom of 137 without a preset of its own shows
    // as "137%".
    SetScaleText(CUnicodeString::FromInt(settings.LayoutScale) + u"%");
}

// Changes only the settings and the combos. False means the id belongs to neither combo and
// nothing was changed. The tests need the command ids of each combo to be consecutive.
bool CMainFrameBars::ApplyComboCommand(UINT id)
{
    CShellSettings& settings = GetShellSettings();
    if (id >= ID_SCALE_800 && id <= ID_SCALE_BEST_FIT) {
        const ToolbarBands::CScalePreset preset = ToolbarBands::GetScalePreset(id);
        settings.LayoutScaleType = static_cast<TLayoutScaleType>(preset.ScaleType);
        // A fit mode has no percent of its own: the last zoom stays for the next plain zoom.
        if (preset.ScaleType == LST_Normal) settings.LayoutScale = preset.Percent;
    } else if (id >= ID_LAYOUT_MODE_BLOCKS && id <= ID_LAYOUT_MODE_SELECTED) {
        settings.LayoutShowMode = static_cast<unsigned long>(ToolbarBands::GetShowModeOfCommand(id));
    } else {
        return false;
    }
    showComboSettings();
    return true;
}

