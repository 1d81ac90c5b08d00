#pragma once
// What the batch view computes about its rows, apart from the window: the order of two rows by a
// column, the documents and page steps, where dragged pages go, and how a wanted set of checked
// pages becomes the pages to set and to clear. Rows are found by their page numbers, so every
// step stays right whatever column the list is sorted by and whatever numbers are missing.
#include <unordered_set>
#include <vector>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "Shared/CColumnsLayout.h"

class CPageItem;
class CColumnsLayout;
namespace MorvathStudio {
class IProject;
class ITemplateObject;
}

// The batch view's column ids (8 and 11 are not used).
enum TBatchColumn {
    BC_Number = 0,
    BC_Recognized = 1,
    BC_Analyzed = 2,
    BC_Etaloned = 3,
    BC_MatchedType = 4,
    BC_EtalonType = 5,
    BC_Comment = 6,
    BC_Source = 7,
    BC_AreaAdded = 9,
    BC_AreaRemoved = 10,
    BC_EtalonDoc = 12,
    BC_MatchedDoc = 13,
    BC_MatchRes = 14,
    BC_EtalonMatchRes = 15,
    BC_UsedForTraining = 16,
    BC_Classified = 17,
};

// The batch layout of the open project's kind (the ordinary one with no project open).
CBatchColumnsLayout& GetBatchViewLayout();

// What a row is sorted by in one column, read from its page once per sort.
struct CBatchSortKey {
    int Number = 0;      // page number, type number or area count
    bool Header = false; // page type columns: a header page
    bool Footer = false; // page type columns: a footer page
    TObj::CUnicodeString Text;
    int Image = -1;
};
CBatchSortKey MakeBatchSortKey(const CPageItem& row, const CListColumnInfo& column);
// The order of two keys of a column, its direction applied: negative when `a` comes first.
int CompareBatchSortKeys(const CBatchSortKey& a, const CBatchSortKey& b, const CListColumnInfo& column);
// The same for two rows.
int CompareBatchRows(const CPageItem& a, const CPageItem& b, const CListColumnInfo& column);
// The positions of `rows` in sorted order (a stable sort; the keys are made once per row).
std::vector<int> SortBatchRows(const std::vector<CPageItem*>& rows, const CListColumnInfo& column);

// A document a page belongs to; `reference`: the reference document, else the matched one.
MorvathStudio::CPageDocument GetPageDocument(const CPageItem& row, bool reference);
inline bool IsDocumentPresent(const MorvathStudio::CPageDocument& d)
{
    return d.Document != -1 || d.FirstPage != -1 || d.LastPage != -1;
}

// The rows of a list by page number, whatever order they are given in.
class CPageRowIndex {
public:
    explicit CPageRowIndex(const std::vector<CPageItem*>& rows);
    bool IsEmpty() const { return m_rows.empty(); }
    CPageItem* Find(int pageNumber) const;
    // The row with the lowest number above / the highest number below `pageNumber`, or null.
    CPageItem* After(int pageNumber) const;
    CPageItem* Before(int pageNumber) const;
    CPageItem* First() const;
    CPageItem* Last() const;
    // The rows numbered first..last inclusive, ascending.
    std::vector<CPageItem*> Range(int first, int last) const;

private:
    struct CEntry {
        int Number;
        CPageItem* Row;
    };
    std::vector<CEntry> m_rows; // ascending by number
};

// Document steps, in page-number order. The start of a row's document is the document's first
// page that is in the list (the row itself when it belongs to no document).
CPageItem* GetDocumentStart(const CPageRowIndex& rows, CPageItem* row, bool reference);
// The first page after the current page's document; the first row with no current page.
CPageItem* GetNextDocument(const CPageRowIndex& rows, CPageItem* current, bool reference);
// The start of the document before the current page's document; with no current page, the
// start of the last row's document.
CPageItem* GetPreviousDocument(const CPageRowIndex& rows, CPageItem* current, bool reference);
// The engine pages of the rows, in the rows' order.
MorvathStudio::CPageItems GetEnginePages(const std::vector<CPageItem*>& rows);
// The selected pages widened to their whole reference documents, each page once, ascending.
MorvathStudio::CPageItems WidenToReferenceDocuments(const CPageRowIndex& rows, const std::vector<CPageItem*>& selected);

// Page steps in the list's display order: the row after / before the current one; with no
// current page the first / the last row.
CPageItem* GetNextRow(const std::vector<CPageItem*>& viewRows, const CPageItem* current);
CPageItem* GetPreviousRow(const std::vector<CPageItem*>& viewRows, const CPageItem* current);

// Reordering by dragging, while the list is sorted by page number. `viewRows` in display order,
// `target` the index of the row under the drop, `after` the drop goes below it.
// Several pages dropped onto one of themselves have no place to go: the drop is refused.
bool CanDropPages(const std::unordered_set<const CPageItem*>& dragged, const CPageItem* target);
// The page number the dragged pages go behind (0: to the front): the row the drop lands after,
// or the nearest row before it that is not being moved.
int GetDropAnchorPage(const std::vector<CPageItem*>& viewRows, int target, bool after, bool ascending,
    const std::unordered_set<const CPageItem*>& dragged);
// Whether moving the pages behind page `anchor` changes the order: pages already standing right
// behind it, in one run, stay where they are.
bool DoesMoveChangeOrder(std::vector<int> draggedNumbers, int anchor);

// The rows whose check boxes one click changes: the anchor's row to the clicked row inclusive
// (in row order) when Shift is held and the anchor is still listed, else the clicked row.
std::vector<CPageItem*> GetCheckRange(const std::vector<CPageItem*>& viewRows, const CPageItem* anchor,
    const CPageItem* clicked, bool shift);

// Turns "these pages checked, exactly" into the pages to set and the pages to clear; pages that
// are checked and wanted are left alone.
void SplitCheckedChange(const MorvathStudio::CPageItems& checked, const MorvathStudio::CPageItems& wanted,
    MorvathStudio::CPageItems& toSet, MorvathStudio::CPageItems& toClear);

// The state of a set of marks for the header and footer dialog: 3 no pages, 2 all marked,
// 0 none marked, 1 mixed.
int GetMarksState(const std::vector<bool>& marks);

// ---- Reference of pages ----
// Command ids of the set-reference popup: "none", then one per object.
constexpr unsigned ID_REFERENCE_NONE = 40955;
constexpr unsigned ID_REFERENCE_FIRST_OBJECT = 40956;
constexpr int MaxReferenceChoices = 299;
// What pages can reference, in menu order: the template's alternatives in a layout project, the
// layout names in a classifier project; at most MaxReferenceChoices.
std::vector<MorvathStudio::ITemplateObject*> GetReferenceChoices(const MorvathStudio::IProject& project);
// The object a popup command names: null for "none"; false for an id that names nothing.
bool GetReferenceChoice(const std::vector<MorvathStudio::ITemplateObject*>& choices, unsigned id,
    MorvathStudio::ITemplateObject*& object);
// Whether every page references the object (false for no pages).
bool DoAllPagesReference(const MorvathStudio::CPageItems& pages, const MorvathStudio::ITemplateObject* object);
// A text for a menu: over 40 characters, its first 18 and last 18 around "...".
TObj::CUnicodeString ShortenForMenu(const TObj::CUnicodeString& text);
