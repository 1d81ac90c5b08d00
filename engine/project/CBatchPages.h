#pragma once
// The pages of a batch in page-number order, and the operations that change that order, the
// documents and the marks. Page numbers are always 1..N in order, and a reference document is
// always one run of consecutive pages: every operation restores both.
#include <climits>
#include <functional>
#include <unordered_map>
#include <vector>

#include "CPageRecord.h"

namespace MorvathStudio {

// A reference document as a page reports it; all -1 when the page belongs to none.
struct CDocumentSpan {
    int Id = -1;
    int FirstPage = -1;
    int LastPage = -1;
};

class CBatchPages {
public:
    using TPageList = TObj::CArray<TObj::CPtr<CPageRecord>>;

    int GetCount() const { return m_pages.Size(); }
    CPageRecord* GetAt(int index) const { return m_pages[index]; }
    // Null when there is no such page.
    CPageRecord* FindByNumber(int number) const;
    CPageRecord* FindById(int64_t id) const;
    bool Contains(const CPageRecord* page) const;

    // Appends a page; it gets the next id (unless it has one, when loading) and the next number.
    // A new page when every id is taken is refused (ERR_PRJ_NO_PAGE_IDS) before anything changes.
    void Append(CPageRecord* page);
    // Whether a new page can still get an id.
    bool HasRoomForPage() const { return NextPageId <= LastPageId; }
    // Empties the batch (closing, loading again).
    void Clear();

    // Deletes the pages; `onDeleted` hears of each one after it left the list, in page order.
    void Delete(const TPageList& pages, const std::function<void(CPageRecord*)>& onDeleted = {});
    // Moves the pages, in their page order, behind the page numbered `position` (0: to the front).
    // A position inside the moved pages means the nearest earlier page that stays.
    void Move(const TPageList& pages, int position);

    // Joins the pages into a new source document.
    int JoinIntoSourceDocument(const TPageList& pages);
    // Builds reference documents of the pages: with a fixed count, runs of `count` consecutive
    // pages; otherwise one document per run of pages from one source document. New documents
    // get header and footer marks.
    void AssembleDocuments(const TPageList& pages, bool notFixedCount, int count);
    void RemoveDocumentAssembling(const TPageList& pages);
    // Marks apply only to the first (header) or last (footer) page of a document; clearing
    // applies to any page.
    void SetHeaderMarks(const TPageList& pages, bool on);
    void SetFooterMarks(const TPageList& pages, bool on);

    CDocumentSpan GetReferenceDocument(const CPageRecord* page) const;
    // 1 for the first page of its reference document, 2 for the others, -1 without one.
    int GetReferencePageType(const CPageRecord* page) const;

    // The document matching found the page in (numbered 1, 2, … in page order), and the page's
    // 1-based place in it (-1 without one). A run of pages marked by matching is one document
    // from its first page; a page whose page before lost its marks starts one.
    CDocumentSpan GetMatchedDocument(const CPageRecord* page, int* place = nullptr) const;
    // Matching marks changed: documents are found again when next asked for.
    void InvalidateMatchedDocuments() { m_matchedValid = false; }

    // Page ids and document numbers stay within an int (callers see them as one) with room for
    // the counter one past the last: a counter at that end is saved and opens again. Ids are
    // never reused; a document number is, once every number was handed out, since documents
    // only group pages and an operation that splits one must not fail for want of numbers.
    static constexpr int64_t LastPageId = INT_MAX - 1;
    static constexpr int LastDocumentId = INT_MAX - 1;
    // Ids and document numbers to hand out next; saved with the project.
    int64_t NextPageId = 1;
    int NextDocumentId = 1;

    // Whether pages were deleted or moved since the last save (numbers must be written).
    bool OrderChanged = false;
    // Pages deleted since the last save, for the save to remove.
    TPageList Deleted;

    // Pages sorted by number, duplicates and pages not in the batch dropped.
    TPageList SortedInBatch(const TPageList& pages) const;

private:
    TPageList m_pages;
    std::unordered_map<int64_t, CPageRecord*> m_byId;
    mutable std::unordered_map<int, std::pair<int, int>> m_documentSpans;
    mutable bool m_spansValid = false;
    // Per page (by index): matched document number, its first and last page number.
    mutable std::vector<CDocumentSpan> m_matched;
    mutable bool m_matchedValid = false;

    // A number for a new document: the next one, or the lowest no page uses once they ran out.
    int newDocumentId();
    void renumber();
    // Splits documents that are no longer one run of consecutive pages and drops marks that
    // are no longer on a first or last page.
    void normalizeDocuments();
    void rebuildSpans() const;
};

} // namespace MorvathStudio
