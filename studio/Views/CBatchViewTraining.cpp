// The batch view's commands of training mode: generating a layout from the training set,
// predicting drafts on the selected pages, and checking the pages the drafts mark.
#include "CommandIds.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Shell/IStudioShell.h"
#include "Views/CBatchView.h"

using MorvathStudio::CPageItems;
using TObj::CArray;
using TObj::CPtr;

// Needs a current non-classifier project in training mode that has a template adjuster, so callers
// must test for these first.
void CBatchView::GenerateFromCheckedPages()
{
    CProject* project = GetCurrentProject();
    TOBJ_PRESUME(project && !project->IsClassifier() && IsShellInTrainingMode() && project->GetTemplateAdjuster());
    CPageItems checked;
    GetCheckedPages(checked);
    // The checked pages come in batch order, so they are sorted before the adjuster receives them.
    CPageItems sorted = CBatch::SortedByPageNumber(checked);
    project->GetTemplateAdjuster()->GenerateTemplateForCheckedPages(sorted);
}

// `selected` matters only for prediction; every id without its own case is taken as one of the
// draft page checks and needs both draft lists.
void CBatchView::runTrainingCommand(Ostra::UINT id, const CPageItems& selected)
{
    CProject* project = GetCurrentProject();
    TOBJ_PRESUME(project && !project->IsClassifier() && m_batch);
    CTemplateAdjusterPres* adjuster = project->GetTemplateAdjuster();
    switch (id) {
    case ID_PROCESS_PAGES: return GenerateFromCheckedPages();
    case ID_PREDICT_TEMPLATE:
        TOBJ_PRESUME(IsShellInTrainingMode() && adjuster);
        adjuster->PredictTemplate(selected, false);
        return;
    default: {
        CDraftPresentation* drafts = project->GetDraftPresentation();
        TOBJ_PRESUME(drafts && drafts->GetReferenceDrafts() && drafts->GetFieldDrafts());
        CArray<CPtr<TemplateGeneration::IDraftElement>> all;
        // Reference and field drafts go into one array, so that a single query to the engine batch
        // covers both.
        for (const CDraftElementsPres* list : {drafts->GetReferenceDrafts(), drafts->GetFieldDrafts()})
            for (int i = 0; i < list->GetRowCount(); i++) all.Add(CPtr<TemplateGeneration::IDraftElement>(list->GetRow(i)->GetDraftElement()));
        CPageItems marked, sources;
        m_batch->GetEngineBatch()->GetPagesMarkedWithDrafts(all, marked, sources);
        // This command takes the union without duplicates: sources 1, 2 and marked 2, 5 give 1, 2,
        // 5. The other ids pass on just 2, 5.
        if (id == ID_CHECK_ALL_DRAFT_PAGES) {
            for (const auto& page : marked)
                if (sources.Find(page) < 0) sources.Add(page);
            setCheckedExactly(sources);
        } else {
            setCheckedExactly(marked);
        }
    }
    }
}
