/*
 * Builds the lines of a classification log in two stages: callback lines gather in m_pending, and
 * FlushPageLines moves them into m_lines under a header made from the page's results and
 * reference. SetCurrentPage drives that move: a change of page writes out the previous one, and
 * the plain-line and statistics methods pass -1 to close the open page before they append. The
 * header needs the page object, so a page finder must be set before waiting lines are flushed. The
 * display may be null; lines are then collected without any repaint.
 */
#include "Project/CClassificationLog.h"

#include <algorithm>

#include "MorvathStudio/IPage.h"
#include "MorvathStudio/Types.h"
#include "Project/CClassificationResultPres.h"
#include "Project/CPageItem.h"
#include "Project/EngineAccess.h"
#include "Project/PageListTexts.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr int ClassificationNodeType = 8;

CUnicodeString text(const char* key) { return CMessage(key).UnicodeStr(); }
} // namespace

void CClassificationLog::SetEngineBatch(IBatch* batch)
{
    // A null batch empties the finder, and flushing waiting lines then raises an internal error,
    // so the last page must be written out before the batch is removed.
    if (batch == nullptr) {
        m_findPage = nullptr;
        return;
    }
    m_findPage = [held = CPtr<IBatch>(batch)](int number) { return held->GetPageItem(number); };
}

const CClassificationLogEntry& CClassificationLog::GetLine(int index) const
{
    if (index < 0 || index >= GetLineCount()) TOBJ_INTERNAL_ERROR();
    return m_lines[index];
}

void CClassificationLog::refresh()
{
    if (m_display) m_display->RefreshLog();
}

void CClassificationLog::Clear()
{
    m_lines.clear();
    // Lines still waiting belong to a run that is gone; they must not come back under the next
    // run's first page.
    m_pending.clear();
    m_currentPage = -1;
    if (m_display) m_display->OnLogCleared();
}

void CClassificationLog::SetCurrentPage(int page)
{
    if (page == m_currentPage) return;
    // The flush reads m_currentPage for its header, so it must run before the new number is
    // stored. If it raises, the old page stays current and its lines keep waiting.
    if (m_currentPage >= 1) FlushPageLines();
    m_currentPage = page;
}

void CClassificationLog::AddLine(const CUnicodeString& line, bool refreshNow)
{
    SetCurrentPage(-1);
    CClassificationLogEntry entry;
    entry.Text = line;
    m_lines.push_back(entry);
    if (refreshNow) refresh();
}

void CClassificationLog::AddStatistics(const CClassificationRunStatistics& stats)
{
    SetCurrentPage(-1);
    // The four rows are parts of the pages with a reference only. With Unique 6, Several 1, Wrong
    // 2, NotClassified 1 and NoReference 2, total is 10, and the last line gets 2 and 12.
    const int total = stats.Total();
    const struct {
        const char* Key;
        int Count;
    } rows[] = {{"MSG_SH_CLASSIFICATION_STAT_SUCCEEDED", stats.Unique}, {"MSG_SH_CLASSIFICATION_STAT_FUZZY_CLASSIFIED", stats.Several},
        {"MSG_SH_CLASSIFICATION_STAT_WRONGLY_CLASSIFIED", stats.Wrong},
        {"MSG_SH_CLASSIFICATION_STAT_NOT_CLASSIFIED", stats.NotClassified}};
    CClassificationLogEntry entry;
    entry.Text = text("MSG_SH_CLASSIFICATION_STAT");
    m_lines.push_back(entry);
    // One entry is reused and only its Text changes, so the whole block keeps the defaults: no
    // icon, depth 0, no page.
    for (const auto& row : rows) {
        // The labels are those of the property rows too, so the separator is the log's own.
        entry.Text = text(row.Key) + u": " + FormatPartOfAll(row.Count, total);
        m_lines.push_back(entry);
    }
    if (stats.NoReference > 0) {
        entry.Text = CMessage("MSG_SH_CLASSIFICATION_STAT_NO_REFERENCE")
                         .SubstParam(CUnicodeString::FromInt(stats.NoReference), CUnicodeString::FromInt(total + stats.NoReference));
        m_lines.push_back(entry);
    }
    refresh();
}

void CClassificationLog::StartFlushTimer()
{
    m_timerRunning = true;
    if (m_display) m_display->SetRefreshTimer(true);
}

void CClassificationLog::StopFlushTimer(int timerId)
{
    if (timerId == FlushTimerId) {
        m_timerRunning = false;
        if (m_display) m_display->SetRefreshTimer(false);
        // Written out before the refresh so that the repaint includes the last page's lines. The
        // page stays current; lines reported for it later would get a second header.
        if (m_currentPage >= 1) FlushPageLines();
        refresh();
    } else if (m_display) {
        m_display->SetRefreshTimer(false);
    }
}

void CClassificationLog::AbandonRun() noexcept
{
    m_timerRunning = false;
    // The flush and the repaint have separate try blocks, so a failed flush still lets the state
    // be reset and the display be refreshed.
    try {
        if (m_display) m_display->SetRefreshTimer(false);
        if (m_currentPage >= 1) FlushPageLines();
    } catch (...) {
        // The page may be gone with the failure; its lines cannot be headed and are dropped.
    }
    m_pending.clear();
    m_currentPage = -1;
    try {
        refresh();
    } catch (...) {
    }
}

void CClassificationLog::FlushPageLines()
{
    if (m_currentPage < 1) TOBJ_INTERNAL_ERROR();
    // Tested before the lookup, so a page that reported no lines gets no header and needs no
    // finder.
    if (m_pending.empty()) return;
    const IPageItem* item = m_findPage ? m_findPage(m_currentPage) : nullptr;
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    CArray<CPtr<ITemplateObject>> results;
    item->GetResults(results);
    const ITemplateObject* reference = item->GetReferenceObject();
    CUnicodeString referenceText = text("MSG_SH_CLASSIFICATION_RESULT_NONE");
    if (reference) reference->GetFullName(referenceText);
    const CUnicodeString number = CUnicodeString::FromInt(m_currentPage);
    // The header is complete before m_lines is touched; a failure in the lookup or in the texts
    // leaves both lists as they were.
    CClassificationLogEntry header;
    header.Text = results.IsEmpty()
                      ? CMessage("MSG_SH_CLASSIFICATION_LOG_PAGE_NOT_CLASSIFIED_HEADER").SubstParam(number, referenceText)
                      : CMessage("MSG_SH_CLASSIFICATION_LOG_PAGE_CLASSIFIED_HEADER")
                            .SubstParam(number, GetTemplateObjectDisplayName(results), referenceText);
    header.Icon = GetOutcomeLogIconIndex(CPageItem::CompareClassificationResult(reference, results));
    header.Page = m_currentPage;
    m_lines.push_back(header);
    m_lines.insert(m_lines.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

void CClassificationLog::AddPagesByReference(const CPageItems& pages)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    // Two stable sorts give groups with ascending pages inside: the second keeps the page order of
    // the first wherever references are equal. Pages 5 (B), 1 (A), 3 (none), 2 (B) become 3, then
    // 1, then 2 and 5, which makes three lines.
    std::vector<CPtr<IPageItem>> sorted(pages.begin(), pages.end());
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const CPtr<IPageItem>& a, const CPtr<IPageItem>& b) { return a->GetPageNumber() < b->GetPageNumber(); });
    // Pages without a reference first, then by the reference's name; one reference stays together.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CPtr<IPageItem>& a, const CPtr<IPageItem>& b) {
        const ITemplateObject* ra = a->GetReferenceObject();
        const ITemplateObject* rb = b->GetReferenceObject();
        if (ra == rb) return false;
        if (ra == nullptr || rb == nullptr) return ra == nullptr;
        const int order = ra->GetName().Compare(rb->GetName());
        // Different references may share a name; comparing their addresses keeps each one's pages
        // together, so the grouping below does not split them into several lines.
        return order != 0 ? order < 0 : ra < rb;
    });
    CPageItems run;
    for (const CPtr<IPageItem>& page : sorted) {
        if (!run.IsEmpty() && run[0]->GetReferenceObject() != page->GetReferenceObject()) {
            addPageGroupLine(run);
            run.DeleteAll();
        }
        run.Add(page);
    }
    // The loop writes a group only when the next one begins, so the last is written here. It
    // cannot be empty, because an empty page list was refused above.
    addPageGroupLine(run);
}

// Expects a non-empty run whose pages share one reference, since only the first page is asked for
// it.
void CClassificationLog::addPageGroupLine(const CPageItems& run)
{
    const ITemplateObject* reference = run[0]->GetReferenceObject();
    const CUnicodeString prefix =
        reference ? u"\"" + reference->GetName() + u"\": " : text("MSG_SH_NO_REFERENCE_NAME");
    CClassificationLogEntry entry;
    entry.Text = prefix + u" " + FormatPagesLabel(run, -1);
    entry.Depth = 1;
    m_lines.push_back(entry);
}

CUnicodeString CClassificationLog::GetLinesText(int first, int last) const
{
    if (first > last) std::swap(first, last);
    if (first < 0 || last >= GetLineCount()) TOBJ_INTERNAL_ERROR();
    CUnicodeString out;
    for (int i = first; i <= last; i++) {
        for (int d = 0; d < m_lines[i].Depth; d++) out += u"\t";
        out += m_lines[i].Text + u"\r\n";
    }
    return out;
}

// The rows carry a tab per level but no line ends, unlike GetLinesText. An empty log still yields
// the time row.
CArray<CUnicodeString> CClassificationLog::GetExportLines(const CUnicodeString& exportTime) const
{
    CArray<CUnicodeString> out;
    out.Add(CMessage("MSG_SH_EXPORT_TIME").SubstParam(exportTime));
    for (const CClassificationLogEntry& line : m_lines) {
        CUnicodeString row;
        for (int d = 0; d < line.Depth; d++) row += u"\t";
        out.Add(row + line.Text);
    }
    return out;
}

// Only queues the line: it reaches m_lines when its page is flushed. An unknown uniqueness raises
// before anything is queued.
void CClassificationLog::NodeChecked(IClassificationNode* node, bool matched)
{
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    const auto* object = EngineObjectAs<ITemplateObject>(node);
    CClassificationLogEntry entry;
    entry.Icon = GetUniquenessIconIndex(node->GetUniqueness());
    entry.Text = object->GetName() +
                 text(matched ? "MSG_SH_CLASSIFICATION_NODE_MATCHED" : "MSG_SH_CLASSIFICATION_NODE_NOT_MATCHED");
    entry.Depth = GetClassificationNodeDepth(object);
    entry.Node = node;
    entry.Page = m_currentPage;
    m_pending.push_back(entry);
}

// The names are used only for a match. The verdict waits in the same queue as the class lines, so
// it keeps its place among them in the order reported.
void CClassificationLog::AutoClassified(bool matched, const CArray<CPtr<ITemplateObject>>& names)
{
    CClassificationLogEntry entry;
    entry.Text = matched ? CMessage("MSG_SH_CLASSIFICATION_AUTO_MATCHED").SubstParam(GetTemplateObjectDisplayName(names))
                         : text("MSG_SH_CLASSIFICATION_AUTO_NOT_MATCHED");
    entry.Depth = 1;
    entry.Page = m_currentPage;
    m_pending.push_back(entry);
}

void CClassificationLog::PageText(const CArray<CPtr<IPageItem>>& pages, const CUnicodeString& line)
{
    // Closes the current page, and neither this step nor the page list repaints, so the new lines
    // appear with the next refresh.
    AddLine(line, false);
    if (!pages.IsEmpty()) AddPagesByReference(pages);
}

int CClassificationLog::GetUniquenessIconIndex(int uniqueness)
{
    // The numbering runs opposite to the icons: uniqueness 2 gives icon 0, and 0 gives icon 2.
    switch (uniqueness) {
    case 2: return CLI_UniqueInProject;
    case 1: return CLI_UniqueInTree;
    case 0: return CLI_NotUnique;
    default: TOBJ_INTERNAL_ERROR();
    }
}

int CClassificationLog::GetOutcomeLogIconIndex(int outcome)
{
    switch (outcome) {
    case CO_Exact: return CLI_Succeeded;
    // A reference among several results and a result merely similar to it share one icon.
    case CO_ReferenceAmongSeveral:
    case CO_SimilarToReference: return CLI_Several;
    case CO_ReferenceNotFound: return CLI_Wrong;
    case CO_OneSideMissing: return CLI_NotClassified;
    case CO_NoReferenceNoResult: return -1;
    default: TOBJ_INTERNAL_ERROR();
    }
}

// Counts parents only and does not check the node's own type. For a node under two nested
// classification nodes that hang from a list of another type the depth is 2; a null node gives 0.
int CClassificationLog::GetClassificationNodeDepth(const ITemplateObject* node)
{
    if (node == nullptr) return 0;
    int depth = 0;
    for (const ITemplateObject* parent = node->GetParent(); parent && parent->GetType() == ClassificationNodeType;
         parent = parent->GetParent())
        depth++;
    return depth;
}

// Puts each page in exactly one counter. The reference is tested first, so a page with neither
// reference nor results counts as NoReference, not NotClassified. For reference A, results {A}
// count as Unique, {A, B} as Several, {B} as Wrong and an empty list as NotClassified. Classes are
// matched by object identity, not by name.
void CClassificationRunStatistics::AddPage(const ITemplateObject* reference, const CArray<CPtr<ITemplateObject>>& results)
{
    if (reference == nullptr) {
        NoReference++;
        return;
    }
    if (results.IsEmpty()) {
        NotClassified++;
        return;
    }
    bool found = false;
    for (const auto& result : results)
        if (result.Ptr() == reference) found = true;
    if (!found) Wrong++;
    else if (results.Size() == 1) Unique++;
    else Several++;
}
