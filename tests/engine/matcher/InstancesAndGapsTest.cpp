// The pieces behind repeatable groups, key-value values and white gaps: which entry a
// reference with instance specifiers picks, how instances are counted against their limits,
// numbers read as values, the area beside a key, and free bands between objects.
#include "ImageObjectSearch.h"
#include "InstanceReferences.h"
#include "KeyValueSearch.h"
#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "RepeatableInstances.h"
#include "teppaobj/ObjectFactory.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

TEST(InstanceReferences, SpecifiersPickTheirInstance)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* group = root->CreateSubElement(ET_Repeatable, false, u"Rows", -1);
    IElement* cell = dynamic_cast<ICompoundElement*>(group)->CreateSubElement(ET_StaticText, false, u"Cell", -1);
    auto* target = dynamic_cast<ITemplateObject*>(cell);
    ASSERT_EQ(RepeatableGroupsOf(target).size(), 1u);
    // Instances 1 to 3 on page 1, one below the other, the newest last; instance 2 not found.
    std::vector<CPathEntry> path;
    for (int i = 1; i <= 3; i++) {
        CPathEntry e;
        e.Object = target;
        e.Page = 1;
        e.Box = TObj::CRect(100, i * 100, 300, i * 100 + 40);
        e.Null = i == 2;
        e.Instances = {i};
        path.push_back(e);
    }
    const TPathWalk walk = [&](const std::function<bool(const CPathEntry&)>& visit) {
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            if (!visit(*it))
                return;
    };
    const struct {
        std::vector<int> Specifiers;
        std::vector<int> Current;     // instance being searched in the group; empty: outside it
        bool Found;
        bool Null;
        TObj::CRect Box;
    } cases[] = {
        {{IS_LastFound}, {}, true, false, TObj::CRect(100, 300, 300, 340)},
        {{}, {}, true, false, TObj::CRect(100, 100, 300, 340)},                    // no specifier, outside: all
        {{1}, {}, true, false, TObj::CRect(100, 100, 300, 140)},
        {{2}, {}, true, true, TObj::CRect()},                                      // found as not present
        {{7}, {}, false, true, TObj::CRect()},
        {{IS_AllInstances}, {}, true, false, TObj::CRect(100, 100, 300, 340)},     // union of those present
        {{IS_CurrentInstance}, {3}, true, false, TObj::CRect(100, 300, 300, 340)},
        {{IS_CurrentInstance}, {4}, false, true, TObj::CRect()},                   // not found in this instance yet
        {{IS_CurrentInstance}, {}, true, false, TObj::CRect(100, 100, 300, 340)},  // outside the group: all
        {{}, {1}, true, false, TObj::CRect(100, 100, 300, 140)},                   // no specifier, inside: current
    };
    for (const auto& c : cases) {
        TObj::CArray<int> specifiers;
        for (int s : c.Specifiers)
            specifiers.Add(s);
        CInstanceContext current;
        if (!c.Current.empty()) {
            current.Groups = {dynamic_cast<ITemplateObject*>(group)};
            current.Numbers = c.Current;
        }
        CPathEntry result;
        const bool found = ResolveReference(walk, CElementReference(target, specifiers), current, result);
        const std::string which = c.Specifiers.empty() ? "none" : std::to_string(c.Specifiers[0]);
        EXPECT_EQ(found, c.Found) << which;
        EXPECT_EQ(result.Null, c.Null) << which;
        if (found && !c.Null)
            EXPECT_EQ(result.Box, c.Box) << which;
    }
    // A relation to instance 1 is checked only while instance 1 is searched.
    CInstanceContext second{{dynamic_cast<ITemplateObject*>(group)}, {2}};
    EXPECT_FALSE(ReferenceMayMean(CElementReference(target, TObj::CArray<int>{1}), second));
    EXPECT_TRUE(ReferenceMayMean(CElementReference(target, TObj::CArray<int>{2}), second));
    EXPECT_TRUE(ReferenceMayMean(CElementReference(target, TObj::CArray<int>{IS_LastFound}), second));
    EXPECT_TRUE(ReferenceMayMean(CElementReference(target, TObj::CArray<int>{1}), CInstanceContext()));
}

TEST(RepeatableInstances, LimitsAndQuality)
{
    CRepetitionLimits document;
    document.Min = 4;
    document.Max = 5;
    CInstanceCounter counter(document, 1000, {1, 2});
    for (int i = 0; i < 2; i++)
        counter.Add(1, 1.0);
    EXPECT_TRUE(counter.MayAddInstance());
    EXPECT_DOUBLE_EQ(counter.Quality(), 0.5);          // two of the four at least asked
    for (int i = 0; i < 3; i++)
        counter.Add(2, 0.5);
    EXPECT_FALSE(counter.MayAddInstance());             // the maximum
    EXPECT_FALSE(counter.HitCeiling());
    EXPECT_DOUBLE_EQ(counter.Quality(), 0.7);

    CRepetitionLimits perPage;
    perPage.PerPage = true;
    perPage.MinPerPage = 2;
    perPage.MaxPerPage = 2;
    CInstanceCounter pages(perPage, 1000, {1, 2});
    pages.Add(1, 1.0);
    pages.Add(1, 1.0);
    EXPECT_EQ(pages.FullPages(), std::vector<int>{1});
    EXPECT_TRUE(pages.MayAddInstance());                // page 2 still has room
    pages.Add(2, 1.0);
    EXPECT_DOUBLE_EQ(pages.Quality(), 0.5);             // page 2 has half its minimum
    pages.Add(2, 1.0);
    EXPECT_FALSE(pages.MayAddInstance());

    CInstanceCounter unlimited(CRepetitionLimits(), 3, {1});
    for (int i = 0; i < 3; i++)
        unlimited.Add(1, 1.0);
    EXPECT_FALSE(unlimited.MayAddInstance());
    EXPECT_TRUE(unlimited.HitCeiling());

    // Limits a code section sets replace the element's; per page they replace the document's.
    CRepetitionLimits fromCode;
    fromCode.FromCode(-1, -1, true);
    EXPECT_FALSE(fromCode.PerPage);
    fromCode.FromCode(1, 3, true);
    EXPECT_TRUE(fromCode.PerPage);
    EXPECT_EQ(fromCode.MaxPerPage, 3);
    EXPECT_EQ(fromCode.Max, 2147483647);
}

TEST(KeyValueSearch, NumbersAsValues)
{
    const struct {
        const char16_t* Text;
        int Min, Max;
        bool Separators;
        double ErrorPart;
        const char16_t* Digits;      // empty: not a number
    } cases[] = {
        {u"1,391.33", 4, 2147483647, true, 0, u"139133"},
        {u"1,391.33", 4, 2147483647, false, 0, u""},
        {u"1 234 567", 1, 7, true, 0, u"1234567"},
        {u"1 234 567", 1, 6, true, 0, u""},             // seven digits: too many
        {u"42", 3, 2147483647, true, 0, u""},          // too few
        {u"4O7l", 1, 2147483647, true, 0.5, u"4071"},  // letters read for digits, within the share
        {u"4O7l", 1, 2147483647, true, 0.25, u""},
        {u",5", 1, 2147483647, true, 0, u""},           // a separator must stand between digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumberValue(c.Text, c.Min, c.Max, c.Separators, c.ErrorPart), std::u16string(c.Digits))
            << TObj::CUnicodeString(c.Text).ToUtf8() << " " << c.Max << " " << c.ErrorPart;
    EXPECT_EQ(SplitVariants(u" Paid | Open\nOverdue ||"), (std::vector<std::u16string>{u"Paid", u"Open", u"Overdue"}));
}

TEST(KeyValueSearch, AreaBesideTheKeyAndAlignment)
{
    const TObj::CRect key(1000, 1000, 1200, 1040);
    CKeyValuePlacement p;
    p.MinIndent = 10;
    p.AreaSize = TObj::CSize(600, 90);
    const struct {
        int Position, Alignment;
        TObj::CRect Area;
    } cases[] = {
        {VP_Right, VA_Center, TObj::CRect(1210, 975, 1810, 1065)},
        {VP_Left, VA_LeftOrTop, TObj::CRect(390, 1000, 990, 1090)},
        {VP_Below, VA_LeftOrTop, TObj::CRect(1000, 1050, 1600, 1140)},
        {VP_Above, VA_RightOrBottom, TObj::CRect(600, 900, 1200, 990)},
    };
    for (const auto& c : cases) {
        p.Position = c.Position;
        p.Alignment = c.Alignment;
        EXPECT_EQ(ValueArea(key, p), c.Area) << c.Position;
    }
    // A value beside the key on its line lines up; one a line lower does not.
    p.Position = VP_Right;
    p.Alignment = VA_Center;
    EXPECT_DOUBLE_EQ(AlignmentQuality(key, TObj::CRect(1300, 1005, 1500, 1045), p), 1.0);
    EXPECT_LT(AlignmentQuality(key, TObj::CRect(1300, 1040, 1500, 1080), p), 0.5);
    EXPECT_EQ(ValueDistance(key, TObj::CRect(1300, 1005, 1500, 1045), p), 100);
}

TEST(WhiteGaps, BandsBetweenObjects)
{
    // Two columns of text objects with a 200-dot gutter, a speck in the gutter and a rule
    // across the bottom of the gutter.
    std::vector<CImageObject> objects;
    for (int y = 100; y < 1000; y += 60) {
        objects.push_back({TObj::CRect(100, y, 500, y + 40), IOT_Text});
        objects.push_back({TObj::CRect(700, y, 1100, y + 40), IOT_Text});
    }
    objects.push_back({TObj::CRect(590, 400, 596, 406), IOT_PunctuationMark});
    const TObj::CRect page(0, 0, 1200, 1200);
    const TObj::CRect area(0, 80, 1200, 1000);
    CWhiteGapOptions o;
    o.MinBreadth = 100;
    o.MinRelativeLength = 0.9;
    std::vector<CWhiteGap> gaps = FindWhiteGaps(objects, o, area, page);
    ASSERT_EQ(gaps.size(), 1u) << "the margins are no gaps";
    EXPECT_EQ(gaps[0].Box.left, 500);
    EXPECT_EQ(gaps[0].Box.right, 700);
    EXPECT_GE(gaps[0].Box.Height(), 900);
    // The speck blocks the gutter when marks may not be crossed: no band is long enough.
    o.CrossableKinds = 0;
    gaps = FindWhiteGaps(objects, o, area, page);
    for (const CWhiteGap& g : gaps)
        EXPECT_TRUE(g.Box.right <= 590 || g.Box.left >= 596) << g.Box.left << "-" << g.Box.right;
    // Too wide a breadth asked: nothing.
    o.CrossableKinds = IOT_PunctuationMark;
    o.MinBreadth = 250;
    EXPECT_TRUE(FindWhiteGaps(objects, o, area, page).empty());
    // Horizontal bands: the rows' gaps are 20 dots, the band above the first row is bounded
    // by the area's edge inside the page.
    o.Vertical = false;
    o.MinBreadth = 15;
    o.MinRelativeLength = 0.9;
    gaps = FindWhiteGaps(objects, o, TObj::CRect(0, 100, 1200, 400), page);
    EXPECT_GE(gaps.size(), 4u);
    for (const CWhiteGap& g : gaps)
        EXPECT_GE(g.Box.Width(), 1080);

    // Image objects by kind and size.
    CImageObjectFilter f;
    f.Kinds = IOT_Text;
    f.MinWidth = 300;
    EXPECT_EQ(FindImageObjects(objects, f, TObj::CRect(0, 0, 600, 1200)).size(), 15u);
    f.Kinds = IOT_PunctuationMark;
    f.MinWidth = 0;
    f.MaxHeight = 5;
    EXPECT_TRUE(FindImageObjects(objects, f, page).empty());
}
