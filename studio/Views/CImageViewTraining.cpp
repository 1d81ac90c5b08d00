// The image view in training: the selected draft's boxes on the pages, and the draft boxes and
// drafts the tools make there.
#include "Layout/CDraftLayout.h"
#include "Project/CProject.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"

using TObj::CRect;

namespace {
// A missing shell and a missing training pane both give null, so callers have one check to make.
CTrainingView* TrainingView()
{
    IStudioShell* shell = GetStudioShell();
    return shell ? shell->GetTrainingView() : nullptr;
}
} // namespace

void CImageView::SelectDraftElement(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    DeactivateAllBoxes();
    m_selectedDraft = draft;
    if (CPagePresentation* page = GetCurrentPage()) {
        // Only the current page is built on demand, since the draft is to be shown on it at once;
        // the loop below skips pages whose layers do not exist yet.
        if (!page->AreLayersBuilt()) page->BuildLayers(m_viewMode, m_showMode);
        page->ShowDraftElement(draft);
        PublishCurrentPresentation();
    }
    ScrollActiveBoxesIntoView();
    for (auto& page : m_presentations)
        if (page && page->AreLayersBuilt()) page->ShowDraftElement(draft);
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::DeleteDraftElementBoxes(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    for (auto& page : m_presentations)
        if (page) page->DeleteDraftBoxes(draft);
    // The selection is released only when it is the draft being removed, so another selected draft
    // stays selected.
    if (m_selectedDraft == draft) m_selectedDraft.Release();
    if (GetSafeHwnd()) Invalidate();
}

bool CImageView::HasSelectedTrainingDraft()
{
    CTrainingView* training = TrainingView();
    return training && training->GetSelectedDraft();
}

void CImageView::AddDraftBoxToPage(CPageLayers* page, const CRect& imageRect)
{
    auto* shown = dynamic_cast<CPagePresentation*>(page);
    CTrainingView* training = TrainingView();
    TOBJ_PRESUME(shown && training);
    TemplateGeneration::IDraftElement* draft = training->GetSelectedDraft();
    // The draft comes from the training view, not from m_selectedDraft; with none selected the
    // rectangle is dropped without a repaint.
    if (!draft) return;
    if (shown->AddDraftBox(draft, imageRect)) training->ApplyNavigationMode(false);
    Invalidate();
}

void CImageView::CreateDraftFromRectangle(CPageLayers* page, const CRect& imageRect)
{
    auto* shown = dynamic_cast<CPagePresentation*>(page);
    TOBJ_PRESUME(shown && HasTemplateAdjuster());
    // The sub-mode on draws references (static texts, separators, barcodes), off fields.
    const CRect rect = shown->Coordinates().ImageRectToLayout(imageRect);
    // The adjuster gets the rectangle in layout coordinates, while the box is added in image
    // coordinates. A null draft adds no box, but the view still repaints.
    if (auto* draft = GetCurrentProject()->GetTemplateAdjuster()->CreateDraftFromRectangle(!IsCreateElementMode(), shown->GetPage(), rect))
        shown->AddDraftBox(draft, imageRect);
    Invalidate();
}

void CImageView::onTrainingPageChanged()
{
    CTrainingView* training = TrainingView();
    if (!training || !IsTrainingMode() || !GetCurrentPage()) return;
    training->SetRedrawNeeded();
    // The redraw request goes out in any view mode; the tool is chosen again only in mode 4 with a
    // draft selected.
    if (training->GetSelectedDraft() && m_viewMode == 4) training->ChooseToolForSelectedDraft();
}
