// The difference layer: matched and reference boxes paired by object and instance numbers, what
// each side's box does not share with its counterpart, and tables compared cell by cell.
#include <gtest/gtest.h>

#include "FakeHypotheses.h"
#include "Layout/CDifferenceBoxLayout.h"
#include "MorvathStudio/Types.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {

class DifferenceLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetShellSettings(&settings);
        page.SetImageRect({0, 0, 2000, 3000});
        page.SetRect({0, 0, 2000, 3000});
        layer = new CDifferenceBoxLayout(&page, 0x445566);
        page.SetLayer(CPageLayers::LS_Elements, layer);
    }
    void TearDown() override
    {
        page.SetLayer(CPageLayers::LS_Elements, nullptr);
        SetShellSettings(nullptr);
    }
    static CFakeInstanceBox* Box(const CRect& rect, MorvathStudio::ITemplateObject* object, CArray<int> instances = {})
    {
        return new CFakeInstanceBox({rect}, object, std::move(instances));
    }
    static void Add(CFakeBoxes& boxes, CFakeBox* box) { boxes.Boxes.Add(CPtr<CFakeBox>(box)); }
    CDifferenceBox* At(int i) const { return static_cast<CDifferenceBox*>(layer->GetAt(i)); }

    CShellSettings settings;
    CFakeHypothesisPage page{300, 1};
    CDifferenceBoxLayout* layer = nullptr;
    CPtr<CFakeBoxes> matched{new CFakeBoxes}, etalon{new CFakeBoxes};
    CPtr<CFakeObject> same{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
    CPtr<CFakeObject> larger{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
    CPtr<CFakeObject> repeated{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
    CPtr<CFakeObject> missed{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
    CPtr<CFakeObject> absent{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
};

TEST_F(DifferenceLayerTest, PairsByObjectAndInstancesAndFillsWhatTheCounterpartMisses)
{
    Add(*matched, Box({0, 0, 100, 50}, same));
    Add(*matched, Box({0, 100, 200, 150}, larger));
    Add(*matched, Box({300, 0, 400, 50}, repeated, {1}));
    Add(*matched, Box({300, 100, 400, 150}, repeated, {2}));
    Add(*matched, Box({0, 200, 100, 250}, absent));
    matched->Boxes.Last()->NotPresent = true;
    // The reference side lists the repeated object's instances the other way round.
    Add(*etalon, Box({300, 100, 400, 150}, repeated, {2}));
    Add(*etalon, Box({300, 0, 400, 50}, repeated, {1}));
    Add(*etalon, Box({0, 100, 100, 150}, larger));
    Add(*etalon, Box({0, 0, 100, 50}, same));
    Add(*etalon, Box({500, 500, 600, 550}, missed));
    Add(*etalon, Box({0, 200, 100, 250}, absent));

    layer->Build(matched, etalon);

    const auto& grouping = *layer->GetGrouping();
    ASSERT_EQ(grouping.Size(), 5);
    ASSERT_EQ(grouping[2].Size(), 2);
    EXPECT_EQ(grouping[2][0].Etalon.Ptr(), etalon->Boxes[1].Ptr());
    EXPECT_EQ(grouping[2][1].Etalon.Ptr(), etalon->Boxes[0].Ptr());
    EXPECT_EQ(grouping[4][0].Matched, nullptr);

    // Per pair, the matched side first. The absent matched box gets no box of its own.
    ASSERT_EQ(layer->GetCount(), 10);
    const struct {
        bool etalonSide;
        CArray<CRect> difference;
    } expected[] = {
        {false, {}}, {true, {}},                            // same region on both sides
        {false, {{100, 100, 200, 150}}}, {true, {}},        // the matcher added a part
        {false, {}}, {true, {}}, {false, {}}, {true, {}},   // instances paired by number
        {true, {{0, 200, 100, 250}}},                       // missed: the absent box's counterpart
        {true, {{500, 500, 600, 550}}},                     // only in the reference layout
    };
    for (int i = 0; i < layer->GetCount(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(i)->IsEtalonSide(), expected[i].etalonSide);
        EXPECT_EQ(At(i)->GetDifferenceRects(), expected[i].difference);
        EXPECT_EQ(At(i)->GetFillColor(), expected[i].etalonSide ? settings.RemoveAreaColor : settings.AddAreaColor);
    }
}

TEST_F(DifferenceLayerTest, TablesCompareCellsByColumnObjectAndPlace)
{
    CPtr<CFakeObject> table{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
    CPtr<TObj::IObject> a{new CFakeObject(MorvathStudio::TOT_Hidden, nullptr)}, b{new CFakeObject(MorvathStudio::TOT_Hidden, nullptr)},
        c{new CFakeObject(MorvathStudio::TOT_Hidden, nullptr)};
    // Matched: columns a and b, two rows. Reference: columns a and c, same rows.
    CPtr<CFakeTableBody> found(new CFakeTableBody({0, 0, 200, 100}, table, {a, b}, {50}));
    CPtr<CFakeTableBody> marked(new CFakeTableBody({0, 0, 200, 100}, table, {a, c}, {50}));
    Add(*matched, found);
    Add(*etalon, marked);
    layer->Build(matched, etalon);

    // Two cells of each side's two columns; only the shared column a has counterparts.
    ASSERT_EQ(layer->GetCount(), 8);
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layer->GetAt(i)->GetKind(), BK_DifferenceTableCell);
        EXPECT_EQ(At(i)->IsEtalonSide(), i >= 4);
        EXPECT_EQ(layer->GetTemplateObject(layer->GetAt(i)), table.Ptr());
        const bool shared = i % 4 < 2;
        EXPECT_EQ(At(i)->GetDifferenceRects().IsEmpty(), shared);
    }

    // Against a reference box that is no table body every matched cell is filled whole.
    page.SetLayer(CPageLayers::LS_Elements, layer = new CDifferenceBoxLayout(&page, 0));
    etalon->Boxes = {CPtr<CFakeBox>(Box({0, 0, 200, 100}, table))};
    layer->Build(matched, etalon);
    ASSERT_EQ(layer->GetCount(), 5);
    for (int i = 0; i < 4; i++) EXPECT_EQ(At(i)->GetDifferenceRects(), CArray<CRect>{found->Cells()[i]->GetRegion()->GetBoundingRect()});
    EXPECT_EQ(layer->GetAt(4)->GetKind(), BK_Difference);
}

TEST_F(DifferenceLayerTest, BoxesWithoutInstanceNumbersAreRefused)
{
    Add(*matched, new CFakeBox({{0, 0, 10, 10}}, same));
    EXPECT_THROW(layer->Build(matched, etalon), TObj::CInternalException);
    EXPECT_THROW(static_cast<CTemplateObjectsLayout*>(layer)->Build(matched), TObj::CInternalException);
}

} // namespace
