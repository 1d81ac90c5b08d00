// The batch list's rules over page rows made up in the test: the order of two rows by a column,
// document and page steps under any sort order and with missing page numbers, where dragged
// pages go, check ranges and checked-set changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakePageItem.h"
#include "Project/BatchViewRules.h"
#include "Project/CPageItem.h"
#include "Shared/CColumnsLayout.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

using CFakePage = CFakePageItem;

// Rows over fake pages, numbered as given.
struct CRows {
    std::vector<CPtr<CFakePage>> Pages;
    std::vector<CPtr<CPageItem>> Rows;
    explicit CRows(const std::vector<int>& numbers)
    {
        for (int number : numbers) {
            CPtr<CFakePage> page(new CFakePage);
            page->Number = number;
            Pages.push_back(page);
            Rows.emplace_back(new CPageItem(page.Ptr()));
        }
    }
    CFakePage& Page(int number)
    {
        for (auto& page : Pages)
            if (page->Number == number) return *page;
        throw std::out_of_range("no page");
    }
    CPageItem* Row(int number)
    {
        for (auto& row : Rows)
            if (row->GetEnginePageItem()->GetPageNumber() == number) return row.Ptr();
        return nullptr;
    }
    std::vector<CPageItem*> View(const std::vector<int>& numbers)
    {
        std::vector<CPageItem*> rows;
        for (int number : numbers) rows.push_back(Row(number));
        return rows;
    }
    // Pages numbered first..last form one document, matched or reference.
    void Document(int id, int first, int last, bool reference)
    {
        for (int n = first; n <= last; n++)
            if (Row(n)) (reference ? Page(n).Reference : Page(n).Matched) = {id, first, last};
    }
};

int numberOf(const CPageItem* row) { return row ? row->GetEnginePageItem()->GetPageNumber() : 0; }

CListColumnInfo column(int id, TListColumnType type, bool ascending = true)
{
    CListColumnInfo c;
    c.ColumnId = id;
    c.Type = type;
    c.IsSortAscending = ascending;
    return c;
}

std::vector<int> sortedNumbers(CRows& rows, const CListColumnInfo& c)
{
    std::vector<CPageItem*> list;
    for (auto& row : rows.Rows) list.push_back(row.Ptr());
    std::vector<int> numbers;
    for (int i : SortBatchRows(list, c)) numbers.push_back(numberOf(list[static_cast<size_t>(i)]));
    return numbers;
}

} // namespace

TEST(BatchViewRules, RowsSortByEveryKindOfColumnInBothDirections)
{
    CRows rows({1, 2, 3, 4});
    rows.Page(1).Comment = u"beta";
    rows.Page(2).Comment = u"Alpha";
    rows.Page(3).Comment = u"alpha";
    rows.Page(4).Comment = u"Gamma";
    rows.Page(1).Added = 7;
    rows.Page(2).Added = 2;
    rows.Page(3).Added = 10;
    rows.Page(4).Added = 2;
    // Page types: header pages first, then footer pages, then the others by type number.
    rows.Page(1).MatchedType = 2;
    rows.Page(2).MatchedType = 5;
    rows.Page(2).MatchedFooter = true;
    rows.Page(3).MatchedType = 9;
    rows.Page(3).MatchedHeader = true;
    rows.Page(4).MatchedType = 1;
    rows.Page(1).Training = true;
    rows.Page(3).Training = true;
    const struct {
        const char* Name;
        CListColumnInfo Column;
        std::vector<int> Expected;
    } cases[] = {
        {"number", column(BC_Number, LCT_IconText), {1, 2, 3, 4}},
        {"number descending", column(BC_Number, LCT_IconText, false), {4, 3, 2, 1}},
        // Case folds; equal texts keep their order (a stable sort).
        {"comment", column(BC_Comment, LCT_Text), {2, 3, 1, 4}},
        {"comment descending", column(BC_Comment, LCT_Text, false), {4, 1, 2, 3}},
        // 2 and 7 and 10 as numbers, not as texts.
        {"added area", column(BC_AreaAdded, LCT_Text), {2, 4, 1, 3}},
        {"matched type", column(BC_MatchedType, LCT_Text), {3, 2, 4, 1}},
        // Icon columns sort by their image, the higher index first: unchecked (25), then checked (23).
        {"training", column(BC_UsedForTraining, LCT_Icon), {2, 4, 1, 3}},
        {"training descending", column(BC_UsedForTraining, LCT_Icon, false), {1, 3, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(sortedNumbers(rows, c.Column), c.Expected);
        // The two-row comparison agrees with the sort.
        EXPECT_LT(CompareBatchRows(*rows.Row(c.Expected[0]), *rows.Row(c.Expected[3]), c.Column), 0);
    }
}

TEST(BatchViewRules, DocumentStepsFindRowsByPageNumberUnderAnySortAndWithGaps)
{
    // Pages 3 and 7 are gone: documents 1-4 (without 3), 5-6, and 7-9 (without 7).
    CRows rows({1, 2, 4, 5, 6, 8, 9});
    rows.Document(1, 1, 4, false);
    rows.Document(2, 5, 6, false);
    rows.Document(3, 7, 9, false);
    // Sorted descending, the rows' positions say nothing of their numbers.
    const CPageRowIndex index(rows.View({9, 8, 6, 5, 4, 2, 1}));
    const struct {
        int Current; // 0: no current page
        int Next, Previous, Start;
    } cases[] = {
        {2, 5, 0, 1},
        {4, 5, 0, 1},
        {5, 8, 1, 5},
        {6, 8, 1, 5},
        {9, 0, 5, 8},
        {0, 1, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Current);
        CPageItem* current = c.Current ? rows.Row(c.Current) : nullptr;
        EXPECT_EQ(numberOf(GetNextDocument(index, current, false)), c.Next);
        EXPECT_EQ(numberOf(GetPreviousDocument(index, current, false)), c.Previous);
        EXPECT_EQ(numberOf(GetDocumentStart(index, current, false)), c.Start);
    }
    // A page of no document is a document of its own; the reference documents are apart.
    CRows loose({1, 2, 3});
    loose.Document(1, 2, 3, true);
    const CPageRowIndex looseIndex(loose.View({3, 1, 2}));
    EXPECT_EQ(numberOf(GetNextDocument(looseIndex, loose.Row(1), false)), 2);
    EXPECT_EQ(numberOf(GetNextDocument(looseIndex, loose.Row(2), false)), 3);
    EXPECT_EQ(numberOf(GetNextDocument(looseIndex, loose.Row(2), true)), 0);
    EXPECT_EQ(numberOf(GetPreviousDocument(looseIndex, loose.Row(3), true)), 1);
    // Widening a selection to whole reference documents takes each page once, ascending.
    const CPageItems widened = WidenToReferenceDocuments(looseIndex, loose.View({3, 1, 2}));
    ASSERT_EQ(widened.Size(), 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(widened[i]->GetPageNumber(), i + 1);
}

TEST(BatchViewRules, PageStepsFollowTheDisplayOrder)
{
    CRows rows({1, 2, 3});
    const std::vector<CPageItem*> view = rows.View({3, 1, 2});
    EXPECT_EQ(numberOf(GetNextRow(view, rows.Row(3))), 1);
    EXPECT_EQ(numberOf(GetNextRow(view, rows.Row(2))), 0);
    EXPECT_EQ(numberOf(GetPreviousRow(view, rows.Row(1))), 3);
    // With no current page: the first row forward, the last row backward.
    EXPECT_EQ(numberOf(GetNextRow(view, nullptr)), 3);
    EXPECT_EQ(numberOf(GetPreviousRow(view, nullptr)), 2);
    EXPECT_EQ(GetNextRow({}, nullptr), nullptr);
}

TEST(BatchViewRules, DroppedPagesGoBehindTheRightPageAndNeverBehindThemselves)
{
    CRows rows({1, 2, 3, 4, 5, 6});
    const std::vector<CPageItem*> ascending = rows.View({1, 2, 3, 4, 5, 6});
    const std::vector<CPageItem*> descending = rows.View({6, 5, 4, 3, 2, 1});
    const struct {
        const char* Name;
        std::vector<int> Dragged;
        bool Ascending;
        int Target; // page number of the row under the drop
        bool After;
        int Anchor;
        bool Changes;
        bool Allowed;
    } cases[] = {
        {"after its predecessor", {3}, true, 2, true, 2, false, true},
        // The row above the line is the dragged page itself: behind the page before it.
        {"before its successor", {3}, true, 4, false, 2, false, true},
        {"to the front", {3}, true, 1, false, 0, true, true},
        {"to the end", {3}, true, 6, true, 6, true, true},
        {"descending: after a row goes behind the row below it", {5}, false, 3, true, 2, true, true},
        {"descending: before a row goes behind it", {1}, false, 3, false, 3, true, true},
        // Behind a dragged page: the nearest page before it that stays.
        {"anchor among the dragged", {2, 4}, true, 5, false, 3, true, true},
        {"anchor among the dragged, back to the front", {1, 2, 5}, true, 3, false, 0, true, true},
        {"run already in place", {4, 5}, true, 3, true, 3, false, true},
        {"several onto one of themselves", {2, 4}, true, 4, true, 3, true, false},
        {"one onto itself", {4}, true, 4, true, 3, false, true},
        {"one onto itself, upper half", {4}, true, 4, false, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unordered_set<const CPageItem*> dragged;
        for (int n : c.Dragged) dragged.insert(rows.Row(n));
        const std::vector<CPageItem*>& view = c.Ascending ? ascending : descending;
        const int target = static_cast<int>(std::find(view.begin(), view.end(), rows.Row(c.Target)) - view.begin());
        EXPECT_EQ(CanDropPages(dragged, rows.Row(c.Target)), c.Allowed);
        const int anchor = GetDropAnchorPage(view, target, c.After, c.Ascending, dragged);
        EXPECT_EQ(anchor, c.Anchor);
        EXPECT_EQ(DoesMoveChangeOrder(c.Dragged, anchor), c.Changes);
    }
}

TEST(BatchViewRules, CheckRangesAndTheExactCheckedSet)
{
    CRows rows({1, 2, 3, 4, 5});
    const std::vector<CPageItem*> view = rows.View({5, 4, 3, 2, 1});
    auto numbers = [](const std::vector<CPageItem*>& list) {
        std::vector<int> result;
        for (const CPageItem* row : list) result.push_back(numberOf(row));
        return result;
    };
    // Shift: from the anchor to the clicked row in row order, whichever comes first.
    EXPECT_EQ(numbers(GetCheckRange(view, rows.Row(2), rows.Row(4), true)), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(numbers(GetCheckRange(view, rows.Row(4), rows.Row(2), true)), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(numbers(GetCheckRange(view, rows.Row(4), rows.Row(2), false)), (std::vector<int>{2}));
    // An anchor that left the list counts as none.
    CRows gone({9});
    EXPECT_EQ(numbers(GetCheckRange(view, gone.Row(9), rows.Row(2), true)), (std::vector<int>{2}));

    auto pages = [&](const std::vector<int>& list) {
        CPageItems result;
        for (int n : list) result.Add(CPtr<IPageItem>(rows.Row(n)->GetEnginePageItem()));
        return result;
    };
    auto split = [&](const std::vector<int>& checked, const std::vector<int>& wanted) {
        CPageItems toSet, toClear;
        SplitCheckedChange(pages(checked), pages(wanted), toSet, toClear);
        std::vector<int> set, clear;
        for (const auto& p : toSet) set.push_back(p->GetPageNumber());
        for (const auto& p : toClear) clear.push_back(p->GetPageNumber());
        return std::make_pair(set, clear);
    };
    EXPECT_EQ(split({1, 2}, {2, 3}), std::make_pair(std::vector<int>{3}, std::vector<int>{1}));
    EXPECT_EQ(split({1, 2}, {1, 2}), std::make_pair(std::vector<int>{}, std::vector<int>{}));
    EXPECT_EQ(split({}, {4, 5}), std::make_pair(std::vector<int>{4, 5}, std::vector<int>{}));

    EXPECT_EQ(GetMarksState({}), 3);
    EXPECT_EQ(GetMarksState({true, true}), 2);
    EXPECT_EQ(GetMarksState({false}), 0);
    EXPECT_EQ(GetMarksState({true, false}), 1);
}

TEST(BatchViewRules, ReferenceChoicesOfThePopup)
{
    // Menu texts: up to 40 characters as they are, longer ones keep both ends.
    const CUnicodeString forty(std::u16string(40, u'a'));
    EXPECT_EQ(ShortenForMenu(forty), forty);
    const CUnicodeString long41 = u"0123456789abcdefghXYZ" + CUnicodeString(std::u16string(2, u'-')) + u"ABCDEFGHIJKLMNOPQR";
    ASSERT_EQ(long41.Length(), 41);
    EXPECT_EQ(ShortenForMenu(long41), u"0123456789abcdefgh...ABCDEFGHIJKLMNOPQR");

    // 40955 is "none", 40956 + i the i-th object; ids past the objects name nothing.
    std::vector<ITemplateObject*> choices(2, nullptr);
    ITemplateObject* object = reinterpret_cast<ITemplateObject*>(&choices);
    choices[1] = object;
    ITemplateObject* chosen = object;
    EXPECT_TRUE(GetReferenceChoice(choices, ID_REFERENCE_NONE, chosen));
    EXPECT_EQ(chosen, nullptr);
    EXPECT_TRUE(GetReferenceChoice(choices, ID_REFERENCE_FIRST_OBJECT + 1, chosen));
    EXPECT_EQ(chosen, object);
    EXPECT_FALSE(GetReferenceChoice(choices, ID_REFERENCE_FIRST_OBJECT + 2, chosen));

    // The check mark: every selected page references the object; a mixed selection shows none.
    CRows rows({1, 2});
    CPageItems pages;
    for (auto& page : rows.Pages) pages.Add(CPtr<IPageItem>(page.Ptr()));
    EXPECT_TRUE(DoAllPagesReference(pages, nullptr));
    EXPECT_FALSE(DoAllPagesReference({}, nullptr));
    rows.Page(2).ReferenceObject = object;
    EXPECT_FALSE(DoAllPagesReference(pages, nullptr));
    EXPECT_FALSE(DoAllPagesReference(pages, object));
    rows.Page(1).ReferenceObject = object;
    EXPECT_TRUE(DoAllPagesReference(pages, object));
}
