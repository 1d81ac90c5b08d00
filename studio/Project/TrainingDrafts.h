#pragma once
// The rules of the training pane, apart from its windows: numbering and ordering the draft rows,
// naming drafts, which draft the user marks next on a page and with which tool, and which pages
// still lack marks. The panes and the image view are reached through the small interfaces below,
// so that tests drive the rules with fakes.
#include <vector>

#include "MorvathStudio/IBatch.h"
#include "Project/CDraftPresentation.h"
#include "Shared/CColumnsLayout.h"
#include "Shared/CShellSettings.h"
#include "TemplateGeneration/IDraft.h"

// Tool command ids the training rules pick.
enum TTrainingTool { TT_Select = 40203, TT_CreateDraftBox = 40205, TT_CreateElement = 40559 };

// One draft list pane as the rules see it: its rows in display order, its focused row, and the
// selection the rules make.
class IDraftListPane {
public:
    virtual void GetRowsInDisplayOrder(std::vector<CDraftElement*>& rows) const = 0;
    // Null when no row has the focus.
    virtual CDraftElement* GetFocusedRow() const = 0;
    // The only selected and focused row, scrolled into view; null clears the selection.
    virtual void SelectRow(CDraftElement* row) = 0;

protected:
    ~IDraftListPane() = default;
};

// The image view as the training rules see it: its current page and its tools.
class ITrainingImageView {
public:
    virtual bool HasCurrentPage() = 0;
    // The draft's box on the current page; null when it has none.
    virtual TemplateGeneration::IBox* FindDraftBox(TemplateGeneration::IDraftElement* draft) = 0;
    virtual int GetCurrentToolId() = 0;
    virtual void SelectTool(int commandId) = 0;
    // The create-element tool's sub-mode: true static texts (references), false fields.
    virtual void SetCreateElementMode(bool references) = 0;

protected:
    ~ITrainingImageView() = default;
};

namespace TrainingDrafts {

// Sorts the rows of a draft list: the number column (id 1) by number, other columns by text
// without regard to case, then by image; negated for a descending column. A null layout is an
// internal error.
int CompareDraftRows(const CDraftElement* row1, const CDraftElement* row2, const CColumnsLayout* layout);

// The number after which a dropped row lands: the row that will precede it in number order, or 0
// when it goes first. `before` and `after` are the rows shown before and after the target (null
// at the ends).
int DropTargetNumber(bool ascending, bool dropAfter, const CDraftElement* target, const CDraftElement* before, const CDraftElement* after);
// Moves the row to land after number `target` (0: first) and renumbers the rows between; the
// engine moves the draft to the new place. Returns the row's new number.
int MoveDraft(CDraftElementsPres& list, int target, CDraftElement* dragged);
// The numbers after a deleted row close up.
void CloseUpNumbers(CDraftElementsPres& list, int deletedNumber);

// The row of the name in either list; null when neither has it. A name both lists hold is an
// internal error (draft names are unique across both lists).
CDraftElement* FindDraftRow(const CDraftElementsPres* references, const CDraftElementsPres* fields, const TObj::CUnicodeString& name);
// A new name for a draft: true when the engine took it. Refused, the user is told why (the name
// is another draft's, or it is not valid) and nothing changes. An empty name is refused silently.
bool RenameDraft(CDraftElement* row, const CDraftElementsPres* references, const CDraftElementsPres* fields, const TObj::CUnicodeString& name);
// Deleting a draft: false, after telling the user, while a generated element uses it; the rows
// keep their numbers then. Otherwise the draft goes and the numbers after it close up.
bool DeleteDraft(CDraftElementsPres& list, CDraftElement* row);

// The tool for marking the selected draft on the current page: the box tool while the page has
// no box for it (or marks it absent); with a box, the current tool unless it is the box tool,
// which gives way to the select tool.
void ChooseToolForDraft(ITrainingImageView& view, TemplateGeneration::IDraftElement* draft);
// Selects the first row, from the start or from the focused row on (wrapping once), whose draft
// has no box on the current page; false when every draft has one.
bool SelectNextUnmarkedDraft(IDraftListPane& pane, ITrainingImageView& view, bool fromStart);
// The next draft to mark in a navigation mode (All, Fields or References; Selected is an internal
// error): in mode All the references first unless a field draft is selected and the walk does
// not start over.
bool SelectNextDraftToMark(IDraftListPane& references, IDraftListPane& fields, ITrainingImageView& view, int mode, bool fromStart,
    TemplateGeneration::IDraftElement* selected);
// After a box was drawn, a page reached or the mode changed: the next draft to mark and its box
// tool; when every draft of the mode is marked, the create-element tool (for the kind of the
// mode). Mode Selected only picks the tool for the selected draft.
void ApplyNavigationMode(IDraftListPane& references, IDraftListPane& fields, ITrainingImageView& view, int mode, bool fromStart,
    TemplateGeneration::IDraftElement* selected);
// Whether the selected draft can be marked not present on the current page: there is a page, a
// selected draft, and the page does not mark it absent already.
bool CanMarkNotPresent(ITrainingImageView& view, TemplateGeneration::IDraftElement* selected);

// The drafts a navigation mode considers: fields then references for All, one list for Fields or
// References, the selected draft (if any) for Selected.
void CollectNavigationDrafts(const TemplateGeneration::IDraftSet* drafts, int mode, TemplateGeneration::IDraftElement* selected,
    TObj::CArray<TObj::CPtr<TemplateGeneration::IDraftElement>>& result);
// The pages of the batch, in batch order, on which the mode's drafts are not all marked; none in
// mode Selected without a selected draft.
void CollectUnmarkedPages(const MorvathStudio::IBatch* batch, const TemplateGeneration::IDraftSet* drafts, int mode,
    TemplateGeneration::IDraftElement* selected, MorvathStudio::CPageItems& unmarked);
// "Unmarked pages: 1-3, 5" or the no-pages text; the numbers cut with ", ..." at `limit`.
TObj::CUnicodeString FormatUnmarkedPages(const MorvathStudio::CPageItems& pages, int limit);

// The mode's text in the navigation box, and back; an unknown mode or text is an internal error.
TObj::CUnicodeString GetNavigationModeText(int mode);
int GetNavigationModeOfText(const TObj::CUnicodeString& text);
// The draft kind of the reference commands 40902, 40912, 41265 (static text, separator, barcode).
int GetDraftKindOfCommand(unsigned commandId);

} // namespace TrainingDrafts
