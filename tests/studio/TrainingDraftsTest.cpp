// The training pane's rules without its windows: numbers of draft rows as they move and go,
// names unique across both lists, the draft to mark next on a page and the tool for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Project/TrainingDrafts.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"

using namespace TemplateGeneration;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// A draft with public state that tests set and read directly. Taken belongs to the CFakeSet that
// made the draft, so that set must outlive it.
class CFakeDraft : public IDraftElement {
public:
    CFakeDraft(CUnicodeString name, int kind, std::set<std::u16string>* taken) : Name(std::move(name)), Kind(kind), Taken(taken) {}
    CUnicodeString Name;
    int Kind;
    bool InUse = false;
    bool Deleted = false;
    std::set<std::u16string>* Taken;
    CUnicodeString GetName() const override { return Name; }
    // Changes the name alone; Taken neither loses the old name nor gains the new one.
    void Rename(const CUnicodeString& name) override { Name = name; }
    // Names are unique across both lists regardless of case, as the engine keeps them.
    bool CheckName(const CUnicodeString& name) const override
    {
        // A slash gives the same false as a duplicate does, so the caller has to find out for
        // itself which message fits.
        if (name.Str().find(u'/') != std::u16string::npos) return false;
        std::u16string lower = name.Str();
        // Lowers ASCII letters and leaves other characters alone. CFakeSet::Add folds names in the
        // same way, and the two must stay alike or the lookup misses: "TITLE" becomes "title", the
        // form stored for "Title".
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char16_t c) { return c < 128 ? std::tolower(c) : c; });
        return !Taken->count(lower);
    }
    void SetInitialName(const CUnicodeString& name) override { Name = name; }
    // Sets a flag and leaves the draft in its list and its name in Taken, so a row that disappears
    // was removed by the presentation.
    void Delete() override { Deleted = true; }
    bool IsInUse() const override { return InUse; }
    int GetKind() const override { return Kind; }
    bool IsDeleted() const override { return Deleted; }
};

// The array holds the references that keep the drafts alive; GetItem hands out a plain pointer
// valid as long as the list holds the draft.
class CFakeDrafts : public IDraftElements {
public:
    CArray<CPtr<IDraftElement>> Items;
    int GetCount() const override { return Items.Size(); }
    IDraftElement* GetItem(int index) const override { return Items[index]; }
};

class CFakeSet : public IDraftSet {
public:
    CPtr<CFakeDrafts> Fields{new CFakeDrafts}, References{new CFakeDrafts};
    // One set of folded names for both lists, which is what makes a field's name clash with a
    // reference's.
    std::set<std::u16string> Taken;
    // Moves from either list, in call order. The lists themselves are not reordered, so the row
    // numbers seen in the tests are the presentation's own work.
    std::vector<std::pair<IDraftElement*, int>> Moves;
    IDraftElements* GetFieldDrafts() const override { return Fields; }
    IDraftElements* GetReferenceDrafts() const override { return References; }
    bool IsModified() const override { return false; }
    IDraftElement* CreateFieldDraft() override { return nullptr; }
    void MoveFieldDraft(IDraftElement* draft, int position) override { Moves.push_back({draft, position}); }
    void OnDraftsChanged() override {}
    IDraftElement* CreateReferenceDraft(int) override { return nullptr; }
    void MoveReferenceDraft(IDraftElement* draft, int position) override { Moves.push_back({draft, position}); }
    // Puts a DK_Field draft into the fields and every other kind into the references. The list
    // owns the draft; the returned pointer is for the test to inspect and alter it.
    CFakeDraft* Add(const char16_t* name, int kind)
    {
        auto* draft = new CFakeDraft(name, kind, &Taken);
        std::u16string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char16_t c) { return c < 128 ? std::tolower(c) : c; });
        Taken.insert(lower);
        (kind == DK_Field ? Fields : References)->Items.Add(CPtr<IDraftElement>(draft));
        return draft;
    }
};

class CFakeBox : public IBox {
public:
    CFakeBox(IDraftElement* draft, bool absent) : Draft(draft), Absent(absent) {}
    IDraftElement* Draft;
    bool Absent;
    IDraftElement* GetDraftElement() const override { return Draft; }
    void Remove() override {}
    bool IsNotPresent() const override { return Absent; }
};

// The current page's boxes and the view's tool.
class CFakeImageView : public ITrainingImageView {
public:
    // At most one box per draft: marking the same draft again replaces its box.
    std::map<IDraftElement*, CPtr<CFakeBox>> Boxes;
    int Tool = TT_Select;
    // -1 means SetCreateElementMode was not called; 0 stands for fields and 1 for references.
    int CreateMode = -1;
    bool Page = true;
    void Mark(IDraftElement* draft, bool absent = false) { Boxes[draft] = new CFakeBox(draft, absent); }
    bool HasCurrentPage() override { return Page; }
    IBox* FindDraftBox(IDraftElement* draft) override
    {
        auto it = Boxes.find(draft);
        // A box marked as not present is returned too. Null means no box at all, so a caller must
        // ask the box itself whether the draft is absent.
        return it == Boxes.end() ? nullptr : it->second.Ptr();
    }
    int GetCurrentToolId() override { return Tool; }
    void SelectTool(int id) override { Tool = id; }
    void SetCreateElementMode(bool references) override { CreateMode = references ? 1 : 0; }
};

// A list pane showing its rows in list order.
class CFakePane : public IDraftListPane {
public:
    explicit CFakePane(CDraftElementsPres* list) : List(list) {}
    CDraftElementsPres* List;
    // Set by SelectRow and also by tests directly, to choose where a walk through the list begins.
    CDraftElement* Focused = nullptr;
    void GetRowsInDisplayOrder(std::vector<CDraftElement*>& rows) const override
    {
        rows.clear();
        for (int i = 0; i < List->GetRowCount(); i++) rows.push_back(List->GetRow(i));
    }
    CDraftElement* GetFocusedRow() const override { return Focused; }
    void SelectRow(CDraftElement* row) override { Focused = row; }
    // Without a focused row this gives an empty name, so a failed selection shows up as a
    // mismatch, not as a null dereference.
    CUnicodeString Selected() const { return Focused ? Focused->GetName() : CUnicodeString(); }
};

// Gives the presentation a view to attach to and ignores what it is handed; the tests look at the
// presentation directly.
class CPanes : public ITrainingDraftsView {
public:
    void SetDraftPresentation(CDraftPresentation*) override {}
    void ReleaseDraftPresentation() override {}
};

// Five drafts in two lists: the fields Number, Date and Total, numbered 1 to 3, and the references
// Title and Line. Most expectations below depend on the order in which SetUp adds them.
class TrainingDraftsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each text becomes its own key followed by the argument, so a recorded message such as
        // "MSG_SH_DRAFT_IN_USE Date" shows both which message was asked for and for which name.
        for (const char* key : {"MSG_SH_ELEMENT_NAME_EXISTS", "MSG_SH_ELEMENT_NAME_NOT_VALID", "MSG_SH_DRAFT_IN_USE"})
            TObj::SetResourceText(key, CUnicodeString(std::string(key) + " %1"));
        title = set->Add(u"Title", DK_StaticTextReference);
        line = set->Add(u"Line", DK_SeparatorReference);
        number = set->Add(u"Number", DK_Field);
        date = set->Add(u"Date", DK_Field);
        total = set->Add(u"Total", DK_Field);
        // Built after the drafts have been added, so its rows cover all five from the start.
        drafts = new CDraftPresentation(set);
        drafts->AttachView(&panes);
    }
    // Lists the numbers by row and does not sort them: {2, 3, 1} says that the third row carries
    // number 1.
    std::vector<int> Numbers(CDraftElementsPres* list)
    {
        std::vector<int> numbers;
        for (int i = 0; i < list->GetRowCount(); i++) numbers.push_back(list->GetRow(i)->GetNumber());
        return numbers;
    }
    CDraftElement* Row(CDraftElementsPres* list, IDraftElement* draft) { return list->FindRow(draft); }

    CPtr<CFakeSet> set{new CFakeSet};
    CFakeDraft *title, *line, *number, *date, *total;
    CPtr<CDraftPresentation> drafts;
    CPanes panes;
    CFakeImageView view;
    CRecordedAnswers answers;
    TObj::CMessageHandlerSwitcher handler{&answers};
};

} // namespace

TEST_F(TrainingDraftsTest, DraggedRowsTakeTheirPlaceAndTheOthersCloseUp)
{
    CDraftElementsPres* fields = drafts->GetFieldDrafts();
    // The last row dropped before the first becomes 1; the others move down one.
    TrainingDrafts::MoveDraft(*fields, 0, Row(fields, total));
    // Total goes from 3 to 1, which pushes Number from 1 to 2 and Date from 2 to 3. The rows keep
    // their places in the list; just their numbers change.
    EXPECT_EQ(Numbers(fields), (std::vector<int>{2, 3, 1}));
    ASSERT_EQ(set->Moves.size(), 1u);
    // The engine counts positions from 0, so number 1 is reported as position 0.
    EXPECT_EQ(set->Moves[0], std::make_pair(static_cast<IDraftElement*>(total), 0));
    // Moved down behind the row numbered 3: the rows between move up.
    TrainingDrafts::MoveDraft(*fields, 3, Row(fields, total));
    // The target 3 names the row to go behind, as numbered before the move. Once Total has left
    // number 1, Number and Date fall to 1 and 2, and Total becomes 3, not 4.
    EXPECT_EQ(Numbers(fields), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(set->Moves[1].second, 2);

    // Where a drop lands: ascending after the target or before it; descending the other way round.
    CDraftElement* one = Row(fields, number);
    CDraftElement* two = Row(fields, date);
    CDraftElement* three = Row(fields, total);
    // The result is the number of the row the dropped one goes behind, with 0 for the very front.
    // In a descending list showing 3, 2, 1, a drop after row 2 lands between 2 and 1, hence behind
    // number 1; a drop before row 2 lands between 3 and 2, hence behind number 2.
    const struct {
        bool ascending, after;
        // The neighbours are given in display order, so in a descending list the row before two is
        // three. Null stands for the edge of the list.
        CDraftElement *target, *before, *next;
        int expected;
    } drops[] = {
        {true, true, two, one, three, 2},
        {true, false, two, one, three, 1},
        {true, false, one, nullptr, two, 0},
        {false, true, two, three, one, 1},
        {false, false, two, three, one, 2},
        {false, true, one, two, nullptr, 0},
    };
    for (const auto& d : drops)
        EXPECT_EQ(TrainingDrafts::DropTargetNumber(d.ascending, d.after, d.target, d.before, d.next), d.expected);
}

TEST_F(TrainingDraftsTest, ADraftInUseIsRefusedBeforeAnyNumberChanges)
{
    CDraftElementsPres* fields = drafts->GetFieldDrafts();
    date->InUse = true;
    // The refusal has to come before any change: the flag, the row and the numbers are checked
    // afterwards and must be as they were.
    EXPECT_FALSE(TrainingDrafts::DeleteDraft(*fields, Row(fields, date)));
    ASSERT_EQ(answers.Asked.size(), 1u);
    EXPECT_EQ(answers.Asked[0], u"MSG_SH_DRAFT_IN_USE Date");
    EXPECT_FALSE(date->Deleted);
    EXPECT_EQ(Numbers(fields), (std::vector<int>{1, 2, 3}));

    // Free again, it goes and the number after it closes up.
    date->InUse = false;
    EXPECT_TRUE(TrainingDrafts::DeleteDraft(*fields, Row(fields, date)));
    EXPECT_TRUE(date->Deleted);
    // Two numbers for three original drafts: the deleted row has left the list, and Total has
    // moved from 3 to 2.
    EXPECT_EQ(Numbers(fields), (std::vector<int>{1, 2}));
    EXPECT_EQ(Row(fields, total)->GetNumber(), 2);
}

TEST_F(TrainingDraftsTest, NamesAreUniqueAcrossBothListsWhateverTheirCase)
{
    CDraftElementsPres* fields = drafts->GetFieldDrafts();
    CDraftElementsPres* references = drafts->GetReferenceDrafts();
    CDraftElement* row = Row(fields, number);
    // The field taken is the expected result of RenameDraft, true when the row takes the name; it
    // does not mean that the name is occupied. A null message stands for silence.
    const struct {
        const char16_t* name;
        bool taken;
        const char* message;
    } cases[] = {
        {u"TITLE", false, "MSG_SH_ELEMENT_NAME_EXISTS TITLE"},  // another list, another case
        {u"Date", false, "MSG_SH_ELEMENT_NAME_EXISTS Date"},
        {u"a/b", false, "MSG_SH_ELEMENT_NAME_NOT_VALID a/b"},
        {u"", false, nullptr},                                  // a cancelled edit says nothing
        {u"InvoiceNo", true, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each case so that the count checked below belongs to this rename alone.
        answers.Asked.clear();
        EXPECT_EQ(TrainingDrafts::RenameDraft(row, references, fields, c.name), c.taken) << CUnicodeString(c.name).ToUtf8();
        EXPECT_EQ(answers.Asked.size(), c.message ? 1u : 0u);
        // The test for an empty list keeps a missing message an ordinary failure of the line
        // above, without reading element 0 of nothing.
        if (c.message && !answers.Asked.empty()) EXPECT_EQ(answers.Asked[0], CUnicodeString(c.message));
    }
    // The accepted name comes last in the table, so each refusal was tried while the row was still
    // called Number.
    EXPECT_EQ(number->Name, u"InvoiceNo");
    EXPECT_EQ(TrainingDrafts::FindDraftRow(references, fields, u"Title"), Row(references, title));
    EXPECT_EQ(TrainingDrafts::FindDraftRow(references, fields, u"Nothing"), nullptr);
}

TEST_F(TrainingDraftsTest, TheNextDraftToMarkFollowsTheModeAndTheToolFollowsThePage)
{
    // Each pane keeps its own focus, so a test can see which of the two lists a selection went to.
    CFakePane references(drafts->GetReferenceDrafts()), fields(drafts->GetFieldDrafts());
    // Mode All from the start: the references come first.
    TrainingDrafts::ApplyNavigationMode(references, fields, view, TNM_All, true, nullptr);
    EXPECT_EQ(references.Selected(), u"Title");
    // Title has no box on the page yet, so selecting it also switches to the tool that draws one.
    EXPECT_EQ(view.Tool, TT_CreateDraftBox);

    // A field draft selected: the walk goes on in the fields, from the focused row, wrapping.
    view.Mark(title);
    view.Mark(date);
    // The walk starts after the focused row. Number is unmarked as well, but Total follows Date
    // and is therefore chosen first.
    fields.Focused = Row(drafts->GetFieldDrafts(), date);
    EXPECT_TRUE(TrainingDrafts::SelectNextDraftToMark(references, fields, view, TNM_All, false, date));
    EXPECT_EQ(fields.Selected(), u"Total");
    view.Mark(total);
    EXPECT_TRUE(TrainingDrafts::SelectNextDraftToMark(references, fields, view, TNM_All, false, total));
    // Total is the last row, so the search wraps to the top and finds Number, the one field still
    // without a mark.
    EXPECT_EQ(fields.Selected(), u"Number");
    // Every field marked: the references list has the next one.
    view.Mark(number);
    // Cleared so that the selection checked below can come from this call alone. Title already has
    // its box, which leaves Line.
    references.Focused = nullptr;
    EXPECT_TRUE(TrainingDrafts::SelectNextDraftToMark(references, fields, view, TNM_All, false, number));
    EXPECT_EQ(references.Selected(), u"Line");

    // Everything of the mode marked: the create-element tool, for the kind of the mode.
    view.Mark(line, true);
    // Line was marked as not present, and that counts as marked, so no mode has a draft left to
    // offer. In mode All the -1 shows that no kind was chosen for the new element.
    for (const auto& [mode, createMode] : {std::pair{TNM_Fields, 0}, std::pair{TNM_References, 1}, std::pair{TNM_All, -1}}) {
        // Tool and mode are put back in each round; otherwise the values left by the previous mode
        // could satisfy the checks.
        view.Tool = TT_Select;
        view.CreateMode = -1;
        TrainingDrafts::ApplyNavigationMode(references, fields, view, mode, true, nullptr);
        EXPECT_EQ(view.Tool, TT_CreateElement);
        EXPECT_EQ(view.CreateMode, createMode);
    }
    // Mode Selected has no next draft by definition, so asking for one throws instead of returning
    // false.
    EXPECT_THROW(TrainingDrafts::SelectNextDraftToMark(references, fields, view, TNM_Selected, true, nullptr), TObj::CInternalException);
}

TEST_F(TrainingDraftsTest, TheToolForADraftDependsOnItsMarkOnThePage)
{
    // The columns before and after are the tool ahead of and following the call. The last two rows
    // differ in the starting tool alone: a box makes the drawing tool give way but does not
    // disturb another one.
    const struct {
        bool boxed, absent;
        int before, after;
    } cases[] = {
        {false, false, TT_Select, TT_CreateDraftBox},       // no box: draw one
        {true, true, TT_Select, TT_CreateDraftBox},         // marked absent: a box may replace the mark
        {true, false, TT_CreateDraftBox, TT_Select},        // boxed: the box tool gives way
        {true, false, TT_CreateElement, TT_CreateElement},  // boxed: another tool stays
    };
    for (const auto& c : cases) {
        view.Boxes.clear();
        if (c.boxed) view.Mark(date, c.absent);
        view.Tool = c.before;
        TrainingDrafts::ChooseToolForDraft(view, date);
        EXPECT_EQ(view.Tool, c.after);
        // A draft can be marked not present whether or not it has a box; it is refused just when
        // that mark is already there.
        EXPECT_EQ(TrainingDrafts::CanMarkNotPresent(view, date), !c.absent);
    }
    // Mode Selected only chooses the tool for the selected draft.
    CFakePane references(drafts->GetReferenceDrafts()), fields(drafts->GetFieldDrafts());
    view.Boxes.clear();
    view.Tool = TT_Select;
    // The draft comes in as the last argument and neither pane has a focus, so the tool is chosen
    // for Total without any row being selected.
    TrainingDrafts::ApplyNavigationMode(references, fields, view, TNM_Selected, true, total);
    EXPECT_EQ(view.Tool, TT_CreateDraftBox);
    EXPECT_EQ(references.Focused, nullptr);
    EXPECT_FALSE(TrainingDrafts::CanMarkNotPresent(view, nullptr));
    view.Page = false;
    // The boxes were cleared above, and an unboxed draft may normally be marked, so here the
    // missing page is what decides.
    EXPECT_FALSE(TrainingDrafts::CanMarkNotPresent(view, date));
}

TEST_F(TrainingDraftsTest, NavigationModesAndTheirTexts)
{
    CArray<CPtr<IDraftElement>> considered;
    TrainingDrafts::CollectNavigationDrafts(set, TNM_All, nullptr, considered);
    ASSERT_EQ(considered.Size(), 5);
    EXPECT_EQ(considered[0].Ptr(), number);  // fields first, then references
    // Three fields take indexes 0 to 2 and the references Title and Line take 3 and 4.
    EXPECT_EQ(considered[4].Ptr(), line);
    TrainingDrafts::CollectNavigationDrafts(set, TNM_References, nullptr, considered);
    // The output array is replaced, not extended: after the five drafts of mode All it holds just
    // the two references.
    EXPECT_EQ(considered.Size(), 2);
    TrainingDrafts::CollectNavigationDrafts(set, TNM_Selected, nullptr, considered);
    // Mode Selected without a draft is allowed and leaves an empty result, clearing what the
    // previous call had put there.
    EXPECT_TRUE(considered.IsEmpty());
    TrainingDrafts::CollectNavigationDrafts(set, TNM_Selected, date, considered);
    ASSERT_EQ(considered.Size(), 1);

    // Modes 0 to 3 must survive the trip to text and back, which also proves that their texts
    // differ from one another. 4 is the first value beyond the range.
    for (int mode = 0; mode < 4; mode++)
        EXPECT_EQ(TrainingDrafts::GetNavigationModeOfText(TrainingDrafts::GetNavigationModeText(mode)), mode);
    EXPECT_THROW(TrainingDrafts::GetNavigationModeText(4), TObj::CInternalException);
    // An unknown text throws; it does not fall back to a default mode.
    EXPECT_THROW(TrainingDrafts::GetNavigationModeOfText(u"Sometimes"), TObj::CInternalException);
    EXPECT_EQ(TrainingDrafts::GetDraftKindOfCommand(41265), DK_BarcodeReference);
}
