/*
 * Checks the rules behind the toolbar bands apart from any window: their order and style in the
 * settings, the resource ids for a band, the band swap that follows a change of studio state, and
 * the commands behind the combo boxes. The first test makes a round trip, changing loaded bands,
 * saving them and loading them again from the same scratch settings. The others compare results
 * with fixed tables, and bands, modes or indexes outside the accepted ones must throw.
 */
#include <gtest/gtest.h>

#include "Shared/CToolbarBands.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CSetup.h"

using namespace TObj;
using namespace ToolbarBands;

namespace {

// Joins the band numbers in array order, so bands 2, 4, 7, 3, 8 read "24738". This is unambiguous
// while each number has one digit.
std::string order(const CArray<CToolbarBandInfo>& bands)
{
    std::string text;
    for (const CToolbarBandInfo& b : bands) text += std::to_string(b.Band);
    return text;
}

TEST(ToolbarBandsTest, FirstStartAndStoredOrder)
{
    // Must exist before the first LoadBands, so that the load finds no stored bands and gives the
    // starting order.
    CScratchSettings scratch;
    CArray<CToolbarBandInfo> bands = LoadBands();
    EXPECT_EQ(order(bands), "24738");
    EXPECT_EQ(bands[0].Style, 641u); // bands 2 and 3 begin new rows
    // The index is a place in the row, not a band number; band 3 merely happens to stand at index
    // 3 in 24738.
    EXPECT_EQ(bands[3].Style, 641u);
    EXPECT_EQ(bands[1].Style, 640u);
    EXPECT_EQ(bands[1].Width, -1);

    // The user moved band 3 to the front and widened band 7.
    for (CToolbarBandInfo& b : bands) {
        // Just the Position field changes and the array keeps its order; the new order, 32478,
        // appears after saving and loading.
        if (b.Band == 3) b.Position = 0;
        if (b.Band == 7) b.Width = 240;
    }
    bands.Add({5, 641, 6, 99}); // never stored
    SaveBands(bands);
    EXPECT_EQ(CSetup<CUnicodeString>(u"Shell\\Frames\\Toolbar", u"Index 3", CUnicodeString()).Get().ToUtf8(), "0");
    EXPECT_EQ(CSetup<CUnicodeString>(u"Shell\\Frames\\Toolbar", u"Style 2", CUnicodeString()).Get().ToUtf8(), "641");
    EXPECT_TRUE(CSetup<CUnicodeString>(u"Shell\\Frames\\Toolbar", u"Size 5", CUnicodeString()).Get().IsEmpty());

    const CArray<CToolbarBandInfo> again = LoadBands();
    EXPECT_EQ(order(again), "32478");
    // In the new order 3, 2, 4, 7, 8, index 3 holds band 7, the one that was widened.
    EXPECT_EQ(again[3].Width, 240);
}

TEST(ToolbarBandsTest, ResourcesByBandAndSubMode)
{
    const CToolbarResources general = GetResources(2, false, true);
    EXPECT_EQ(general.Toolbar, 223u);
    EXPECT_EQ(general.Images[0], 193u);
    EXPECT_EQ(general.Images[1], 193u);
    EXPECT_EQ(general.Images[2], 194u);
    // The two calls for band 4 differ in the last flag alone, and that is enough to select another
    // image list.
    EXPECT_EQ(GetResources(4, true, true).Images[0], 439u);
    EXPECT_EQ(GetResources(4, true, false).Images[0], 424u);
    EXPECT_EQ(GetResources(5, true, true).Images[2], 423u);
    EXPECT_EQ(GetResources(7, true, false).Toolbar, 195u);
    EXPECT_THROW(GetResources(1, false, true), CInternalException);
    EXPECT_THROW(GetResources(9, false, true), CInternalException);
}

TEST(ToolbarBandsTest, ToolBandFollowsTheStudiosState)
{
    struct {
        int mode;
        bool training, classifier, changes;
        int source, target;
        bool layoutModeShown;
    } const cases[] = {
        {SM_ProjectOpened, false, false, false, 0, 0, false}, // a layout project keeps band 4
        {SM_ProjectClosing, false, false, false, 0, 0, true},
        {SM_ProjectOpened, false, true, true, 4, 6, false},
        {SM_ProjectClosing, false, true, true, 6, 4, true},
        {SM_TrainingChanged, true, false, true, 4, 5, false},
        {SM_TrainingChanged, false, false, true, 5, 4, true},
    };
    for (const auto& c : cases) {
        CToolbarBandSwitch bandSwitch;
        EXPECT_EQ(GetSwitch(c.mode, c.training, c.classifier, bandSwitch), c.changes) << c.mode;
        // Source and target are compared just for rows that expect a swap; otherwise the content
        // of bandSwitch has no meaning here.
        if (c.changes) {
            EXPECT_EQ(bandSwitch.Source, c.source);
            EXPECT_EQ(bandSwitch.Target, c.target);
        }
        EXPECT_EQ(IsLayoutModeBandShown(c.mode, c.training), c.layoutModeShown) << c.mode;
    }
    CToolbarBandSwitch ignored;
    EXPECT_THROW(GetSwitch(3, false, false, ignored), CInternalException);
}

TEST(ToolbarBandsTest, ComboCommands)
{
    // Index and command do not run in parallel: index 0 gives 40521 and index 3 gives 40520,
    // although 40520 is the first item in the list.
    EXPECT_EQ(GetLayoutModeCommand(0), 40521u);
    EXPECT_EQ(GetLayoutModeCommand(3), 40520u);
    EXPECT_THROW(GetLayoutModeCommand(4), CInternalException);
    EXPECT_EQ(GetLayoutModeItems()[0].Command, 40520u);
    EXPECT_EQ(GetScaleItems().Size(), 10);
    EXPECT_EQ(GetScaleItems().Last().Command, 40461u);
}

} // namespace
