// The main frame's side of the element browser and of the global find and replace: their
// commands, and the shell services they reach without knowing the frame.
#include "CommandIds.h"
#include "Dialogs/Code/CGlobalFindReplaceDialog.h"
#include "Frame/CElementBrowserFrame.h"
#include "Frame/CMainFrame.h"
#include "MorvathStudio/Types.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CCmdUI.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace MorvathStudio;

void CMainFrame::OnObjectsTreeSelection(ITemplateObject* object)
{
    if (m_findReplaceDialog != nullptr && object != nullptr) m_findReplaceDialog->SetSearchRoot(object);
}

void CMainFrame::OnFindReplace()
{
    if (m_findReplaceDialog != nullptr) {
        m_findReplaceDialog->SetFocus();
        return;
    }
    if (!m_project || m_project->GetObjectTree() == nullptr) TOBJ_INTERNAL_ERROR();
    CObjectTreePres* tree = m_project->GetObjectTree();
    auto* dialog = new CGlobalFindReplaceDialog(tree);
    CObjectsTreeView* view = GetObjectsTreeView();
    CTemplateObjectPres* selected = view ? view->GetSelectedPresentation() : nullptr;
    dialog->SetSearchRoot(selected ? selected->GetObject() : tree->GetRoot());
    if (!dialog->Create(this)) {
        delete dialog;
        TOBJ_INTERNAL_ERROR();
    }
    m_findReplaceDialog = dialog;
    dialog->ShowWindow(SW_SHOW);
}

void CMainFrame::DestroyGlobalFindReplaceDialog()
{
    // The dialog forgets itself through the shell when its window goes.
    if (m_findReplaceDialog != nullptr && m_findReplaceDialog->GetSafeHwnd()) m_findReplaceDialog->DestroyWindow();
    m_findReplaceDialog = nullptr;
}

void CMainFrame::OnShowElementReferences()
{
    if (!m_project) TOBJ_INTERNAL_ERROR();
    // The object chosen in the pane that has the focus: the objects tree's node or the image
    // view's selected box.
    ITemplateObject* object = nullptr;
    CWindow* focus = CWindow::GetFocus();
    CObjectsTreeView* tree = GetObjectsTreeView();
    CImageView* image = GetImageView();
    if (tree != nullptr && focus == tree) {
        if (CTemplateObjectPres* node = tree->GetSelectedPresentation())
            if (node->GetObjectType() == TOT_Block || node->GetObjectType() == TOT_Element) object = node->GetObject();
    } else if (image != nullptr && focus == image) {
        object = image->GetSelectedTemplateObject();
        if (object != nullptr && object->GetType() != TOT_Block && object->GetType() != TOT_Element) object = nullptr;
    }
    ShowElementBrowser(true);
    CElementBrowserFrame* browser = GetElementBrowserFrame();
    if (object != nullptr && browser != nullptr) browser->GetView().ShowElement(object);
}

void CMainFrame::OnUpdateShowElementReferences(CCmdUI* ui) { ui->Enable(m_project != nullptr && !m_isTrainingMode); }
