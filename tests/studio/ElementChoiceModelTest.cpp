// The instance choices of the element choice dialog, without its window:
//   Layout { Header { Date }, Items (repeatable) { Row (repeatable) { Amount } }, Total,
//            Lines (repeatable) { Line } }
#include <gtest/gtest.h>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/ElementChoiceModel.h"
#include "Project/RepeatableElementSupport.h"
#include "ReferenceLayoutFixture.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

// Adds a second repeatable group, Lines, beside the base layout's Items. Neither encloses the
// other, so tests can compare an owner's own groups with a foreign one.
class ElementChoiceModelTest : public ReferenceLayoutFixture {
protected:
    ITemplateObject* lines = nullptr;
    ITemplateObject* line = nullptr;
    void SetUp() override
    {
        // The base must run first, since it sets up the root that Lines is added to.
        ReferenceLayoutFixture::SetUp();
        lines = Add(ET_Repeatable, u"Lines", root);
        line = Add(ET_StaticText, u"Line", lines);
    }
    static CUnicodeString Text(const CElementChoiceModel& model) { return FormatElementReference(model.GetResult()); }
};

// The owner, Amount, lies in Row inside Items. Groups around the owner start at the current
// instance, while a foreign group such as Lines starts at the last found one.
TEST_F(ElementChoiceModelTest, AnOwnerInsideAGroupMayMeanItsCurrentInstance)
{
    CElementChoiceModel model(amount, -1);
    EXPECT_EQ(model.GetRoot(), root);
    EXPECT_EQ(model.GetItemText(items), u"Items.CurrentInstance");
    // No repeatable group is named by this item, so its text has no instance part.
    EXPECT_EQ(model.GetItemText(date), u"Date");
    model.Select(items);
    EXPECT_TRUE(model.OffersCurrentInstance());
    model.Select(line);
    EXPECT_FALSE(model.OffersCurrentInstance());
    EXPECT_EQ(Text(model), u"Lines.LastFound.Line");
    // The owner may not refer to itself: its item is greyed, another element's is not.
    EXPECT_TRUE(model.IsGreyed(amount));
    EXPECT_FALSE(model.IsGreyed(date));
}

// Total lies outside the groups. All instances chosen on Items carries over to Row, while a
// narrower choice on Row takes Items out of all instances too.
TEST_F(ElementChoiceModelTest, AllInstancesSpreadsInwardAndLeavingItResetsTheOuterGroups)
{
    CElementChoiceModel model(total, -1);
    model.Select(items);
    model.ChangeInstance(IS_AllInstances);
    EXPECT_EQ(model.GetChoice(row), IS_AllInstances);
    model.Select(amount);
    EXPECT_EQ(Text(model), u"Items.AllInstances.Row.AllInstances.Amount");
    model.ChangeInstance(IS_LastFound); // the group of Amount is Row
    EXPECT_EQ(Text(model), u"Items.LastFound.Row.LastFound.Amount");
    // A plain number picks that instance. Items is no longer at all instances, so it keeps its
    // last found choice.
    model.ChangeInstance(3);
    EXPECT_EQ(Text(model), u"Items.LastFound.Row.Instance(3).Amount");
    // Every reference the choices build parses back to itself.
    CElementReference parsed;
    EXPECT_TRUE(ParseElementReference(Text(model), parsed, layout));
    EXPECT_TRUE(parsed == model.GetResult());
}

// Both groups start at the current instance. Moving the inner Row away leaves Items alone, but
// choosing the current Row brings Items back to its current instance, as a current row exists only
// within it.
TEST_F(ElementChoiceModelTest, CurrentInstanceCoversTheEnclosingGroups)
{
    CElementChoiceModel model(amount, -1);
    model.Select(amount);
    model.ChangeInstance(IS_LastFound);
    EXPECT_EQ(Text(model), u"Items.CurrentInstance.Row.LastFound.Amount");
    model.Select(items);
    model.ChangeInstance(IS_LastFound);
    EXPECT_EQ(model.GetChoice(row), IS_LastFound);
    model.Select(row);
    model.ChangeInstance(IS_CurrentInstance);
    EXPECT_EQ(model.GetChoice(items), IS_CurrentInstance);
}

// With a block as owner, groups start at all instances instead of the last found one.
TEST_F(ElementChoiceModelTest, ABlockReadsEveryInstanceAndPreselectionFollowsTheReference)
{
    auto* blocks = EngineObjectAs<IBlocks>(layout->GetBlocks());
    auto* block = EngineObjectAs<ITemplateObject>(blocks->CreateBlock(BT_Text, false, -1));
    CElementChoiceModel fromBlock(block, -1);
    EXPECT_EQ(fromBlock.GetItemText(row), u"Row.AllInstances");
    EXPECT_EQ(fromBlock.GetItemText(lines), u"Lines.AllInstances");

    CElementChoiceModel model(total, -1);
    CElementReference reference;
    // An exact outer instance with all inner ones is a valid mix, because all instances spreads
    // only inward.
    ASSERT_TRUE(ParseElementReference(u"Items.Instance(2).Row.AllInstances.Amount", reference, layout));
    model.SetReference(reference);
    // Setting a reference also moves the selection to its element, and the result gives back the
    // same instances.
    EXPECT_EQ(model.GetSelected(), amount);
    EXPECT_TRUE(model.GetResult() == reference);
    // Amount lies in two repeatable groups, Items and Row, but this reference carries one
    // instance, so the model throws instead of filling in the other.
    EXPECT_THROW(model.SetReference(CElementReference(amount, {IS_LastFound})), TObj::CInternalException);
}

} // namespace
