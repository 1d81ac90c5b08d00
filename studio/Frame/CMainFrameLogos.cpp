// The main frame's side of the logo database editor: opening it for the open layout, and
// closing it before that layout goes, so that its OK never writes into a layout no longer open.
#include "Dialogs/Editors/CLogoDatabaseEditor.h"
#include "Frame/CMainFrame.h"
#include "MorvathStudio/IProject.h"
#include "ostra/CCmdUI.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CMessage;

void CMainFrame::OnLogoDatabase()
{
    if (!m_project) TOBJ_INTERNAL_ERROR();
    // Classifier projects have no layout and so no logos.
    MorvathStudio::ITemplate* layout = m_project->IsClassifier() ? nullptr : m_project->GetEngineProject()->GetTemplate();
    if (!layout) return;
    if (m_logoEditor) {
        m_logoEditor->SetFocus();
        return;
    }
    auto* editor = new CLogoDatabaseEditor(layout);
    if (!editor->Create(this)) {
        delete editor;
        TOBJ_INTERNAL_ERROR();
    }
    m_logoEditor = editor;
}

// A classifier project has no layout and so no logos: the command is offered in layout projects
// only, rather than doing nothing in a classifier.
void CMainFrame::OnUpdateLogoDatabase(CCmdUI* ui) { ui->Enable(m_project != nullptr && !m_project->IsClassifier()); }

void CMainFrame::OnLogoDatabaseEditorDestroyed(CLogoDatabaseEditor* editor)
{
    if (m_logoEditor == editor) m_logoEditor = nullptr;
}

void CMainFrame::CloseLogoDatabaseEditor(bool ask)
{
    if (!m_logoEditor) return;
    if (ask && m_logoEditor->IsModified()) {
        switch (TObj::ShowMessage(CMessage("MSG_SH_LOGO_DB_CLOSE_QUESTION").UnicodeStr(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: m_logoEditor->Accept(); break;
        case IDNO: break;
        default: TObj::ThrowUserException();
        }
    }
    // Accept may have closed it already; its window going makes it forget itself.
    if (m_logoEditor && m_logoEditor->GetSafeHwnd()) m_logoEditor->DestroyWindow();
    m_logoEditor = nullptr;
}
