/*
 * Turns the choices made in the page dialogs into bit masks and batch calls, and page marks into
 * check box states. For headers and footers, GetHeaderFooterPages sorts the selection into edge
 * pages and their states, GetHeaderFooterCheck and GetHeaderFooterState carry a state to a box and
 * back, and ApplyHeaderFooterStates compares the outcome with the states first found. It needs the
 * same CHeaderFooterPages that the dialog was filled from, since that holds both the pages to mark
 * and the old states. No state is kept here between calls.
 */
#include "Project/PageDataRules.h"

#include <algorithm>

#include "MorvathStudio/IPage.h"
#include "MorvathStudio/Types.h"
#include "Shared/NumericEntry.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using namespace TObj;

bool IsPageDataBoxChecked(int mask, int kinds) { return (mask & kinds) != 0; }

int SetPageDataBox(int mask, int kinds, bool checked) { return checked ? (mask | kinds) : (mask & ~kinds); }

int GetLayersOfPageDataKinds(int kinds)
{
    // The layouts (kinds 2 and 4) are built with the blocks layer, their data and the results
    // (kinds 8 and 16) with the elements and hypotheses layers, image objects in their own.
    int layers = 0;
    // The bits add up over the tests: kinds 2 and 8 together give 1 from here and 2 | 8 from the
    // data test, so 11.
    if (kinds & (PDK_ReferenceLayout | PDK_MatchingResult)) {
        layers |= 1;
        if (kinds & PDK_ImageObjects) layers |= 4;
    } else if (kinds & PDK_ImageObjects) {
        layers |= 4;
    }
    if (kinds & (PDK_ReferenceLayoutData | PDK_MatchingResultData)) layers |= 2 | 8;
    return layers;
}

int GetHeaderFooterCheck(int state)
{
    switch (state) {
    case HFS_Mixed: return 2;
    case HFS_All: return 1;
    default: return 0;
    }
}

int GetHeaderFooterState(int check, int previous)
{
    // A set not concerned shows as unchecked, just as HFS_None does, so only the previous state
    // can tell the two apart on the way back.
    if (previous == HFS_NotConcerned) return HFS_NotConcerned;
    return check == 1 ? HFS_All : check == 2 ? HFS_Mixed : HFS_None;
}

namespace {

// 3 without pages, 2 when every page is marked, 0 when none is, 1 otherwise.
int stateOf(const CPageItems& pages, bool (IPageItem::*marked)() const)
{
    // Tested first, because a count of 0 over no pages would otherwise read as HFS_None.
    if (pages.IsEmpty()) return HFS_NotConcerned;
    int count = 0;
    for (const CPtr<IPageItem>& page : pages)
        if ((page.Ptr()->*marked)()) count++;
    return count == 0 ? HFS_None : count == pages.Size() ? HFS_All : HFS_Mixed;
}

} // namespace

CHeaderFooterPages GetHeaderFooterPages(const CPageItems& selected)
{
    CHeaderFooterPages result;
    for (const CPtr<IPageItem>& page : selected) {
        const CPageDocument document = page->GetReferenceDocument();
        // A page with document -1 has no first or last page to compare with and goes into neither
        // list.
        if (document.Document == -1) continue;
        // The two tests are independent: the page of a one-page document lands in both lists and
        // counts for both states.
        if (page->GetPageNumber() == document.FirstPage) result.FirstPages.Add(page);
        if (page->GetPageNumber() == document.LastPage) result.LastPages.Add(page);
    }
    result.HeaderState = stateOf(result.FirstPages, &IPageItem::IsReferenceHeaderPage);
    result.FooterState = stateOf(result.LastPages, &IPageItem::IsReferenceFooterPage);
    return result;
}

bool HasDocumentEdgePage(const CPageItems& pages)
{
    const CHeaderFooterPages edges = GetHeaderFooterPages(pages);
    return !edges.FirstPages.IsEmpty() || !edges.LastPages.IsEmpty();
}

bool ApplyHeaderFooterStates(IBatch& batch, const CHeaderFooterPages& pages, int header, int footer)
{
    bool changed = false;
    // An unchanged state sends nothing, so a mixed set left alone keeps its differing marks page
    // by page.
    if (header != pages.HeaderState && !pages.FirstPages.IsEmpty()) {
        batch.SetHeaderMarks(pages.FirstPages, header == HFS_All);
        changed = true;
    }
    if (footer != pages.FooterState && !pages.LastPages.IsEmpty()) {
        batch.SetFooterMarks(pages.LastPages, footer == HFS_All);
        changed = true;
    }
    return changed;
}

bool ClampAssemblingPageCount(const CUnicodeString& text, int pageCount, int& value)
{
    // At least 1, so that the range stays valid for a page count of 0.
    const int upper = std::max(pageCount, 1);
    if (ClampTypedCount(text, 1, upper, value)) return true;
    // A whole number within the range stays as typed; anything else starts again from 1.
    const CUnicodeString trimmed = text.Trimmed();
    // Digits alone pass; an empty text, or one with a sign or letter that gets this far, such as
    // "2a", falls through to 1.
    bool digits = !trimmed.IsEmpty();
    for (int i = 0; digits && i < trimmed.Length(); i++) digits = trimmed[i] >= u'0' && trimmed[i] <= u'9';
    if (digits) return false;
    value = 1;
    return true;
}

void AssemblePages(IBatch& batch, const CPageItems& pages, bool byPageCount, int pagesPerDocument, bool keepHeaders,
    bool keepFooters)
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    // The engine's switch says "not by page count".
    batch.AssembleDocuments(pages, !byPageCount, byPageCount ? std::max(pagesPerDocument, 1) : 0);
    // Clearing comes after the assembling and covers all the pages passed in, not just the edge
    // pages.
    if (!keepHeaders) batch.SetHeaderMarks(pages, false);
    if (!keepFooters) batch.SetFooterMarks(pages, false);
}
