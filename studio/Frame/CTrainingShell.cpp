/*
 * Passes the training operations' requests on to the main frame and its views. The views are
 * fetched from the frame on each call, not kept, and a missing one mostly turns the request into a
 * no-op or an empty result.
 */
#include "Frame/CTrainingShell.h"

#include "Frame/CMainFrame.h"
#include "Project/CProject.h"
#include "Dialogs/Training/CTemplateChoiceDialog.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"
#include "teppaobj/CMessage.h"

bool CTrainingShell::IsTrainingMode() const { return m_frame->IsTrainingMode(); }

void CTrainingShell::SetTrainingMode(bool on) { m_frame->SetTrainingMode(on); }

TemplateGeneration::IDraftElement* CTrainingShell::CreateDraft(bool field, int kind, const TObj::CUnicodeString& name)
{
    CTrainingView* training = m_frame->GetTrainingView();
    if (!training) return nullptr;
    // The kind counts only for reference drafts; a field draft ignores it.
    return field ? training->CreateFieldDraft(name) : training->CreateReferenceDraft(name, kind);
}

bool CTrainingShell::ChooseTemplateAlternative(int& alternative, TObj::CUnicodeString& name)
{
    CTemplateChoiceDialog dialog;
    dialog.Create(m_frame);
    if (dialog.DoModal() != IDOK) return false;
    alternative = dialog.GetChosenIndex();
    name = dialog.GetChosenName();
    return true;
}

void CTrainingShell::CloseAllPropertySheets() { m_frame->CloseAllPropertySheets(); }

void CTrainingShell::ClearImageViewSelection()
{
    // Selecting null is what clears the selection.
    if (CImageView* image = m_frame->GetImageView()) image->SelectTemplateObject(nullptr, false);
}

void CTrainingShell::GetCheckedPages(MorvathStudio::CPageItems& pages)
{
    // Emptied first, so that without a batch view the caller gets no pages instead of its old
    // entries.
    pages.DeleteAll();
    if (CBatchView* batch = m_frame->GetBatchView()) batch->GetCheckedPages(pages);
}

void CTrainingShell::OnPagesPredicted(const MorvathStudio::CPageItems& pages)
{
    CTrainingView* training = m_frame->GetTrainingView();
    TOBJ_PRESUME(training);
    CImageView* image = m_frame->GetImageView();
    if (image) image->OnPagesChanged(pages);
    training->SetRedrawNeeded();
    // Applied after the image view has taken in the changed pages, and only while it shows one.
    if (image && image->GetCurrentPage()) training->ApplyNavigationMode(true);
}
