/*
 * Opens and closes the engine project and keeps the studio objects built over it: batch, object
 * tree, drafts and adjuster. Open builds them once the engine project is open, and Close takes
 * them down in a fixed order, with the engine project last. In between, SetCurrentPresentation
 * records what is current, refreshes the properties pane and then mirrors the choice in the image
 * view. The pointer to the current project and the page factory are shared by the whole module,
 * and the same project is also registered as the owner of the current presentation.
 */
#include "Project/CProject.h"

#include "MorvathStudio/Types.h"
#include "Project/CBatchProcess.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/EngineAccess.h"
#include "Project/PresentationWindows.h"
#include "Project/ShownHypotheses.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Not an owning pointer: the destructor of the project clears it.
CProject* currentProject = nullptr;
TProjectPagesFactory projectPagesFactory = nullptr;

} // namespace

CProject* GetCurrentProject() { return currentProject; }

void SetCurrentProject(CProject* project)
{
    currentProject = project;
    SetCurrentPresentationOwner(project);
}

void SetProjectPagesFactory(TProjectPagesFactory factory) { projectPagesFactory = factory; }

CProject::CProject() : m_project(CreateEngineObject<IProject>(ON_Project)) {}

CProject::~CProject()
{
    // Another project may be current by now, and its registration must then stay.
    if (currentProject == this) SetCurrentProject(nullptr);
}

void CProject::Open(CUnicodeString path, bool create, bool layoutKind, IProgressCallback* progress)
{
    // The scope lasts to the end of the method, so it also covers building the tree, drafts and
    // adjuster.
    CWaitScope wait("MSG_SH_OPENING_PROJECT");
    if (create) {
        // A new project never replaces a file that is there.
        if (FileSystem::AccessFile(path)) GenerateCheck(CError("ERR_SH_PROJECT_FILE_EXISTS"), path);
        // A new project gets a folder of its own (the new-project dialog names one).
        if (const CUnicodeString folder = FileSystem::GetDrivePath(path); !folder.IsEmpty() && !FileSystem::AccessDir(folder))
            FileSystem::CreateDirs(folder);
        m_project->Create(path, layoutKind ? PT_Layout : PT_Classifier);
    } else {
        m_project->SetProgressCallback(progress);
        CArray<CPtr<IError>> errors;
        m_project->Open(path, errors);
        // Reported before the check below, so the engine's messages reach the log even when the
        // project turns out not to be open.
        ReportEngineErrors(errors);
    }
    if (!m_project->IsOpen()) GenerateCheck(CError("ERR_SH_CAN_NOT_OPEN_PROJECT"), path);
    m_batch = new CBatch(m_project->GetBatch());
    if (m_project->GetProjectType() == PT_Classifier) {
        m_objectTree = new CClassificationTreePres(m_project->GetClassificationTree());
        // The tree's profile choices are made from the list the studio offers.
        m_project->GetClassificationTree()->SetProfileList(GetAutoClassificationProfiles());
    } else {
        m_objectTree = new CTemplateTreePres(m_project->GetTemplate());
    }
    if (m_project->GetProjectType() == PT_Layout && m_project->GetDraftSet() != nullptr)
        m_drafts = new CDraftPresentation(m_project->GetDraftSet());
    if (TemplateGeneration::ITemplateAdjuster* adjuster = m_project->GetTemplateAdjuster()) {
        m_adjuster = new CTemplateAdjusterPres(adjuster);
        // The adjuster is given the tree made above, so this step cannot move ahead of it.
        m_adjuster->SetObjectTree(m_objectTree);
    }
}

void CProject::AttachObjectsTreeView(IObjectsTreeView* view)
{
    TOBJ_PRESUME(m_objectTree);
    m_objectTree->AttachView(view);
}

void CProject::Close(IProgressCallback* progress)
{
    // The panes let go of the description first: the engine's close may still report changes.
    if (m_drafts && m_drafts->GetFieldDrafts() != nullptr) m_drafts->DetachView();
    if (m_objectTree) m_objectTree->DetachView();
    if (m_project && m_project->IsOpen()) {
        ResetCurrentPresentation();
        // Page objects are forgotten while the engine project is still open, before its Close
        // runs.
        if (m_batch && m_batch->HasOpenedPages()) m_batch->ForgetPageObjects();
        m_project->SetProgressCallback(progress);
        try {
            m_project->Close(0);
        } catch (const CException& e) {
            Warning(e);
        }
    }
    // ResetCurrentPresentation can return early and leave a template object or hypothesis current,
    // so the pointer is cleared here unconditionally, before the objects it may point at are
    // released. Their destructors then find that they are not current and skip the pane refresh.
    Reset();
    // The adjuster was given the object tree, so it goes before the tree.
    m_adjuster.Release();
    m_drafts.Release();
    m_objectTree.Release();
    if (m_batch) {
        m_batch->DetachView();
        m_batch.Release();
    }
    m_project.Release();
}

void CProject::Save()
{
    TOBJ_PRESUME(m_project && m_batch);
    // Pages are saved before the project; an exception here leaves the project itself unsaved.
    m_batch->SaveModifiedPages();
    m_project->Save();
}

void CProject::SaveCopy(const CUnicodeString& path, bool withPages) { m_project->SaveCopy(path, withPages); }

CPtr<ITemplate> CProject::LoadTemplate(const CUnicodeString& path, bool reportErrors)
{
    CWaitScope wait("MSG_SH_OPENING_PROJECT");
    CArray<CPtr<IError>> errors;
    CPtr<ITemplate> layout(m_project->LoadTemplate(path, errors));
    // Comes before the null check, so a failed load still leaves its reasons in the log.
    if (reportErrors) ReportEngineErrors(errors);
    if (!layout) GenerateCheck(CError("ERR_SH_CAN_NOT_OPEN_PROJECT"), path);
    return layout;
}

void CProject::ReportEngineErrors(const CArray<CPtr<IError>>& errors)
{
    CBatchProcess* process = CBatchProcess::GetActive();
    if (errors.IsEmpty() || process == nullptr) return;
    for (int i = 0; i < errors.Size(); i++) {
        const int severity = errors[i]->GetSeverity();
        const char* prefix = severity == ES_Warning ? "MSG_SH_SEVERITY_PREFIX_WARNING"
                             : severity == ES_Error ? "MSG_SH_SEVERITY_PREFIX_ERROR"
                                                    : nullptr;
        // Only warnings and errors have a prefix; a severity of another kind is an internal error,
        // and the errors after it are not logged.
        if (prefix == nullptr) TOBJ_INTERNAL_ERROR();
        process->AddLogLine(CMessage(prefix).UnicodeStr() + errors[i]->GetText(), severity == ES_Error);
    }
}

void CProject::SetCurrentPresentation(CPropertyPresentation* presentation, bool force)
{
    if (presentation == nullptr) {
        // Null does not guarantee that nothing is current afterwards, because the reset may keep a
        // template object or a hypothesis.
        ResetCurrentPresentation();
        return;
    }
    // Choosing the presentation that is already current, without force, ends here and touches
    // neither the pane nor the image view.
    if (!Set(presentation, force)) return;
    RefreshPropertiesPane();
    showInImageView(presentation);
}

// The image view shows what became current: a template object's boxes, a hypothesis with its
// search area; in the element test a hypothesis box makes its node current in the graph.
void CProject::showInImageView(CPropertyPresentation* presentation)
{
    IMatchingViews* views = GetMatchingViews();
    if (!views || !views->IsImageViewShown()) return;
    const int mode = views->GetViewMode();
    // The first cast that matches decides; a presentation of another kind leaves the image view as
    // it is.
    if (auto* node = dynamic_cast<CTemplateObjectPres*>(presentation)) {
        if (mode == 3) return;
        views->ClearShownHypothesis();
        views->SelectTemplateObject(node->GetObject());
    } else if (auto* chosen = dynamic_cast<CHypothesisPresentation*>(presentation)) {
        // A presentation without a hypothesis clears the view, so that the one shown before does
        // not linger beside it.
        if (chosen->GetHypothesis()) views->ShowHypothesis(chosen->GetHypothesis());
        else views->ClearShownHypothesis();
    } else if (auto* box = dynamic_cast<IHypothesisBox*>(presentation); box && mode == 3) {
        if (IShownHypothesesSource* graph = GetShownHypothesesSource()) graph->SelectHypothesis(box->GetHypothesis());
    }
}

void CProject::ResetCurrentPresentation()
{
    CPropertyPresentation* current = GetCurrentPresentation();
    if (current == nullptr) return;
    // While the image view shows pages, a template object or a hypothesis stays current (the
    // properties pane keeps showing it); only what the view shows of it goes.
    IMatchingViews* views = GetMatchingViews();
    // For example, a template object in mode 0 only has its boxes deactivated and m_current is
    // untouched; in mode 3 it falls through to the full reset below. Without opened pages or a
    // visible image view, whatever is current is cleared.
    if (m_batch && m_batch->HasOpenedPages() && views && views->IsImageViewShown()) {
        if (dynamic_cast<CTemplateObjectPres*>(current) && views->GetViewMode() != 3) {
            views->DeactivateAllBoxes();
            return;
        }
        if (dynamic_cast<CHypothesisPresentation*>(current)) {
            views->ClearShownHypothesis();
            return;
        }
    }
    Reset();
    RefreshPropertiesPane();
}

CPtr<IAutoClassificationProfileList> CProject::GetAutoClassificationProfiles()
{
    auto services = CreateEngineObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices);
    CPtr<IAutoClassificationProfileList> list(services->GetProfileList());
    if (!list || !list->IsValid()) TOBJ_INTERNAL_ERROR();
    return list;
}

// An answer of -1 from FindProfile means that the id is not in the list.
bool CProject::HasAutoClassificationProfile(int profileId) { return GetAutoClassificationProfiles()->FindProfile(profileId) != -1; }

void CProject::CreatePropertyPages(CPointerArray<Ostra::CPropertyPage>& pages)
{
    // Until a factory is given, the list of pages stays as it came.
    if (projectPagesFactory) projectPagesFactory(this, pages);
}

CUnicodeString EscapeAmpersands(const CUnicodeString& text)
{
    std::u16string escaped;
    // Each mark is doubled on its own: "R&D" becomes "R&&D" and "a&&b" becomes "a&&&&b". Text that
    // is already escaped would therefore be doubled again, so call this once per text.
    for (char16_t c : text.Str()) {
        escaped += c;
        if (c == u'&') escaped += u'&';
    }
    return CUnicodeString(std::move(escaped));
}

CUnicodeString MakeNewProjectPath(const CUnicodeString& folder, const CUnicodeString& name, bool layoutKind)
{
    // The name is used twice: folder "D:\Work" and name "Forms" give "D:\Work\Forms\Forms.zqm" for
    // a layout project.
    return FileSystem::MakeFullPath(
        FileSystem::Merge(FileSystem::MergePath(folder, name), name, layoutKind ? u".zqm" : u".wvk"));
}
