#pragma once
// The studio's one top-level window. It carries the menu bar, the accelerators and the status
// bar, routes every command its own table does not handle to the pane that registered for it,
// runs the idle pass, keeps the title and switches training mode. Its bars under the menu are
// a CMainFrameBars of their own. While no project is open a
// placeholder fills its work area.
#include <chrono>
#include <memory>
#include <vector>

#include "Frame/CMainFrameBars.h"
#include "Frame/CPropertySheetHost.h"
#include "Project/CGlobalOptionsLoader.h"
#include "Project/CProgressListener.h"
#include "Project/CProject.h"
#include "Shell/IStudioShell.h"
#include "ostra/CFileDialog.h"
#include "Views/CEmptyClientView.h"
#include "ostra/CAccelTable.h"
#include "ostra/CDocking.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CStatusBar.h"
#include "teppaobj/CArray.h"

namespace Ostra {
class CMenu;
class CCmdUI;
class CDataExchange;
} // namespace Ostra

namespace Ostra {
class CTabbedMdiFrame;
} // namespace Ostra
namespace MorvathStudio {
class IBlock;
} // namespace MorvathStudio

class CMainSplitter;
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
class CFilesDropTarget;
class CGlobalFindReplaceDialog;
class CLogoDatabaseEditor;
class IStudioShell;

// The project kinds as the frame tells menus and bands apart.
enum TProjectKind { PK_Layout = 0, PK_Classifier = 1 };

class CMainFrame : public Ostra::CFrameWindow, public Ostra::CDocking, public CProgressListener, public IStudioShell {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window and everything in it.
    bool Create();
    bool IsTrainingMode() const override { return m_isTrainingMode; }
    Ostra::CWindow* GetMainWindow() override { return this; }
    void SetScaleText(const TObj::CUnicodeString& text) override;
    void UpdateToolbarImages(bool createElementMode) override { m_bars.UpdateToolbarImages(createElementMode); }
    void UpdateCreateElementToolTip(bool active) override { m_bars.UpdateCreateElementToolTip(active); }
    void UpdateToolbarButtons() override { m_bars.UpdateToolbarButtons(); }
    void PruneMenu(Ostra::CMenu& menu) override { PruneMenu(menu, IsTrainingMode(), GetProjectKind()); }
    Ostra::CFileDialogContext& GetProjectFileDialogContext(bool layout) override { return ProjectFileDialogContext(layout); }

    // Panes; each is null while it does not exist (no project is open).
    CMainSplitter* GetMainSplitter() const { return m_mainSplitter.get(); }
    CTreeTabView* GetTreeTabView() const;
    CImageTabView* GetImageTabView() const;
    CElementBrowserFrame* GetElementBrowserFrame() const;
    CObjectsTreeView* GetObjectsTreeView() const override;
    CTrainingView* GetTrainingView() const override;
    CBatchView* GetBatchView() const override;
    CPropertiesView* GetPropertiesView() const;
    CImageView* GetImageView() const override;
    CHypothesisView* GetHypothesisView() const override;
    IObjectsTreePane* GetObjectsTreePane() const override;
    IBatchPane* GetBatchPane() const override;
    IImagePane* GetImagePane() const override;
    IStudioPane* GetHypothesisPane() const override;
    CClassificationLogView* GetClassificationLogView() const;
    bool IsElementBrowserShown() const override;
    // Focuses the tabbed frame, makes the pane its active tab and focuses the pane; null (and
    // nothing done) when either is missing.
    Ostra::CWindow* ActivatePane(Ostra::CTabbedMdiFrame* frame, Ostra::CWindow* pane);

    // The pane tree of an open project: made in the work area, with the left pane arranged after
    // the "TreeTabs" layout; removed again (its arrangement stored) when the project closes.
    void CreateMainSplitter(TProjectKind kind);
    void DestroyMainSplitter();
    void ShowImageView(bool show);
    void ShowHypothesisView(bool show);
    void ShowClassificationLogView(bool show);
    void ShowElementBrowser(bool show);
    // Whether `topFrame` is the tabbed pane around the keyboard focus, or, when the focus lies in
    // none, the one that held it last: its active tab is drawn bold.
    bool IsActiveTabbedPane(Ostra::CTabbedMdiFrame* topFrame);
    // The user guide's anchor for the pane that holds the keyboard focus; empty when the focus
    // lies in no pane the guide has a section for.
    TObj::CUnicodeString GetHelpTopicOfFocus() const;
    // The kind of the open project; a layout project while none is open.
    TProjectKind GetProjectKind() const { return m_projectKind; }
    // Set as a project opens or closes: the menus are built again for the new kind.
    void SetProjectKind(TProjectKind kind);

    // Command receivers: a pane lists the commands it takes (ids ended by 0) while it exists.
    void RegisterCommandReceiver(Ostra::CWindow* window, const Ostra::UINT* ids) override;
    void UnregisterCommandReceiver(Ostra::CWindow* window) override;
    // The first registration, in registration order, whose window exists, is enabled and lists the id.
    Ostra::CWindow* FindCommandReceiver(int id) const;

    void SetTrainingMode(bool on);
    // Training mode on and off (layout projects only); checked while on.
    void OnTrainingModeCommand();
    void OnUpdateTrainingModeCommand(Ostra::CCmdUI* cmdUI);
    // The idle question: from the focused window up through its parents, "WMF_UPDATEACTIVE"
    // until a window makes its selection the project's current presentation.
    void UpdateActivePresentation();
    void UpdateTitle();
    // The frame's title: the project's name with "*" while it has unsaved changes, then " - ",
    // then the studio's name; just the studio's name without a project.
    static TObj::CUnicodeString FormatTitle(bool hasProject, const TObj::CUnicodeString& projectName, bool isModified,
        const TObj::CUnicodeString& studioName);
    // The frame's normal rectangle at creation from the stored one and the monitors' work areas
    // (the primary first): where it was while any part of it is on a monitor, else moved onto
    // the nearest monitor (the one it lay on may be gone); when none is stored, three quarters
    // of the primary work area in its middle.
    static TObj::CRect GetInitialRect(const TObj::CRect& stored, const std::vector<TObj::CRect>& workAreas);
    // Removes the menu items that do not apply in the studio's state (popup menus about to open).
    static void PruneMenu(Ostra::CMenu& menu, bool isTraining, TProjectKind projectKind);
    // The menu bar as a view of the full menu resource: built from it afresh and pruned for the
    // training mode and project kind, so that items removed for one state come back in another.
    void RebuildMenus();
    // Puts the recent list's entries in the File menu. Called whenever the list changes: the
    // toolkit measures a menu before the notice of its opening, so entries changed there would
    // show in a menu of the old height, scrolled.
    void UpdateRecentFilesMenu();

    // ---- Properties pane and property sheets ----
    // Refills the properties pane from the project's current presentation (clears it when
    // there is none); nothing while the pane or the project does not exist.
    void UpdatePropertiesView();
    // Opens (or focuses) the modeless sheet of a presentation; null when it makes no page.
    Ostra::CPropertySheet* ShowPropertiesDialog(CPropertyPresentation* presentation) override;
    // The sheet of the presentation the focused pane names, if any.
    void ShowFocusedObjectProperties() override;
    CPropertySheetHost& GetPropertySheets() { return m_propertySheets; }
    // The registry of modeless sheets: one per object; registering twice or unregistering an
    // object without a sheet is an internal error.
    void RegisterPropertySheet(const TObj::IObject* object, Ostra::CPropertySheet* sheet)
    {
        m_propertySheets.RegisterPropertySheet(object, sheet);
    }
    void UnregisterPropertySheet(const TObj::IObject* object) { m_propertySheets.UnregisterPropertySheet(object); }
    void OnPropertySheetDestroyed(const Ostra::CPropertySheet* sheet) { m_propertySheets.OnPropertySheetDestroyed(sheet); }
    Ostra::CPropertySheet* FindPropertySheet(const TObj::IObject* object) const
    {
        return m_propertySheets.FindPropertySheet(object);
    }
    int GetOpenPropertySheetCount() const override { return m_propertySheets.GetOpenPropertySheetCount(); }
    // Closes every open sheet as Cancel would (a project closes, training mode changes).
    void CloseAllPropertySheets() override { m_propertySheets.CloseAllPropertySheets(); }
    // Closes the sheets whose object is a T: the pages' sheets before pages are renumbered or
    // deleted, the blocks' sheets before the blocks are restructured.
    template <class T>
    void ClosePropertySheetsOf()
    {
        m_propertySheets.CloseAllPropertySheets([](const TObj::IObject* object) { return dynamic_cast<const T*>(object) != nullptr; });
    }

    // Table blocks and the table elements that fill them are not edited in two sheets at once:
    // each aborts the command silently (after saying why and bringing the other sheet up) while
    // a sheet of the block has unapplied changes, or while a sheet of a table element that uses
    // the block is open. A null block is an internal error.
    void CheckTableBlockNotEdited(MorvathStudio::IBlock* block) override;
    void CheckTableElementNotEdited(MorvathStudio::IBlock* block) override;

    // Engine progress reaches the running long operation; the frame has nothing to do when a
    // page was processed, changed or deleted.
    void OnPageProcessed(MorvathStudio::IPageItem*) override {}
    void OnPageChanged(MorvathStudio::IPageItem*) override {}
    void OnPageDeleted(MorvathStudio::IPageItem*) override {}

    // ---- The project ----
    // Opens the project at `path`, or creates one there (`layoutKind`: a layout project, else a
    // classifier project). An open project is closed first (its save question may cancel); the
    // same file only brings the frame forward. A failure leaves no project open.
    void OpenProject(TObj::CUnicodeString path, bool create, bool layoutKind) override;
    // Creates the project object and opens it; on failure it is closed and dropped.
    void TryOpenProject(const TObj::CUnicodeString& path, bool create, bool layoutKind);
    // With `askToSave` unsaved changes are offered for saving; Cancel aborts silently.
    void CloseProject(bool askToSave);
    CProject* GetProject() const { return m_project.get(); }
    // The save dialogs' contexts of layout and of classifier projects.
    static Ostra::CFileDialogContext& ProjectFileDialogContext(bool layout);
    // The open dialog's context: every kind of project.
    static Ostra::CFileDialogContext& GetAllProjectsFileDialogContext();
    // The layout-description dialog's context: text ("*.txt", filter 1) and, where the settings
    // allow it, exported layouts ("*.bxr", filter 0).
    static Ostra::CFileDialogContext& GetLayoutDescriptionFileDialogContext();
    // Loads the layout description in `file` into the open layout project (`filterId` as the
    // layout-description dialog gives it): the project is saved, closed, loaded into and opened
    // again. When a step fails, the project is opened again as it was and the failure raised.
    void LoadTemplateFromFile(const TObj::CUnicodeString& file, int filterId);
    // Writes the built layout or classifier to `path` in the format of filter `filterId` (asking
    // before replacing an existing file); false when nothing was written.
    bool ExportObjectTree(const TObj::CUnicodeString& path, int filterId);
    static Ostra::CFileDialogContext& GetExportFileDialogContext(bool classifier);

    // ---- Page images in and out ----
    // Adds image files (in the order given) to the open batch, with the preprocessing choices
    // of the run: what the add-images command and dropped files do once they have the names.
    void AddImageFilesToBatch(const TObj::CArray<TObj::CUnicodeString>& paths);
    // Adds the images of a folder; a folder that cannot be read is reported and nothing is added.
    void AddImagesFromFolder(const TObj::CUnicodeString& folder);
    // Pages were added: the image view shows the batch.
    void OnPagesAdded();

    // ---- Matching (CMainFrameMatching.cpp) ----
    // The image view and the hypothesis view as the batch's matching drives them.
    static IMatchingViews& GetMatchingViews();

    // ---- Element browser and global find (CMainFrameBrowser.cpp) ----
    // The find and replace dialog while it is open; null otherwise.
    CGlobalFindReplaceDialog* GetGlobalFindReplaceDialog() const { return m_findReplaceDialog; }
    void OnGlobalFindReplaceDestroyed() override { m_findReplaceDialog = nullptr; }
    void OnObjectsTreeSelection(MorvathStudio::ITemplateObject* object) override;
    // Closes the find and replace dialog (the project closes).
    void DestroyGlobalFindReplaceDialog();

    // ---- Logo database editor (CMainFrameLogos.cpp) ----
    // The editor while its window exists; null otherwise.
    CLogoDatabaseEditor* GetLogoDatabaseEditor() const { return m_logoEditor; }
    void OnLogoDatabaseEditorDestroyed(CLogoDatabaseEditor* editor) override;
    // Closes the editor before its layout goes: with `ask`, changes the layout does not have yet
    // are offered to it first (Cancel aborts silently); without, they are dropped.
    void CloseLogoDatabaseEditor(bool ask);
    // What the frame offers panes and dialogs in place of itself.

    // The rebar with its toolbars, bands and combo boxes.
    CMainFrameBars& GetBars() { return m_bars; }

    Ostra::CStatusBar& GetStatusBarControl() { return m_statusBar; }
    Ostra::CAccelTable& GetLocalAccelTable() { return m_localAccelerators; }

    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    void OnIdleUpdate() override;
    TObj::CUnicodeString FindAccelName(Ostra::UINT id) override;
    bool TranslateFrameAccelerator(const Ostra::MSG* msg) override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

    void OnClose();
    void OnDestroy();
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnMove(int x, int y);

protected:
    void OnMenusBuilt() override;

private:
    // The pane a pane-activation command names and the tabbed frame that holds it; the frame
    // is null while the command cannot act.
    struct CPaneTarget {
        Ostra::CTabbedMdiFrame* Frame = nullptr;
        Ostra::CWindow* Pane = nullptr;
    };
    CPaneTarget getPaneTarget(Ostra::UINT id) const;
    // The batch has pages and the image view is not in the image pane: View > Image brings it back.
    bool imageViewToBringBack() const;
    // The hypotheses were closed while the shown page has a result: View > Hypotheses brings them back.
    bool hypothesesToBringBack() const;
    void OnPaneActivation(Ostra::UINT id);
    void OnClassificationLogActivation();
    // Builds the classification tree from every page of the batch with the replace options of
    // the settings (the automatic classifier page posts it once its sheet applied).
    void OnInitializeClassificationTree();
    void OnLayoutProperties();
    void OnUpdateExportClasses(Ostra::CCmdUI* ui);

    struct CReceiver {
        Ostra::CWindow* Window;
        TObj::CArray<int> Ids;
    };

    CEmptyClientView m_emptyView;
    std::unique_ptr<CMainSplitter> m_mainSplitter;
    Ostra::CTabbedMdiFrame* m_lastActiveTabbedPane = nullptr;
    TObj::CPointerArray<CReceiver> m_receivers;
    Ostra::CAccelTable m_localAccelerators;
    // The rectangle the frame has when neither maximised nor minimised, and whether it was
    // maximised when last seen; the normal rectangle it had before the latest one, and when the
    // latest was seen.
    TObj::CRect m_normalRect;
    TObj::CRect m_normalRectBefore;
    std::chrono::steady_clock::time_point m_normalRectSeen;
    bool m_zoomed = false;
    Ostra::CStatusBar m_statusBar;
    CMainFrameBars m_bars;
    CPropertySheetHost m_propertySheets{this};
    TObj::CPtr<CGlobalOptionsLoader> m_globalOptions;
    TProjectKind m_projectKind = PK_Layout;
    bool m_isTrainingMode = false;
    bool m_buttonToolTipsSet = false;
    std::unique_ptr<CProject> m_project;
    std::unique_ptr<CFilesDropTarget> m_dropTarget;
    CGlobalFindReplaceDialog* m_findReplaceDialog = nullptr;
    CLogoDatabaseEditor* m_logoEditor = nullptr;

    void pruneMenuTree(Ostra::CMenu& menu);
    // The match commands no pane took; false for other commands.
    bool onMatchingCommand(int id, int code, void* extra);
    // Prunes the full menu bar for the studio's state and puts in the recent files.
    void prepareMenus();
    void createStatusBar();
    void exchangeStatusBarVisibility(Ostra::CDataExchange* dx);
    void storeWindowPlacement();
    // Follows the frame's normal rectangle and maximised state as the window manager changes
    // them; back from maximised, the frame takes its normal rectangle again.
    void followPlacement();

    Ostra::LRESULT OnInitMenuPopup(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnToolbarDropDown(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnAbout();
    void OnFuzzyEditor();
    // The global options sheet, run modally; its changes reach the panes and open sheets.
    void OnGlobalOptions();
    void OnOpenProject();
    void OnNewProject();
    void OnCloseProject();
    void OnCloseProjectWithoutAsking();
    void OnSaveProject();
    void OnSaveCopy();
    void OnProjectProperties();
    void OnLoadFromText();
    void OnExport();
    void OnUpdateProjectCommand(Ostra::CCmdUI* ui);
    void OnAddImages();
    void OnAddImagesFromFolder();
    void OnExportClasses();
    void OnFindReplace();
    void OnLogoDatabase();
    void OnUpdateLogoDatabase(Ostra::CCmdUI* ui);
    void OnShowElementReferences();
    void OnUpdateShowElementReferences(Ostra::CCmdUI* ui);
    void createDropTarget();
    void revokeDropTarget();
    // Takes an opened project's panes down and forgets the project, without the engine's close
    // questions: what a failed open and a close share.
    void dropProject(MorvathStudio::IProgressCallback* progress);
    void OnFeedback();
    void OnStatusBar();
    void OnUpdateStatusBar(Ostra::CCmdUI* ui);
    void OnUpdateEmptyPane(Ostra::CCmdUI* ui);
    void OnUpdateUserUnitsPane(Ostra::CCmdUI* ui);
    void OnUpdateToolPane(Ostra::CCmdUI* ui);
    void OnUpdateObjectProperties(Ostra::CCmdUI* ui);
    void OnUpdatePaneActivation(Ostra::CCmdUI* ui);
    void OnUpdateReferenceItem(Ostra::CCmdUI* ui);
};

// The application's main frame; null before it is created.
CMainFrame* GetMainFrame();
