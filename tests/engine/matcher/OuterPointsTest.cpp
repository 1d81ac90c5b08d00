// Points beside a value: a full stop after a date or an amount, or a speck of dust read as a
// point, is no part of the value. The value's box ends at its own ink, and a code that a point
// before it spoils is still read.
#include "CLayoutMatcher.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "OuterPoints.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/FieldPageLayouts.h"
#include "engine/matcher/MatcherTestPages.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

// The box and value the matcher gives `field` of `layout` on `page`.
std::pair<TObj::CRect, std::string> matched(ITemplate* layout, IElement* field, CPageContent& page)
{
    page.BuildLines();
    MatcherTest::CQuietReport report;
    CLayoutMatcher matcher(layout, {&page}, &report);
    for (const CMatchedBox& b : matcher.MatchAlternative(0).Boxes)
        if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(field))
            for (const CBoxProperty& p : b.Properties)
                if (p.Name == u"Value")
                    return {b.Box, p.Value.ToUtf8()};
    return {};
}

// The ink of `page`'s words as image objects: a letter shape per 20 dots of each word's box,
// a point's ink where its text has a point at either end (5 dots square on the baseline, `gap`
// dots from the letter beside it).
void addInk(CPageContent& page, int gap)
{
    for (CWord& w : page.Words) {
        if (w.Text == u".") {
            page.ImageObjects.push_back({TObj::CRect(w.Box.left, w.Box.bottom - 5, w.Box.left + 5, w.Box.bottom), IOT_PunctuationMark});
            continue;
        }
        const bool before = w.Text.front() == u'.', after = w.Text.back() == u'.';
        const int letters = int(w.Text.size()) - before - after;
        const int left = w.Box.left + (before ? 5 + gap : 0);
        for (int k = 0; k < letters; k++)
            page.ImageObjects.push_back({TObj::CRect(left + 20 * k + 2, w.Box.top, left + 20 * k + 18, w.Box.bottom), IOT_Text});
        if (before)
            page.ImageObjects.push_back({TObj::CRect(w.Box.left, w.Box.bottom - 5, w.Box.left + 5, w.Box.bottom), IOT_PunctuationMark});
        if (after) {
            const int end = left + 20 * letters - 2 + gap;
            page.ImageObjects.push_back({TObj::CRect(end, w.Box.bottom - 5, end + 5, w.Box.bottom), IOT_PunctuationMark});
            w.Box.right = end + 5;
        }
        if (before || after)
            w.Box.left = std::min(w.Box.left, left);
    }
}

} // namespace

TEST(OuterPoints, AValueEndsAtItsOwnInk)
{
    const struct {
        const char16_t* Line;
        int Gap;
        int Right;   // where the value's box ends, in dots
        const char* Value;
    } dates[] = {
        {u"Date: 21.03.2026.", 10, 700 + 9 * 20 + 18, "2026-03-21"},   // a point apart: left out
        {u"Date: 21.03.2026", 0, 700 + 10 * 20, "2026-03-21"},        // none: the word as it is
    };
    for (const auto& c : dates) {
        TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
        IElement* label = MatcherTest::AddLabel(layout, u"DateLabel", u"Date:");
        IElement* date = MatcherTest::AddFieldRightOf(layout, ET_Date, u"InvoiceDate", label);
        CPageContent page = MatcherTest::EmptyPage();
        MatcherTest::AddLine(page, 580, 1000, c.Line);
        addInk(page, c.Gap);
        const auto [box, value] = matched(layout, date, page);
        EXPECT_EQ(value, c.Value) << TObj::CUnicodeString(c.Line).ToUtf8();
        EXPECT_EQ(box.right, c.Right) << TObj::CUnicodeString(c.Line).ToUtf8();
        EXPECT_EQ(box.left, 700) << TObj::CUnicodeString(c.Line).ToUtf8();
    }
    // A code with a speck read as a point before it.
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    IElement* label = MatcherTest::AddLabel(layout, u"CustomerLabel", u"Customer ID:");
    IElement* id = MatcherTest::AddFieldRightOf(layout, ET_LetterChain, u"CustomerId", label);
    MatcherTest::SetPattern(id, u"\"C\"N{3-6}", 1);
    CPageContent page = MatcherTest::EmptyPage();
    MatcherTest::AddLine(page, 200, 1000, u"Customer ID: .C8727");
    addInk(page, 4);
    const auto [box, value] = matched(layout, id, page);
    EXPECT_EQ(value, "C8727");
    EXPECT_EQ(box.left, 460 + 5 + 4 + 2);
}

TEST(OuterPoints, OnlyPointsAtTheEndsGo)
{
    CPageContent page = MatcherTest::EmptyPage();
    MatcherTest::AddLine(page, 100, 1000, u". 1.234,50 EUR.");
    addInk(page, 8);
    CWordRun run;
    run.Words = {0, 1, 2};
    run.Text = u". 1.234,50 EUR.";
    run.Box = page.Words[0].Box | page.Words[2].Box;
    const CWordRun bare = WithoutOuterPoints(page, run);
    EXPECT_EQ(TObj::CUnicodeString(bare.Text).ToUtf8(), "1.234,50 EUR");
    EXPECT_EQ(bare.Words, (std::vector<int>{1, 2}));
    EXPECT_EQ(bare.Box, TObj::CRect(page.Words[1].Box.left, 1000, page.Words[2].Box.left + 3 * 20 - 2, 1040));
    // Nothing to take: the run as it was.
    run.Text = u"1.234,50";
    run.Words = {1};
    EXPECT_EQ(WithoutOuterPoints(page, run).Box, run.Box);
}
