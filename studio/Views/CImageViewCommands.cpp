// The image view's commands on the pages it shows: matching them with their whole reference
// documents, keeping their matched layouts as reference layouts, correcting their orientation,
// extracting their image objects, turning and converting their images, and deleting them when a
// page is the current presentation.
#include "CommandIds.h"
#include "Project/BatchViewRules.h"
#include "Project/CPage.h"
#include "Project/CPageItem.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Shell/IStudioShell.h"
#include "Views/CBatchView.h"
#include "teppaobj/CException.h"
#include "Views/CImageView.h"
#include "ostra/CCmdUI.h"

using namespace Ostra;

namespace {
constexpr UINT ID_IMAGE_CORRECT_ORIENTATION = 40395;
constexpr UINT ID_IMAGE_EXTRACT_IMAGE_OBJECTS = 40194;
constexpr UINT ID_DELETE = 57632;

// The image operations of the view's menu and the batch's operation codes they stand for.
constexpr struct {
    UINT Id;
    int Operation;
} ImageOperations[] = {{40376, 0}, {40377, 1}, {40378, 2}, {40379, 3}, {40380, 4}, {40381, 6}, {40382, 5}};
constexpr UINT ID_IMAGE_OPERATION_FIRST = 40376;
constexpr UINT ID_IMAGE_OPERATION_LAST = 40382;

int imageOperationOf(UINT id)
{
    for (const auto& entry : ImageOperations)
        if (entry.Id == id) return entry.Operation;
    TOBJ_INTERNAL_ERROR();
}

CBatch* Batch()
{
    CProject* project = GetCurrentProject();
    return project ? project->GetBatch() : nullptr;
}
} // namespace

MorvathStudio::CPageItems CImageView::GetPagesWithTheirDocuments() const
{
    MorvathStudio::CPageItems selected;
    GetSelectedPages(selected);
    CBatch* batch = Batch();
    if (!batch) return selected;
    // Rows are found by their page number: the batch's order need not be the numbers' order.
    std::vector<CPageItem*> rows, chosen;
    for (int i = 0; i < batch->GetPageItemCount(); i++) rows.push_back(batch->GetPageItem(i));
    for (const TObj::CPtr<MorvathStudio::IPageItem>& item : selected)
        if (CPageItem* row = batch->FindPageItem(item)) chosen.push_back(row);
    return WidenToReferenceDocuments(CPageRowIndex(rows), chosen);
}

bool CImageView::isPageCurrentPresentation() const
{
    CProject* project = GetCurrentProject();
    return project && dynamic_cast<CPage*>(project->GetCurrentPresentation()) != nullptr;
}

bool CImageView::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    const UINT command = code == CN_UPDATE_COMMAND_UI ? static_cast<CCmdUI*>(extra)->GetId() : (id & 0xffff);
    if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && onSheetOrFitCommand(command, code, extra)) return true;
    if (code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) {
        CBatch* batch = Batch();
        MorvathStudio::CPageItems selected;
        GetSelectedPages(selected);
        const bool pages = batch && !selected.IsEmpty();
        bool handled = true, enabled = false;
        CBatchView* batchView = GetStudioShell() ? GetStudioShell()->GetBatchView() : nullptr;
        switch (command) {
        case ID_MATCH_PAGE:
            if (IsTrainingMode()) {
                // The layout generated from the pages checked for training.
                enabled = batchView && batchView->CanTrainOnCheckedPages();
                if (code == CN_COMMAND && enabled) batchView->GenerateFromCheckedPages();
                break;
            }
            // The selected pages classified, or matched against the whole layout at once.
            if (code == CN_UPDATE_COMMAND_UI)
                static_cast<CCmdUI*>(extra)->SetText(TObj::CMessage(IsClassifierProject() ? "MSG_SH_CLASSIFY" : "MSG_SH_MATCH").UnicodeStr());
            enabled = pages;
            if (code == CN_COMMAND && enabled) {
                const MorvathStudio::CPageItems sorted = CBatch::SortedByPageNumber(selected);
                if (!IsClassifierProject()) batch->MatchAlternative(sorted, -1);
                else if (batchView) batchView->ClassifyPages(sorted);
                else TOBJ_INTERNAL_ERROR();
            }
            break;
        case ID_PREDICT_TEMPLATE:
            enabled = pages && IsTrainingMode() && batchView && batchView->CanTrainOnCheckedPages();
            if (code == CN_COMMAND && enabled) {
                CTemplateAdjusterPres* adjuster = GetCurrentProject()->GetTemplateAdjuster();
                TOBJ_PRESUME(adjuster != nullptr);
                adjuster->PredictTemplate(CBatch::SortedByPageNumber(selected), false);
            }
            break;
        case ID_MATCH_DOCUMENTS:
            enabled = pages && !IsClassifierProject() && !IsTrainingMode();
            if (code == CN_COMMAND && enabled) batch->MatchTemplate(GetPagesWithTheirDocuments());
            break;
        case ID_SAVE_PAGE_AS_REFERENCE:
            enabled = pages && batch->GetCurrentPage() && batch->GetCurrentPage()->HasMatchingData();
            if (code == CN_COMMAND && enabled) batch->SaveMatchedLayoutToReferenceLayout(selected);
            break;
        case ID_IMAGE_CORRECT_ORIENTATION:
            enabled = pages;
            if (code == CN_COMMAND && enabled) batch->CorrectOrientation(selected);
            break;
        case ID_IMAGE_EXTRACT_IMAGE_OBJECTS:
            enabled = pages;
            if (code == CN_COMMAND && enabled) {
                // The pre-recognition parameters are read from the layout as it is now.
                if (CObjectTreePres* tree = GetCurrentProject()->GetObjectTree()) tree->PrepareBuild();
                batch->ExtractImageObjects(selected);
            }
            break;
        case ID_DELETE:
            // A page row made current deletes the selected pages (the batch asks first); with
            // boxes active, Delete is theirs.
            handled = isPageCurrentPresentation() && m_activeBoxes.IsEmpty();
            enabled = pages;
            if (handled && code == CN_COMMAND && enabled) batch->DeletePages(selected);
            break;
        default:
            handled = command >= ID_IMAGE_OPERATION_FIRST && command <= ID_IMAGE_OPERATION_LAST;
            enabled = pages && GetCurrentPage() != nullptr;
            if (handled && code == CN_COMMAND && enabled) {
                batch->ProcessImageOperation(selected, imageOperationOf(command));
                batch->ResetPageView();
                EndElementTest();
            }
        }
        if (handled) {
            if (code == CN_UPDATE_COMMAND_UI) static_cast<CCmdUI*>(extra)->Enable(enabled);
            return true;
        }
    }
    return CPaneView::OnCmdMsg(id, code, extra, handlerInfo);
}
