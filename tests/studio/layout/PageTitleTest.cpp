// Page titles and the document brackets beside the pages.
#include <gtest/gtest.h>

#include "Layout/PageTitle.h"
#include "teppaobj/CMessage.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {

// One facts object is changed step by step, so each expectation builds on the fields set before
// it. The final full stop of a layout title is added by the code, as none of the resource texts
// contains one.
TEST(PageTitle, NamesTheDocumentUnlessTheTemplateHasOnlyThatOne)
{
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_BEGIN", u"Page %1: ");
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_UNMATCHED", u"none");
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_DOC_NUMBER", u"document %1");
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_DOC_NUMBER_WITH_TEMPLATE_NAME", u"document %1 (%2)");
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_NUMBER", u", page %1 of %2");
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_HEADER", u" (header)");
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_FOOTER", u" (footer)");
    TObj::SetResourceText("MSG_SH_PAGE_TITLE_TEMPLATE_NAME", u"class %1, reference %2");

    CPageTitleFacts f;
    f.PageNumber = 7;
    EXPECT_EQ(ComposeLayoutPageTitle(f), CUnicodeString("Page 7: none."));
    // The index counts from one: 1 of 2 is printed as it stands.
    f.DocumentIndex = 1;
    f.DocumentNumber = 3;
    f.DocumentPageCount = 2;
    f.Name = u"Invoice";
    f.Header = true;
    EXPECT_EQ(ComposeLayoutPageTitle(f), CUnicodeString("Page 7: document 3 (Invoice), page 1 of 2 (header)."));
    // With this flag the name is dropped, although it is still set, and the text without a
    // template name is used. An empty name further down has the same effect with the flag off.
    f.NameIsTheOnlyAlternative = true;
    f.Header = false;
    f.Footer = true;
    EXPECT_EQ(ComposeLayoutPageTitle(f), CUnicodeString("Page 7: document 3, page 1 of 2 (footer)."));
    f.NameIsTheOnlyAlternative = false;
    f.Name = CUnicodeString();
    f.Footer = false;
    EXPECT_EQ(ComposeLayoutPageTitle(f), CUnicodeString("Page 7: document 3, page 1 of 2."));

    // An empty reference name is replaced by the text for unmatched pages; this title gets no full
    // stop.
    EXPECT_EQ(ComposeClassifierPageTitle(2, u"Letter", CUnicodeString()), CUnicodeString("Page 2: class Letter, reference none"));
}

TEST(DocumentBrackets, ChosenByModeAndColouredByAgreement)
{
    const MorvathStudio::CPageDocument two{1, 5, 6}, three{2, 5, 7}, none;
    // Unwraps a result of exactly one bracket. Other counts give a placeholder with index -9, so
    // b[0] is read only if it exists.
    auto only = [](const CArray<CDocumentBracket>& b) { return b.Size() == 1 ? b[0] : CDocumentBracket{-1, BC_Etalon, -9, 0}; };
    EXPECT_EQ(only(ChooseDocumentBrackets(1, none, -1, two, 2)).Color, BC_Etalon);
    EXPECT_EQ(only(ChooseDocumentBrackets(4, none, -1, two, 2)).Index, 2);
    // Modes 0 and 3 compare the two documents and yield one bracket whose colour tells whether
    // they agree in extent and in the page's place.
    EXPECT_EQ(only(ChooseDocumentBrackets(0, two, 1, two, 1)).Color, BC_CorrectMatched);
    EXPECT_EQ(only(ChooseDocumentBrackets(0, two, 1, three, 1)).Color, BC_IncorrectMatched);  // page counts differ
    EXPECT_EQ(only(ChooseDocumentBrackets(3, two, 2, two, 1)).Color, BC_IncorrectMatched);    // places differ
    // Mode 2 shows both documents, in separate columns so that the lines do not cover each other.
    const CArray<CDocumentBracket> both = ChooseDocumentBrackets(2, two, 1, two, 1);
    ASSERT_EQ(both.Size(), 2);
    EXPECT_EQ(both[0].Column, 1);
    EXPECT_EQ(both[1].Column, 0);
    EXPECT_EQ(both[1].Color, BC_Etalon);
}

TEST(DocumentBrackets, HeadOnTheFirstPageTailOnTheLast)
{
    const CRect page(100, 100, 300, 400);
    // A one-page document gets both; the tail stops short of the gap below the page.
    const CBracketStrokes single = GetBracketStrokes(page, {0, BC_Etalon, 1, 1});
    ASSERT_EQ(single.Lines.Size(), 2);
    // The line stands 5 left of the page and runs from 18 above it to 23 below, with a tick 7
    // wide. With the 40 rows PageStrip leaves between pages, the next page's line starts at 422
    // and meets this one.
    EXPECT_EQ(single.Lines[0], (CArray<CPoint>{{102, 82}, {95, 82}, {95, 423}}));
    EXPECT_TRUE(single.Erase);
    // The head's line was drawn down to 423 as if another page followed, so the part below the
    // tail at 403 is wiped.
    EXPECT_EQ(single.EraseFrom, CPoint(95, 423));
    EXPECT_EQ(single.EraseTo, CPoint(95, 403));
    EXPECT_EQ(single.Lines[1], (CArray<CPoint>{{102, 403}, {95, 403}, {95, 82}}));

    const CBracketStrokes middle = GetBracketStrokes(page, {1, BC_Etalon, 2, 3});
    EXPECT_FALSE(middle.Erase);
    EXPECT_EQ(middle.Lines, (CArray<CArray<CPoint>>{{{84, 82}, {84, 423}}}));  // the next column, 11 further left
    // A page without a place in a document, index -1, gets no strokes.
    EXPECT_TRUE(GetBracketStrokes(page, {0, BC_Etalon, -1, 0}).Lines.IsEmpty());
    EXPECT_EQ(GetBracketStrokes(page, {0, BC_Etalon, 3, 3}).Lines.Size(), 1);
}

} // namespace
