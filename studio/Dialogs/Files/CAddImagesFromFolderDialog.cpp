/*
 * Lets the user type or browse for a folder and set two check boxes. The check boxes are exchanged
 * straight with the shell settings, while the folder is held in m_folder, which the constructor
 * fills and GetFolder() hands out. Outside an open classifier project the dialog is rearranged
 * while it is set up, without the second check box.
 */
#include "Dialogs/Files/CAddImagesFromFolderDialog.h"

#include "CommandIds.h"
#include "ostra/CDataExchange.h"
#include "Project/CProject.h"
#include "Shared/AppStartUp.h"
#include "Shared/CShellSettings.h"
#include "ostra/CFileDialog.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CAddImagesFromFolderDialog, CDialog)
    ON_BN_CLICKED(IDC_ADD_FOLDER_BROWSE, &CAddImagesFromFolderDialog::OnBrowse)
END_MESSAGE_MAP()

CAddImagesFromFolderDialog::CAddImagesFromFolderDialog(CWindow* parent)
    : CDialog("IDD_SH_ADD_IMAGES_FROM_FOLDER", parent), m_settings(&GetShellSettings())
{
    // The remembered folder wins; the samples folder is used only while none is stored.
    m_folder = m_settings->AddImagesFolder.IsEmpty() ? AppStartUp::GetSamplesFolder() : m_settings->AddImagesFolder;
}

bool CAddImagesFromFolderDialog::OnInitDialog()
{
    CProject* project = GetCurrentProject();
    // Having no project, or one that is not open, counts as having no classifier project.
    if (!(project && project->IsOpen() && project->IsClassifier())) {
        // Layout projects have no document types: the check box goes and the dialog closes up.
        CWindow* names = GetDlgItem(IDC_ADD_FOLDER_LAYOUT_NAMES);
        CRect box = names->GetWindowRect();
        ScreenToClient(&box);
        names->ShowWindow(SW_HIDE);
        // With a check box 20 pixels high, both buttons go up by 20 and the frame loses 20 at the
        // bottom.
        const int height = box.Height();
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) {
            CWindow* button = GetDlgItem(id);
            CRect place = button->GetWindowRect();
            // MoveWindow places a child in client coordinates of its parent, but GetWindowRect
            // gives screen ones.
            ScreenToClient(&place);
            place.OffsetRect(0, -height);
            button->MoveWindow(place);
        }
        CRect frame = GetWindowRect();
        // The flags make the null window and the zero position ignored, so only the height
        // changes.
        SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height() - height, SWP_NOMOVE | SWP_NOZORDER);
    }
    return CDialog::OnInitDialog();
}

void CAddImagesFromFolderDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_ADD_FOLDER_RECURSIVE, m_settings->ShouldAddImagesRecursive);
    DDX_Check(dx, IDC_ADD_FOLDER_LAYOUT_NAMES, m_settings->ShouldCreatePXNames);
    DDX_Text(dx, IDC_ADD_FOLDER_EDIT, m_folder, 0, -1, TM_Both);
}

void CAddImagesFromFolderDialog::OnBrowse()
{
    CBrowseForFolderDialog browse(this, GetDlgItemText(IDC_ADD_FOLDER_EDIT), CMessage("MSG_SH_BROWSE_FOR_IMAGES_FOLDER").UnicodeStr(),
        BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON);
    if (browse.DoModal() == IDOK) SetDlgItemText(IDC_ADD_FOLDER_EDIT, browse.GetFolderPath());
}
