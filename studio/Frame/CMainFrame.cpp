#include "Frame/CMainFrame.h"

#include <algorithm>
#include <chrono>

#include "CommandIds.h"
#include "Dialogs/Editors/CFuzzyEditor.h"
#include "Dialogs/Program/CAboutDialog.h"
#include "Frame/CFileListMenu.h"
#include "Frame/CMainSplitter.h"
#include "Frame/CTemplateAdjusterShell.h"
#include "Frame/CTrainingShell.h"
#include "Shared/CToolbarBands.h"
#include "Frame/CTeppaApp.h"
#include "Frame/CFilesDropTarget.h"
#include "Shared/AppStartUp.h"
#include "Shared/CShellSettings.h"
#include "Shared/SettingsWrites.h"
#include "Shared/WindowPositionCorrection.h"
#include "Frame/CImageTabView.h"
#include "Frame/CTreeTabView.h"
#include "Project/CObjectTreePres.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "ostra/CCmdUI.h"
#include "teppaobj/FileSystem.h"
#include "ostra/CDataExchange.h"
#include "ostra/CMenu.h"
#include "ostra/CPopupWindow.h"
#include "ostra/CWaitCursor.h"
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
    {ID_INDICATOR_WIDE, u'W', 24, 0x40000},
    {ID_INDICATOR_USER_UNITS, u'W', 6, 0},
    {ID_INDICATOR_DIGITS, u'0', 14, 0},
    {ID_INDICATOR_TOOL, u'W', 15, 0},
};

// The smallest frame a stored placement is brought back to.
const CSize MinimumSize(320, 240);
// Longer than a window manager's own moves on the way to maximising a frame, shorter than a
// person's pause between placing a frame and maximising it.
constexpr auto ManagerTransition = std::chrono::milliseconds(500);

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
    {ID_PROCESS_PAGES, MC_NotTraining, {{ID_PREDICT_TEMPLATE, false}, {ID_CHECK_FIRST_DRAFT_PAGES, false}, {ID_CHECK_ALL_DRAFT_PAGES, false}}, false},
    {ID_PROCESS_PAGES, MC_LayoutProject, {{ID_TRAIN_CLASSIFIER, false}, {ID_CREATE_LAYOUT_NAMES, false}}, true},
    {ID_PROCESS_PAGES, MC_ClassifierOrTraining,
        {{ID_MATCH_LAYOUT, false}, {ID_MATCH_DOCUMENTS, false}, {ID_SAVE_AS_REFERENCE, false}, {ID_ASSEMBLE, false}, {ID_DISASSEMBLE, false}, {ID_HEADER_FOOTER, true}, {ID_MATCH_HEADER, false},
            {ID_MATCH_FOOTER, true}},
        false},
    {ID_PROCESS_PAGES, MC_Training, {{ID_SET_REFERENCE, true}}, false},
    {ID_VIEW_BATCH, MC_LayoutProject, {{ID_VIEW_CLASSIFICATION_LOG, false}}, false},
    {ID_VIEW_BATCH, MC_Training, {{ID_VIEW_HYPOTHESES, false}}, false},
    {ID_MATCH_PAGE, MC_NotTraining, {{ID_PREDICT_TEMPLATE, false}}, false},
    {ID_MATCH_PAGE, MC_LayoutProject, {{ID_SET_REFERENCE, true}}, true},
    {ID_MATCH_PAGE, MC_ClassifierOrTraining, {{ID_MATCH_LAYOUT, false}, {ID_MATCH_DOCUMENTS, false}, {ID_SAVE_PAGE_AS_REFERENCE, false}}, false},
    {ID_MATCH_PAGE, MC_Training, {{ID_MATCH_PAGE, false}, {ID_MATCH_ELEMENT, true}, {ID_SHOW_SEARCH_AREAS, false}}, false},
    {ID_TOOL_SELECT, MC_ClassifierOrTraining, {{ID_TOOL_VERTICAL_SPLITTER, true}, {ID_TOOL_HORIZONTAL_SPLITTER, false}, {ID_TOOL_DELETE_SPLITTER, false}}, false},
    {ID_TOOL_SELECT, MC_ClassifierProject, {{ID_TOOL_CREATE_BOX, false}, {ID_TOOL_ADD_PART, false}, {ID_TOOL_REMOVE_PART, false}, {ID_TOOL_DELETE_BOX, false}}, false},
    {ID_IMPORT_TEMPLATE, MC_NotClassifier, {{ID_ADD_CLASS, false}, {ID_IMPORT_LAYOUT_TO_CLASS, true}}, false},
};

CMainFrame* theMainFrame = nullptr;

} // namespace

CMainFrame* GetMainFrame() { return theMainFrame; }

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWindow)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_MESSAGE(WM_INITMENUPOPUP, &CMainFrame::OnInitMenuPopup)
    ON_COMMAND(ID_VIEW_STATUS_BAR, &CMainFrame::OnStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CMainFrame::OnUpdateStatusBar)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_DIGITS, &CMainFrame::OnUpdateEmptyPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_WIDE, &CMainFrame::OnUpdateEmptyPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_USER_UNITS, &CMainFrame::OnUpdateUserUnitsPane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_TOOL, &CMainFrame::OnUpdateToolPane)
    ON_COMMAND_RANGE(ID_VIEW_BATCH, ID_VIEW_PROPERTIES, &CMainFrame::OnPaneActivation)
    ON_COMMAND(ID_VIEW_CLASSIFICATION_LOG, &CMainFrame::OnClassificationLogActivation)
    ON_COMMAND(ID_INITIALIZE_CLASSIFICATION_TREE, &CMainFrame::OnInitializeClassificationTree)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_BATCH, ID_VIEW_PROPERTIES, &CMainFrame::OnUpdatePaneActivation)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CLASSIFICATION_LOG, &CMainFrame::OnUpdatePaneActivation)
    ON_COMMAND(ID_LAYOUT_PROPERTIES, &CMainFrame::OnLayoutProperties)
    ON_UPDATE_COMMAND_UI(ID_LAYOUT_PROPERTIES, &CMainFrame::OnUpdateProjectCommand)
    ON_UPDATE_COMMAND_UI(ID_SET_REFERENCE, &CMainFrame::OnUpdateReferenceItem)
    ON_COMMAND(ID_ABOUT, &CMainFrame::OnAbout)
    ON_COMMAND(ID_FUZZY_EDITOR, &CMainFrame::OnFuzzyEditor)
    ON_COMMAND(ID_OPTIONS, &CMainFrame::OnGlobalOptions)
    ON_COMMAND(ID_OPEN_PROJECT, &CMainFrame::OnOpenProject)
    ON_COMMAND(ID_NEW_PROJECT, &CMainFrame::OnNewProject)
    ON_COMMAND(ID_CLOSE_PROJECT, &CMainFrame::OnCloseProject)
    ON_COMMAND(ID_CLOSE_PROJECT_WITHOUT_ASKING, &CMainFrame::OnCloseProjectWithoutAsking)
    ON_COMMAND(ID_SAVE_PROJECT, &CMainFrame::OnSaveProject)
    ON_COMMAND(ID_SAVE_COPY, &CMainFrame::OnSaveCopy)
    ON_COMMAND(ID_PROJECT_PROPERTIES, &CMainFrame::OnProjectProperties)
    ON_COMMAND(ID_LOAD_FROM_TEXT, &CMainFrame::OnLoadFromText)
    ON_COMMAND(ID_EXPORT, &CMainFrame::OnExport)
    ON_UPDATE_COMMAND_UI(ID_EXPORT, &CMainFrame::OnUpdateProjectCommand)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_PROJECT, &CMainFrame::OnUpdateProjectCommand)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_PROJECT_WITHOUT_ASKING, &CMainFrame::OnUpdateProjectCommand)
    ON_UPDATE_COMMAND_UI(ID_SAVE_PROJECT, &CMainFrame::OnUpdateProjectCommand)
    ON_UPDATE_COMMAND_UI(ID_SAVE_COPY, &CMainFrame::OnUpdateProjectCommand)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_PROPERTIES, &CMainFrame::OnUpdateProjectCommand)
    ON_COMMAND(ID_ADD_IMAGES, &CMainFrame::OnAddImages)
    ON_UPDATE_COMMAND_UI(ID_ADD_IMAGES, &CMainFrame::OnUpdateProjectCommand)
    ON_COMMAND(ID_ADD_IMAGES_FOLDER, &CMainFrame::OnAddImagesFromFolder)
    ON_UPDATE_COMMAND_UI(ID_ADD_IMAGES_FOLDER, &CMainFrame::OnUpdateProjectCommand)
    ON_COMMAND(ID_EXPORT_CLASSES, &CMainFrame::OnExportClasses)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_CLASSES, &CMainFrame::OnUpdateExportClasses)
    ON_COMMAND(ID_OBJECT_PROPERTIES, &CMainFrame::ShowFocusedObjectProperties)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, &CMainFrame::OnUpdateObjectProperties)
    ON_COMMAND(ID_FEEDBACK, &CMainFrame::OnFeedback)
    ON_COMMAND(ID_FIND_REPLACE, &CMainFrame::OnFindReplace)
    ON_COMMAND(ID_LOGO_DATABASE, &CMainFrame::OnLogoDatabase)
    ON_UPDATE_COMMAND_UI(ID_LOGO_DATABASE, &CMainFrame::OnUpdateLogoDatabase)
    ON_UPDATE_COMMAND_UI(ID_FIND_REPLACE, &CMainFrame::OnUpdateProjectCommand)
    ON_COMMAND(ID_VIEW_ELEMENT_REFERENCES, &CMainFrame::OnShowElementReferences)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ELEMENT_REFERENCES, &CMainFrame::OnUpdateShowElementReferences)
    ON_NOTIFY(TBN_DROPDOWN, IDC_TOOL_BAND, &CMainFrame::OnToolbarDropDown)
    ON_COMMAND(ID_TRAINING_MODE, &CMainFrame::OnTrainingModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TRAINING_MODE, &CMainFrame::OnUpdateTrainingModeCommand)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_bars(*this)
{
    SetAutoDelete(true);
    // The menus are built at the first idle time after the window shows (or when first asked
    // for): nobody opens one before, and keys reach their commands through the accelerators.
    SetMenusBuiltWhenNeeded(true);
    theMainFrame = this;
    SetStudioShell(this);
    SetPropertiesPaneRefresh([] {
        if (CMainFrame* frame = GetMainFrame()) frame->UpdatePropertiesView();
    });
    SetMatchingViews(&GetMatchingViews());
    m_globalOptions = new CGlobalOptionsLoader;
}

CMainFrame::~CMainFrame()
{
    if (theMainFrame == this) {
        theMainFrame = nullptr;
        SetStudioShell(nullptr);
        SetPropertiesPaneRefresh(nullptr);
        SetMatchingViews(nullptr);
    }
}

void CMainFrame::UpdatePropertiesView()
{
    CPropertiesView* view = GetPropertiesView();
    ICurrentPresentationOwner* project = GetCurrentPresentationOwner();
    if (view == nullptr || project == nullptr) return;
    CPropertyPresentation* current = project->GetCurrentPresentation();
    // With nothing current (every page deleted, a classify run done) the pane shows no rows
    // under no title: clearing alone would leave the title of what was shown last.
    if (current == nullptr) {
        view->SetProperties(CPropertyRowList());
        return;
    }
    CPropertyRowList rows;
    current->FillPropertyList(rows);
    view->SetProperties(rows);
}

Ostra::CPropertySheet* CMainFrame::ShowPropertiesDialog(CPropertyPresentation* presentation)
{
    return m_propertySheets.ShowPropertiesDialog(presentation);
}

void CMainFrame::ShowFocusedObjectProperties()
{
    if (CPropertyPresentation* presentation = GetFocusedPresentation()) ShowPropertiesDialog(presentation);
}

bool CMainFrame::Create()
{
    const CRect rect = GetInitialRect(GetShellSettings().MainFrameRect, GetMonitorWorkAreas());
    if (!LoadFrame(IDR_MAINFRAME, CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr,
            rect, WS_EX_WINDOWEDGE))
        return false;
    for (const char* table : LocalAcceleratorTables) m_localAccelerators.Add(table);
    // A window manager restores a frame first shown maximised to the size it had then (at
    // worst the menu bar's): the normal rectangle is the one asked for, and none is smaller
    // than what the studio can be used in.
    m_normalRect = m_normalRectBefore = rect;
    SetMinTrackSize(MinimumSize);
    createStatusBar();
    m_bars.Create(rect.IsRectEmpty() ? 800 : rect.Width());
    // Menus someone asked for already give the tool tips now.
    if (AreMenusBuilt()) OnMenusBuilt();
    if (!m_emptyView.Create(this)) TOBJ_INTERNAL_ERROR();
    SetWorkAreaWindow(&m_emptyView);
    createDropTarget();
    UpdateData(false);
    RecalcLayout();
    // The template adjuster asks the user its questions over this frame.
    static CTemplateAdjusterShell adjusterShell(this);
    adjusterShell = CTemplateAdjusterShell(this);
    SetTemplateAdjusterShell(&adjusterShell);
    static CTrainingShell trainingShell(this);
    trainingShell = CTrainingShell(this);
    SetTrainingShell(&trainingShell);
    return true;
}

CRect CMainFrame::GetInitialRect(const CRect& stored, const std::vector<CRect>& workAreas)
{
    if (workAreas.empty()) return stored;
    if (stored.IsRectEmpty()) {
        const CRect& primary = workAreas.front();
        const CSize size(primary.Width() * 3 / 4, primary.Height() * 3 / 4);
        const CPoint topLeft(primary.left + (primary.Width() - size.cx) / 2, primary.top + (primary.Height() - size.cy) / 2);
        return CRect(topLeft, size);
    }
    return WindowPositionCorrection::PlaceOnDesktop(stored, MinimumSize, workAreas);
}

void CMainFrame::createStatusBar()
{
    if (!m_statusBar.Create(this)) TOBJ_INTERNAL_ERROR();
    for (const CPaneInfo& pane : StatusPanes)
        m_statusBar.AddPane(pane.Id, CUnicodeString(pane.TemplateChar, pane.TemplateLength), pane.Flags);
    m_statusBar.SetDefaultMessage(CMessage("MSG_DEF_MESSAGE").UnicodeStr());
}

void CMainFrame::OnToolbarDropDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (header == nullptr) TOBJ_INTERNAL_ERROR();
    // The element kinds of the drop-down belong to the image view's create-element tool; without
    // an image view the button has no menu.
    CImageView* image = GetImageView();
    if (!image || !image->GetSafeHwnd()) return;
    const bool drafts = image->GetViewMode() == 4;
    CZemToolBar& toolbar = m_bars.GetToolbar(drafts ? ToolbarBands::TrainingToolsBand : ToolbarBands::LayoutToolsBand);
    const int index = toolbar.CommandToIndex(ID_TOOL_CREATE_ELEMENT);
    if (index < 0) return;
    CRect button = toolbar.GetItemRect(index);
    CPoint corner(button.left, button.bottom);
    toolbar.ClientToScreen(&corner);
    CMenu menu;
    if (!menu.LoadMenu(drafts ? 389 : 390)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, corner.x, corner.y, this);
}

void CMainFrame::OnFuzzyEditor() { ShowFuzzyEditorTool(this); }

void CMainFrame::OnAbout()
{
    CWaitCursor wait(CMessage("MSG_ABOUT_DIALOG").UnicodeStr(), this);
    CAboutDialog dialog(this);
    dialog.DoModal();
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
    if (handlerInfo == nullptr && onMatchingCommand(commandId, code, extra)) return true;
    // The combos' commands belong to the image view; while there is none, the frame keeps the
    // choice for it.
    if (code != CN_COMMAND || handlerInfo != nullptr || !m_bars.ApplyComboCommand(static_cast<UINT>(commandId))) return false;
    // A zoom preset also zooms the pages shown.
    CImageView* view = GetImageView();
    if (static_cast<UINT>(commandId) >= ID_SCALE_800 && static_cast<UINT>(commandId) <= ID_SCALE_BEST_FIT && view && view->GetPageCount() > 0) {
        const CShellSettings& settings = GetShellSettings();
        view->ApplyScale(settings.LayoutScaleType, settings.LayoutScale);
    }
    if (static_cast<UINT>(commandId) >= ID_LAYOUT_MODE_BLOCKS && static_cast<UINT>(commandId) <= ID_LAYOUT_MODE_SELECTED && view && view->GetSafeHwnd())
        view->SetShowMode(static_cast<unsigned>(GetShellSettings().LayoutShowMode));
    return true;
}

void CMainFrame::SetScaleText(const CUnicodeString& text) { m_bars.SetScaleText(text); }

// ---- Panes ----

CTreeTabView* CMainFrame::GetTreeTabView() const { return m_mainSplitter ? &m_mainSplitter->GetTreeTabView() : nullptr; }
CImageTabView* CMainFrame::GetImageTabView() const { return m_mainSplitter ? m_mainSplitter->GetImageTabView() : nullptr; }
CElementBrowserFrame* CMainFrame::GetElementBrowserFrame() const
{
    return m_mainSplitter ? &m_mainSplitter->GetElementBrowserFrame() : nullptr;
}
CObjectsTreeView* CMainFrame::GetObjectsTreeView() const
{
    return m_mainSplitter ? &m_mainSplitter->GetTreeTabView().GetObjectsTreeView() : nullptr;
}
CTrainingView* CMainFrame::GetTrainingView() const
{
    return m_mainSplitter && GetProjectKind() == PK_Layout ? &m_mainSplitter->GetTreeTabView().GetTrainingPane().GetTrainingView()
                                                           : nullptr;
}
CPropertiesView* CMainFrame::GetPropertiesView() const
{
    return m_mainSplitter ? &m_mainSplitter->GetTreeTabView().GetPropertiesPane().GetPropertiesView() : nullptr;
}
CBatchView* CMainFrame::GetBatchView() const { return m_mainSplitter ? &m_mainSplitter->GetTreeTabView().GetBatchView() : nullptr; }
CImageView* CMainFrame::GetImageView() const { return m_mainSplitter ? &m_mainSplitter->GetImageTab().GetImageView() : nullptr; }
CHypothesisView* CMainFrame::GetHypothesisView() const
{
    return m_mainSplitter ? &m_mainSplitter->GetImageTab().GetHypothesisView() : nullptr;
}
IObjectsTreePane* CMainFrame::GetObjectsTreePane() const { return GetObjectsTreeView(); }
IBatchPane* CMainFrame::GetBatchPane() const { return GetBatchView(); }
IImagePane* CMainFrame::GetImagePane() const { return GetImageView(); }
IStudioPane* CMainFrame::GetHypothesisPane() const { return GetHypothesisView(); }
CClassificationLogView* CMainFrame::GetClassificationLogView() const
{
    return m_mainSplitter ? &m_mainSplitter->GetImageTab().GetClassificationLogView() : nullptr;
}
bool CMainFrame::IsElementBrowserShown() const { return m_mainSplitter && m_mainSplitter->IsElementBrowserShown(); }

void CMainFrame::CreateMainSplitter(TProjectKind kind)
{
    TOBJ_PRESUME(!m_mainSplitter);
    m_mainSplitter = std::make_unique<CMainSplitter>(kind == PK_Layout);
    if (!m_mainSplitter->Create(this, GetClientRect(), &GetShellSettings().TreeTabs)) TOBJ_INTERNAL_ERROR();
    m_emptyView.ShowWindow(SW_HIDE);
    SetWorkAreaWindow(m_mainSplitter.get());
    RecalcLayout();
}

void CMainFrame::DestroyMainSplitter()
{
    if (!m_mainSplitter) return;
    SetWorkAreaWindow(&m_emptyView);
    m_emptyView.ShowWindow(SW_SHOW);
    // The left pane writes its arrangement back into the "TreeTabs" record as its window goes.
    m_mainSplitter->DestroyWindow();
    m_mainSplitter.reset();
    m_lastActiveTabbedPane = nullptr;
    RecalcLayout();
}

void CMainFrame::ShowImageView(bool show)
{
    if (!m_mainSplitter) return;
    // A hidden view keeps its mode while training mode changes: outside training it comes back
    // out of the drafts, which are marked in training mode only.
    if (show && !m_isTrainingMode && !m_mainSplitter->IsImageViewShown()) GetImageView()->LeaveDraftMode();
    m_mainSplitter->ShowImageView(show);
}

void CMainFrame::ShowHypothesisView(bool show)
{
    if (CImageTabView* imageTab = GetImageTabView()) imageTab->ShowHypothesisView(show);
}

void CMainFrame::ShowClassificationLogView(bool show)
{
    if (m_mainSplitter) m_mainSplitter->ShowClassificationLogView(show);
}

void CMainFrame::ShowElementBrowser(bool show)
{
    if (m_mainSplitter) m_mainSplitter->ShowElementBrowser(show);
}

bool CMainFrame::IsActiveTabbedPane(CTabbedMdiFrame* topFrame)
{
    if (CTabbedMdiFrame* focused = GetTopFrame(CWindow::GetFocus()))
        if (focused == GetTreeTabView() || focused == GetImageTabView() ||
            (m_mainSplitter && focused == &m_mainSplitter->GetElementBrowserFrame().GetTab()))
            m_lastActiveTabbedPane = focused;
    return topFrame != nullptr && topFrame == m_lastActiveTabbedPane;
}

// ---- Idle, title, training mode ----

void CMainFrame::OnIdleUpdate()
{
    UpdateActivePresentation();
    // The hypothesis view shows the result of the page the image view shows, whichever way the
    // user got there.
    if (m_project && m_project->GetBatch()) m_project->GetBatch()->FollowShownPage();
    UpdateTitle();
    UpdatePropertiesView();
    CFrameWindow::OnIdleUpdate();
    m_bars.UpdateVisibleToolbars();
}

void CMainFrame::UpdateActivePresentation()
{
    // Without a properties pane there is nothing to show the presentation in.
    if (GetPropertiesView() == nullptr) return;
    static const UINT updateActive = RegisterWindowMessage("WMF_UPDATEACTIVE");
    for (CWindow* window = CWindow::GetFocus(); window != nullptr; window = window->GetParent()) {
        if (window->SendMessage(updateActive, 0, 0) != 0) return;
        // Past the top-level window lie other windows' owners, not this window's panes.
        if (window == window->GetTopLevelParent()) return;
    }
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
    const bool open = m_project && m_project->IsOpen();
    const CUnicodeString title = FormatTitle(open, open ? m_project->GetEngineProject()->GetDescription() : CUnicodeString(),
        open && m_project->IsModified(), CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr());
    if (GetWindowText() != title) SetWindowText(title);
    // The training pane's tab tells whether the drafts have unsaved changes.
    if (CTrainingView* training = m_isTrainingMode && open ? GetTrainingView() : nullptr)
        if (CDraftPresentation* drafts = m_project->GetDraftPresentation(); drafts && training->GetParent()) {
            // The caption's text is the menu item's: a tab shows it without the mnemonic mark.
            std::u16string text = drafts->GetCaption().Str();
            text.erase(std::remove(text.begin(), text.end(), u'&'), text.end());
            const CUnicodeString caption(text);
            if (training->GetParent()->GetWindowText() != caption) training->GetParent()->SetWindowText(caption);
        }
}

void CMainFrame::SetTrainingMode(bool on)
{
    if (on == m_isTrainingMode) return;
    CloseAllPropertySheets();
    CShellSettings& settings = GetShellSettings();
    // The element browser gives way to training and comes back as it was.
    if (on) {
        settings.ShouldShowElementReferencesBrowser = IsElementBrowserShown();
        ShowElementBrowser(false);
    } else {
        ShowElementBrowser(settings.ShouldShowElementReferencesBrowser);
    }
    // Training mode switches the panes of an open project; without them it cannot start.
    if (GetTreeTabView() == nullptr) TOBJ_INTERNAL_ERROR();
    GetTreeTabView()->SetTrainingMode(on);
    // A view whose tab is closed switches too: it comes back in the mode that holds then.
    CImageView* image = GetImageView();
    if (image && !image->GetSafeHwnd()) image = nullptr;
    if (image) {
        if (on) image->SetViewMode(4);
        else image->LeaveDraftMode();
    }
    m_isTrainingMode = on;
    m_bars.SwitchToolbarBand(0);
    RebuildMenus();
    if (image && image->GetPageCount() > 0) image->SelectDefaultTool();
}

void CMainFrame::OnTrainingModeCommand()
{
    if (!m_project || !m_project->IsOpen() || m_project->IsClassifier()) return;
    SetTrainingMode(!m_isTrainingMode);
}

void CMainFrame::OnUpdateTrainingModeCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_project && m_project->IsOpen() && !m_project->IsClassifier());
    cmdUI->SetCheck(m_isTrainingMode ? 1 : 0);
}

void CMainFrame::SetProjectKind(TProjectKind kind)
{
    if (kind == m_projectKind) return;
    m_projectKind = kind;
    RebuildMenus();
}

void CMainFrame::RebuildMenus()
{
    // Without the menu resource the frame keeps the bar it has; a new bar is pruned once its
    // menus are built (OnMenusBuilt).
    LoadMenuBar(IDR_MAINFRAME);
}

void CMainFrame::OnMenusBuilt()
{
    // A popup is measured before the notice of its opening prunes it, so the first opening would
    // show a gap where removed items were: the menus are pruned for the studio's state as soon as
    // they are built (the bar is built as the full menu).
    prepareMenus();
    // The buttons' tool tips are the commands' menu texts.
    if (!m_buttonToolTipsSet && m_bars.HasToolbars()) {
        m_bars.SetButtonToolTips();
        m_buttonToolTipsSet = true;
    }
}

void CMainFrame::prepareMenus()
{
    CMenu* menu = GetMenu();
    if (menu == nullptr) return;
    pruneMenuTree(*menu);
    UpdateRecentFilesMenu();
}

void CMainFrame::UpdateRecentFilesMenu()
{
    // Menus still waiting to be built get the entries when they are (OnMenusBuilt).
    if (!AreMenusBuilt()) return;
    CMenu* menu = GetMenu();
    if (CTeppaApp* app = dynamic_cast<CTeppaApp*>(Ostra::GetApp()); app && menu && menu->ContainsItem(CFileList::FirstCommandId))
        CFileListMenu::UpdateMenu(app->GetRecentFiles(), *menu);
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
    PruneMenu(*menu, m_isTrainingMode, GetProjectKind());
    if (CBatchView* batch = GetBatchView(); batch && batch->GetSafeHwnd()) batch->PrepareMenu(*menu);
    if (CObjectsTreeView* tree = GetObjectsTreeView(); tree && tree->GetSafeHwnd()) tree->PrepareMenu(*menu);
    return 0;
}

TObj::CUnicodeString CMainFrame::FindAccelName(UINT id)
{
    CUnicodeString name = CFrameWindow::FindAccelName(id);
    if (name.IsEmpty()) name = m_localAccelerators.FindAccelName(id);
    return name;
}

// The panes' keys that the main menu shows beside its items work from a modeless window (a
// property sheet) as the menu promises; not those the controls of such a window use themselves
// (the clipboard's, Enter and the like, and Ctrl with the page keys, which turn a sheet's tabs).
bool CMainFrame::TranslateFrameAccelerator(const MSG* msg)
{
    if (CFrameWindow::TranslateFrameAccelerator(msg)) return true;
    const UINT command = m_localAccelerators.FindCommand(msg);
    CMenu* menu = GetMenu();
    if (command == 0 || menu == nullptr || !menu->ContainsItem(command)) return false;
    static const UINT ControlsKeys[] = {'X', 'C', 'V', VK_PRIOR, VK_NEXT, VK_SPACE, VK_RETURN};
    const bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    if (!control && !alt) return false;
    if (std::find(std::begin(ControlsKeys), std::end(ControlsKeys), static_cast<UINT>(msg->wParam)) != std::end(ControlsKeys)) return false;
    return m_localAccelerators.TranslateAccelerator(this, msg);
}

// ---- Update-UI ----

// While a project is open.
void CMainFrame::OnUpdateObjectProperties(CCmdUI* ui) { ui->Enable(GetCurrentPresentationOwner() != nullptr); }

CWindow* CMainFrame::ActivatePane(CTabbedMdiFrame* frame, CWindow* window)
{
    if (frame == nullptr || window == nullptr || !frame->GetSafeHwnd() || !window->GetSafeHwnd()) return nullptr;
    frame->SetFocus();
    // The tab of the pane is the frame's child that holds it.
    CWindow* tab = window;
    while (tab != nullptr && !frame->ContainsChild(tab)) tab = tab->GetParent();
    if (tab != nullptr) frame->ActivateChild(tab);
    window->SetFocus();
    return window;
}

CMainFrame::CPaneTarget CMainFrame::getPaneTarget(UINT id) const
{
    const CBatch* batch = m_project ? m_project->GetBatch() : nullptr;
    CImageTabView* imageTab = GetImageTabView();
    const bool pagesShown = batch && batch->HasOpenedPages() && imageTab && imageTab->IsImageViewShown();
    switch (id) {
    case ID_VIEW_BATCH: return {GetTreeTabView(), GetBatchView()};
    case ID_VIEW_TEMPLATE: {
        CWindow* pane = GetObjectsTreeView();
        if (m_isTrainingMode && GetTrainingView()) pane = GetTrainingView()->GetParent();
        return {GetTreeTabView(), pane};
    }
    case ID_VIEW_IMAGE: return {pagesShown ? imageTab : nullptr, GetImageView()};
    case ID_VIEW_HYPOTHESES: return {pagesShown && imageTab->IsHypothesisViewShown() ? imageTab : nullptr, GetHypothesisView()};
    case ID_VIEW_PROPERTIES: return {GetTreeTabView(), GetPropertiesView() ? GetPropertiesView()->GetParent() : nullptr};
    case ID_VIEW_CLASSIFICATION_LOG:
        return {GetProjectKind() == PK_Classifier && imageTab && imageTab->IsClassificationLogShown() ? imageTab : nullptr,
            GetClassificationLogView()};
    default: TOBJ_INTERNAL_ERROR();
    }
}

bool CMainFrame::imageViewToBringBack() const
{
    const CImageTabView* imageTab = GetImageTabView();
    return m_project && m_project->GetBatch() && m_project->GetBatch()->GetPageItemCount() > 0 &&
        !(imageTab && imageTab->IsImageViewShown());
}

bool CMainFrame::hypothesesToBringBack() const
{
    CImageTabView* imageTab = GetImageTabView();
    CBatch* batch = m_project ? m_project->GetBatch() : nullptr;
    if (m_isTrainingMode || batch == nullptr || !batch->HasOpenedPages() || imageTab == nullptr || !imageTab->IsImageViewShown() ||
        imageTab->IsHypothesisViewShown())
        return false;
    const int mode = GetImageView()->GetViewMode();
    return (mode == 0 || mode == 3) && batch->GetOpenPageMatchingResult() != nullptr;
}

CUnicodeString CMainFrame::GetHelpTopicOfFocus() const
{
    // The guide's section for each pane, by the command that activates it; the training lists
    // stand where the objects tree stands in training mode.
    struct CPaneHelp {
        UINT Id;
        const char16_t* Anchor;
    };
    static const CPaneHelp PaneHelp[] = {
        {ID_VIEW_BATCH, u"guide-first-layout-adding-the-invoices"},
        {ID_VIEW_TEMPLATE, u"guide-first-layout-the-panes"},
        {ID_VIEW_IMAGE, u"guide-first-layout-drawing-the-invoice-number"},
        {ID_VIEW_HYPOTHESES, u"guide-hypotheses-the-hypotheses-pane"},
        {ID_VIEW_PROPERTIES, u"guide-first-layout-the-panes"},
        {ID_VIEW_CLASSIFICATION_LOG, u"guide-classifier-the-classification-log"},
    };
    CWindow* focus = CWindow::GetFocus();
    if (focus == nullptr || !m_project) return {};
    for (const CPaneHelp& entry : PaneHelp) {
        if (entry.Id == ID_VIEW_CLASSIFICATION_LOG && GetProjectKind() != PK_Classifier) continue;
        const CWindow* pane = getPaneTarget(entry.Id).Pane;
        if (pane != nullptr && (pane == focus || pane->IsChild(focus))) {
            if (entry.Id == ID_VIEW_TEMPLATE && m_isTrainingMode) return u"guide-training-training-mode";
            if (entry.Id == ID_VIEW_TEMPLATE && GetProjectKind() == PK_Classifier) return u"guide-classifier";
            return entry.Anchor;
        }
    }
    return {};
}

void CMainFrame::OnPaneActivation(UINT id)
{
    // A closed image view comes back with the batch's pages, the page of the batch list first.
    if (id == ID_VIEW_IMAGE && imageViewToBringBack()) {
        CBatch* batch = m_project->GetBatch();
        CPageItem* row = GetBatchView() ? GetBatchView()->GetFocusedPageRow() : nullptr;
        if (row == nullptr) row = GetBatchView() && !GetBatchView()->GetRowsInViewOrder().empty() ? GetBatchView()->GetRowsInViewOrder().front() : batch->GetPageItem(0);
        batch->OpenPageInImageView(row->GetEnginePageItem());
    }
    // Closed hypotheses come back while the shown page has a result to show in them.
    if (id == ID_VIEW_HYPOTHESES && hypothesesToBringBack()) {
        GetHypothesisView()->SetMatchingResult(m_project->GetBatch()->GetOpenPageMatchingResult());
        ShowHypothesisView(true);
    }
    const CPaneTarget target = getPaneTarget(id);
    // The update rules keep the command off while its pane is not there.
    if ((id == ID_VIEW_HYPOTHESES || id == ID_VIEW_CLASSIFICATION_LOG) && target.Frame == nullptr) TOBJ_INTERNAL_ERROR();
    ActivatePane(target.Frame, target.Pane);
}

void CMainFrame::OnClassificationLogActivation()
{
    // A closed log comes back, empty until the next run writes to it.
    if (GetProjectKind() == PK_Classifier && m_project) ShowClassificationLogView(true);
    OnPaneActivation(ID_VIEW_CLASSIFICATION_LOG);
}

void CMainFrame::OnUpdatePaneActivation(CCmdUI* ui)
{
    if (ui->GetId() == ID_VIEW_TEMPLATE) {
        const char* key = GetProjectKind() == PK_Classifier ? "MSG_SH_CLASSIFICATOR_VIEW_CAPTION"
            : m_isTrainingMode                              ? "MSG_SH_TRAINING_CAPTION"
                                                            : "MSG_SH_TEMPLATE_VIEW_CAPTION";
        ui->SetText(CMessage(key).UnicodeStr());
    }
    // Every pane lives in a project's pane tree.
    const CPaneTarget target = m_project ? getPaneTarget(ui->GetId()) : CPaneTarget{};
    ui->Enable((target.Frame != nullptr && target.Pane != nullptr) || (ui->GetId() == ID_VIEW_IMAGE && imageViewToBringBack()) ||
        (ui->GetId() == ID_VIEW_HYPOTHESES && hypothesesToBringBack()) ||
        (ui->GetId() == ID_VIEW_CLASSIFICATION_LOG && m_project && GetProjectKind() == PK_Classifier));
}

void CMainFrame::OnLayoutProperties()
{
    CObjectTreePres* tree = m_project ? m_project->GetObjectTree() : nullptr;
    if (tree == nullptr) return;
    ShowPropertiesDialog(tree->GetRootPresentation());
}

void CMainFrame::OnUpdateExportClasses(CCmdUI* ui)
{
    ui->Enable(m_project && m_project->IsClassifier() && CShellSettings::IsExportClassesAndTextAllowed());
}

void CMainFrame::OnUpdateReferenceItem(CCmdUI* ui)
{
    if (GetProjectKind() == PK_Classifier) ui->SetText(CMessage("MSG_SH_SET_REFERENCE_CLASS").UnicodeStr());
    ui->Enable(false);
}

void CMainFrame::OnUpdateEmptyPane(CCmdUI* ui)
{
    // The batch list tells its counts there while it has the focus.
    CBatchView* batch = GetBatchView();
    if (ui->GetId() == ID_INDICATOR_WIDE && batch && batch->GetSafeHwnd() && CWindow::GetFocus() == batch) {
        batch->OnUpdateIndicator(ui);
        return;
    }
    // Otherwise the image view names the object of its one active box there, and what its tool
    // would do or measures in the digits pane.
    CImageView* image = GetImageView();
    if (image && image->GetSafeHwnd()) {
        ui->SetText(ui->GetId() == ID_INDICATOR_WIDE ? image->GetActiveObjectName() : image->GetToolStatusText());
        return;
    }
    ui->SetText({});
}

void CMainFrame::OnUpdateUserUnitsPane(CCmdUI* ui) { ui->SetText(GetUserUnitsName(GetShellSettings().UserUnitsType)); }

void CMainFrame::OnUpdateToolPane(CCmdUI* ui)
{
    // The image view's current tool; no image view, no tool.
    CImageView* image = GetImageView();
    ui->SetText(image && image->GetSafeHwnd() ? image->GetCurrentToolName() : CUnicodeString());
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
    // A Cancel of the save question leaves through the silent user exception: the window stays.
    try {
        CloseProject(true);
    } catch (const TObj::CUserException&) {
        return;
    }
    // A settings file that cannot be written must not keep the window open.
    SettingsWrites::TryWrite([&] { UpdateData(true); });
    // The window's own work for WM_CLOSE, also when the close was sent by the program (Exit).
    DefWindowProc(WM_CLOSE, 0, 0);
}

void CMainFrame::OnDestroy()
{
    // A frame destroyed without its close (the program ends) takes its project down unasked.
    revokeDropTarget();
    if (m_project) dropProject(nullptr);
    DestroyMainSplitter();
    // Read while the window is still whole; the settings reach the registry at exit.
    SettingsWrites::TryWrite([&] { m_bars.SaveToolbarBands(); });
    storeWindowPlacement();
    SetTemplateAdjusterShell(nullptr);
    SetTrainingShell(nullptr);
    CFrameWindow::OnDestroy();
}

void CMainFrame::storeWindowPlacement()
{
    followPlacement();
    CShellSettings& settings = GetShellSettings();
    if (!m_normalRect.IsRectEmpty()) settings.MainFrameRect = m_normalRect;
    settings.IsMainFrameMaximized = m_zoomed;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWindow::OnSize(type, cx, cy);
    followPlacement();
}

void CMainFrame::OnMove(int, int) { followPlacement(); }

void CMainFrame::followPlacement()
{
    // A frame on its way out or minimised tells nothing of its placement.
    if (!IsWindowVisible() || IsIconic()) return;
    const bool wasZoomed = m_zoomed;
    m_zoomed = IsZoomed();
    const auto seen = std::chrono::steady_clock::now();
    if (m_zoomed) {
        // A manager may move the frame and change its own frame around it (borders dropped) a
        // moment before it says the frame is maximised: what was seen in that moment is its
        // doing, and the placement before it the normal one.
        if (!wasZoomed && seen - m_normalRectSeen < ManagerTransition) m_normalRect = m_normalRectBefore;
        return;
    }
    const CRect now = GetWindowRect();
    if (wasZoomed && !m_normalRect.IsRectEmpty()) {
        if (now.Size() != m_normalRect.Size()) MoveWindow(m_normalRect);
        return;
    }
    if (now.Width() < MinimumSize.cx || now.Height() < MinimumSize.cy || now == m_normalRect) return;
    if (seen - m_normalRectSeen >= ManagerTransition) m_normalRectBefore = m_normalRect;
    m_normalRect = now;
    m_normalRectSeen = seen;
}
