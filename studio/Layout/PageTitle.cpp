/*
 * Builds the page titles and the brackets that tie a document's pages together.
 * ChooseDocumentBrackets decides from the view mode which brackets a page gets, and
 * GetBracketStrokes turns one of them into lines beside the page rectangle. Each page supplies
 * just its own part of a bracket, so the parts must meet across neighbouring pages. Nothing is
 * drawn here; the caller gets points, and for a last page a segment to erase.
 */
#include "Layout/PageTitle.h"

#include "teppaobj/CMessage.h"

using TObj::CArray;
using TObj::CMessage;
using TObj::CPoint;
using TObj::CUnicodeString;

namespace {
// Drawing constants of the brackets: the title sits 18 above the page, the bracket runs 20 + 3
// below it, serifs are 7 long, and columns stand 11 apart.
constexpr int TITLE_OFFSET = 18, BELOW = 3, EXTENSION = 20, SERIF = 7, COLUMN_STEP = 11, FIRST_COLUMN = 5;

CUnicodeString Number(int n) { return CUnicodeString::FromInt(n); }
} // namespace

CUnicodeString ComposeLayoutPageTitle(const CPageTitleFacts& f)
{
    CUnicodeString title = CMessage("MSG_SH_PAGE_TITLE_BEGIN").SubstParam(Number(f.PageNumber));
    // An index of -1 marks a page outside a document, so the document fields are not read.
    if (f.DocumentIndex == -1) {
        title += CMessage("MSG_SH_PAGE_TITLE_UNMATCHED").UnicodeStr();
    } else {
        // The name is left out when it is empty or the only alternative.
        if (f.Name.IsEmpty() || f.NameIsTheOnlyAlternative)
            title += CMessage("MSG_SH_PAGE_TITLE_DOC_NUMBER").SubstParam(Number(f.DocumentNumber));
        else
            title += CMessage("MSG_SH_PAGE_TITLE_DOC_NUMBER_WITH_TEMPLATE_NAME").SubstParam(Number(f.DocumentNumber), f.Name);
        title += CMessage("MSG_SH_PAGE_TITLE_NUMBER").SubstParam(Number(f.DocumentIndex), Number(f.DocumentPageCount));
        if (f.Header) title += CMessage("MSG_SH_PAGE_TITLE_HEADER").UnicodeStr();
        if (f.Footer) title += CMessage("MSG_SH_PAGE_TITLE_FOOTER").UnicodeStr();
    }
    return title + u".";
}

CUnicodeString ComposeClassifierPageTitle(int pageNumber, const CUnicodeString& matched, const CUnicodeString& reference)
{
    // One text stands in for either missing name, so both sides may show it.
    const CUnicodeString none = CMessage("MSG_SH_PAGE_TITLE_UNMATCHED").UnicodeStr();
    return CMessage("MSG_SH_PAGE_TITLE_BEGIN").SubstParam(Number(pageNumber))
        + CMessage("MSG_SH_PAGE_TITLE_TEMPLATE_NAME").SubstParam(matched.IsEmpty() ? none : matched, reference.IsEmpty() ? none : reference);
}

CArray<CDocumentBracket> ChooseDocumentBrackets(int viewMode, const MorvathStudio::CPageDocument& matched, int matchedIndex,
    const MorvathStudio::CPageDocument& reference, int referenceIndex)
{
    // Both ends count: pages 3 to 5 make 3.
    const auto count = [](const MorvathStudio::CPageDocument& d) { return d.LastPage - d.FirstPage + 1; };
    CArray<CDocumentBracket> brackets;
    // These modes show the reference alone, whatever was matched.
    if (viewMode == 1 || viewMode == 4) {
        brackets.Add({0, BC_Etalon, referenceIndex, count(reference)});
        return brackets;
    }
    const bool lastOfMatched = matchedIndex == count(matched), lastOfReference = referenceIndex == count(reference);
    // Position and length must agree: page 2 of 3 against 2 of 3 is correct, against 2 of 4 it is
    // not. The page numbers themselves are not compared.
    const bool correct = matchedIndex == referenceIndex && count(matched) == count(reference) && lastOfMatched == lastOfReference;
    // In mode 2 the matched bracket moves one column out, leaving column 0 to the reference.
    brackets.Add({viewMode == 2 ? 1 : 0, correct ? BC_CorrectMatched : BC_IncorrectMatched, matchedIndex, count(matched)});
    if (viewMode == 2) brackets.Add({0, BC_Etalon, referenceIndex, count(reference)});
    return brackets;
}

CBracketStrokes GetBracketStrokes(const TObj::CRect& r, const CDocumentBracket& b)
{
    CBracketStrokes strokes;
    // No place in a document gives no strokes and leaves Erase as it was.
    if (b.Index == -1) return strokes;
    // Columns count away from the page: with its left edge at 100, column 0 is at 95 and column 1
    // at 84.
    const int x = r.left - FIRST_COLUMN - COLUMN_STEP * b.Column;
    const int top = r.top - TITLE_OFFSET, bottom = r.bottom + BELOW + EXTENSION;
    const bool first = b.Index == 1, last = b.Index == b.PageCount;
    // The line runs 23 below the page, to reach towards the next page's part.
    if (first) strokes.Lines.Add(CArray<CPoint>{{x + SERIF, top}, {x, top}, {x, bottom}});
    else if (!last) strokes.Lines.Add(CArray<CPoint>{{x, top}, {x, bottom}});
    // Not an else: a one-page document gets both serifs. With the page's bottom at 200 the line
    // closes at 203, and the erase segment covers 223 to 203, where a first page's stroke runs on.
    if (last) {
        strokes.Erase = true;
        strokes.EraseFrom = {x, bottom};
        strokes.EraseTo = {x, r.bottom + BELOW};
        strokes.Lines.Add(CArray<CPoint>{{x + SERIF, r.bottom + BELOW}, {x, r.bottom + BELOW}, {x, top}});
    }
    return strokes;
}
