#include "Frame/CMainFrame.h"

#include <algorithm>

#include "Frame/AppStartUp.h"
#include "Frame/CShellSettings.h"
#include "Frame/CTeppaApp.h"
#include "Frame/CToolbarBands.h"
#include "Unsup/WindowPositionCorrection.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDataExchange.h"
#include "ostra/CMenu.h"
#include "ostra/CPopupWindow.h"
#include "ostra/CWinApp.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/Trace.h"

using namespace Ostra;
using namespace TObj;

namespace {

const CCacheSetup<bool> StatusBarIsVisible(u"Shell", u"StatusBarIsVisible", true);

// The local accelerator tables of the panes, offered to menus and tooltips as well.
const char* const LocalAcceleratorTables[] = {"IDR_HYPOTHESES_LOCAL_ACCELERATORS", "IDR_BATCH_LOCAL_ACCELERATORS",
    "IDR_IMAGE_LOCAL_ACCELERATORS", "IDR_ELEMENTS_VIEW_LOCAL_ACCELERATORS"};

// The status bar panes in the order they are added: id, template text, flags.
struct CPaneInfo {
    UINT Id;
    char16_t TemplateChar;
    int TemplateLength;
    UINT Flags;
};
const CPaneInfo StatusPanes[] = {
    {0, u' ', 0, 0x10100},
    {91, u'W', 24, 0x40000},
    {92, u'W', 6, 0},
    {90, u'0', 14, 0},
    {93, u'W', 15, 0},
};

// Styles of the bars, as their common-controls numbers.
const DWORD ReBarStyle = 0x5600A748;
const DWORD ToolBarStyle = 0x5600094C;
const UINT ToolBandControlId = 40935;
const UINT CreateElementButton = 40559;
// The smallest frame a stored placement is brought back to.
const CSize MinimumSize(320, 240);

const char* const UserUnitsNames[] = {"MSG_SH_DOT", "MSG_SH_CM", "MSG_SH_MM", "MSG_SH_POINT", "MSG_SH_INCH"};

// Menu items removed where they do not apply. A popup is pruned by each rule whose marker item
// it holds; `stopUnlessTraining` ends the popup's rules after that one outside training mode.
enum TMenuCondition { MC_NotTraining, MC_LayoutProject, MC_ClassifierOrTraining, MC_Training, MC_ClassifierProject, MC_NotClassifier };
struct CPruneItem {
    UINT Id;
    bool WithSeparator;
};
struct CPruneRule {
    UINT Marker;
    TMenuCondition Condition;
    std::initializer_list<CPruneItem> Items;
    bool StopUnlessTraining;
};
const CPruneRule PruneRules[] = {
    {40190, MC_NotTraining, {{40914, false}, {40942, false}, {40944, false}}, false},
    {40190, MC_LayoutProject, {{40920, false}, {40952, false}}, true},
    {40190, MC_ClassifierOrTraining,
        {{40556, false}, {40918, false}, {40494, false}, {40426, false}, {40427, false}, {40435, true}, {40414, false},
            {40415, true}},
        false},
    {40190, MC_Training, {{40919, true}}, false},
    {40236, MC_LayoutProject, {{40579, false}}, false},
    {40236, MC_Training, {{40239, false}}, false},
    {40191, MC_NotTraining, {{40914, false}}, false},
    {40191, MC_LayoutProject, {{40919, true}}, true},
    {40191, MC_ClassifierOrTraining, {{40556, false}, {40918, false}, {40495, false}}, false},
    {40191, MC_Training, {{40191, false}, {40390, true}, {40230, false}}, false},
    {40203, MC_ClassifierOrTraining, {{40265, true}, {40266, false}, {40267, false}}, false},
    {40203, MC_ClassifierProject, {{40205, false}, {40212, false}, {40213, false}, {40204, false}}, false},
    {40564, MC_NotClassifier, {{40541, false}, {40580, true}}, false},
};


CMainFrame* theMainFrame = nullptr;

} // namespace

CMainFrame* GetMainFrame() { return theMainFrame; }

CUnicodeString GetUserUnitsName(int type)
{
    if (type < 0 || type >= static_cast<int>(std::size(UserUnitsNames))) TOBJ_INTERNAL_ERROR();
    return CMessage(UserUnitsNames[type]).UnicodeStr();
}

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWindow)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_INITMENUPOPUP, &CMainFrame::OnInitMenuPopup)
    ON_COMMAND(40165, &CMainFrame::OnStatusBar)
    ON_UPDATE_COMMAND_UI(40165, &CMainFrame::OnUpdateStatusBar)
    ON_UPDATE_COMMAND_UI(90, &CMainFrame::OnUpdateEmptyPane)
    ON_UPDATE_COMMAND_UI(91, &CMainFrame::OnUpdateEmptyPane)
    ON_UPDATE_COMMAND_UI(92, &CMainFrame::OnUpdateUserUnitsPane)
    ON_UPDATE_COMMAND_UI(93, &CMainFrame::OnUpdateToolPane)
    ON_UPDATE_COMMAND_UI_RANGE(40236, 40240, &CMainFrame::OnUpdatePaneActivation)
    ON_UPDATE_COMMAND_UI(40579, &CMainFrame::OnUpdatePaneActivation)
    ON_UPDATE_COMMAND_UI(40919, &CMainFrame::OnUpdateReferenceItem)
    // Commands whose windows, dialogs or open project the studio does not have yet: they stay
    // in the menus and accelerator tables, disabled.
    ON_UPDATE_COMMAND_UI(40010, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40034, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40491, &CMainFrame::OnUpdateLaterCommand)
    ON_COMMAND(40577, &CMainFrame::OnFeedback)
    ON_NOTIFY(TBN_DROPDOWN, ToolBandControlId, &CMainFrame::OnToolbarDropDown)
    ON_UPDATE_COMMAND_UI(40108, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40168, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40109, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40507, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40231, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40234, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40113, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40950, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40117, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40256, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(41275, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40504, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40505, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(41276, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40538, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40937, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40186, &CMainFrame::OnUpdateLaterCommand)
    ON_UPDATE_COMMAND_UI(40145, &CMainFrame::OnUpdateLaterCommand)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    m_isLargeToolbars = GetShellSettings().ShouldUseLargeTollbars;
    SetAutoDelete(true);
    theMainFrame = this;
}

CMainFrame::~CMainFrame()
{
    if (theMainFrame == this) theMainFrame = nullptr;
}

bool CMainFrame::Create()
{
    const CRect rect = GetInitialRect(GetShellSettings().MainFrameRect, GetDesktopWorkArea());
    if (!LoadFrame(101, CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr,
            rect, WS_EX_WINDOWEDGE))
        return false;
    for (const char* table : LocalAcceleratorTables) m_localAccelerators.Add(table);
    // A popup is measured before the notice of its opening prunes it, so the first opening would
    // show a gap where removed items were: the menus are pruned for the starting state now.
    if (CMenu* menu = GetMenu()) pruneMenuTree(*menu);
    createStatusBar();
    if (!m_rebar.Create(ReBarStyle, CRect(0, 0, rect.IsRectEmpty() ? 800 : rect.Width(), 0), this, 0xE81B))
        TOBJ_INTERNAL_ERROR();
    AddDockedPane(&m_rebar, DockTop);
    CreateToolbars();
    LoadToolbarBands();
    if (!m_emptyView.Create(this)) TOBJ_INTERNAL_ERROR();
    SetWorkAreaWindow(&m_emptyView);
    UpdateData(false);
    RecalcLayout();
    return true;
}

CRect CMainFrame::GetInitialRect(const CRect& stored, const CRect& workArea)
{
    if (workArea.IsRectEmpty()) return stored;
    if (stored.IsRectEmpty()) {
        const CSize size(workArea.Width() * 3 / 4, workArea.Height() * 3 / 4);
        const CPoint topLeft(workArea.left + (workArea.Width() - size.cx) / 2, workArea.top + (workArea.Height() - size.cy) / 2);
        return CRect(topLeft, size);
    }
    // The correction takes sizes up to 9999; a desktop of several large monitors can hold more.
    CRect rect(stored.TopLeft(), CSize(std::min(stored.Width(), 9999), std::min(stored.Height(), 9999)));
    WindowPositionCorrection::CorrectWindowRect(rect, MinimumSize, workArea);
    return rect;
}

void CMainFrame::createStatusBar()
{
    if (!m_statusBar.Create(this)) TOBJ_INTERNAL_ERROR();
    for (const CPaneInfo& pane : StatusPanes)
        m_statusBar.AddPane(pane.Id, CUnicodeString(pane.TemplateChar, pane.TemplateLength), pane.Flags);
    m_statusBar.SetDefaultMessage(CMessage("MSG_DEF_MESSAGE").UnicodeStr());
}

// ---- Toolbars and their bands ----

CZemToolBar& CMainFrame::GetToolbar(int band)
{
    if (band < ToolbarBands::GeneralBand || band > ToolbarBands::LayoutModeBand) TOBJ_INTERNAL_ERROR();
    return m_toolbars[band - ToolbarBands::GeneralBand];
}

CUnicodeString CMainFrame::buttonToolTip(UINT id)
{
    // The command's menu text, with its shortcut.
    CUnicodeString text = GetMenu() != nullptr ? GetMenu()->GetItemText(id) : CUnicodeString();
    const CUnicodeString shortcut = FindAccelName(id);
    if (!text.IsEmpty() && !shortcut.IsEmpty()) text += u" (" + shortcut + u")";
    return text;
}

void CMainFrame::CreateToolbars()
{
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand; band++) {
        CZemToolBar& toolbar = GetToolbar(band);
        const bool toolBand = band == ToolbarBands::LayoutToolsBand || band == ToolbarBands::TrainingToolsBand;
        const CToolbarResources resources = ToolbarBands::GetResources(band, m_isLargeToolbars, true);
        if (!toolbar.CreateEx(&m_rebar, toolBand ? (TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_HIDECLIPPEDBUTTONS)
                                                  : TBSTYLE_EX_HIDECLIPPEDBUTTONS,
                ToolBarStyle, toolBand ? ToolBandControlId : 0))
            TOBJ_INTERNAL_ERROR();
        toolbar.SetOwner(this);
        // Without the resource module the bars stay empty; the studio still starts.
        toolbar.LoadToolBar(resources.Toolbar);
        if (toolBand) {
            const int index = toolbar.CommandToIndex(CreateElementButton);
            if (index >= 0) toolbar.SetButtonStyle(index, toolbar.GetButtonStyle(index) | BTNS_DROPDOWN);
        }
        toolbar.LoadImages(resources.Images[0], resources.Images[1], resources.Images[2]);
        for (int i = 0; i < toolbar.GetButtonCount(); i++)
            if (const UINT id = toolbar.GetItemID(i)) toolbar.SetButtonToolTip(id, buttonToolTip(id));
    }
    UpdateCreateElementToolTip(false);

    // Equal heights: every bar gets the button height of band 4.
    CZemToolBar& tools = GetToolbar(ToolbarBands::LayoutToolsBand);
    CZemToolBar& general = GetToolbar(ToolbarBands::GeneralBand);
    tools.SetPadding(tools.GetPadding());
    CSize padding = general.GetPadding();
    padding.cy += tools.GetButtonSize().cy - general.GetButtonSize().cy;
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand; band++) {
        GetToolbar(band).SetPadding(padding);
        GetToolbar(band).Refresh();
    }

    // Made on their toolbars at once: moving a control onto a native toolbar later is not
    // reliable with the toolkit.
    if (!m_layoutModeCombo.Create(&GetToolbar(ToolbarBands::LayoutModeBand), 40406) ||
        !m_scaleCombo.Create(&GetToolbar(ToolbarBands::ScaleBand), 40406))
        TOBJ_INTERNAL_ERROR();
    GetToolbar(ToolbarBands::LayoutModeBand).SetButtonControl(41266, &m_layoutModeCombo);
    GetToolbar(ToolbarBands::ScaleBand).SetButtonControl(40406, &m_scaleCombo);
    showComboSettings();
}

void CMainFrame::LoadToolbarBands()
{
    for (const CToolbarBandInfo& band : ToolbarBands::LoadBands())
        m_rebar.InsertBand(-1, {static_cast<UINT>(band.Band), &GetToolbar(band.Band), band.Style, band.Width});
    for (int band : {ToolbarBands::ClassifierToolsBand, ToolbarBands::TrainingToolsBand})
        m_rebar.InsertBand(-1, {static_cast<UINT>(band), &GetToolbar(band), RBBS_BREAK | RBBS_GRIPPERALWAYS | RBBS_USECHEVRON | RBBS_HIDDEN, -1});
    RecalcLayout();
}

void CMainFrame::SaveToolbarBands()
{
    CArray<CToolbarBandInfo> bands;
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

void CMainFrame::SwitchToolbarBand(int mode)
{
    CToolbarBandSwitch bandSwitch;
    if (!ToolbarBands::GetSwitch(mode, m_isTrainingMode, GetProjectKind() == PK_Classifier, bandSwitch)) return;
    ApplyBandSwitch(m_rebar, bandSwitch, ToolbarBands::IsLayoutModeBandShown(mode, m_isTrainingMode), m_nextBandBreak);
}

void CMainFrame::ApplyBandSwitch(CReBarCtrl& rebar, const CToolbarBandSwitch& bandSwitch, bool showLayoutModeBand,
    bool& nextBandBreak)
{
    struct CRedrawOff {
        CReBarCtrl& rebar;
        explicit CRedrawOff(CReBarCtrl& r) : rebar(r) { rebar.SetRedraw(false); }
        ~CRedrawOff() { rebar.SetRedraw(true); }
    } redrawOff(rebar);
    const int source = rebar.IDToIndex(static_cast<UINT>(bandSwitch.Source));
    CReBarBandInfo sourceInfo;
    if (!rebar.GetBandInfo(source, sourceInfo)) TOBJ_INTERNAL_ERROR();
    const int target = rebar.IDToIndex(static_cast<UINT>(bandSwitch.Target));
    if (!rebar.SetBandInfo(target, sourceInfo.Style, sourceInfo.Width)) TOBJ_INTERNAL_ERROR();
    rebar.MoveBand(target, source);
    rebar.ShowBand(rebar.IDToIndex(static_cast<UINT>(bandSwitch.Source)), false);
    rebar.ShowBand(rebar.IDToIndex(static_cast<UINT>(bandSwitch.Target)), true);

    const int index = rebar.IDToIndex(ToolbarBands::LayoutModeBand);
    CReBarBandInfo info;
    if (!rebar.GetBandInfo(index, info)) TOBJ_INTERNAL_ERROR();
    if (rebar.IsBandVisible(index) == showLayoutModeBand) return;
    CReBarBandInfo next;
    if (index + 1 < rebar.GetBandCount() && (info.Style & RBBS_BREAK) && rebar.GetBandInfo(index + 1, next)) {
        if (!showLayoutModeBand) {
            nextBandBreak = (next.Style & RBBS_BREAK) != 0;
            rebar.SetBandInfo(index + 1, next.Style | RBBS_BREAK, next.Width);
        } else if (!nextBandBreak) {
            rebar.SetBandInfo(index + 1, next.Style & ~static_cast<UINT>(RBBS_BREAK), next.Width);
        }
    }
    rebar.ShowBand(index, showLayoutModeBand);
}

void CMainFrame::UpdateToolbarImages(bool createElementSubMode)
{
    m_createElementSubMode = createElementSubMode;
    for (int band : {ToolbarBands::LayoutToolsBand, ToolbarBands::TrainingToolsBand}) {
        const CToolbarResources resources = ToolbarBands::GetResources(band, m_isLargeToolbars, createElementSubMode);
        GetToolbar(band).LoadImages(resources.Images[0], resources.Images[1], resources.Images[2]);
        GetToolbar(band).Invalidate();
    }
}

void CMainFrame::UpdateCreateElementToolTip(bool active)
{
    GetToolbar(ToolbarBands::LayoutToolsBand)
        .SetButtonToolTip(CreateElementButton,
            CMessage(active ? "MSG_SH_TOOL_CREATE_ELEMENT_ACTIVE" : "MSG_SH_TOOL_CREATE_ELEMENT_INACTIVE").UnicodeStr());
}

void CMainFrame::UpdateToolbarButtons()
{
    for (int band : {ToolbarBands::LayoutModeBand, ToolbarBands::ScaleBand, ToolbarBands::LayoutToolsBand})
        GetToolbar(band).UpdateButtons(this, true);
}

void CMainFrame::SetScaleText(const CUnicodeString& text) { m_scaleCombo.SetEditText(text); }

void CMainFrame::SelectLayoutMode(int mode)
{
    m_layoutModeCombo.SetCurSel(m_layoutModeCombo.FindCommand(ToolbarBands::GetLayoutModeCommand(mode)));
}

void CMainFrame::showComboSettings()
{
    const CShellSettings& settings = GetShellSettings();
    if (settings.LayoutShowMode <= 3) SelectLayoutMode(static_cast<int>(settings.LayoutShowMode));
    // The preset the settings hold; a zoom of the view's own shows as its percent.
    for (const ToolbarBands::CComboItem& item : ToolbarBands::GetScaleItems()) {
        const ToolbarBands::CScalePreset preset = ToolbarBands::GetScalePreset(item.Command);
        if (preset.ScaleType == settings.LayoutScaleType && (preset.ScaleType != LST_Normal || preset.Percent == settings.LayoutScale)) {
            m_scaleCombo.SetCurSel(m_scaleCombo.FindCommand(item.Command));
            return;
        }
    }
    SetScaleText(CUnicodeString::FromInt(settings.LayoutScale) + u"%");
}

bool CMainFrame::applyComboCommand(UINT id)
{
    CShellSettings& settings = GetShellSettings();
    if (id >= 40452 && id <= 40461) {
        const ToolbarBands::CScalePreset preset = ToolbarBands::GetScalePreset(id);
        settings.LayoutScaleType = static_cast<TLayoutScaleType>(preset.ScaleType);
        // A fit mode has no percent of its own: the last zoom stays for the next plain zoom.
        if (preset.ScaleType == LST_Normal) settings.LayoutScale = preset.Percent;
    } else if (id >= 40518 && id <= 40521) {
        settings.LayoutShowMode = static_cast<unsigned long>(ToolbarBands::GetShowModeOfCommand(id));
    } else {
        return false;
    }
    showComboSettings();
    return true;
}

void CMainFrame::OnToolbarDropDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (header == nullptr) TOBJ_INTERNAL_ERROR();
    // The element kinds of the drop-down belong to the image view's create-element tool; without
    // an image view the button has no menu.
}

void CMainFrame::OnFeedback()
{
    if (!Ostra::OpenWithDesktop(AppStartUp::BuildFeedbackUrl(u"QDR")))
        TObj::Trace(u"The desktop's opener could not be started for the feedback page.");
}

// ---- Command receivers ----

void CMainFrame::RegisterCommandReceiver(CWindow* window, const UINT* ids)
{
    if (window == nullptr || ids == nullptr) TOBJ_INTERNAL_ERROR();
    auto* receiver = new CReceiver{window, {}};
    for (const UINT* id = ids; *id != 0; id++) receiver->Ids.Add(static_cast<int>(*id));
    m_receivers.Add(receiver);
}

void CMainFrame::UnregisterCommandReceiver(CWindow* window)
{
    for (int i = 0; i < m_receivers.Size(); i++) {
        if (m_receivers[i]->Window == window) {
            m_receivers.DeleteAt(i);
            return;
        }
    }
}

CWindow* CMainFrame::FindCommandReceiver(int id) const
{
    for (int i = 0; i < m_receivers.Size(); i++) {
        const CReceiver* receiver = m_receivers[i];
        CWindow* window = receiver->Window;
        if (!CWindow::IsWindow(window->GetSafeHwnd()) || !window->IsWindowEnabled()) continue;
        if (receiver->Ids.Has(id)) return window;
    }
    return nullptr;
}

bool CMainFrame::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    if (CFrameWindow::OnCmdMsg(id, code, extra, handlerInfo)) return true;
    int commandId = -1;
    if (code == CN_UPDATE_COMMAND_UI) commandId = static_cast<int>(static_cast<CCmdUI*>(extra)->GetId());
    else if (code == CN_COMMAND) commandId = static_cast<int>(id & 0xffff);
    CWindow* receiver = FindCommandReceiver(commandId);
    if (receiver != nullptr && receiver->OnCmdMsg(id, code, extra, handlerInfo)) return true;
    // The combos' commands belong to the image view; while there is none, the frame keeps the
    // choice for it.
    return code == CN_COMMAND && handlerInfo == nullptr && applyComboCommand(static_cast<UINT>(commandId));
}

CCommandReceiverRegistration::CCommandReceiverRegistration(CWindow* window, const UINT* ids) : m_window(window)
{
    if (window == nullptr) TOBJ_INTERNAL_ERROR();
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr) TOBJ_INTERNAL_ERROR();
    frame->RegisterCommandReceiver(window, ids);
}

CCommandReceiverRegistration::~CCommandReceiverRegistration()
{
    if (CMainFrame* frame = GetMainFrame()) frame->UnregisterCommandReceiver(m_window);
}

// ---- Idle, title, training mode ----

void CMainFrame::OnIdleUpdate()
{
    // The focused pane's selection becomes current through "WMF_UPDATEACTIVE" once a project
    // is open; without a properties pane there is nothing to update.
    UpdateTitle();
    CFrameWindow::OnIdleUpdate();
    for (int band = ToolbarBands::GeneralBand; band <= ToolbarBands::LayoutModeBand && GetSafeHwnd(); band++)
        if (GetToolbar(band).IsWindowVisible()) GetToolbar(band).UpdateButtons(this, true);
}

CUnicodeString CMainFrame::FormatTitle(
    bool hasProject, const CUnicodeString& projectName, bool isModified, const CUnicodeString& studioName)
{
    CUnicodeString title;
    if (hasProject) {
        title = projectName;
        if (isModified) title += u"*";
        title += u" - ";
    }
    return title + studioName;
}

void CMainFrame::UpdateTitle()
{
    const CUnicodeString title = FormatTitle(false, {}, false, CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr());
    if (GetWindowText() != title) SetWindowText(title);
}

void CMainFrame::SetTrainingMode(bool on)
{
    if (on == m_isTrainingMode) return;
    CShellSettings& settings = GetShellSettings();
    if (on) settings.ShouldShowElementReferencesBrowser = IsElementBrowserShown();
    // Training mode switches the panes of an open project; without them it cannot start.
    if (GetTreeTabView() == nullptr) TOBJ_INTERNAL_ERROR();
    m_isTrainingMode = on;
}

// ---- Menus ----

void CMainFrame::PruneMenu(CMenu& menu, bool isTraining, TProjectKind projectKind)
{
    const bool layout = projectKind == PK_Layout;
    auto holds = [](const CMenu& m, UINT marker) {
        for (int i = 0; i < m.GetMenuItemCount(); i++)
            if (m.GetMenuItemID(i) == static_cast<int>(marker)) return true;
        return false;
    };
    UINT stoppedMarker = 0;
    for (const CPruneRule& rule : PruneRules) {
        if (rule.Marker == stoppedMarker || !holds(menu, rule.Marker)) continue;
        bool applies = false;
        switch (rule.Condition) {
        case MC_NotTraining: applies = !isTraining; break;
        case MC_LayoutProject: applies = layout; break;
        case MC_ClassifierOrTraining: applies = !layout || isTraining; break;
        case MC_Training: applies = isTraining; break;
        case MC_ClassifierProject: applies = !layout; break;
        case MC_NotClassifier: applies = layout; break;
        }
        if (!applies) continue;
        for (const CPruneItem& item : rule.Items) menu.RemoveItem(item.Id, item.WithSeparator);
        if (rule.StopUnlessTraining && !isTraining) stoppedMarker = rule.Marker;
    }
}

void CMainFrame::pruneMenuTree(CMenu& menu)
{
    for (int i = 0; i < menu.GetMenuItemCount(); i++)
        if (CMenu* popup = menu.GetSubMenu(i)) pruneMenuTree(*popup);
    if (!menu.IsMenuBar()) PruneMenu(menu, m_isTrainingMode, GetProjectKind());
}

LRESULT CMainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM)
{
    auto* menu = reinterpret_cast<CMenu*>(wParam);
    if (menu == nullptr) TOBJ_INTERNAL_ERROR();
    if (menu->ContainsItem(CFileList::FirstCommandId)) GetTeppaApp().GetRecentFiles().UpdateMenu(*menu);
    PruneMenu(*menu, m_isTrainingMode, GetProjectKind());
    return 0;
}

TObj::CUnicodeString CMainFrame::FindAccelName(UINT id)
{
    CUnicodeString name = CFrameWindow::FindAccelName(id);
    if (name.IsEmpty()) name = m_localAccelerators.FindAccelName(id);
    return name;
}

// ---- Update-UI ----

void CMainFrame::OnUpdateLaterCommand(CCmdUI* ui) { ui->Enable(false); }

void CMainFrame::OnUpdatePaneActivation(CCmdUI* ui)
{
    // Every pane lives in a project's pane tree.
    if (ui->GetId() == 40237) {
        const char* key = GetProjectKind() == PK_Classifier ? "MSG_SH_CLASSIFICATOR_VIEW_CAPTION"
            : m_isTrainingMode                              ? "MSG_SH_TRAINING_CAPTION"
                                                            : "MSG_SH_TEMPLATE_VIEW_CAPTION";
        ui->SetText(CMessage(key).UnicodeStr());
    }
    ui->Enable(false);
}

void CMainFrame::OnUpdateReferenceItem(CCmdUI* ui)
{
    if (GetProjectKind() == PK_Classifier) ui->SetText(CMessage("MSG_SH_SET_REFERENCE_CLASS").UnicodeStr());
    ui->Enable(false);
}

void CMainFrame::OnUpdateEmptyPane(CCmdUI* ui) { ui->SetText({}); }

void CMainFrame::OnUpdateUserUnitsPane(CCmdUI* ui) { ui->SetText(GetUserUnitsName(GetShellSettings().UserUnitsType)); }

void CMainFrame::OnUpdateToolPane(CCmdUI* ui)
{
    // The image view's current tool; no image view, no tool.
    ui->SetText({});
}

void CMainFrame::OnStatusBar()
{
    m_statusBar.ShowWindow(m_statusBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMainFrame::OnUpdateStatusBar(CCmdUI* ui) { ui->SetCheck(m_statusBar.IsWindowVisible() ? 1 : 0); }

// ---- Closing ----

void CMainFrame::DoDataExchange(CDataExchange* dx) { exchangeStatusBarVisibility(dx); }

void CMainFrame::exchangeStatusBarVisibility(CDataExchange* dx)
{
    if (m_statusBar.GetSafeHwnd() == nullptr) TOBJ_INTERNAL_ERROR();
    switch (dx->GetStatus()) {
    case CDataExchange::Fill:
        m_statusBar.ShowWindow(StatusBarIsVisible.Get() ? SW_SHOW : SW_HIDE);
        break;
    case CDataExchange::Validate:
        break;
    case CDataExchange::Save:
        StatusBarIsVisible.Set(m_statusBar.IsWindowVisible());
        break;
    default:
        TOBJ_INTERNAL_ERROR();
    }
}

void CMainFrame::OnClose()
{
    // Closing the project (with its save question) comes with the project commands; a Cancel
    // there leaves through the silent user exception and the window stays.
    UpdateData(true);
    // The window's own work for WM_CLOSE, also when the close was sent by the program (Exit).
    DefWindowProc(WM_CLOSE, 0, 0);
}

void CMainFrame::OnDestroy()
{
    // Read while the window is still whole; the settings reach the registry at exit.
    SaveToolbarBands();
    storeWindowPlacement();
    CFrameWindow::OnDestroy();
}

void CMainFrame::storeWindowPlacement()
{
    WINDOWPLACEMENT placement;
    if (!GetWindowPlacement(&placement)) return;
    CShellSettings& settings = GetShellSettings();
    settings.MainFrameRect = placement.rcNormalPosition;
    settings.IsMainFrameMaximized = placement.showCmd == SW_SHOWMAXIMIZED;
}
