/*
 * Collects kind, folder and name, builds the project path from them and has the studio shell open
 * the new project. Each combo item carries its kind as item data, and OnOK reads that instead of
 * the item's position. The folder goes into the shell settings only after the shell has returned,
 * and the next dialog then starts in it.
 */
#include "Dialogs/Files/CCreateNewProjectDialog.h"

#include "CommandIds.h"
#include "Shell/IStudioShell.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "ostra/CComboBox.h"
#include "ostra/CEdit.h"
#include "ostra/CFileDialog.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CCreateNewProjectDialog, CDialog)
    ON_BN_CLICKED(IDC_NEW_PROJECT_BROWSE, &CCreateNewProjectDialog::OnBrowse)
END_MESSAGE_MAP()

namespace {

// The two kinds the dialog offers, with the value its combo items carry.
const struct {
    const char* Text;
    int Kind; // 0 layout project, 1 classifier project
} ProjectKinds[] = {{"MSG_SH_KVT_PRAXEL_PROJECT_FILES", 0}, {"MSG_SH_KVT_CLASSIFIER_PROJECT_FILES", 1}};

// The user's documents folder.
constexpr int PersonalFolder = 29;

} // namespace

CCreateNewProjectDialog::CCreateNewProjectDialog(CWindow* parent) : CDialog("IDD_SH_CREATE_NEW_PROJECT", parent) {}

CUnicodeString CCreateNewProjectDialog::GetStartFolder()
{
    const CUnicodeString& stored = GetShellSettings().CreateProjectPath;
    return stored.IsEmpty() ? FileSystem::GetSpecialFolder(PersonalFolder, false) : stored;
}

bool CCreateNewProjectDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The member must be attached to the control before items can be added through it.
    if (!m_kinds.SubclassDlgItem(IDC_NEW_PROJECT_TYPE, this)) TOBJ_INTERNAL_ERROR();
    for (const auto& kind : ProjectKinds) m_kinds.SetItemData(m_kinds.AddString(CMessage(kind.Text).UnicodeStr()), kind.Kind);
    m_kinds.SetCurSel(0);
    SetDlgItemText(IDC_NEW_PROJECT_FOLDER, GetStartFolder());
    // A prompt, not a name: OK without a typed name is refused, never made a project "Enter a name".
    SetCueBanner(GetDlgItem(IDC_NEW_PROJECT_NAME), CMessage("MSG_SH_ENTER_NAME").UnicodeStr());
    if (CWindow* name = GetDlgItem(IDC_NEW_PROJECT_NAME)) name->SetFocus();
    // False leaves the focus where it was just set, in the name box; true would let the dialog
    // manager move it to its default control.
    return false;
}

void CCreateNewProjectDialog::OnBrowse()
{
    CBrowseForFolderDialog browse(this, GetDlgItemText(IDC_NEW_PROJECT_FOLDER), CMessage("MSG_SH_CREATE_NEW_PROJECT").UnicodeStr(),
        BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    if (browse.DoModal() == IDOK) SetDlgItemText(IDC_NEW_PROJECT_FOLDER, browse.GetFolderPath());
}

void CCreateNewProjectDialog::OnOK()
{
    const CUnicodeString folder = GetDlgItemText(IDC_NEW_PROJECT_FOLDER);
    const CUnicodeString name = GetDlgItemText(IDC_NEW_PROJECT_NAME);
    const int selected = m_kinds.GetCurSel();
    // Without a selection the index is negative and must not reach GetItemData; kind becomes -1
    // and ends in the error below.
    const int kind = selected < 0 ? -1 : static_cast<int>(m_kinds.GetItemData(selected));
    if (kind != 0 && kind != 1) TOBJ_INTERNAL_ERROR();
    // Without a name there would be no subfolder and no file name.
    if (name.Trimmed().IsEmpty()) GenerateCheck(CError("ERR_SH_PROJECT_NAME_EMPTY"));
    IStudioShell* shell = GetStudioShell();
    if (shell == nullptr) TOBJ_INTERNAL_ERROR();
    // Kind 0 passes true to both the path and the shell, kind 1 passes false. An exception from
    // here skips the steps below, so the folder is not stored and the dialog stays open.
    shell->OpenProject(MakeNewProjectPath(folder, name, kind == 0), true, kind == 0);
    // Stored as a full path, so a relative folder typed here does not depend on the current
    // directory next time.
    GetShellSettings().CreateProjectPath = FileSystem::MakeFullPath(folder);
    CDialog::OnOK();
}
