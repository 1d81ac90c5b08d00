/*
 * Holds the rules behind the page list: sorting, stepping between documents and rows, dropping
 * dragged pages, check boxes and the choice of a reference. The functions compute from the rows
 * they are given and return rows, numbers or page lists, leaving the actual change to the caller.
 * Two orders must be kept apart: the view's rows as currently sorted, used for row steps, drops
 * and check ranges, and page number order, which CPageRowIndex supplies for document steps.
 * Functions with a reference flag work on the reference documents when it is set and on the
 * matched ones otherwise.
 */
#include "Project/BatchViewRules.h"

#include <algorithm>
#include <numeric>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CPageItem.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"

using namespace TObj;
using namespace MorvathStudio;

// Returns a reference into the shell settings, so changes made through it alter the stored layout.
// Classifier projects have a layout of their own; with no project open the general one is used.
CBatchColumnsLayout& GetBatchViewLayout()
{
    CShellSettings& settings = GetShellSettings();
    const CProject* project = GetCurrentProject();
    return project && project->IsClassifier() ? settings.ClassBatchColumns : settings.BatchColumns;
}

// ---- Sorting ----

CBatchSortKey MakeBatchSortKey(const CPageItem& row, const CListColumnInfo& column)
{
    const IPageItem* page = row.GetEnginePageItem();
    CBatchSortKey key;
    // Columns with numbers fill only the number, and for page types the two flags; the early
    // returns skip the text and image lookups, which these columns do not need.
    switch (column.ColumnId) {
    case BC_Number: key.Number = page->GetPageNumber(); return key;
    case BC_MatchedType:
        key.Number = page->GetMatchedPageType();
        key.Header = page->IsMatchedHeaderPage();
        key.Footer = page->IsMatchedFooterPage();
        return key;
    case BC_EtalonType:
        key.Number = page->GetReferencePageType();
        key.Header = page->IsReferenceHeaderPage();
        key.Footer = page->IsReferenceFooterPage();
        return key;
    case BC_AreaAdded: key.Number = page->GetAddedAreaCount(); return key;
    case BC_AreaRemoved: key.Number = page->GetRemovedAreaCount(); return key;
    default: break;
    }
    // A column that shows both text and icon passes both tests, so its key carries the text for
    // the main comparison and the image for ties.
    if (column.Type != LCT_Icon) key.Text = row.GetColumnText(column.ColumnId);
    if (column.Type != LCT_Text) key.Image = row.GetColumnImage(column.ColumnId);
    return key;
}

int CompareBatchSortKeys(const CBatchSortKey& a, const CBatchSortKey& b, const CListColumnInfo& column)
{
    int d = 0;
    switch (column.ColumnId) {
    case BC_Number:
    case BC_AreaAdded:
    case BC_AreaRemoved: d = a.Number - b.Number; break;
    case BC_MatchedType:
    case BC_EtalonType:
        // Header pages first (a header that is also a footer after the others), then footer
        // pages, then the rest by type number.
        if (a.Header != b.Header) d = a.Header ? -1 : 1;
        else if (a.Footer == b.Footer) d = a.Number - b.Number;
        else if (a.Header) d = a.Footer ? 1 : -1;
        else d = a.Footer ? -1 : 1;
        break;
    default:
        if (column.Type != LCT_Icon) d = a.Text.CompareNoCase(b.Text);
        break;
    }
    // The icon decides only between rows that are otherwise equal, and the higher image number
    // comes first in ascending order.
    if (d == 0 && column.Type != LCT_Text) d = b.Image - a.Image;
    // Descending order negates the whole result, tie-break included. Rows that compare equal give
    // 0 either way.
    return column.IsSortAscending ? d : -d;
}

// Builds both keys on each call, which suits a single comparison; SortBatchRows builds each row's
// key once for a whole sort.
int CompareBatchRows(const CPageItem& a, const CPageItem& b, const CListColumnInfo& column)
{
    return CompareBatchSortKeys(MakeBatchSortKey(a, column), MakeBatchSortKey(b, column), column);
}

// Returns positions in rows, not the rows themselves: page numbers 30, 10, 20 sorted ascending by
// number give 1, 2, 0. The sort is stable, so equal rows keep their incoming order in both
// directions.
std::vector<int> SortBatchRows(const std::vector<CPageItem*>& rows, const CListColumnInfo& column)
{
    std::vector<CBatchSortKey> keys;
    keys.reserve(rows.size());
    for (const CPageItem* row : rows) keys.push_back(MakeBatchSortKey(*row, column));
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return CompareBatchSortKeys(keys[a], keys[b], column) < 0; });
    return order;
}

// ---- Documents ----

CPageDocument GetPageDocument(const CPageItem& row, bool reference)
{
    const IPageItem* page = row.GetEnginePageItem();
    return reference ? page->GetReferenceDocument() : page->GetMatchedDocument();
}

// Takes a snapshot of the numbers and row pointers, sorted for the binary searches below. It owns
// no rows, so it must be rebuilt when pages are renumbered, added or removed. Rows with the same
// number keep their incoming order.
CPageRowIndex::CPageRowIndex(const std::vector<CPageItem*>& rows)
{
    m_rows.reserve(rows.size());
    for (CPageItem* row : rows) m_rows.push_back({row->GetEnginePageItem()->GetPageNumber(), row});
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const CEntry& a, const CEntry& b) { return a.Number < b.Number; });
}

CPageItem* CPageRowIndex::Find(int pageNumber) const
{
    // lower_bound finds the first number not below the one asked for, which may belong to a later
    // page, hence the test for equality.
    auto at = std::lower_bound(m_rows.begin(), m_rows.end(), pageNumber, [](const CEntry& e, int n) { return e.Number < n; });
    return at != m_rows.end() && at->Number == pageNumber ? at->Row : nullptr;
}

// The number itself need not be in the list. With pages 2, 5 and 9, After(3) gives page 5,
// After(5) gives page 9 and After(9) gives null.
CPageItem* CPageRowIndex::After(int pageNumber) const
{
    auto at = std::upper_bound(m_rows.begin(), m_rows.end(), pageNumber, [](int n, const CEntry& e) { return n < e.Number; });
    return at == m_rows.end() ? nullptr : at->Row;
}

// With pages 2, 5 and 9, Before(6) gives page 5, Before(5) gives page 2 and Before(2) gives null.
CPageItem* CPageRowIndex::Before(int pageNumber) const
{
    auto at = std::lower_bound(m_rows.begin(), m_rows.end(), pageNumber, [](const CEntry& e, int n) { return e.Number < n; });
    return at == m_rows.begin() ? nullptr : std::prev(at)->Row;
}

CPageItem* CPageRowIndex::First() const { return m_rows.empty() ? nullptr : m_rows.front().Row; }
CPageItem* CPageRowIndex::Last() const { return m_rows.empty() ? nullptr : m_rows.back().Row; }

// Both ends are included and gaps are skipped: with pages 2, 5 and 9, a range from 3 to 9 gives
// pages 5 and 9. It is empty when first is greater than last.
std::vector<CPageItem*> CPageRowIndex::Range(int first, int last) const
{
    std::vector<CPageItem*> rows;
    auto at = std::lower_bound(m_rows.begin(), m_rows.end(), first, [](const CEntry& e, int n) { return e.Number < n; });
    for (; at != m_rows.end() && at->Number <= last; ++at) rows.push_back(at->Row);
    return rows;
}

namespace {

int numberOf(const CPageItem* row) { return row->GetEnginePageItem()->GetPageNumber(); }

} // namespace

// A page in no document counts as a document of its own and is its own start. Null passes through,
// which GetPreviousDocument relies on at the top of the list.
CPageItem* GetDocumentStart(const CPageRowIndex& rows, CPageItem* row, bool reference)
{
    if (row == nullptr) return nullptr;
    const CPageDocument document = GetPageDocument(*row, reference);
    if (!IsDocumentPresent(document)) return row;
    // The document's first page may have left the list: its first page that is still there.
    const std::vector<CPageItem*> pages = rows.Range(document.FirstPage, document.LastPage);
    return pages.empty() ? row : pages.front();
}

CPageItem* GetNextDocument(const CPageRowIndex& rows, CPageItem* current, bool reference)
{
    if (current == nullptr) return rows.First();
    const CPageDocument document = GetPageDocument(*current, reference);
    // Taking the larger number ensures the step goes forward even if the page lies beyond the
    // document's last page. From page 5 of a document on pages 4 to 6, the search continues after
    // 6.
    const int last = IsDocumentPresent(document) ? std::max(document.LastPage, numberOf(current)) : numberOf(current);
    return rows.After(last);
}

CPageItem* GetPreviousDocument(const CPageRowIndex& rows, CPageItem* current, bool reference)
{
    // With no current page the step back begins at the end of the list, with the start of its last
    // document.
    if (current == nullptr) return GetDocumentStart(rows, rows.Last(), reference);
    const CPageItem* start = GetDocumentStart(rows, current, reference);
    // The row before this document's start belongs to the previous one, possibly as its last page,
    // so its own start is looked up in turn. From page 5 in a document on pages 4 to 6, after one
    // on pages 1 to 3, this goes to 4, then 3, then 1.
    return GetDocumentStart(rows, rows.Before(numberOf(start)), reference);
}

// Replaces each selected page by all listed pages of its reference document; a page in none stands
// for itself.
CPageItems WidenToReferenceDocuments(const CPageRowIndex& rows, const std::vector<CPageItem*>& selected)
{
    std::unordered_set<const CPageItem*> taken;
    std::vector<CPageItem*> pages;
    auto take = [&](CPageItem* row) {
        // Two selected pages of one document bring in the same range, so the set lets each row
        // through once.
        if (taken.insert(row).second) pages.push_back(row);
    };
    for (CPageItem* row : selected) {
        const CPageDocument document = GetPageDocument(*row, true);
        if (!IsDocumentPresent(document)) take(row);
        else
            for (CPageItem* page : rows.Range(document.FirstPage, document.LastPage)) take(page);
    }
    // The selection may come in any order; the result is put in page number order.
    std::stable_sort(pages.begin(), pages.end(), [](const CPageItem* a, const CPageItem* b) { return numberOf(a) < numberOf(b); });
    return GetEnginePages(pages);
}

CPageItems GetEnginePages(const std::vector<CPageItem*>& rows)
{
    CPageItems pages;
    for (CPageItem* row : rows) pages.Add(CPtr<IPageItem>(row->GetEnginePageItem()));
    return pages;
}

// ---- Page steps ----

CPageItem* GetNextRow(const std::vector<CPageItem*>& viewRows, const CPageItem* current)
{
    if (viewRows.empty()) return nullptr;
    // With no current row the step enters the list at the end it would come from: the first row
    // here, the last in GetPreviousRow.
    if (current == nullptr) return viewRows.front();
    auto at = std::find(viewRows.begin(), viewRows.end(), current);
    // A current row that is not in the view gives null, just as the last row does.
    if (at == viewRows.end() || std::next(at) == viewRows.end()) return nullptr;
    return *std::next(at);
}

CPageItem* GetPreviousRow(const std::vector<CPageItem*>& viewRows, const CPageItem* current)
{
    if (viewRows.empty()) return nullptr;
    if (current == nullptr) return viewRows.back();
    auto at = std::find(viewRows.begin(), viewRows.end(), current);
    if (at == viewRows.end() || at == viewRows.begin()) return nullptr;
    return *std::prev(at);
}

// ---- Reordering ----

bool CanDropPages(const std::unordered_set<const CPageItem*>& dragged, const CPageItem* target)
{
    // Several dragged pages cannot be dropped on one of themselves; a single page over itself is
    // accepted here.
    return !(dragged.size() > 1 && dragged.count(target));
}

// Finds the number of the page behind which the dragged pages go, or 0 when there is none,
// including when the target is outside the list. With ascending pages 1 to 5, a drop before index
// 2 gives page 2; with the list descending, a drop after index 2 also gives page 2.
int GetDropAnchorPage(const std::vector<CPageItem*>& viewRows, int target, bool after, bool ascending,
    const std::unordered_set<const CPageItem*>& dragged)
{
    const int count = static_cast<int>(viewRows.size());
    if (target < 0 || target >= count) return 0;
    // In an ascending list the pages go behind the row above the drop line, in a descending
    // list behind the row below it.
    int anchor = ascending ? (after ? target : target - 1) : (after ? target + 1 : target);
    // Dragged pages cannot serve as the anchor, so the search goes on towards lower page numbers:
    // up in an ascending list, down in a descending one.
    const int step = ascending ? -1 : 1;
    while (anchor >= 0 && anchor < count && dragged.count(viewRows[anchor])) anchor += step;
    return anchor >= 0 && anchor < count ? numberOf(viewRows[anchor]) : 0;
}

// The order stays the same only if the dragged pages already follow the anchor without a gap.
// Pages 4 and 3 with anchor 2 give false; pages 3 and 5 with anchor 2 give true. The numbers are
// taken by value because they are sorted here.
bool DoesMoveChangeOrder(std::vector<int> draggedNumbers, int anchor)
{
    std::sort(draggedNumbers.begin(), draggedNumbers.end());
    for (size_t i = 0; i < draggedNumbers.size(); i++)
        if (draggedNumbers[i] != anchor + 1 + static_cast<int>(i)) return true;
    return false;
}

// ---- Check boxes ----

std::vector<CPageItem*> GetCheckRange(const std::vector<CPageItem*>& viewRows, const CPageItem* anchor,
    const CPageItem* clicked, bool shift)
{
    auto clickedAt = std::find(viewRows.begin(), viewRows.end(), clicked);
    if (clickedAt == viewRows.end()) return {};
    auto anchorAt = shift && anchor ? std::find(viewRows.begin(), viewRows.end(), anchor) : viewRows.end();
    // Without Shift, without an anchor or with an anchor no longer in the view, only the clicked
    // row is returned.
    if (anchorAt == viewRows.end()) return {*clickedAt};
    // The anchor may lie below the clicked row; after the swap the range runs downwards and takes
    // in both ends.
    if (anchorAt > clickedAt) std::swap(anchorAt, clickedAt);
    return std::vector<CPageItem*>(anchorAt, std::next(clickedAt));
}

// Computes the two differences by page identity, so a page in both lists goes into neither result
// and is left untouched. Results are added to toSet and toClear without emptying them first.
void SplitCheckedChange(const CPageItems& checked, const CPageItems& wanted, CPageItems& toSet, CPageItems& toClear)
{
    std::unordered_set<const IPageItem*> wantedSet, checkedSet;
    for (const CPtr<IPageItem>& page : wanted) wantedSet.insert(page.Ptr());
    for (const CPtr<IPageItem>& page : checked) checkedSet.insert(page.Ptr());
    for (const CPtr<IPageItem>& page : wanted)
        if (!checkedSet.count(page.Ptr())) toSet.Add(page);
    for (const CPtr<IPageItem>& page : checked)
        if (!wantedSet.count(page.Ptr())) toClear.Add(page);
}

// Sums up the marks in one state: 0 for none set, 1 for some, 2 for all and 3 when there are no
// marks at all. The empty case must come first, since zero set marks out of zero would otherwise
// count as all.
int GetMarksState(const std::vector<bool>& marks)
{
    if (marks.empty()) return 3;
    const auto set = std::count(marks.begin(), marks.end(), true);
    if (set == static_cast<long>(marks.size())) return 2;
    return set == 0 ? 0 : 1;
}

// ---- Reference of pages ----

std::vector<ITemplateObject*> GetReferenceChoices(const IProject& project)
{
    // The position in this list is also the offset of the menu command that GetReferenceChoice
    // decodes, so the order must be the same in both uses.
    std::vector<ITemplateObject*> choices;
    if (project.GetProjectType() == PT_Classifier) {
        const IClassificationTree* tree = project.GetClassificationTree();
        // A classifier project may have no tree, names or children yet; each null carries on to
        // the loop, which then adds nothing.
        const ITemplateObject* names = tree ? tree->GetPraxelNames() : nullptr;
        const ITemplateObjects* children = names ? names->GetChildren() : nullptr;
        for (int i = 0; children && i < children->GetCount() && i < MaxReferenceChoices; i++) choices.push_back(children->GetItem(i));
    } else if (const ITemplate* layout = project.GetTemplate()) {
        for (int i = 0; i < layout->GetAlternativeCount() && i < MaxReferenceChoices; i++) choices.push_back(layout->GetAlternative(i));
    }
    return choices;
}

// The result tells whether the command is a reference choice at all. True with a null object means
// that "none" was chosen, while false means the id does not belong to the list.
bool GetReferenceChoice(const std::vector<ITemplateObject*>& choices, unsigned id, ITemplateObject*& object)
{
    object = nullptr;
    if (id == ID_REFERENCE_NONE) return true;
    // The lower bound is tested first because the unsigned subtraction would wrap round to a huge
    // value for a smaller id.
    if (id < ID_REFERENCE_FIRST_OBJECT || id - ID_REFERENCE_FIRST_OBJECT >= choices.size()) return false;
    object = choices[id - ID_REFERENCE_FIRST_OBJECT];
    return true;
}

// Passing null asks whether all the pages are without a reference object. An empty list answers
// false, so no choice appears as the current one.
bool DoAllPagesReference(const CPageItems& pages, const ITemplateObject* object)
{
    if (pages.IsEmpty()) return false;
    for (const CPtr<IPageItem>& page : pages)
        if (page->GetReferenceObject() != object) return false;
    return true;
}

CUnicodeString ShortenForMenu(const CUnicodeString& text)
{
    if (text.Length() <= 40) return text;
    // The two ends and the dots make 39 characters, so a text of 41 becomes 39 and the start and
    // end of a long name both stay readable.
    return text.Left(18) + u"..." + text.Right(18);
}
