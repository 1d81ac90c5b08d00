/*
 * Decides which page commands of the batch list can run now and carries them out on the selected
 * or the checked pages. Update asks IsEnabled how an item should look and Run asks it again before
 * acting, so a greyed command does nothing even when it arrives by key. Run reads the selection
 * once and passes it to the batch, to the engine's batch or to a helper that may ask the user
 * first; the host is then told when rows or the image view have to show the result. Rows, batch
 * and project are fetched afresh at every call. What lasts between calls is the host reference and
 * the popup that PrepareMenu built, which has to outlive the menu showing it.
 */
#include "Views/CBatchCommands.h"

#include <algorithm>
#include <vector>

#include "CommandIds.h"
#include "Dialogs/Files/CExportPageImagesDialog.h"
#include "Dialogs/Files/CPageNumberDialog.h"
#include "Dialogs/Pages/CAssemblingDialog.h"
#include "Dialogs/Pages/CDeletePageDataDialog.h"
#include "Dialogs/Pages/CHeaderFooterDialog.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/BatchViewRules.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/PageDataRules.h"
#include "Shell/IStudioShell.h"
#include "TemplateGeneration/IDraft.h"
#include "Views/CTrainingView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

// Commands of the batch list that have no name in the shared command table.
enum : UINT {
    // The lowest and the highest id here equal CBatchCommands::FirstId and LastId, which bound the
    // range in the list's message map. A new id outside those bounds would not reach Run by that
    // way.
    ID_EXTRACT_IMAGE_OBJECTS = 40127,
    ID_DELETE_PAGE_DATA = 40138,
    // Seven ids in a row. Run hands the batch the distance from the first as the operation number,
    // so 40385 runs operation 2; the ids must stay consecutive and in order.
    ID_IMAGE_OPERATION_FIRST = 40383,
    ID_IMAGE_OPERATION_LAST = 40389,
    ID_CORRECT_ORIENTATION = 40392,
    ID_CHECK_PAGES = 40948,
    ID_UNCHECK_PAGES = 40949,
    // Both ends belong to the range, which leaves room for 301 ids. The id after the last one,
    // 41256, is already another command, so the range cannot grow upwards.
    ID_REFERENCE_FIRST = 40955,
    ID_REFERENCE_LAST = 41255,
    ID_CHECK_ONLY_SELECTED = 41256,
    ID_EXPORT_PAGE_IMAGES = 41263,
};

// Every command the list carries (the reference range is handled apart).
const UINT BatchCommands[] = {ID_PROCESS_PAGES, ID_PREDICT_TEMPLATE, ID_MATCH_DOCUMENTS, ID_SAVE_AS_REFERENCE,
    ID_TRAIN_CLASSIFIER, ID_CREATE_LAYOUT_NAMES, ID_BATCH_DELETE, ID_CHECK_PAGES, ID_UNCHECK_PAGES,
    ID_CHECK_ONLY_SELECTED, ID_CHECK_FIRST_DRAFT_PAGES, ID_CHECK_ALL_DRAFT_PAGES, ID_NEXT_PAGE, ID_PREVIOUS_PAGE,
    ID_NEXT_DOCUMENT, ID_PREVIOUS_DOCUMENT, ID_BATCH_OPEN_PAGE, ID_BATCH_GO_TO_PAGE, 40383, 40384, 40385, 40386, 40387,
    40388, 40389, ID_EXTRACT_IMAGE_OBJECTS, ID_CORRECT_ORIENTATION, ID_DELETE_PAGE_DATA, ID_ASSEMBLE, ID_DISASSEMBLE,
    ID_HEADER_FOOTER, ID_EXPORT_PAGE_IMAGES};

bool isReferenceCommand(UINT id) { return id >= ID_REFERENCE_FIRST && id <= ID_REFERENCE_LAST; }

// The tree of the open classifier project. No project, a project of the other kind or a tree of
// another class is an internal error, so callers use the reference without a test of their own.
CClassificationTreePres& classifierTree()
{
    CProject* project = GetCurrentProject();
    auto* tree = project && project->IsClassifier() ? dynamic_cast<CClassificationTreePres*>(project->GetObjectTree()) : nullptr;
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    return *tree;
}

} // namespace

// The table is built at the first call and kept until the program ends, so the returned pointer
// stays valid for whoever holds it.
const UINT* CBatchCommands::RegisteredIds()
{
    // The main menu's Pages entries of the list among them (documents, layout names, the pages
    // of the drafts, the set-reference popup), so that they answer there as in the list's own
    // menu.
    static const std::vector<UINT> ids = [] {
        // Ids of BatchCommands that are absent here, such as ID_CHECK_PAGES,
        // ID_EXTRACT_IMAGE_OBJECTS and ID_EXPORT_PAGE_IMAGES, are not registered and reach the
        // list through its message map instead.
        std::vector<UINT> list = {ID_DELETE_PAGE_DATA, 40383, 40384, 40385, 40386, 40387, 40388, 40389, ID_PROCESS_PAGES,
            ID_BATCH_DELETE, ID_CORRECT_ORIENTATION, ID_SAVE_AS_REFERENCE, ID_NEXT_PAGE, ID_PREVIOUS_PAGE, ID_NEXT_DOCUMENT,
            ID_PREVIOUS_DOCUMENT, ID_BATCH_OPEN_PAGE, ID_BATCH_GO_TO_PAGE, ID_TRAIN_CLASSIFIER, ID_MATCH_DOCUMENTS, ID_ASSEMBLE,
            ID_DISASSEMBLE, ID_HEADER_FOOTER, ID_CREATE_LAYOUT_NAMES, ID_CHECK_FIRST_DRAFT_PAGES, ID_CHECK_ALL_DRAFT_PAGES};
        for (UINT id = ID_REFERENCE_FIRST; id <= ID_REFERENCE_LAST; id++) list.push_back(id);
        // Has to stay the last entry: the reader gets a bare pointer without a length and stops at
        // the zero.
        list.push_back(0);
        return list;
    }();
    return ids.data();
}

// CBatchView::OnCmdMsg lets a message in the command range pass by when this says no. An id in
// that range that gets a case in Run must therefore be added to BatchCommands too, or its command
// never arrives there.
bool CBatchCommands::IsBatchCommand(UINT id)
{
    return std::find(std::begin(BatchCommands), std::end(BatchCommands), id) != std::end(BatchCommands) ||
           isReferenceCommand(id);
}

CBatchCommands::CBatchCommands(IBatchCommandsHost& host) : m_host(host) {}

// Defined here and not in the header because the header only declares CMenu, and destroying the
// unique_ptr to the popup needs the complete class.
CBatchCommands::~CBatchCommands() = default;

// ---- Queries ----

CPageItems CBatchCommands::selectedPages() const { return GetEnginePages(m_host.GetSelectedRows()); }

// Without a batch the result is empty, so hasChecked is then false and needs no test for the
// batch.
CPageItems CBatchCommands::checkedPages() const
{
    CPageItems checked;
    if (CBatch* batch = m_host.GetBatch()) batch->GetCheckedPageItems(checked);
    return checked;
}

// The step starts at the batch's current page, not at the focused row, and the two can differ.
// IsEnabled calls this to see whether a row exists and Run calls it again to open that row, so it
// must not change anything.
CPageItem* CBatchCommands::GetNextPage() const
{
    const CBatch* batch = m_host.GetBatch();
    return GetNextRow(m_host.GetRowsInViewOrder(), batch ? batch->GetCurrentPageItem() : nullptr);
}

CPageItem* CBatchCommands::GetPreviousPage() const
{
    const CBatch* batch = m_host.GetBatch();
    return GetPreviousRow(m_host.GetRowsInViewOrder(), batch ? batch->GetCurrentPageItem() : nullptr);
}

// The document steps follow reference documents while the image view (in reference mode at
// its start) is shown.
CPageItem* CBatchCommands::GetNextDocument() const
{
    const CBatch* batch = m_host.GetBatch();
    // The leading :: is needed: without it the name would find this member function, which takes
    // no arguments, and hide the free function.
    return ::GetNextDocument(CPageRowIndex(m_host.GetRowsInViewOrder()), batch ? batch->GetCurrentPageItem() : nullptr,
        m_host.IsImageViewShown());
}

CPageItem* CBatchCommands::GetPreviousDocument() const
{
    const CBatch* batch = m_host.GetBatch();
    return ::GetPreviousDocument(CPageRowIndex(m_host.GetRowsInViewOrder()), batch ? batch->GetCurrentPageItem() : nullptr,
        m_host.IsImageViewShown());
}

// The checked pages come last in the test because they have to be gathered from the batch, which
// is spared when the mode or the drafts already say no.
bool CBatchCommands::CanTrainOnCheckedPages() const { return IsShellInTrainingMode() && draftsPresent() && hasChecked(); }

// No project or no draft set means that there are no drafts, but a draft set without one of its
// two lists is an internal error. One filled list is enough: 0 field drafts and 2 reference drafts
// give true.
bool CBatchCommands::draftsPresent() const
{
    const CProject* project = GetCurrentProject();
    const TemplateGeneration::IDraftSet* drafts = project ? project->GetEngineProject()->GetDraftSet() : nullptr;
    if (drafts == nullptr) return false;
    const TemplateGeneration::IDraftElements* fields = drafts->GetFieldDrafts();
    const TemplateGeneration::IDraftElements* references = drafts->GetReferenceDrafts();
    if (fields == nullptr || references == nullptr) TOBJ_INTERNAL_ERROR();
    return fields->GetCount() > 0 || references->GetCount() > 0;
}

// Run relies on what is tested here, so loosening a case means looking at the code it runs:
// opening a page takes the front of the selected rows, and classifying takes the first of the
// sorted pages.
bool CBatchCommands::IsEnabled(UINT id) const
{
    if (!m_host.GetBatch()) return false;
    const bool training = IsShellInTrainingMode();
    const CProject* project = GetCurrentProject();
    const bool classifier = project && project->IsClassifier();
    const std::vector<CPageItem*> selectedRows = m_host.GetSelectedRows();
    const bool selected = !selectedRows.empty();
    if (isReferenceCommand(id)) {
        ITemplateObject* object = nullptr;
        // The range of ids is fixed while the choices depend on the project, so an id may stand
        // for nothing at the moment. The object found is not used here; what counts is whether
        // there is a choice.
        return selected && project && GetReferenceChoice(GetReferenceChoices(*project->GetEngineProject()), id, object);
    }
    switch (id) {
    // In training mode this command works on the checked pages and needs no selection; otherwise
    // it works on the selected rows.
    case ID_PROCESS_PAGES: return training ? CanTrainOnCheckedPages() : selected;
    case ID_PREDICT_TEMPLATE: return CanTrainOnCheckedPages();
    case ID_MATCH_DOCUMENTS: return selected && !classifier && !training;
    case ID_SAVE_AS_REFERENCE: return selected && !training;
    // Greyed without marked pages, its hint saying so (Update); with them, it says which of the
    // names or the first profile is missing.
    case ID_TRAIN_CLASSIFIER: return classifier && hasChecked();
    case ID_CREATE_LAYOUT_NAMES: return classifier && selected && !training;
    // No selection is needed, since these two find their pages through the drafts and replace the
    // checked set with them.
    case ID_CHECK_FIRST_DRAFT_PAGES:
    case ID_CHECK_ALL_DRAFT_PAGES: return !m_host.GetRowsInViewOrder().empty() && draftsPresent();
    case ID_NEXT_PAGE: return GetNextPage() != nullptr;
    case ID_PREVIOUS_PAGE: return GetPreviousPage() != nullptr;
    case ID_NEXT_DOCUMENT: return GetNextDocument() != nullptr;
    case ID_PREVIOUS_DOCUMENT: return GetPreviousDocument() != nullptr;
    case ID_BATCH_OPEN_PAGE: return selectedRows.size() == 1;
    case ID_BATCH_GO_TO_PAGE: return !m_host.GetRowsInViewOrder().empty();
    case ID_ASSEMBLE: return !classifier && selected && !training;
    case ID_DISASSEMBLE:
        // One selected page with a reference page type other than -1 turns the command on, and Run
        // then passes on the whole selection, not just the pages that have one.
        return !classifier && !training && std::any_of(selectedRows.begin(), selectedRows.end(), [](const CPageItem* row) {
            return row->GetEnginePageItem()->GetReferencePageType() != -1;
        });
    case ID_HEADER_FOOTER: return !classifier && !training && selected && HasDocumentEdgePage(GetEnginePages(selectedRows));
    // Commands without a case of their own, such as deleting, checking and the image operations,
    // need a selection and nothing more.
    default: return selected;
    }
}

void CBatchCommands::Update(CCmdUI* ui) const
{
    const UINT id = ui->GetId();
    if (id == ID_PROCESS_PAGES) {
        const CProject* project = GetCurrentProject();
        // Follows the order of the decisions in Run, training mode first and the kind of project
        // second, so that the text names what a click will do. Without a project the text is that
        // of matching.
        const char* key = IsShellInTrainingMode() ? "MSG_SH_GENERATE"
                          : project && project->IsClassifier() ? "MSG_SH_CLASSIFY"
                                                               : "MSG_SH_MATCH";
        ui->SetText(CMessage(key).UnicodeStr());
    }
    ui->Enable(IsEnabled(id));
    const CProject* current = GetCurrentProject();
    if (id == ID_TRAIN_CLASSIFIER && m_host.GetBatch() && current && current->IsClassifier() && !hasChecked())
        // A hint the status line has room for.
        ui->SetHint(CMessage("MSG_SH_TRAIN_CLASSIFIER_NO_PAGES_CHECKED_HINT").UnicodeStr());
    if (isReferenceCommand(id)) {
        // A check on the object every selected page references already.
        const CProject* project = GetCurrentProject();
        ITemplateObject* object = nullptr;
        // The && matters: `object` is compared with the pages' references only after the id has
        // proved to stand for a choice. An id without one is shown unchecked.
        ui->SetCheck(project && GetReferenceChoice(GetReferenceChoices(*project->GetEngineProject()), id, object) &&
                     DoAllPagesReference(selectedPages(), object));
    }
}

// ---- Running ----

void CBatchCommands::Run(UINT id)
{
    // The state last shown may be out of date, or never have been asked for when a key was
    // pressed. Testing again lets the cases below use the batch, front() and sorted[0] without
    // further checks.
    if (!IsEnabled(id)) return;
    CBatch& batch = *m_host.GetBatch();
    const CPageItems selected = selectedPages();
    switch (id) {
    case ID_BATCH_DELETE: m_host.DeleteSelectedRows(); return;
    case ID_CHECK_PAGES: batch.SetUsedForTraining(selected, true); return;
    case ID_UNCHECK_PAGES: batch.SetUsedForTraining(selected, false); return;
    case ID_CHECK_ONLY_SELECTED: setCheckedExactly(selected); return;
    case ID_NEXT_PAGE: openAndShow(GetNextPage()); return;
    case ID_PREVIOUS_PAGE: openAndShow(GetPreviousPage()); return;
    case ID_NEXT_DOCUMENT: openAndShow(GetNextDocument()); return;
    case ID_PREVIOUS_DOCUMENT: openAndShow(GetPreviousDocument()); return;
    case ID_BATCH_OPEN_PAGE: openAndShow(m_host.GetSelectedRows().front()); return;
    case ID_DISASSEMBLE: removeDocumentAssembling(); return;
    case ID_EXTRACT_IMAGE_OBJECTS: batch.ExtractImageObjects(selected); return;
    case ID_CORRECT_ORIENTATION: batch.CorrectOrientation(selected); return;
    case ID_DELETE_PAGE_DATA: deletePageData(selected); return;
    case ID_ASSEMBLE: assembleDocuments(selected); return;
    case ID_HEADER_FOOTER: editHeaderFooterMarks(selected); return;
    case ID_PROCESS_PAGES:
        if (IsShellInTrainingMode()) return runTrainingCommand(id, selected);
        if (GetCurrentProject()->IsClassifier()) {
            // The pages are classified in page-number order and the first of them becomes the
            // current one: with pages 7, 3 and 5 selected, page 3 is shown.
            const CPageItems sorted = CBatch::SortedByPageNumber(selected);
            ClassifyPages(sorted);
            if (m_host.IsImageViewShown()) m_host.ShowSelectedPages(batch.FindPageItem(sorted[0].Ptr()));
            return;
        }
        matchPages(selected, false);
        return;
    case ID_TRAIN_CLASSIFIER: TrainClassifier(); return;
    case ID_PREDICT_TEMPLATE:
    case ID_CHECK_FIRST_DRAFT_PAGES:
    case ID_CHECK_ALL_DRAFT_PAGES: return runTrainingCommand(id, selected);
    case ID_MATCH_DOCUMENTS:
        // Takes the rows and not `selected`, because the pages are widened to whole reference
        // documents first. Pages the user did not select can thus be matched as well.
        matchPages(WidenToReferenceDocuments(CPageRowIndex(m_host.GetRowsInViewOrder()), m_host.GetSelectedRows()), true);
        return;
    case ID_EXPORT_PAGE_IMAGES:
        CExportPageImagesDialog::Run(m_host.GetCommandWindow(), batch, selected);
        return;
    case ID_CREATE_LAYOUT_NAMES:
        batch.CreatePraxelNames(selected);
        return;
    case ID_BATCH_GO_TO_PAGE: goToPage(); return;
    case ID_SAVE_AS_REFERENCE:
        batch.SaveMatchedLayoutToReferenceLayout(selected);
        // The focused row is offered as the current page. Should it lie outside the selection, the
        // list's ShowSelectedPages takes the first selected row instead.
        if (m_host.IsImageViewShown()) m_host.ShowSelectedPages(m_host.GetFocusedPageRow());
        return;
    // The two id ranges are tested here, which spares a label for each of their ids.
    default:
        if (isReferenceCommand(id)) {
            SetReferenceForPages(id, selected);
            return;
        }
        if (id >= ID_IMAGE_OPERATION_FIRST && id <= ID_IMAGE_OPERATION_LAST) {
            batch.ProcessImageOperation(selected, static_cast<int>(id - ID_IMAGE_OPERATION_FIRST));
            // The pages' images changed: the image view shows them afresh.
            if (m_host.IsImageViewShown()) m_host.ShowSelectedPages(m_host.GetFocusedPageRow());
            return;
        }
        break;
    }
    // Every command of the list's table has its case above.
    TOBJ_INTERNAL_ERROR();
}

// Takes the result of a page step as it comes: the list's OpenPage ignores a null row.
void CBatchCommands::openAndShow(CPageItem* row)
{
    // The objects tree's current object is shown on the page once the image view can select it.
    m_host.OpenPage(row);
}

// Makes the checked pages equal to `wanted` by changing just the difference. With 1, 2 and 3
// checked and 2, 3 and 4 wanted, page 4 is marked, page 1 is cleared, and 2 and 3 are left alone.
// An empty `wanted` clears every mark.
void CBatchCommands::setCheckedExactly(const CPageItems& wanted)
{
    CPageItems toSet, toClear;
    SplitCheckedChange(checkedPages(), wanted, toSet, toClear);
    m_host.GetBatch()->SetUsedForTraining(toSet, true);
    m_host.GetBatch()->SetUsedForTraining(toClear, false);
}

void CBatchCommands::removeDocumentAssembling()
{
    // The change goes straight to the engine's batch, past the list's rows, so the host has to be
    // told afterwards. Assembling and the header and footer marks follow the same order.
    m_host.GetBatch()->GetEngineBatch()->RemoveDocumentAssembling(selectedPages());
    m_host.DocumentsChanged();
}

void CBatchCommands::deletePageData(const CPageItems& pages)
{
    CDeletePageDataDialog dialog(GetShellWindow());
    // OK with no kind of data chosen counts as a cancel.
    if (dialog.DoModal() != IDOK || dialog.GetKinds() == 0) return;
    m_host.GetBatch()->DeletePageData(pages, dialog.GetKinds());
    // The draft boxes marked on those pages may be gone: the draft lists show them afresh.
    if (IStudioShell* shell = GetStudioShell(); shell && IsShellInTrainingMode())
        if (CTrainingView* training = shell->GetTrainingView()) training->SetRedrawNeeded();
}

void CBatchCommands::assembleDocuments(const CPageItems& pages)
{
    CAssemblingDialog dialog(GetShellWindow(), pages.Size());
    if (dialog.DoModal() != IDOK) return;
    AssemblePages(*m_host.GetBatch()->GetEngineBatch(), pages, dialog.IsByPageCount(), dialog.GetPagesPerDocument(),
        dialog.KeepHeaders(), dialog.KeepFooters());
    m_host.DocumentsChanged();
}

void CBatchCommands::editHeaderFooterMarks(const CPageItems& pages)
{
    // The dialog opens with the marks' present states and gives back the wanted ones. The rows are
    // redrawn only when applying them reports a change, so OK on an untouched dialog can end
    // without a redraw.
    const CHeaderFooterPages edges = GetHeaderFooterPages(pages);
    CHeaderFooterDialog dialog(GetShellWindow(), edges.HeaderState, edges.FooterState);
    if (dialog.DoModal() != IDOK) return;
    if (ApplyHeaderFooterStates(*m_host.GetBatch()->GetEngineBatch(), edges, dialog.GetHeaderState(), dialog.GetFooterState()))
        m_host.DocumentsChanged();
}

void CBatchCommands::goToPage()
{
    const std::vector<CPageItem*> rows = m_host.GetRowsInViewOrder();
    if (rows.empty()) return;
    CArray<int> numbers;
    for (const CPageItem* row : rows) numbers.Add(row->GetEnginePageItem()->GetPageNumber());
    const CPageItem* current = m_host.GetBatch()->GetCurrentPageItem();
    // The numbers stand in the list's order, so numbers[0] belongs to the top row; it is the
    // starting value when the batch has no current page. The test for empty rows above makes sure
    // that it exists.
    CPageNumberDialog dialog(numbers, current ? current->GetEnginePageItem()->GetPageNumber() : numbers[0]);
    dialog.Create();
    if (dialog.DoModal() != IDOK) return;
    // A number that no row carries opens nothing.
    if (CPageItem* row = CPageRowIndex(rows).Find(dialog.GetPageNumber())) openAndShow(row);
}

void CBatchCommands::matchPages(const CPageItems& pages, bool documents)
{
    // Protects sorted[0] below, which needs at least one page.
    if (pages.IsEmpty()) return;
    CBatch& batch = *m_host.GetBatch();
    const CPageItems sorted = CBatch::SortedByPageNumber(pages);
    if (documents) batch.MatchTemplate(sorted);
    else batch.MatchAlternative(sorted, -1);
    // The selected pages come back into the image view with their results, the first matched
    // page current.
    if (m_host.IsImageViewShown()) m_host.ShowSelectedPages(batch.FindPageItem(sorted[0].Ptr()));
}

// ---- Training ----

void CBatchCommands::GenerateFromCheckedPages()
{
    CProject* project = GetCurrentProject();
    // This method is public and may be called without Run. It demands the project, the mode and
    // the adjuster, but does not look for drafts or checked pages: callers ask
    // CanTrainOnCheckedPages for that first.
    TOBJ_PRESUME(project && !project->IsClassifier() && IsShellInTrainingMode() && project->GetTemplateAdjuster());
    CPageItems sorted = CBatch::SortedByPageNumber(checkedPages());
    project->GetTemplateAdjuster()->GenerateTemplateForCheckedPages(sorted);
}

// Serves the four ids that Run sends here. Prediction is the one that uses `selected`; generating
// reads the checked pages, and the other two collect pages through the drafts.
void CBatchCommands::runTrainingCommand(UINT id, const CPageItems& selected)
{
    CProject* project = GetCurrentProject();
    TOBJ_PRESUME(project && !project->IsClassifier() && m_host.GetBatch());
    CTemplateAdjusterPres* adjuster = project->GetTemplateAdjuster();
    switch (id) {
    case ID_PROCESS_PAGES: return GenerateFromCheckedPages();
    case ID_PREDICT_TEMPLATE:
        TOBJ_PRESUME(IsShellInTrainingMode() && adjuster);
        adjuster->PredictTemplate(selected, false);
        return;
    // Both commands that check the drafts' pages land here. An id sent to this method without a
    // case of its own would end up replacing the checked pages.
    default: {
        CDraftPresentation* drafts = project->GetDraftPresentation();
        TOBJ_PRESUME(drafts && drafts->GetReferenceDrafts() && drafts->GetFieldDrafts());
        CArray<CPtr<TemplateGeneration::IDraftElement>> all;
        for (const CDraftElementsPres* list : {drafts->GetReferenceDrafts(), drafts->GetFieldDrafts()})
            for (int i = 0; i < list->GetRowCount(); i++) all.Add(CPtr<TemplateGeneration::IDraftElement>(list->GetRow(i)->GetDraftElement()));
        CPageItems marked, sources;
        // One call fills both lists. ID_CHECK_FIRST_DRAFT_PAGES then checks `marked` alone,
        // ID_CHECK_ALL_DRAFT_PAGES the two lists together.
        m_host.GetBatch()->GetEngineBatch()->GetPagesMarkedWithDrafts(all, marked, sources);
        if (id == ID_CHECK_ALL_DRAFT_PAGES) {
            // Joins the lists without duplicates: sources 1, 2, 3 and marked 3, 7 give 1, 2, 3, 7.
            for (const auto& page : marked)
                if (sources.Find(page) < 0) sources.Add(page);
            setCheckedExactly(sources);
        } else {
            setCheckedExactly(marked);
        }
    }
    }
}

// ---- Classification ----

bool CBatchCommands::AskTrainClassifier()
{
    const IClassificationTree* tree = classifierTree().GetClassificationTree();
    const IAutoClassifier* classifier = tree->GetAutoClassifier();
    // A missing classifier counts as untrained, so the user is asked then too, unless the tree
    // mode makes training needless.
    if (tree->GetClassificationMode() == CM_Tree || (classifier && classifier->IsTrained())) return false;
    return MessageBoxW(CMessage("MSG_SH_ASK_TRAIN_CLASSIFIER_NOW").UnicodeStr(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CBatchCommands::TrainClassifier()
{
    // Reports the first obstacle found, in the order names, profile, checked pages, so a project
    // lacking all three shows the message about names. IsEnabled has looked for checked pages when
    // the train command runs, but ClassifyPages comes here without that test, which is when the
    // last message can appear.
    const IClassificationTree* tree = classifierTree().GetClassificationTree();
    const ITemplateObjects* names = tree->GetPraxelNames()->GetItems();
    const IAutoClassifierProfileSettings* profile = tree->GetProfile();
    const CPageItems checked = checkedPages();
    if (names == nullptr || names->GetCount() == 0)
        MessageBoxW(CMessage("MSG_SH_CANT_TRAIN_WITHOUT_PXNAMES").UnicodeStr(), MB_ICONEXCLAMATION);
    else if (profile == nullptr || profile->GetFirstProfile() == nullptr)
        MessageBoxW(CMessage("MSG_SH_CANT_TRAIN_WITHOUT_PROFILE").UnicodeStr(), 0);
    else if (checked.IsEmpty())
        MessageBoxW(CMessage("MSG_SH_TRAIN_CLASSIFIER_NO_PAGES_CHECKED").UnicodeStr(), 0);
    else
        m_host.GetBatch()->TrainAutoClassifier(checked, true);
}

void CBatchCommands::ClassifyPages(const CPageItems& pages)
{
    CClassificationTreePres& tree = classifierTree();
    // `trained` says that the user agreed, not that the training took place: TrainClassifier may
    // have stopped with a message. That is why the classifier is tested afterwards in either case.
    const bool trained = AskTrainClassifier();
    if (trained) TrainClassifier();
    if (!tree.CheckCanUseClassifier(CMessage("MSG_SH_CANT_CLASSIFY_PAGES").UnicodeStr())) return;
    // The training's lines stay above the classification's.
    m_host.GetBatch()->ClassifyPages(pages, !trained);
}

// ---- References ----

void CBatchCommands::SetReferenceForPages(UINT id, const CPageItems& pages)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    const CProject* project = GetCurrentProject();
    CBatch* batch = m_host.GetBatch();
    ITemplateObject* object = nullptr;
    // The choices are built again here, so the id is looked up in the present list and not in the
    // one the menu was made from. An id that no longer fits is an internal error.
    if (project == nullptr || !batch || !GetReferenceChoice(GetReferenceChoices(*project->GetEngineProject()), id, object))
        TOBJ_INTERNAL_ERROR();
    batch->GetEngineBatch()->SetReferenceObject(pages, object);
    // The reference was set in the engine's batch, so the row of each page is updated one by one.
    for (const CPtr<IPageItem>& page : pages) batch->UpdatePageRow(page.Ptr());
}

void CBatchCommands::PrepareMenu(CMenu& menu)
{
    const CProject* project = GetCurrentProject();
    if (m_host.GetSelectedRows().empty() || !menu.ContainsItem(ID_SET_REFERENCE) || IsShellInTrainingMode() || !project)
        return;
    // The insertion and the removal below work by position, so the placeholder's index is needed
    // besides its id. If the id occurred twice, the last one would be taken.
    int placeholder = -1;
    for (int i = 0; i < menu.GetMenuItemCount(); i++)
        if (menu.GetMenuItemID(i) == static_cast<int>(ID_SET_REFERENCE)) placeholder = i;
    if (placeholder < 0) return;
    auto popup = std::make_unique<CMenu>();
    if (!popup->CreatePopupMenu()) return;
    popup->InsertItem(-1, ID_REFERENCE_NONE, CMessage("MSG_SH_CLASSIFICATION_RESULT_NONE").UnicodeStr(), MF_CHECKABLE);
    popup->InsertSeparator(-1);
    const std::vector<ITemplateObject*> choices = GetReferenceChoices(*project->GetEngineProject());
    // The id carries the index of the choice: the third object gets ID_REFERENCE_FIRST_OBJECT + 2.
    // The command later finds its object in a newly built list, so GetReferenceChoices has to give
    // the same order each time.
    for (size_t i = 0; i < choices.size(); i++)
        popup->InsertItem(-1, ID_REFERENCE_FIRST_OBJECT + static_cast<UINT>(i), ShortenForMenu(choices[i]->GetName()), MF_CHECKABLE);
    const char* title = project->IsClassifier() ? "MSG_SH_SET_REFERENCE_CLASS" : "MSG_SH_SET_REFERENCE_PRAXEL_NAME";
    // The popup goes in behind the placeholder, which is removed only after that worked. A failure
    // thus leaves the menu as it was, and the placeholder's index is still right for the removal.
    if (!menu.InsertSubMenu(placeholder + 1, popup.get(), CMessage(title).UnicodeStr())) return;
    menu.RemoveAt(placeholder);
    // The menu was given a bare pointer, so the popup is kept alive here after this call returns.
    // Preparing the next menu destroys it.
    m_referencePopup = std::move(popup);
}
