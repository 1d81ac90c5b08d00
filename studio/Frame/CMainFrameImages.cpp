// The main frame's commands that bring page images in and write pages out: add images, add the
// images of a folder, export page images, export classes and page texts; and dropped files.
#include "CommandIds.h"
#include "Dialogs/Files/CAddImagesFromFolderDialog.h"
#include "Dialogs/Files/COpenImageDialog.h"
#include "Dialogs/Files/CPDFPasswordDialog.h"
#include "Frame/CFilesDropTarget.h"
#include "Frame/CMainFrame.h"
#include "MorvathStudio/IProject.h"
#include "Project/CBatch.h"
#include "Project/ImageFileSupport.h"
#include "Shared/CShellSettings.h"
#include "Views/CImageView.h"
#include "ostra/CCmdUI.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace TObj;

namespace {

// Flags of the open dialog of images: explorer style, no read-only box, resizable, the files
// must exist, several may be chosen.
constexpr DWORD AddImagesFlags = 0x881204;

// It lives at namespace scope because createDropTarget hands out its address and revokeDropTarget
// does not take it back.
CPasswordDialogAsker passwordDialogAsker;

} // namespace

void CMainFrame::createDropTarget()
{
    SetPasswordAsker(&passwordDialogAsker);
    m_dropTarget = std::make_unique<CFilesDropTarget>();
    m_dropTarget->Register(this);
}

void CMainFrame::revokeDropTarget()
{
    // The registration is undone while the target still exists, and only then is the object freed.
    // The null check lets this run without a createDropTarget before it, or twice.
    if (m_dropTarget) m_dropTarget->Revoke();
    m_dropTarget.reset();
}

void CMainFrame::AddImageFilesToBatch(const CArray<CUnicodeString>& paths)
{
    if (!m_project || !m_project->GetBatch()) GenerateCheck(CError("ERR_SH_NO_OPENED_PROJECT"));
    const CImagePreprocessingChoices& choices = GetImagePreprocessingChoices();
    CPtr<MorvathStudio::IImagePreprocessingParams> params = CreateImagePreprocessingParams();
    // Document assembly and pages per document apply to files named one by one;
    // AddImagesFromFolder passes the preprocessing parameters alone.
    m_project->GetBatch()->AddImageFiles(paths, choices.AssembleDocuments, choices.PagesPerDocument, params);
}

// The batch reaches this through its host's ShowAddedPages. An empty batch leaves the panes and
// the title as they are.
void CMainFrame::OnPagesAdded()
{
    if (!m_project || !m_project->GetBatch() || m_project->GetBatch()->GetPageItemCount() == 0) return;
    // The pane is shown first, since the next line skips a view that has no window. The view then
    // gets the whole batch, not just the new pages.
    ShowImageView(true);
    if (CImageView* view = GetImageView(); view && view->GetSafeHwnd()) view->ShowBatch(*m_project->GetBatch());
    UpdateTitle();
}

void CMainFrame::OnAddImages()
{
    // Checked before the dialog opens, so that nobody picks files that have no project to go to.
    if (!m_project) GenerateCheck(CError("ERR_SH_NO_OPENED_PROJECT"));
    COpenImageDialog dialog(AddImagesFlags, this);
    if (dialog.DoModal() != IDOK) return;
    // The batch receives the files in sorted order, whatever order the dialog returns them in.
    AddImageFilesToBatch(SortImagePaths(dialog.GetPathNames()));
}

void CMainFrame::OnAddImagesFromFolder()
{
    if (!m_project) GenerateCheck(CError("ERR_SH_NO_OPENED_PROJECT"));
    CAddImagesFromFolderDialog dialog(this);
    if (dialog.DoModal() != IDOK) return;
    AddImagesFromFolder(dialog.GetFolder());
}

void CMainFrame::AddImagesFromFolder(const CUnicodeString& folder)
{
    if (!m_project || !m_project->GetBatch()) GenerateCheck(CError("ERR_SH_NO_OPENED_PROJECT"));
    // An unreachable folder ends in a message rather than an error, and the remembered folder
    // stays unchanged.
    if (!FileSystem::AccessDir(folder)) {
        ShowMessage(CMessage("MSG_SH_CANT_ACCESS_FOLDER").SubstParam(folder), MB_ICONEXCLAMATION);
        return;
    }
    // Stored before the images are added, so the choice is kept even if adding them fails.
    GetShellSettings().AddImagesFolder = folder;
    CPtr<MorvathStudio::IImagePreprocessingParams> params = CreateImagePreprocessingParams();
    m_project->GetBatch()->AddImagesFromFolder(folder, params);
}

void CMainFrame::OnExportClasses()
{
    // Unlike the add commands, this one returns silently when it does not apply, as in a layout
    // project.
    if (!m_project || !m_project->IsClassifier() || !CShellSettings::IsExportClassesAndTextAllowed()) return;
    // Browsing starts in the folder of the project file, and the dialog offers no button for
    // making a new one.
    CBrowseForFolderDialog dialog(this, FileSystem::GetDrivePath(m_project->GetEngineProject()->GetFilePath()),
        CMessage("MSG_SH_CHOOSE_EXPORT_CLASSES_FOLDER").UnicodeStr(), BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON);
    if (dialog.DoModal() != IDOK) return;
    m_project->GetBatch()->ExportClassesAndPageText(dialog.GetFolderPath());
}
