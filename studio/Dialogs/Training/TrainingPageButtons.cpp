/*
 * Puts the shell's image view into the state a relation review needs, drives the review's page
 * buttons and restores the view afterwards. PrepareImageView comes first and remembers the view's
 * mode in m_viewMode, Initialize needs the dialog's window, and Release ends the use. The set of
 * pages to walk is not kept here: the caller passes it with each call, and the batch pane finds
 * the next or previous page in it.
 */
#include "Dialogs/Training/TrainingPageButtons.h"

#include "CommandIds.h"
#include "Dialogs/Files/CPageNumberDialog.h"
#include "MorvathStudio/IPage.h"
#include "Project/CBatch.h"
#include "Project/CPageItem.h"
#include "Project/CProject.h"
#include "Shell/IStudioPanes.h"
#include "Shell/IStudioShell.h"
#include "ostra/CDialog.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

namespace {

// The reference layout of the image view.
constexpr int ReferenceLayoutMode = 1;

} // namespace

void CTrainingPageButtons::PrepareImageView()
{
    IImagePane* view = GetShellImagePane();
    if (view == nullptr || !view->GetPaneWindow()->GetSafeHwnd() || !view->GetPaneWindow()->IsWindowVisible()) {
        IBatchPane* batch = GetShellBatchPane();
        CProject* project = GetCurrentProject();
        if (batch == nullptr || project == nullptr || project->GetBatch()->GetPageItemCount() == 0) TOBJ_INTERNAL_ERROR();
        // With no visible image view the first page of the batch is opened, and the view is then
        // fetched again, since the earlier pointer may be null.
        batch->OpenPage(project->GetBatch()->GetPageItem(0));
        view = GetShellImagePane();
    }
    if (view == nullptr) TOBJ_INTERNAL_ERROR();
    // Read before the mode is changed, as Release sets the view back to this value.
    m_viewMode = view->GetViewMode();
    view->SetViewMode(ReferenceLayoutMode);
    // The zoom and show-mode commands go the way of the tool bar's boxes: the main window routes
    // them to the view and shows the choice in its boxes.
    IStudioShell* shell = GetStudioShell();
    CWindow* target = shell != nullptr && shell->GetMainWindow() != nullptr ? shell->GetMainWindow() : view->GetPaneWindow();
    // SendMessage returns only when the command has been handled, so the tool bar is updated after
    // both commands.
    target->SendMessage(WM_COMMAND, ID_SCALE_BEST_FIT);
    target->SendMessage(WM_COMMAND, ID_LAYOUT_MODE_ELEMENTS);
    if (shell != nullptr) shell->UpdateToolbarButtons();
}

void CTrainingPageButtons::Initialize(CDialog* dialog)
{
    m_images.Set(dialog, {{IDC_PREVIOUS_PAGE, LBI_AllBack}, {IDC_NEXT_PAGE, LBI_AllAcross}});
    m_tips = std::make_unique<CToolTipCtrl>();
    // Without the tip window the dialog goes on; its buttons just show no tips.
    if (!m_tips->Create(dialog)) return;
    const std::pair<UINT, const char*> tips[] = {{IDC_NEXT_PAGE, "MSG_SH_CHOOSE_CREATED_RELATIONS_NEXT_PAGE_TIP"},
        {IDC_PREVIOUS_PAGE, "MSG_SH_CHOOSE_CREATED_RELATIONS_PREV_PAGE_TIP"},
        {IDC_GO_TO_PAGE, "MSG_SH_CHOOSE_CREATED_RELATIONS_GO_TO_PAGE_TIP"}};
    for (const auto& [id, key] : tips)
        if (CWindow* button = dialog->GetDlgItem(id)) m_tips->AddTool(button, TObj::CMessage(key).UnicodeStr());
}

void CTrainingPageButtons::Release()
{
    m_images.Release();
    m_tips.reset();
    IImagePane* view = GetShellImagePane();
    if (view == nullptr) return;
    view->SetHighlightedRelations({}, nullptr);
    if (m_viewMode >= 0) view->SetViewMode(m_viewMode);
    // Marks that there is no mode left to restore, so a second Release does not change the view's
    // mode again.
    m_viewMode = -1;
    if (IStudioShell* shell = GetStudioShell()) shell->UpdateToolbarButtons();
}

// An empty array clears the drawing. A view is required here, whereas Release accepts that it is
// already gone.
void CTrainingPageButtons::Highlight(const TObj::CArray<CRelation>& relations)
{
    IImagePane* view = GetShellImagePane();
    if (view == nullptr) TOBJ_INTERNAL_ERROR();
    view->SetHighlightedRelations(relations, nullptr);
}

void CTrainingPageButtons::Update(CDialog* dialog, const MorvathStudio::CPageItems& pages)
{
    IBatchPane* batch = GetShellBatchPane();
    // Without a batch pane both buttons are disabled; a button the dialog does not have is
    // skipped.
    if (CWindow* next = dialog->GetDlgItem(IDC_NEXT_PAGE)) next->EnableWindow(batch != nullptr && batch->HasNextPageIn(pages));
    if (CWindow* previous = dialog->GetDlgItem(IDC_PREVIOUS_PAGE))
        previous->EnableWindow(batch != nullptr && batch->HasPreviousPageIn(pages));
}

void CTrainingPageButtons::GoToNext(const MorvathStudio::CPageItems& pages)
{
    if (IBatchPane* batch = GetShellBatchPane()) batch->GoToNextPageIn(pages);
}

void CTrainingPageButtons::GoToPrevious(const MorvathStudio::CPageItems& pages)
{
    if (IBatchPane* batch = GetShellBatchPane()) batch->GoToPreviousPageIn(pages);
}

void CTrainingPageButtons::GoToPage(CDialog* dialog)
{
    CProject* project = GetCurrentProject();
    IBatchPane* batch = GetShellBatchPane();
    if (project == nullptr || batch == nullptr || project->GetBatch()->GetPageItemCount() == 0) TOBJ_INTERNAL_ERROR();
    CBatch* pages = project->GetBatch();
    TObj::CArray<int> numbers;
    // The user chooses by the engine's page number, not by the index in the batch: with pages
    // numbered 3, 4 and 7 the question starts at 3, and the answer 7 opens index 2. The test above
    // ensures that numbers[0] exists.
    for (int i = 0; i < pages->GetPageItemCount(); i++) numbers.Add(pages->GetPageItem(i)->GetEnginePageItem()->GetPageNumber());
    CPageNumberDialog ask(numbers, numbers[0]);
    ask.Create();
    if (ask.DoModal() == IDOK) {
        // If two pages have the same number, the first one is opened.
        for (int i = 0; i < pages->GetPageItemCount(); i++)
            if (pages->GetPageItem(i)->GetEnginePageItem()->GetPageNumber() == ask.GetPageNumber()) {
                batch->OpenPage(pages->GetPageItem(i));
                break;
            }
    }
    // Gives the keyboard back to the dialog after the question and the opened page, also when the
    // question was cancelled.
    dialog->SetFocus();
}
