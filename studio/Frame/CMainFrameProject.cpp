// The main frame's project and file commands: open, new, close, save, save a copy, load a layout
// description and the project's properties; and the pages of the page and project sheets.
#include "CommandIds.h"
#include "Dialogs/Files/CCreateNewProjectDialog.h"
#include "Dialogs/Files/CImageProperties.h"
#include "Dialogs/Files/CPageProperties.h"
#include "Dialogs/Files/CProjectProperties.h"
#include "Dialogs/Files/CSaveCopyDialod.h"
#include "Dialogs/Elements/TemplateObjectPropertyPages.h"
#include "Frame/CMainFrame.h"
#include "Views/CClassificationLogView.h"
#include "Frame/CMainSplitter.h"
#include "Frame/CTeppaApp.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CBatchProcess.h"
#include "Project/PresentationWindows.h"
#include "Shared/AppStartUp.h"
#include "Shared/CShellSettings.h"
#include "ostra/CWaitCursor.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CCmdUI.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace TObj;

namespace {

// The name the export dialog offers: the layout's own name, the project's for a classifier (or a
// layout without a name), with what a file name cannot hold replaced.
CUnicodeString GetExportFileName(CProject& project)
{
    CUnicodeString name;
    if (auto* layout = dynamic_cast<MorvathStudio::ITemplateObject*>(project.GetEngineProject()->GetTemplate()))
        name = layout->GetName();
    if (name.Trimmed().IsEmpty()) name = project.GetEngineProject()->GetDescription();
    std::u16string text = name.Str();
    for (char16_t& c : text)
        if (c == u'/' || c == u'\\' || c < u' ') c = u'_';
    return CUnicodeString(std::move(text));
}

// Flags of the open dialog: explorer style, no read-only box, resizable, the file must exist.
constexpr DWORD OpenFlags = 0x881004;
// Overwrite questions are the command's own (they name the file in the studio's words).
constexpr DWORD SaveFlags = 0x880004;

CFileDialogContext makeContext(const char* textKey, const char16_t* pattern, const char16_t* extension)
{
    CFileDialogContext context;
    context.AddFormat({0, CMessage(textKey).UnicodeStr(), pattern, extension});
    return context;
}

// The frame closes the page sheets before the batch deletes or moves pages: the sheets of rows
// and of opened pages alike hold rows and would write comments to pages that are gone.
class CFrameBatchHost : public IBatchHost {
public:
    void ClosePagePropertySheets() override
    {
        if (CMainFrame* frame = GetMainFrame()) {
            frame->ClosePropertySheetsOf<CPageItem>();
            frame->ClosePropertySheetsOf<CPage>();
        }
    }
    void ShowAddedPages() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->OnPagesAdded();
    }
    void CloseAllPropertySheets() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->CloseAllPropertySheets();
    }
    CClassificationLog* ShowClassificationLog() override
    {
        CMainFrame* frame = GetMainFrame();
        if (frame == nullptr) return nullptr;
        frame->ShowClassificationLogView(true);
        CClassificationLogView* view = frame->GetClassificationLogView();
        return view ? &view->GetLog() : nullptr;
    }
};
CFrameBatchHost frameBatchHost;

// The pages of the page sheets, and the rows selected in the batch view they edit.
class CFramePagePropertyPages : public IPagePropertyPagesMaker {
public:
    void AddPageProperties(CPointerArray<CPropertyPage>& pages, CPointerArray<CPresentationHolder>& holders) override
    {
        pages.Add(new CPageProperties(holders));
    }
    void AddImageProperties(CPointerArray<CPropertyPage>& pages, Image::IImageInfo* info) override
    {
        pages.Add(new CImageProperties(info));
    }
    void GetSelectedPages(MorvathStudio::CPageItems& pages) const override
    {
        CMainFrame* frame = GetMainFrame();
        CBatchView* view = frame ? frame->GetBatchView() : nullptr;
        if (view && view->GetSafeHwnd()) view->GetSelectedPages(pages);
    }
};
CFramePagePropertyPages framePagePropertyPages;

void makeProjectPages(CProject* project, CPointerArray<CPropertyPage>& pages)
{
    pages.Add(new CProjectProperties(project->GetEngineProject()));
}

// What the objects tree's presentations ask of the frame's property sheets and panes.
class CFramePresentationWindows : public IPresentationWindows {
public:
    void ReloadAllPropertySheets() override
    {
        if (CMainFrame* frame = GetMainFrame()) frame->GetPropertySheets().ReloadAllPropertySheets();
    }
    bool HasPropertySheet(const TObj::IObject* presentation) const override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->FindPropertySheet(presentation) != nullptr;
    }
    void ClosePropertySheet(const TObj::IObject* presentation) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->GetPropertySheets().CloseAllPropertySheets([presentation](const TObj::IObject* o) { return o == presentation; });
    }
    bool QueryCloseBlockDialogs() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame == nullptr || frame->GetPropertySheets().QueryCloseSheets([](const TObj::IObject* o) {
            return dynamic_cast<const CBlockPres*>(o) != nullptr;
        });
    }
    void RefreshBatchRows() override
    {
        CMainFrame* frame = GetMainFrame();
        CProject* project = frame ? frame->GetProject() : nullptr;
        CBatchView* view = frame ? frame->GetBatchView() : nullptr;
        if (project == nullptr || view == nullptr) return;
        CBatch* batch = project->GetBatch();
        for (int i = 0; i < batch->GetPageItemCount(); i++) view->UpdateItem(batch->GetPageItem(i));
    }
    bool ShowsMatchingResult() const override
    {
        const CMainFrame* frame = GetMainFrame();
        const CHypothesisView* view = frame ? frame->GetHypothesisView() : nullptr;
        return view && view->HasMatchingResult();
    }
    void LeaveMatchingResult() override
    {
        const CMainFrame* frame = GetMainFrame();
        // An element test shows nothing but these hypotheses: it ends with them, before they go,
        // as the matched mode would show the page's hypotheses again; the hypothesis shown on the
        // page goes too.
        if (CImageView* image = frame ? frame->GetImageView() : nullptr) {
            image->EndElementTest();
            image->ClearShownHypothesis();
        }
        if (CHypothesisView* view = frame ? frame->GetHypothesisView() : nullptr) view->SetMatchingResult(nullptr);
    }
};
CFramePresentationWindows framePresentationWindows;

} // namespace

CFileDialogContext& CMainFrame::ProjectFileDialogContext(bool layout)
{
    static CFileDialogContext layouts = makeContext("MSG_SH_KVT_PRAXEL_PROJECT_FILES", u"*.zqm", u".zqm");
    static CFileDialogContext classifiers = makeContext("MSG_SH_KVT_CLASSIFIER_PROJECT_FILES", u"*.wvk", u".wvk");
    return layout ? layouts : classifiers;
}

CFileDialogContext& CMainFrame::GetLayoutDescriptionFileDialogContext()
{
    static CFileDialogContext descriptions = [] {
        // Whether an exported layout is offered is read once per process.
        CFileDialogContext context;
        if (CShellSettings::IsImportFromBxrAllowed())
            context.AddFormat({0, CMessage("MSG_SH_BXR_FILES_FILTER").UnicodeStr(), u"*.bxr", u"bxr"});
        context.AddFormat({1, CMessage("MSG_SH_TEXT_TEMPLATE").UnicodeStr(), u"*.txt", u"txt"});
        return context;
    }();
    return descriptions;
}

CFileDialogContext& CMainFrame::GetExportFileDialogContext(bool classifier)
{
    static CFileDialogContext classifiers = makeContext("MSG_SH_JDR_FILES_FILTER", u"*.jdr", u"jdr");
    static CFileDialogContext layouts = [] {
        // Whether the text form is offered is read once per process.
        CFileDialogContext context = makeContext("MSG_SH_BXR_FILES_FILTER", u"*.bxr", u"bxr");
        if (CShellSettings::IsExportToTextAllowed())
            context.AddFormat({1, CMessage("MSG_SH_TEXT_TEMPLATE").UnicodeStr(), u"*.txt", u"txt"});
        return context;
    }();
    return classifier ? classifiers : layouts;
}

CFileDialogContext& CMainFrame::GetAllProjectsFileDialogContext()
{
    static CFileDialogContext all = makeContext("MSG_SH_KVT_ALL_PROJECT_FILES", u"*.zqm;*.wvk", u"");
    return all;
}

void CMainFrame::OpenProject(CUnicodeString path, bool create, bool layoutKind)
{
    path = FileSystem::MakeFullPath(path);
    if (m_project) {
        // File names differ by case on this system: only the very same path is the open project.
        if (path == FileSystem::MakeFullPath(m_project->GetEngineProject()->GetFilePath())) {
            ShowMessage(CMessage("MSG_SH_PROJECT_IS_ALREADY_OPENED").UnicodeStr(), 0);
            SetFocus();
            return;
        }
    }
    if (!create) {
        // The file is tried before the open project closes: a damaged or foreign file leaves the
        // user with the project they had, and No to the old-format question closes nothing.
        bool old = false;
        {
            CProject probe;
            try {
                old = probe.GetEngineProject()->IsOldFormat(path);
                if (!old && m_project) {
                    CArray<CPtr<MorvathStudio::IError>> ignored;
                    probe.GetEngineProject()->Open(path, ignored);
                }
            } catch (...) {
                probe.Close(nullptr);
                throw;
            }
            probe.Close(nullptr);
        }
        if (old && ShowMessage(CMessage("MSG_SH_OLD_PROJECT_OPEN_REQUEST").UnicodeStr(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    if (m_project) CloseProject(true);
    CBatchProcess process(CMessage("MSG_SH_OPENING_PROJECT").UnicodeStr(), TBatchProcessKind::Plain,
        CMessage("MSG_SH_OPENING_PROJECT_COMMENT").SubstParam(EscapeAmpersands(path)));
    SetPagePropertyPagesMaker(&framePagePropertyPages);
    SetProjectPagesFactory(&makeProjectPages);
    SetTemplateObjectPageFactory(&AddTemplateObjectPage, &GetTemplateObjectPageKind);
    TryOpenProject(path, create, layoutKind);
    try {
        // The engine project is open; from here on a failure must not leave it half shown.
        const TProjectKind kind = m_project->IsClassifier() ? PK_Classifier : PK_Layout;
        SetProjectKind(kind);
        CreateMainSplitter(kind);
        SetBatchHost(&frameBatchHost);
        m_project->GetBatch()->AttachView(GetBatchView());
        SetPresentationWindows(&framePresentationWindows);
        if (CObjectsTreeView* tree = GetObjectsTreeView()) m_project->AttachObjectsTreeView(tree);
        if (CDraftPresentation* drafts = m_project->GetDraftPresentation(); drafts && GetTrainingView()) drafts->AttachView(GetTrainingView());
        if (m_project->GetBatch()->GetPageItemCount() > 0) ShowImageView(true);
        if (CImageView* view = GetImageView(); view && view->GetSafeHwnd()) view->ShowBatch(*m_project->GetBatch());
        m_bars.SwitchToolbarBand(2);
        UpdateTitle();
        if (auto* app = dynamic_cast<CTeppaApp*>(Ostra::GetApp())) app->AddToRecentFiles(path);
        // The open dialog starts where the last project came from, however it was opened.
        GetShellSettings().OpenProjectPath = FileSystem::GetDrivePath(path);
    } catch (...) {
        dropProject(nullptr);
        throw;
    }
}

void CMainFrame::TryOpenProject(const CUnicodeString& path, bool create, bool layoutKind)
{
    m_project = std::make_unique<CProject>();
    SetCurrentProject(m_project.get());
    try {
        m_project->Open(path, create, layoutKind, this);
    } catch (...) {
        m_project->Close(nullptr);
        SetCurrentProject(nullptr);
        m_project.reset();
        throw;
    }
}

void CMainFrame::CloseProject(bool askToSave)
{
    if (!m_project) return;
    // Its changes, when the user gives them to the layout, are part of the project's save question.
    CloseLogoDatabaseEditor(askToSave);
    // Changes still in a sheet become part of the project before its save question, or are
    // given up knowingly.
    if (askToSave) m_propertySheets.QueryApplyPendingSheets();
    if (askToSave && m_project->IsModified()) {
        switch (ShowMessage(CMessage("MSG_SH_SAVE_PROJECT").UnicodeStr(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: m_project->Save(); break;
        case IDNO: break;
        default: ThrowUserException();
        }
    }
    if (m_isTrainingMode) SetTrainingMode(false);
    m_bars.SwitchToolbarBand(1);
    GetShellSettings().ShouldShowElementReferencesBrowser = IsElementBrowserShown();
    CloseAllPropertySheets();
    std::unique_ptr<CBatchProcess> saving;
    if (m_project->IsOpen() && m_project->GetBatch() && m_project->GetBatch()->GetEngineBatch()->HasPendingSave())
        saving = std::make_unique<CBatchProcess>(CMessage("MSG_SH_SAVING_PAGES_IN_BATCH").UnicodeStr(), TBatchProcessKind::Pages,
            CMessage("MSG_SH_SAVING_PAGES_IN_BATCH").UnicodeStr());
    dropProject(this);
}

void CMainFrame::dropProject(MorvathStudio::IProgressCallback* progress)
{
    DestroyGlobalFindReplaceDialog();
    CloseLogoDatabaseEditor(false);
    // The log's lines name classes and pages of the project that goes.
    if (CClassificationLogView* log = GetClassificationLogView()) {
        log->Clear();
        log->GetLog().SetEngineBatch(nullptr);
    }
    if (m_project) {
        m_project->Close(progress);
        SetCurrentProject(nullptr);
        m_project.reset();
    }
    SetBatchHost(nullptr);
    SetPresentationWindows(nullptr);
    DestroyMainSplitter();
    SetProjectKind(PK_Layout);
    UpdateTitle();
}

// ---- Commands ----

void CMainFrame::OnInitializeClassificationTree()
{
    if (!m_project || !m_project->IsClassifier()) return;
    CBatch* batch = m_project->GetBatch();
    if (batch == nullptr) TOBJ_INTERNAL_ERROR();
    MorvathStudio::CPageItems pages;
    for (int i = 0; i < batch->GetPageItemCount(); i++)
        pages.Add(TObj::CPtr<MorvathStudio::IPageItem>(batch->GetPageItem(i)->GetEnginePageItem()));
    if (pages.IsEmpty()) return;
    const CShellSettings& settings = GetShellSettings();
    batch->InitializeTreeByAutoClassifier(pages, settings.ShouldReplacePraxelNames, settings.ShouldReplaceClasses);
}

void CMainFrame::OnUpdateProjectCommand(CCmdUI* ui) { ui->Enable(m_project != nullptr); }

void CMainFrame::OnOpenProject()
{
    CShellSettings& settings = GetShellSettings();
    const CUnicodeString folder = settings.OpenProjectPath.IsEmpty() ? AppStartUp::GetSamplesFolder() : settings.OpenProjectPath;
    CFileDialogContext& context = GetAllProjectsFileDialogContext();
    context.SetFolder(folder);
    CFileDialog dialog(true, OpenFlags, &context, this, CMessage("MSG_SH_OPEN_PROJECT").UnicodeStr());
    if (dialog.DoModal() != IDOK) return;
    const CUnicodeString path = dialog.GetPathName();
    OpenProject(path, false, true);
    settings.OpenProjectPath = FileSystem::GetDrivePath(path);
    ShowElementBrowser(settings.ShouldShowElementReferencesBrowser);
}

void CMainFrame::OnNewProject()
{
    CCreateNewProjectDialog dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnCloseProject() { CloseProject(true); }

void CMainFrame::OnCloseProjectWithoutAsking() { CloseProject(false); }

void CMainFrame::OnSaveProject()
{
    if (!m_project) return;
    m_project->Save();
    UpdateTitle();
}

void CMainFrame::OnSaveCopy()
{
    if (!m_project) return;
    if (m_project->IsModified()) {
        switch (ShowMessage(CMessage("MSG_SH_ASK_SAVE_MODIFIED_PROJECT_WHILE_SAVE_DISC_COPY").UnicodeStr(),
            MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: m_project->Save(); break;
        case IDNO: break;
        default: return;
        }
    }
    CSaveCopyDialod dialog(&GetProjectFileDialogContext(!m_project->IsClassifier()), this);
    if (dialog.DoModal() != IDOK) return;
    CBatchProcess process(CMessage("MSG_SH_SAVING_COPY_OF_PROJECT").UnicodeStr(), TBatchProcessKind::Plain);
    m_project->SaveCopy(dialog.GetPathName(), !dialog.IsDontCopyImages());
}

void CMainFrame::OnLoadFromText()
{
    if (!m_project || !m_project->GetEngineProject()->GetTemplate() || !CShellSettings::IsLoadPraxelFromTextAllowed())
        return;
    CFileDialog dialog(true, OpenFlags, &GetLayoutDescriptionFileDialogContext(), this,
        CMessage("MSG_SH_LOAD_TEMPLATE_FROM_TEXT").UnicodeStr());
    if (dialog.DoModal() != IDOK) return;
    LoadTemplateFromFile(dialog.GetPathName(), dialog.GetSelectedFormatId());
}

void CMainFrame::LoadTemplateFromFile(const CUnicodeString& file, int filterId)
{
    TOBJ_PRESUME(m_project && m_project->GetEngineProject()->GetTemplate());
    // The layout is saved and reloaded below: what the logo editor has for it must be in it first.
    CloseLogoDatabaseEditor(true);
    m_project->Save();
    const bool replace = ShowMessage(CMessage("MSG_SH_REPLACE_BLOCKS").UnicodeStr(), MB_YESNO) == IDYES;
    // The engine project is loaded into while the studio has it closed, then opened again as
    // any project is.
    CPtr<MorvathStudio::IProject> engine(m_project->GetEngineProject());
    const CUnicodeString path = engine->GetFilePath();
    CloseProject(true);
    CArray<CPtr<MorvathStudio::IError>> warnings;
    try {
        CArray<CPtr<MorvathStudio::IError>> openErrors;
        engine->Open(path, openErrors);
        if (!engine->IsOpen()) GenerateCheck(CError("ERR_SH_CAN_NOT_OPEN_PROJECT"), path);
        CArray<CPtr<MorvathStudio::IError>> errors;
        if (filterId == 1)
            engine->GetTemplate()->LoadFromText(CFile::ReadText(file), replace, errors);
        else if (filterId == 0 && CShellSettings::IsImportFromBxrAllowed())
            engine->GetTemplate()->LoadFromExportFile(file, errors);
        CUnicodeString faults;
        for (int i = 0; i < errors.Size(); i++) {
            if (errors[i]->GetSeverity() != MorvathStudio::ES_Error) {
                warnings.Add(errors[i]);
                continue;
            }
            if (!faults.IsEmpty()) faults += u"\n";
            faults += errors[i]->GetText();
        }
        // A faulty description has changed nothing; it is reported like any other failure.
        if (!faults.IsEmpty()) GenerateCheck(CError("ERR_SH_CANT_LOAD_TEMPLATE_FROM_TEXT"), file, faults);
        engine->Save();
    } catch (...) {
        // The project comes back as it was saved; the engine project opened on the way is closed
        // first, so that nothing holds the file beside the reopened project.
        if (engine->IsOpen()) {
            try {
                engine->Close(0);
            } catch (const CException& e) {
                Warning(e);
            }
        }
        engine.Release();
        try {
            OpenProject(path, false, true);
        } catch (const CException& e) {
            Warning(e);
        }
        throw;
    }
    engine->Close(0);
    engine.Release();
    OpenProject(path, false, true);
    if (!warnings.IsEmpty()) {
        CUnicodeString text = CMessage("MSG_SH_TEMPLATE_LOADED_WITH_WARNINGS").UnicodeStr();
        for (int i = 0; i < warnings.Size(); i++) text += u"\n" + warnings[i]->GetText();
        ShowMessage(text, MB_ICONINFORMATION);
    }
}

void CMainFrame::OnExport()
{
    TOBJ_PRESUME(m_project);
    m_project->Save();
    UpdateTitle();
    CObjectTreePres* tree = m_project->GetObjectTree();
    if (tree == nullptr || !tree->BuildAndCheck()) GenerateCheck(CError("ERR_SH_CANT_EXPORT_NOT_BUILT_TEMPLATE"));
    const bool classifier = m_project->IsClassifier();
    if (!classifier) {
        CUnicodeString warnings;
        if (m_project->GetEngineProject()->GetTemplate()->GetExportWarnings(warnings) &&
            ShowMessage(warnings + u"\n" + CMessage("MSG_SH_ASK_EXPORT_LAYOUT").UnicodeStr(), MB_YESNO) != IDYES)
            return;
    }
    CFileDialog dialog(false, SaveFlags, &GetExportFileDialogContext(classifier), this,
        CMessage(classifier ? "MSG_SH_EXPORT_CLASSIFIER" : "MSG_SH_EXPORT_TEMPLATE").UnicodeStr());
    dialog.SetFileName(GetExportFileName(*m_project));
    if (dialog.DoModal() != IDOK) return;
    if (!ExportObjectTree(dialog.GetPathName(), dialog.GetSelectedFormatId())) return;
    ShowMessage(CMessage("MSG_SH_TEMPLATE_EXPORT_COMPLETE").UnicodeStr(), MB_ICONINFORMATION);
}

bool CMainFrame::ExportObjectTree(const CUnicodeString& path, int filterId)
{
    TOBJ_PRESUME(m_project && m_project->GetObjectTree());
    CObjectTreePres* tree = m_project->GetObjectTree();
    const bool existed = FileSystem::AccessFile(path);
    if (existed && ShowMessage(CMessage("MSG_SH_REPLACE_EXISTING_FILE").SubstParam(path), MB_YESNO) != IDYES)
        return false;
    {
        CWaitCursor wait(CMessage("MSG_SH_EXPORT_TEMPLATE").UnicodeStr(), this);
        if (auto* classifier = dynamic_cast<CClassificationTreePres*>(tree)) {
            if (!classifier->Export(path, !existed)) return false;
        } else if (auto* layout = dynamic_cast<CTemplateTreePres*>(tree); layout && filterId == 0) {
            layout->Export(path, !existed);
        } else if (layout && filterId == 1 && CShellSettings::IsExportToTextAllowed()) {
            layout->ExportTemplateText(path);
        } else {
            return false;
        }
    }
    if (GetShellSettings().ShouldAutoIncrementVersion) {
        const bool raised = tree->IncrementVersion();
        if (m_project->GetCurrentPresentation() == tree->GetRootPresentation()) UpdatePropertiesView();
        tree->SetModified();
        UpdateTitle();
        if (!raised) ShowMessage(CMessage("MSG_SH_CANT_INCREMENT_VERSION").UnicodeStr(), MB_ICONINFORMATION);
    }
    return true;
}

void CMainFrame::OnProjectProperties()
{
    if (m_project && m_project->GetBatch()) ShowPropertiesDialog(m_project->GetBatch());
}
