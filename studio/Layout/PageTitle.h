#pragma once
// What a page shows above and beside its image: the one-line title, and the brackets that mark
// which pages form a document. Composed here from plain facts; the page presentation gathers them
// from the engine and the view draws them.
#include "MorvathStudio/IPage.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"

// The facts a layout project's page title is made of.
struct CPageTitleFacts {
    int PageNumber = 0;
    int DocumentIndex = -1;       // 1-based place of the page in its document, -1 in none
    int DocumentNumber = 0;
    int DocumentPageCount = 0;
    TObj::CUnicodeString Name;    // the template (alternative) names of the document
    bool NameIsTheOnlyAlternative = false;
    bool Header = false;
    bool Footer = false;
};
TObj::CUnicodeString ComposeLayoutPageTitle(const CPageTitleFacts& facts);
// A classifier project's page: its matched and its reference class; an empty name reads "none".
TObj::CUnicodeString ComposeClassifierPageTitle(int pageNumber, const TObj::CUnicodeString& matched, const TObj::CUnicodeString& reference);

// The colours of a document bracket.
enum TBracketColor { BC_CorrectMatched, BC_IncorrectMatched, BC_Etalon };
struct CDocumentBracket {
    int Column = 0;      // 0 next to the page, 1 further left
    TBracketColor Color = BC_Etalon;
    int Index = -1;      // 1-based place of the page in the document, -1 in none
    int PageCount = 0;
};
// The brackets a page gets in a view mode: the reference document in the reference and draft
// modes, the matched one otherwise (correct when it agrees with the reference), both in the
// difference mode.
TObj::CArray<CDocumentBracket> ChooseDocumentBrackets(int viewMode, const MorvathStudio::CPageDocument& matched,
    int matchedIndex, const MorvathStudio::CPageDocument& reference, int referenceIndex);

// The strokes of one bracket beside a page rectangle in view pixels: the background-coloured
// segment painted first (a last page's bracket stops short of the gap below it), then polylines.
struct CBracketStrokes {
    bool Erase = false;
    TObj::CPoint EraseFrom, EraseTo;
    TObj::CArray<TObj::CArray<TObj::CPoint>> Lines;
};
CBracketStrokes GetBracketStrokes(const TObj::CRect& page, const CDocumentBracket& bracket);
