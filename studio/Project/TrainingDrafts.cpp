/*
 * Keeps the numbered rows of the field and reference draft lists in step with the engine's draft
 * set, and steers marking drafts on pages. List edits go through a row or its draft element and
 * then renumber the rows, so that numbers stay free of gaps. Navigation takes a mode, looks for a
 * draft without a box on the current page, selects its row and sets the image view's tool to suit.
 * The page functions apply the same modes to a whole batch to find pages not yet marked. Nothing
 * is stored here: state lives in the lists, panes, view and batch passed in.
 */
#include "Project/TrainingDrafts.h"

#include "MorvathStudio/IPage.h"
#include "Project/PageListTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TemplateGeneration;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace TrainingDrafts {

namespace {

// The navigation modes' texts, in mode order.
const char* const ModeTexts[] = {"MSG_SH_TRAINING_ALL_ELEMENTS", "MSG_SH_TRAINING_ALL_FIELDS", "MSG_SH_TRAINING_ALL_REFERENCES",
    "MSG_SH_TRAINING_SELECTED"};

void AppendDrafts(const IDraftElements* drafts, CArray<CPtr<IDraftElement>>& result)
{
    TOBJ_PRESUME(drafts);
    for (int i = 0; i < drafts->GetCount(); i++) result.Add(CPtr<IDraftElement>(drafts->GetItem(i)));
}

// A missing box answers false: a draft nobody has marked yet is not the same as one marked absent.
bool IsMarkedAbsent(const IBox* box) { return box && box->IsNotPresent(); }

// A null list finds nothing, so callers may pass only one of the two lists.
CDraftElement* FindIn(const CDraftElementsPres* list, const CUnicodeString& name, bool ignoreCase)
{
    for (int i = 0; list && i < list->GetRowCount(); i++) {
        CDraftElement* row = list->GetRow(i);
        if (ignoreCase ? row->GetName().EqualsNoCase(name) : row->GetName() == name) return row;
    }
    return nullptr;
}

} // namespace

// Column 1 compares as numbers, so 10 sorts after 9. Other columns compare text without case, and
// icons decide only when the text ties or the column has none.
int CompareDraftRows(const CDraftElement* row1, const CDraftElement* row2, const CColumnsLayout* layout)
{
    TOBJ_PRESUME(layout && row1 && row2);
    const CListColumnInfo& column = layout->GetSortColumnInfo();
    int result = 0;
    if (column.ColumnId == 1) {
        result = row1->GetNumber() - row2->GetNumber();
    } else {
        if (column.Type == LCT_IconText || column.Type == LCT_Text)
            result = row1->GetColumnText(column.ColumnId).CompareNoCase(row2->GetColumnText(column.ColumnId));
        // The operands are swapped compared with the number column: in ascending order the higher
        // image index comes first.
        if (result == 0 && (column.Type == LCT_IconText || column.Type == LCT_Icon))
            result = row2->GetColumnImage(column.ColumnId) - row1->GetColumnImage(column.ColumnId);
    }
    return column.IsSortAscending ? result : -result;
}

// Turns a drop position on screen into the number MoveDraft expects. In a descending list showing
// 3, 2, 1, a drop after 3 has row 2 as `after`, so the answer is 2. With no preceding row the
// answer is 0, which makes the dropped row the first.
int DropTargetNumber(bool ascending, bool dropAfter, const CDraftElement* target, const CDraftElement* before, const CDraftElement* after)
{
    // The row that will precede the dropped one in number order.
    const CDraftElement* preceding = ascending ? (dropAfter ? target : before) : (dropAfter ? after : target);
    return preceding ? preceding->GetNumber() : 0;
}

// `target` is the preceding row's number as it stands before the move, 0 for the front. Only rows
// between the old and new places shift, by one, which keeps numbers unique and without gaps.
int MoveDraft(CDraftElementsPres& list, int target, CDraftElement* dragged)
{
    TOBJ_PRESUME(dragged && target >= 0 && target <= list.GetRowCount());
    const int old = dragged->GetNumber();
    int moved = old;
    if (target < old) {
        // Moving up, 4 with target 1: rows 2 and 3 become 3 and 4, and the dragged row gets 2. The
        // range takes in the dragged row too, but its number is overwritten below.
        for (int i = 0; i < list.GetRowCount(); i++) {
            CDraftElement* row = list.GetRow(i);
            if (row->GetNumber() > target && row->GetNumber() <= old) row->SetNumber(row->GetNumber() + 1);
        }
        moved = target + 1;
    } else {
        // Moving down, 2 with target 4: rows 3 and 4 become 2 and 3, and the dragged row gets 4.
        // When target equals the old number the range is empty and nothing shifts.
        for (int i = 0; i < list.GetRowCount(); i++) {
            CDraftElement* row = list.GetRow(i);
            if (row->GetNumber() > old && row->GetNumber() <= target) row->SetNumber(row->GetNumber() - 1);
        }
        moved = target;
    }
    dragged->SetNumber(moved);
    // Row numbers count from 1 and the engine's positions from 0, hence `moved - 1`. References
    // and fields are ordered separately in the set.
    IDraftSet* set = list.GetDraftSet();
    if (list.GetKind() == DLK_ReferenceDrafts) set->MoveReferenceDraft(dragged->GetDraftElement(), moved - 1);
    else set->MoveFieldDraft(dragged->GetDraftElement(), moved - 1);
    return moved;
}

void CloseUpNumbers(CDraftElementsPres& list, int deletedNumber)
{
    for (int i = 0; i < list.GetRowCount(); i++) {
        CDraftElement* row = list.GetRow(i);
        if (row->GetNumber() > deletedNumber) row->SetNumber(row->GetNumber() - 1);
    }
}

// The match is exact in case. A name present in both lists breaks the uniqueness rule and is
// treated as an internal error.
CDraftElement* FindDraftRow(const CDraftElementsPres* references, const CDraftElementsPres* fields, const CUnicodeString& name)
{
    CDraftElement* reference = FindIn(references, name, false);
    CDraftElement* field = FindIn(fields, name, false);
    if (reference && field) TOBJ_INTERNAL_ERROR();
    return reference ? reference : field;
}

bool RenameDraft(CDraftElement* row, const CDraftElementsPres* references, const CDraftElementsPres* fields, const CUnicodeString& name)
{
    TOBJ_PRESUME(row);
    if (name.IsEmpty()) return false;
    IDraftElement* draft = row->GetDraftElement();
    // Confirming the name it has (a new draft's edit box left as it was) is no rename.
    if (name == draft->GetName()) return true;
    if (draft->CheckName(name)) {
        draft->Rename(name);
        return true;
    }
    // The engine keeps names unique across both lists regardless of letter case: a name that
    // differs from another draft's only in case is taken too.
    const bool taken = FindIn(references, name, true) || FindIn(fields, name, true);
    TObj::MessageBoxW(CMessage(taken ? "MSG_SH_ELEMENT_NAME_EXISTS" : "MSG_SH_ELEMENT_NAME_NOT_VALID").SubstParam(name), MB_ICONEXCLAMATION);
    return false;
}

bool DeleteDraft(CDraftElementsPres& list, CDraftElement* row)
{
    TOBJ_PRESUME(row);
    // Checked before anything changes: a refused delete leaves the numbers as they were.
    if (row->GetDraftElement()->IsInUse()) {
        TObj::MessageBoxW(CMessage("MSG_SH_DRAFT_IN_USE").SubstParam(row->GetName()), MB_ICONEXCLAMATION);
        return false;
    }
    // Holds a reference to the row until the function returns, so the object outlives its own
    // Delete call. The number is read beforehand because closing the gap needs it.
    const CPtr<CDraftElement> keep(row);
    const int number = row->GetNumber();
    row->Delete();
    CloseUpNumbers(list, number);
    return true;
}

// A draft with no box, or one marked absent, gets the drawing tool. For a draft already boxed only
// the drawing tool is swapped for selection; another tool in use stays.
void ChooseToolForDraft(ITrainingImageView& view, IDraftElement* draft)
{
    TOBJ_PRESUME(draft && view.HasCurrentPage());
    const IBox* box = view.FindDraftBox(draft);
    if (box && !box->IsNotPresent()) {
        if (view.GetCurrentToolId() == TT_CreateDraftBox) view.SelectTool(TT_Select);
    } else {
        view.SelectTool(TT_CreateDraftBox);
    }
}

// Goes once round the rows in display order, starting with the focused row itself: with four rows
// and focus on index 2 it tries 2, 3, 0, 1. A draft marked not present has a box and so is passed
// over.
bool SelectNextUnmarkedDraft(IDraftListPane& pane, ITrainingImageView& view, bool fromStart)
{
    TOBJ_PRESUME(view.HasCurrentPage());
    std::vector<CDraftElement*> rows;
    pane.GetRowsInDisplayOrder(rows);
    if (rows.empty()) return false;
    size_t start = 0;
    if (!fromStart)
        if (CDraftElement* focused = pane.GetFocusedRow())
            for (size_t i = 0; i < rows.size(); i++)
                if (rows[i] == focused) start = i;
    for (size_t step = 0; step < rows.size(); step++) {
        CDraftElement* row = rows[(start + step) % rows.size()];
        if (!view.FindDraftBox(row->GetDraftElement())) {
            pane.SelectRow(row);
            return true;
        }
    }
    return false;
}

bool SelectNextDraftToMark(IDraftListPane& references, IDraftListPane& fields, ITrainingImageView& view, int mode, bool fromStart,
    IDraftElement* selected)
{
    switch (mode) {
    case TNM_Fields: return SelectNextUnmarkedDraft(fields, view, fromStart);
    case TNM_References: return SelectNextUnmarkedDraft(references, view, fromStart);
    // Stays in the list of the selected draft first, and crosses to the other only when the first
    // has nothing unmarked. The short-circuit keeps a second row from being selected.
    case TNM_All: {
        const bool referencesFirst = fromStart || !selected || selected->GetKind() != DK_Field;
        IDraftListPane& first = referencesFirst ? references : fields;
        IDraftListPane& second = referencesFirst ? fields : references;
        return SelectNextUnmarkedDraft(first, view, fromStart) || SelectNextUnmarkedDraft(second, view, fromStart);
    }
    default: TOBJ_INTERNAL_ERROR();
    }
}

void ApplyNavigationMode(IDraftListPane& references, IDraftListPane& fields, ITrainingImageView& view, int mode, bool fromStart,
    IDraftElement* selected)
{
    TOBJ_PRESUME(view.HasCurrentPage());
    // Must be handled before SelectNextDraftToMark, which treats this mode as an internal error.
    // With nothing selected the tool is left alone.
    if (mode == TNM_Selected) {
        if (selected) ChooseToolForDraft(view, selected);
        return;
    }
    if (SelectNextDraftToMark(references, fields, view, mode, fromStart, selected)) {
        view.SelectTool(TT_CreateDraftBox);
        return;
    }
    // Every draft of the mode is on the page: what is left is drawing new drafts.
    view.SelectTool(TT_CreateElement);
    // In the mode for all drafts the kind of new element is left as the view has it.
    if (mode == TNM_Fields || mode == TNM_References) view.SetCreateElementMode(mode == TNM_References);
}

bool CanMarkNotPresent(ITrainingImageView& view, IDraftElement* selected)
{
    if (!selected || !view.HasCurrentPage()) return false;
    return !IsMarkedAbsent(view.FindDraftBox(selected));
}

void CollectNavigationDrafts(const IDraftSet* drafts, int mode, IDraftElement* selected, CArray<CPtr<IDraftElement>>& result)
{
    TOBJ_PRESUME(drafts);
    result.DeleteAll();
    if (mode == TNM_All || mode == TNM_Fields) AppendDrafts(drafts->GetFieldDrafts(), result);
    if (mode == TNM_All || mode == TNM_References) AppendDrafts(drafts->GetReferenceDrafts(), result);
    if (mode == TNM_Selected && selected) result.Add(CPtr<IDraftElement>(selected));
}

void CollectUnmarkedPages(const MorvathStudio::IBatch* batch, const IDraftSet* drafts, int mode, IDraftElement* selected,
    MorvathStudio::CPageItems& unmarked)
{
    TOBJ_PRESUME(batch);
    unmarked.DeleteAll();
    // Without a selected draft there is nothing to look for, so the result is empty rather than a
    // list of pages lacking no draft in particular.
    if (mode == TNM_Selected && !selected) return;
    CArray<CPtr<IDraftElement>> considered;
    CollectNavigationDrafts(drafts, mode, selected, considered);
    MorvathStudio::CPageItems marked, sources;
    batch->GetPagesMarkedWithDrafts(considered, marked, sources);
    const MorvathStudio::IPageItems* items = batch->GetPageItems();
    for (int i = 0; items && i < items->GetCount(); i++) {
        MorvathStudio::IPageItem* item = items->GetItem(i);
        bool isMarked = false;
        // Pages are matched by object identity, and the result follows the batch's page order.
        for (const auto& m : marked) isMarked = isMarked || m.Ptr() == item;
        if (!isMarked) unmarked.Add(CPtr<MorvathStudio::IPageItem>(item));
    }
}

CUnicodeString FormatUnmarkedPages(const MorvathStudio::CPageItems& pages, int limit)
{
    if (pages.IsEmpty()) return CMessage("MSG_SH_TRAINING_NO_PAGES").UnicodeStr();
    return CMessage("MSG_SH_TRAINING_UNMARKED_PAGES").UnicodeStr() + FormatPageNumberList(pages, limit);
}

CUnicodeString GetNavigationModeText(int mode)
{
    // The bound, the order and size of ModeTexts and the loop in GetNavigationModeOfText must
    // change together when a mode is added.
    if (mode < 0 || mode > 3) TOBJ_INTERNAL_ERROR();
    return CMessage(ModeTexts[mode]).UnicodeStr();
}

// Looks the mode up by its displayed text, so the texts must differ from one another; of two equal
// ones the lower mode would win.
int GetNavigationModeOfText(const CUnicodeString& text)
{
    for (int mode = 0; mode < 4; mode++)
        if (GetNavigationModeText(mode) == text) return mode;
    TOBJ_INTERNAL_ERROR();
}

int GetDraftKindOfCommand(unsigned commandId)
{
    switch (commandId) {
    case 40902: return DK_StaticTextReference;
    case 40912: return DK_SeparatorReference;
    case 41265: return DK_BarcodeReference;
    default: TOBJ_INTERNAL_ERROR();
    }
}

} // namespace TrainingDrafts
