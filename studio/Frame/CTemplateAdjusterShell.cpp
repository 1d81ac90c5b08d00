/*
 * Runs each chooser as a modal dialog over the main frame and assigns the caller's references only
 * after OK.
 */
#include "Frame/CTemplateAdjusterShell.h"

#include "Dialogs/Editors/CSelectBlockTypeDialog.h"
#include "Dialogs/Editors/CSelectElementTypeDlg.h"
#include "Frame/CMainFrame.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"

bool CTemplateAdjusterShell::ChooseElementType(const TObj::CArray<int>& types, double& quality, int& type, int& orientation)
{
    // The quality goes both ways: it is passed to the dialog and replaced by the dialog's value on
    // OK.
    CSelectElementTypeDlg dialog(m_frame, types, quality);
    if (dialog.DoModal() != IDOK) return false;
    type = dialog.GetResultType();
    orientation = dialog.GetResultOrientation();
    quality = dialog.GetQuality();
    return true;
}

bool CTemplateAdjusterShell::ChooseBlockType(const TObj::CArray<int>& types, int& type)
{
    CSelectBlockTypeDialog dialog(m_frame, types);
    if (dialog.DoModal() != IDOK) return false;
    type = dialog.GetResultType();
    return true;
}

void CTemplateAdjusterShell::ShowProperties(MorvathStudio::ITemplateObject* object)
{
    CProject* project = GetCurrentProject();
    CObjectTreePres* tree = project ? project->GetObjectTree() : nullptr;
    // The sheet opens on the object's node in the tree; without a project, a tree or a node
    // nothing happens.
    if (CTemplateObjectPres* node = tree ? tree->FindPresentation(object) : nullptr) m_frame->ShowPropertiesDialog(node);
}
