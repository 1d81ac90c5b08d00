// The template adjuster's training operations: drafts made of rectangles on a page, a layout
// alternative generated from the marked pages, and drafts predicted on pages.
#include "Project/CTemplateAdjusterPres.h"

#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CBatchProcess.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/EngineAccess.h"
#include "Project/PageListTexts.h"
#include "Project/TrainingShell.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CTime.h"

using namespace TemplateGeneration;
using MorvathStudio::CPageItems;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {
// Separate from the adjuster's own shell and likewise not owned; the training operations that need
// the user or the training pane go through it.
ITrainingShell* trainingShell = nullptr;

ITrainingShell& Shell()
{
    TOBJ_PRESUME(trainingShell);
    return *trainingShell;
}

void Tell(const char* key) { TObj::MessageBoxW(CMessage(key).UnicodeStr(), MB_OK); }

// For operations that make sense only with an open project and its batch; a missing one is an
// internal error, not a message to the user.
CProject& Project()
{
    CProject* project = GetCurrentProject();
    TOBJ_PRESUME(project && project->GetBatch());
    return *project;
}
} // namespace

void SetTrainingShell(ITrainingShell* shell) { trainingShell = shell; }
ITrainingShell* GetTrainingShell() { return trainingShell; }

void CTemplateAdjusterPres::CTrainingProgress::OnPageDeleted(MorvathStudio::IPageItem*) { TOBJ_INTERNAL_ERROR(); }

CRect CTemplateAdjusterPres::CalculateElementLocation(int draftKind, MorvathStudio::IPage* page, const CRect& rect)
{
    TOBJ_PRESUME(page);
    CRequestScope scope("MSG_SH_RECOGNIZING_PAGE_CAPTION", TBatchProcessKind::Pages);
    CRect location;
    m_adjuster->CalculateElementLocation(location, draftKind, page, rect);
    return location;
}

// Opens no scope of its own because the overload it calls opens one, and a second scope around
// that would make the inner request a nested one.
CRect CTemplateAdjusterPres::AdjustRectangle(MorvathStudio::IPage* page, const CRect& rect)
{
    CRect fitted;
    AdjustRectangle(fitted, page, rect);
    return fitted;
}

IDraftElement* CTemplateAdjusterPres::CreateDraftFromRectangle(bool fieldDraft, MorvathStudio::IPage* enginePage, const CRect& rect)
{
    TOBJ_PRESUME(enginePage && !rect.IsRectEmpty());
    int kind = DK_Field;
    CRect location;
    {
        CRequestScope scope("MSG_SH_CALCULATE_ELEMENT_LOCATION_CAPTION", TBatchProcessKind::Pages);
        // The kind has to be known before the location is calculated, since the engine searches
        // for an element of that kind. A field draft skips the question and keeps DK_Field.
        if (!fieldDraft) kind = m_adjuster->SuggestReferenceKind(enginePage, rect);
        m_adjuster->CalculateElementLocation(location, kind, enginePage, rect);
    }
    // Told once the progress scope has ended: inside it the message would go to its log.
    if (location.IsRectEmpty()) {
        Tell("MSG_SH_TRAINING_ELEMENT_NOT_FOUND_IN_REGION");
        return nullptr;
    }
    // Separators and barcodes have no text to name them by; the engine names them.
    CUnicodeString name;
    {
        CRequestScope scope("MSG_SH_SUGGEST_ELEMENT_NAME_CAPTION", TBatchProcessKind::Pages);
        // The name is read from the fitted location and not from the drawn rectangle, so text that
        // the user merely brushed against stays out of it.
        if (fieldDraft) m_adjuster->SuggestFieldName(name, location, enginePage);
        else if (kind == DK_StaticTextReference) m_adjuster->GetTextInRectangle(name, location, enginePage);
    }
    // Called after both scopes have ended, so the shell makes the draft with no engine request
    // running.
    return Shell().CreateDraft(fieldDraft, kind, name);
}

void CTemplateAdjusterPres::KeepPagesWithTrainingMarkup(CPageItems& pages)
{
    IDraftSet* drafts = Project().GetEngineProject()->GetDraftSet();
    TOBJ_PRESUME(drafts);
    CArray<CPtr<IDraftElement>> all;
    // Both lists are joined into one array for a single question to the batch. Either list may be
    // null, which the loop condition treats as empty.
    for (IDraftElements* list : {drafts->GetReferenceDrafts(), drafts->GetFieldDrafts()})
        for (int i = 0; list && i < list->GetCount(); i++) all.Add(CPtr<IDraftElement>(list->GetItem(i)));
    CPageItems marked, sources;
    // The batch answers with two lists, and a page in either one qualifies.
    Project().GetBatch()->GetEngineBatch()->GetPagesMarkedWithDrafts(all, marked, sources);
    const auto in = [](const CPageItems& list, const MorvathStudio::IPageItem* item) {
        for (const auto& i : list)
            if (i.Ptr() == item) return true;
        return false;
    };
    // The result is gathered apart because `pages` is being walked. Pages 5, 2, 9 with 9 marked
    // and 5 among the sources become 5, 9, in their old order.
    CPageItems kept;
    for (const auto& page : pages)
        if (in(marked, page) || in(sources, page)) kept.Add(page);
    pages = kept;
}

void CTemplateAdjusterPres::GenerateTemplateForCheckedPages(CPageItems& pages)
{
    ITrainingShell& shell = Shell();
    if (!shell.IsTrainingMode()) TOBJ_INTERNAL_ERROR();
    if (pages.IsEmpty()) return Tell("MSG_SH_TRAINING_GENERATE_NO_PAGES_CHECKED");
    // The caller's list is narrowed in place, so it is empty afterwards when the second message
    // appears.
    KeepPagesWithTrainingMarkup(pages);
    if (pages.IsEmpty()) return Tell("MSG_SH_TRAINING_PREDICT_NO_PAGES_MARKED");
    // -1 asks for a new alternative and stays in force unless the shell chooses an existing one.
    int alternative = -1;
    CUnicodeString name;
    if (!shell.ChooseTemplateAlternative(alternative, name)) return;
    TOBJ_PRESUME(m_tree && m_tree->GetRootPresentation());
    // The sheets go before the nodes, because a sheet is opened for a node and the next step
    // removes the nodes. A cancel in the chooser has already returned by now, with the tree
    // untouched.
    shell.CloseAllPropertySheets();
    CTemplateObjectPres* root = m_tree->GetRootPresentation();
    // Only nodes and rows go here, not engine objects. With no nodes left, none can stand for
    // something the engine replaces during generation.
    root->DeleteChildren();
    // The tree's nodes come back whatever becomes of the generation: an engine failure or a
    // cancel must not leave the objects tree empty.
    bool generated = false;
    try {
        shell.ClearImageViewSelection();
        generated = GenerateTemplate(pages, alternative, name);
    } catch (...) {
        // Rebuilt here and again on the normal way out, and the error then goes on to the caller.
        root->CreateChildren();
        throw;
    }
    root->CreateChildren();
    // A generation that made nothing (cancelled, refused) leaves the user where the drafts are.
    if (generated) shell.SetTrainingMode(false);
}

bool CTemplateAdjusterPres::GenerateTemplate(const CPageItems& pages, int alternative, const CUnicodeString& name)
{
    CBatchOperationGuard guard;
    CBatchProcess process(CMessage("MSG_SH_GENERATE_TEMPLATE_CAPTION").UnicodeStr(), TBatchProcessKind::Plain,
        CMessage("MSG_SH_GENERATE_TEMPLATE_COMMENT").UnicodeStr() + FormatPageNumberList(pages, 90));
    MorvathStudio::ITemplate* layout = Project().GetEngineProject()->GetCurrentTemplate();
    TOBJ_PRESUME(layout);
    CUnicodeString oldDescription;
    // Read before the engine works on the alternative, so the text to carry over is the one from
    // before the generation. A new alternative has none.
    if (alternative != -1) oldDescription = EngineObjectAs<MorvathStudio::IElement>(layout->GetAlternative(alternative))->GetComment();
    const int countBefore = layout->GetAlternativeCount();
    m_adjuster->GenerateTemplate(pages, alternative);
    // A cancelled or refused generation adds nothing: then no alternative is renamed.
    int generated = alternative;
    // A new alternative is recognised by the count: 3 before and 4 after gives index 3, while 3
    // and 3 gives -1 and the call returns false. For an existing alternative the chosen index is
    // kept and the count is not consulted.
    if (alternative == -1) generated = layout->GetAlternativeCount() > countBefore ? layout->GetAlternativeCount() - 1 : -1;
    if (generated < 0) return false;
    MorvathStudio::ITemplateObject* result = layout->GetAlternative(generated);
    if (alternative == -1) {
        CUnicodeString error;
        // The wanted name is checked before it is set, to get the error text. The alternative is
        // named from it in either case, and the message then shows the name it really received.
        const bool valid = result->CheckName(name, error);
        result->SetNameFromText(name);
        if (!valid)
            TObj::MessageBoxW(error + u"\n" + CMessage("MSG_SH_NEW_ALTERNATIVE_NAME").SubstParam(result->GetName()),
                MB_ICONEXCLAMATION | MB_OK);
    }
    const CUnicodeString time = TObj::CTime::GetCurrentTime().UnicodeFormat(u"%c");
    // The new time stands in front of the old description, so what the user wrote there is kept
    // behind it.
    EngineObjectAs<MorvathStudio::IElement>(result)->SetComment(CMessage("MSG_SH_LAST_GENERATION_TIME").SubstParam(time) + oldDescription);
    m_tree->SetModified();
    return true;
}

void CTemplateAdjusterPres::PredictTemplate(const CPageItems& pages, bool automatic)
{
    ITrainingShell& shell = Shell();
    if (pages.IsEmpty()) return Tell("MSG_SH_TRAINING_PREDICT_NO_PAGES_SELECTED");
    // Two page lists play different parts: `pages` are those to predict on, while `training` holds
    // the checked pages to learn from. Only the second is filtered by markup.
    CPageItems training;
    shell.GetCheckedPages(training);
    if (training.IsEmpty()) return Tell("MSG_SH_TRAINING_PREDICT_NO_PAGES_CHECKED");
    KeepPagesWithTrainingMarkup(training);
    if (training.IsEmpty()) return Tell("MSG_SH_TRAINING_PREDICT_NO_PAGES_MARKED");
    {
        CBatchOperationGuard guard;
        CBatchProcess process(CMessage("MSG_SH_MATCHING_ALTERNATIVE").UnicodeStr(), TBatchProcessKind::Pages);
        // Replacing needs both the setting and a request by the user; with the setting on, an
        // automatic prediction still passes false.
        m_adjuster->PredictTemplate(pages, training, GetShellSettings().ShouldReplaceExistingBoxesOnPrediction && !automatic);
    }
    // Reported after the scope has closed, and with the predicted pages, not the training ones.
    shell.OnPagesPredicted(pages);
}
