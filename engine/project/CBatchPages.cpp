/*
 * Keeps the ordered page list of a batch, an index of the pages by id, and the grouping of pages
 * into documents through ids stored on the pages. Operations on a set of pages first pass it
 * through SortedInBatch, so they work on distinct pages of this batch in batch order. After a
 * change of order, renumber has to run before normalizeDocuments, because document spans are
 * expressed in page numbers. The span tables are caches: edits only mark them stale, and the next
 * query rebuilds them.
 */
#include "CBatchPages.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "ProjectErrors.h"
#include "teppaobj/CException.h"

namespace MorvathStudio {

// Numbers start at 1 and match list positions, which Append and renumber maintain, so no search is
// needed. A number out of range gives null.
CPageRecord* CBatchPages::FindByNumber(int number) const
{
    if (number < 1 || number > m_pages.Size())
        return nullptr;
    return m_pages[number - 1];
}

CPageRecord* CBatchPages::FindById(int64_t id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

// Compares the record itself, not just its id: another record carrying the same id does not count
// as contained. Null gives false.
bool CBatchPages::Contains(const CPageRecord* page) const
{
    return page && FindById(page->Id) == page;
}

void CBatchPages::Append(CPageRecord* page)
{
    TOBJ_PRESUME(page != nullptr && !Contains(page));
    TOBJ_PRESUME(page->Id <= LastPageId && page->ReferenceDocument <= LastDocumentId && page->SourceDocument <= LastDocumentId);
    // An id of zero or less asks for a fresh one. A page that brings its own id pushes the counter
    // past it, so later pages cannot be given the same id.
    if (page->Id <= 0) {
        if (!HasRoomForPage())
            TObj::GenerateCheck(ERR_PRJ_NO_PAGE_IDS);
        page->Id = NextPageId++;
    } else {
        NextPageId = std::max(NextPageId, page->Id + 1);
    }
    // The check at the top only rules out this very record; this one rules out a different record
    // with the same id, which would take over the index entry.
    TOBJ_PRESUME(m_byId.find(page->Id) == m_byId.end());
    m_pages.Add(TObj::CPtr<CPageRecord>(page));
    m_byId[page->Id] = page;
    if (page->Number != m_pages.Size()) {
        page->Number = m_pages.Size();
        page->Dirty = true;
    }
    // Document ids brought in by the page also move their counter forward: with the counter at 5,
    // a page of document 8 makes the next new document 9.
    if (page->ReferenceDocument >= NextDocumentId)
        NextDocumentId = page->ReferenceDocument + 1;
    if (page->SourceDocument >= NextDocumentId)
        NextDocumentId = page->SourceDocument + 1;
    m_spansValid = false;
    m_matchedValid = false;
}

// The id counters are not reset here, so numbering goes on from where it was.
void CBatchPages::Clear()
{
    m_pages.DeleteAll();
    m_byId.clear();
    Deleted.DeleteAll();
    m_spansValid = false;
    m_matchedValid = false;
    OrderChanged = false;
}

// Drops nulls, pages of other batches and repeats, then orders the rest by page number. The input
// list is left as it is.
CBatchPages::TPageList CBatchPages::SortedInBatch(const TPageList& pages) const
{
    TPageList sorted;
    std::unordered_set<const CPageRecord*> seen;
    for (const auto& page : pages)
        if (Contains(page) && seen.insert(page.Ptr()).second)
            sorted.Add(page);
    sorted.QuickSort([](const TObj::CPtr<CPageRecord>& a, const TObj::CPtr<CPageRecord>& b) { return a->Number < b->Number; });
    return sorted;
}

void CBatchPages::Delete(const TPageList& pages, const std::function<void(CPageRecord*)>& onDeleted)
{
    const TPageList doomed = SortedInBatch(pages);
    if (doomed.IsEmpty())
        return;
    std::unordered_set<const CPageRecord*> gone;
    for (const auto& page : doomed)
        gone.insert(page.Ptr());
    TPageList kept;
    for (const auto& page : m_pages)
        if (!gone.count(page.Ptr()))
            kept.Add(page);
    m_pages = std::move(kept);
    // The removed records move to Deleted and keep their old Number, since renumber only visits
    // pages still in the list.
    for (const auto& page : doomed) {
        m_byId.erase(page->Id);
        Deleted.Add(page);
    }
    renumber();
    normalizeDocuments();
    OrderChanged = true;
    // Called last, when numbers and documents of the remaining pages are already settled; doomed
    // still holds the records.
    if (onDeleted)
        for (const auto& page : doomed)
            onDeleted(page);
}

// The position is the number of the page to insert after, 0 meaning the front. Moving B and D of A
// B C D E to position 4 skips back over D to the anchor C and gives A C B D E.
void CBatchPages::Move(const TPageList& pages, int position)
{
    const TPageList moving = SortedInBatch(pages);
    if (moving.IsEmpty())
        return;
    std::unordered_set<const CPageRecord*> moved;
    for (const auto& page : moving)
        moved.insert(page.Ptr());
    // The anchor: the page at `position`, or the nearest earlier one that does not move.
    position = std::clamp(position, 0, m_pages.Size());
    while (position > 0 && moved.count(m_pages[position - 1].Ptr()))
        position--;
    const CPageRecord* anchor = position > 0 ? m_pages[position - 1].Ptr() : nullptr;

    TPageList ordered;
    if (!anchor)
        ordered.Add(moving);
    for (const auto& page : m_pages) {
        if (moved.count(page.Ptr()))
            continue;
        ordered.Add(page);
        if (page.Ptr() == anchor)
            ordered.Add(moving);
    }
    TOBJ_PRESUME(ordered.Size() == m_pages.Size());
    m_pages = std::move(ordered);
    renumber();
    normalizeDocuments();
    OrderChanged = true;
}

int CBatchPages::JoinIntoSourceDocument(const TPageList& pages)
{
    const TPageList joined = SortedInBatch(pages);
    if (joined.IsEmpty())
        return -1;
    const int document = newDocumentId();
    for (const auto& page : joined) {
        page->SourceDocument = document;
        page->Dirty = true;
    }
    return document;
}

// Splits by source document when notFixedCount is set, a page without one standing alone;
// otherwise into groups of at most count pages. With count 2, pages 1, 2, 3 and 5 become the
// documents 1-2, 3 and 5.
void CBatchPages::AssembleDocuments(const TPageList& pages, bool notFixedCount, int count)
{
    const TPageList sorted = SortedInBatch(pages);
    if (sorted.IsEmpty())
        return;
    TOBJ_PRESUME(notFixedCount || count >= 1);
    int document = -1;
    int inDocument = 0;
    const CPageRecord* previous = nullptr;
    for (const auto& page : sorted) {
        // A new document at a gap in the numbers, at a full count, or at a new source document.
        bool start = !previous || page->Number != previous->Number + 1;
        if (!start)
            start = notFixedCount ? (page->SourceDocument == -1 || page->SourceDocument != previous->SourceDocument)
                                  : inDocument >= count;
        if (start) {
            document = newDocumentId();
            inDocument = 0;
        }
        page->ReferenceDocument = document;
        page->Flags &= ~(PF_Header | PF_Footer);
        page->Dirty = true;
        inDocument++;
        previous = page;
    }
    // Taking pages out of the middle of an older document leaves its tail as a separate run, which
    // gets its own id here. The marks below need these final spans.
    normalizeDocuments();
    // New documents begin with a header page and end with a footer page.
    for (const auto& page : sorted) {
        const CDocumentSpan span = GetReferenceDocument(page);
        if (span.FirstPage == page->Number)
            page->SetFlag(PF_Header, true);
        if (span.LastPage == page->Number)
            page->SetFlag(PF_Footer, true);
    }
}

// A document that loses pages from its middle is split in two by normalizeDocuments.
void CBatchPages::RemoveDocumentAssembling(const TPageList& pages)
{
    for (const auto& page : SortedInBatch(pages)) {
        page->ReferenceDocument = -1;
        page->Flags &= ~(PF_Header | PF_Footer);
        page->Dirty = true;
    }
    normalizeDocuments();
}

// Marks can be cleared on any page, but set only on the first page of a document; other pages are
// passed over silently.
void CBatchPages::SetHeaderMarks(const TPageList& pages, bool on)
{
    for (const auto& page : SortedInBatch(pages))
        if (!on || (page->ReferenceDocument != -1 && GetReferenceDocument(page).FirstPage == page->Number))
            page->SetFlag(PF_Header, on);
}

void CBatchPages::SetFooterMarks(const TPageList& pages, bool on)
{
    for (const auto& page : SortedInBatch(pages))
        if (!on || (page->ReferenceDocument != -1 && GetReferenceDocument(page).LastPage == page->Number))
            page->SetFlag(PF_Footer, on);
}

CDocumentSpan CBatchPages::GetReferenceDocument(const CPageRecord* page) const
{
    if (!page || page->ReferenceDocument == -1)
        return {};
    if (!m_spansValid)
        rebuildSpans();
    const auto found = m_documentSpans.find(page->ReferenceDocument);
    if (found == m_documentSpans.end())
        return {};
    return {page->ReferenceDocument, found->second.first, found->second.second};
}

// Gives 1 for the first page of its document, 2 for a later one and -1 for a page without a
// document.
int CBatchPages::GetReferencePageType(const CPageRecord* page) const
{
    const CDocumentSpan span = GetReferenceDocument(page);
    if (span.Id == -1)
        return -1;
    return span.FirstPage == page->Number ? 1 : 2;
}

// Documents here come from the matching flags, not from stored ids, and are counted from 1 in
// batch order. The place is the page's position in its document from 1, or -1 when it has none.
CDocumentSpan CBatchPages::GetMatchedDocument(const CPageRecord* page, int* place) const
{
    if (place)
        *place = -1;
    if (!page || page->Number < 1 || page->Number > m_pages.Size() || m_pages[page->Number - 1] != page)
        return {};
    if (!m_matchedValid) {
        m_matched.assign(static_cast<size_t>(m_pages.Size()), CDocumentSpan());
        int documents = 0;
        for (int i = 0; i < m_pages.Size();) {
            const CPageRecord* first = m_pages[i];
            // A run may also begin with a PF_MatchedNext page that has nothing to continue. Flags
            // First, Next, none, Next, First give the documents 1-2, 4 and 5, and page 3 stays
            // without one.
            if (!first->HasFlag(PF_MatchedFirst) && !first->HasFlag(PF_MatchedNext)) {
                i++;
                continue;
            }
            int last = i;
            while (last + 1 < m_pages.Size() && m_pages[last + 1]->HasFlag(PF_MatchedNext) && !m_pages[last + 1]->HasFlag(PF_MatchedFirst))
                last++;
            documents++;
            for (int k = i; k <= last; k++)
                m_matched[k] = {documents, first->Number, m_pages[last]->Number};
            i = last + 1;
        }
        m_matchedValid = true;
    }
    const CDocumentSpan& span = m_matched[page->Number - 1];
    if (place && span.Id != -1)
        *place = page->Number - span.FirstPage + 1;
    return span;
}

int CBatchPages::newDocumentId()
{
    if (NextDocumentId <= LastDocumentId)
        return NextDocumentId++;
    // Once the counter is used up, the smallest id no page holds is taken: with 1, 2 and 4 in use,
    // 3. Nothing reserves it, so the caller must store it on a page before asking again.
    std::unordered_set<int> used;
    for (const auto& page : m_pages) {
        used.insert(page->SourceDocument);
        used.insert(page->ReferenceDocument);
    }
    // Fewer pages than numbers: one is always free.
    int id = 1;
    while (used.count(id))
        id++;
    return id;
}

// Only pages whose number really changes become dirty. The caches are dropped in either case, as
// the set of pages may differ.
void CBatchPages::renumber()
{
    for (int i = 0; i < m_pages.Size(); i++) {
        if (m_pages[i]->Number != i + 1) {
            m_pages[i]->Number = i + 1;
            m_pages[i]->Dirty = true;
        }
    }
    m_spansValid = false;
    m_matchedValid = false;
}

// Makes each document one unbroken run: ids 7 7 3 7 7 become 7 7 3 N N with a new id N. A page
// without a document also ends a run.
void CBatchPages::normalizeDocuments()
{
    // A document id met again after its run ended starts a new document.
    std::unordered_set<int> finished;
    // The id as found and the id given to the run are kept apart, because later pages of a renamed
    // run still carry the old one and must be recognised by it.
    int runOriginal = -1;
    int runId = -1;
    for (const auto& page : m_pages) {
        const int document = page->ReferenceDocument;
        if (document != -1 && document == runOriginal) {
            if (runId != document) {
                page->ReferenceDocument = runId;
                page->Dirty = true;
            }
            continue;
        }
        if (runOriginal != -1)
            finished.insert(runOriginal);
        runOriginal = document;
        runId = document;
        if (document != -1 && finished.count(document)) {
            runId = newDocumentId();
            page->ReferenceDocument = runId;
            page->Dirty = true;
        }
    }
    // Ids may just have changed, so the spans must be rebuilt before the marks are checked against
    // them.
    m_spansValid = false;
    // Marks stay only where they mean something.
    for (const auto& page : m_pages) {
        const CDocumentSpan span = GetReferenceDocument(page);
        if (page->HasFlag(PF_Header) && span.FirstPage != page->Number)
            page->SetFlag(PF_Header, false);
        if (page->HasFlag(PF_Footer) && span.LastPage != page->Number)
            page->SetFlag(PF_Footer, false);
    }
}

void CBatchPages::rebuildSpans() const
{
    m_documentSpans.clear();
    for (const auto& page : m_pages) {
        if (page->ReferenceDocument == -1)
            continue;
        auto [it, added] = m_documentSpans.try_emplace(page->ReferenceDocument, page->Number, page->Number);
        if (!added) {
            it->second.first = std::min(it->second.first, page->Number);
            it->second.second = std::max(it->second.second, page->Number);
        }
    }
    m_spansValid = true;
}

} // namespace MorvathStudio
