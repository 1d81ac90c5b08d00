/*
 * Run() drives the export: it asks for a folder, checks that it can be reached, stores it in the
 * shell settings and starts the batch export. The dialog itself only edits m_folder; the settings
 * get the folder from Run(), not from OK. A cancelled dialog, a refused creation or an unreachable
 * folder ends the run before the stored folder changes.
 */
#include "Dialogs/Files/CExportPageImagesDialog.h"

#include "CommandIds.h"
#include "ostra/CDataExchange.h"
#include "Dialogs/Files/CExportPageImagesOptions.h"
#include "Project/CBatch.h"
#include "Shared/CShellSettings.h"
#include "ostra/CFileDialog.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CExportPageImagesDialog, CDialog)
    ON_BN_CLICKED(IDC_EXPORT_FOLDER_BROWSE, &CExportPageImagesDialog::OnBrowse)
    ON_BN_CLICKED(IDC_EXPORT_OPTIONS, &CExportPageImagesDialog::OnOptions)
END_MESSAGE_MAP()

namespace {
// The user's documents folder.
constexpr int PersonalFolder = 29;
} // namespace

CExportPageImagesDialog::CExportPageImagesDialog(CWindow* parent) : CDialog("IDD_SH_EXPORT_IMAGES_TO_FOLDER", parent)
{
    const CUnicodeString& stored = GetShellSettings().ExportImageFolder;
    m_folder = stored.IsEmpty() ? FileSystem::GetSpecialFolder(PersonalFolder, false) : stored;
}

void CExportPageImagesDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_EXPORT_FOLDER_EDIT, m_folder, 0, -1, TM_Both); }

void CExportPageImagesDialog::OnBrowse()
{
    CBrowseForFolderDialog browse(this, GetDlgItemText(IDC_EXPORT_FOLDER_EDIT), CMessage("MSG_SH_BROWSE_FOR_EXPORT_FOLDER").UnicodeStr(),
        BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    // Only the edit control changes here; m_folder follows when the exchange saves.
    if (browse.DoModal() == IDOK) SetDlgItemText(IDC_EXPORT_FOLDER_EDIT, browse.GetFolderPath());
}

void CExportPageImagesDialog::OnOptions()
{
    // The options dialog writes the settings itself, whatever this dialog ends with.
    CExportPageImagesOptions options(this);
    options.DoModal();
}

bool CExportPageImagesDialog::Run(CWindow* parent, CBatch& batch, const MorvathStudio::CPageItems& pages)
{
    // With no pages there is nothing to ask about, so no dialog appears.
    if (pages.IsEmpty()) return false;
    CExportPageImagesDialog dialog(parent);
    if (dialog.DoModal() != IDOK) return false;
    // Made full once, so that the question, the creation and the stored setting all concern the
    // same path.
    const CUnicodeString folder = FileSystem::MakeFullPath(dialog.GetFolder());
    if (!FileSystem::AccessDir(folder)) {
        if (ShowMessage(CMessage("MSG_SH_ASK_CREATE_NEW_FOLDER").SubstParam(folder), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
        try {
            FileSystem::CreateDirs(folder);
        } catch (const CException&) {
            // Reported below as a folder that cannot be used.
        }
    }
    // Tested again after an attempt to create it: this check, not the caught exception, decides
    // whether the run goes on.
    if (!FileSystem::AccessDir(folder)) {
        ShowMessage(CMessage("MSG_SH_CANT_ACCESS_FOLDER").SubstParam(folder), MB_ICONEXCLAMATION);
        return false;
    }
    // ExportPageImages is handed the pages but not the folder, so keep the setting written before
    // that call.
    GetShellSettings().ExportImageFolder = folder;
    batch.ExportPageImages(pages);
    return true;
}
