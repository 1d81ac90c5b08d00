// Numbers the recogniser split over words: an amount right of its label is read whole, never as
// its last group, however the words fall; a number in the column before it is no part of it.
#include "CLayoutMatcher.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/FieldPageLayouts.h"
#include "engine/matcher/MatcherTestPages.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

std::string totalRead(const std::vector<std::pair<int, std::u16string>>& pieces)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    IElement* label = MatcherTest::AddLabel(layout, u"TotalLabel", u"Grand Total");
    IElement* total = MatcherTest::AddFieldRightOf(layout, ET_Currency, u"Total", label);
    CPageContent page = MatcherTest::EmptyPage();
    MatcherTest::AddLine(page, 200, 1000, u"Grand Total");
    for (const auto& [x, text] : pieces)
        MatcherTest::AddLine(page, x, 1000, text);
    page.BuildLines();
    MatcherTest::CQuietReport report;
    CLayoutMatcher matcher(layout, {&page}, &report);
    for (const CMatchedBox& b : matcher.MatchAlternative(0).Boxes)
        if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(total))
            for (const CBoxProperty& p : b.Properties)
                if (p.Name == u"Value")
                    return p.Value.ToUtf8();
    return {};
}

} // namespace

TEST(SplitNumbers, AnAmountIsReadWholeWhereverTheRecogniserSplitIt)
{
    // Words set as AddLine sets them: 20 dots a letter, 20 a space.
    const struct {
        std::vector<std::pair<int, std::u16string>> Pieces;
        const char* Value;
    } cases[] = {
        {{{600, u"31,666.27 EUR"}}, "31666.27"},
        {{{600, u"31,666 27 EUR"}}, "31666.27"},    // the point lost
        {{{600, u"31,666. 27 EUR"}}, "31666.27"},   // the space after it
        {{{600, u"31, 666.27 EUR"}}, "31666.27"},
        {{{600, u"1,204, 331.75"}}, "1204331.75"},
        {{{600, u"$ 12,345 00"}}, "12345.00"},
        // A quantity a column away is no group of the amount.
        {{{600, u"2"}, {1200, u"27.50 EUR"}}, "27.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(totalRead(c.Pieces), c.Value) << TObj::CUnicodeString(c.Pieces.back().second).ToUtf8();
}
