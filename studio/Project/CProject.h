#pragma once
// The studio's side of the one open project: the engine project, the batch built over it when
// it opens, and the current presentation (the object whose properties the properties pane
// shows). Opening, creating, saving, copying and closing go through here; the studio never
// reads project files itself.
#include <functional>

#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CDraftPresentation.h"
#include "Project/CObjectTreePres.h"
#include "Project/CPropertyPresentation.h"
#include "Project/CTemplateAdjusterPres.h"

class CProject : public CCurrentPresentation {
public:
    // Creates the engine project (not yet open).
    CProject();
    ~CProject() override;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // Opens the project at `path`, or creates a new one there with `create` (`layoutKind` tells a
    // layout project from a classifier project). Creating installs no progress callback; opening
    // installs `progress` before the engine reads the file. "ERR_SH_CAN_NOT_OPEN_PROJECT" when
    // the engine project is not open afterwards.
    void Open(TObj::CUnicodeString path, bool create, bool layoutKind, MorvathStudio::IProgressCallback* progress);
    // Closes and releases everything; an error of the engine's close is shown as a warning and
    // the release goes on. Safe on a project that never opened.
    void Close(MorvathStudio::IProgressCallback* progress);
    void Save();
    void SaveCopy(const TObj::CUnicodeString& path, bool withPages);
    // A template read from another project file, the project's own untouched.
    TObj::CPtr<MorvathStudio::ITemplate> LoadTemplate(const TObj::CUnicodeString& path, bool reportErrors);
    // Writes engine errors to the running long operation's log; nothing without one.
    static void ReportEngineErrors(const TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors);

    MorvathStudio::IProject* GetEngineProject() const { return m_project; }
    CBatch* GetBatch() const { return m_batch; }
    // The objects tree of the description: the template's or the classification tree's.
    CObjectTreePres* GetObjectTree() const { return m_objectTree; }
    // Binds the objects tree to its pane; the close detaches it again.
    void AttachObjectsTreeView(IObjectsTreeView* view);
    // The drafts of template generation; layout projects only (null otherwise).
    CDraftPresentation* GetDraftPresentation() const { return m_drafts; }
    // The template adjuster, which makes elements and blocks of rectangles; null when the engine
    // project has none.
    CTemplateAdjusterPres* GetTemplateAdjuster() const { return m_adjuster; }
    bool IsOpen() const { return m_project && m_project->IsOpen(); }
    bool IsClassifier() const { return m_project->GetProjectType() == MorvathStudio::PT_Classifier; }
    bool IsModified() const { return IsOpen() && m_project->IsModified(); }

    // ---- Current presentation ----
    void SetCurrentPresentation(CPropertyPresentation* presentation, bool force = false);
    // Clears the current presentation; while the image view shows pages a template object (out
    // of the element test) or a hypothesis stays current, and the view only deactivates its
    // boxes or stops showing the hypothesis.
    void ResetCurrentPresentation();

    // The automatic classifier's parameter profiles, from the engine's profile services (made
    // anew on every call); a list the engine could not read whole is an internal error.
    static TObj::CPtr<MorvathStudio::IAutoClassificationProfileList> GetAutoClassificationProfiles();
    // Whether that list knows the profile id.
    static bool HasAutoClassificationProfile(int profileId);

    // The project's own property page.
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages);

private:
    TObj::CPtr<MorvathStudio::IProject> m_project;

    void showInImageView(CPropertyPresentation* presentation);
    TObj::CPtr<CBatch> m_batch;
    TObj::CPtr<CObjectTreePres> m_objectTree;
    TObj::CPtr<CDraftPresentation> m_drafts;
    TObj::CPtr<CTemplateAdjusterPres> m_adjuster;
};

// The open project, or null (the main frame owns it and sets it here).
CProject* GetCurrentProject();
void SetCurrentProject(CProject* project);

// The project's property page is a window class: the windows part of the studio gives the
// routine that makes it.
using TProjectPagesFactory = void (*)(CProject* project, TObj::CPointerArray<Ostra::CPropertyPage>& pages);
void SetProjectPagesFactory(TProjectPagesFactory factory);

// Every "&" doubled, so that a path shows as it is where "&" marks a mnemonic.
TObj::CUnicodeString EscapeAmpersands(const TObj::CUnicodeString& text);
// The path of a new project: the name as a subfolder of `folder`, holding name plus the kind's
// extension (".zqm" layout, ".wvk" classifier).
TObj::CUnicodeString MakeNewProjectPath(const TObj::CUnicodeString& folder, const TObj::CUnicodeString& name, bool layoutKind);
