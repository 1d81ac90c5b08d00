// Matching from the batch, without windows: the cut into document groups, the orientation
// switches, and a match that meets a running batch command.
#include <gtest/gtest.h>

#include "StudioProjectSupport.h"
#include "StudioTestSupport.h"
#include "MorvathStudio/IPage.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/MatchingGroups.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

TEST(MatchingGroups, PagesOfOneDocumentInARowFormOneGroup)
{
    const struct {
        std::vector<int> Documents;
        std::vector<int> Sizes;
    } cases[] = {
        {{0, 0, 1, 0, 0, 2}, {2, 1, 2, 1}},
        // Pages without a document go one at a time.
        {{-1, -1, 5, 5}, {1, 1, 2}},
        {{-1, 7, -1}, {1, 1, 1}},
        {{3}, {1}},
        {{}, {}},
    };
    // Only neighbours are joined: in the first case document 0 comes back after document 1 and
    // starts a new group, giving 2, 1, 2, 1. The sizes add up to the number of pages.
    for (const auto& c : cases) EXPECT_EQ(MatchingGroups::CutByDocument(c.Documents), c.Sizes);
}

TEST(MatchingParams, OrientationSettingsGoToTheThreeSwitches)
{
    StudioProjects::RegisterEngineModules();
    CScratchSettings scratch;
    CShellSettings settings;
    SetShellSettings(&settings);
    const struct {
        bool Correct;
        // A bit mask: 2 alone turns on the upside-down check, 5 the other two switches. With
        // Correct false the mask has no effect, as 7 shows.
        unsigned long Params;
        bool Rotation, UpsideDown, Deskew;
    } cases[] = {
        {false, 7, false, false, false},
        {true, 5, true, false, true},
        {true, 2, false, true, false},
        {true, 0, false, false, false},
    };
    for (const auto& c : cases) {
        settings.ShouldCorrectOrientation = c.Correct;
        settings.CorrectOrientationParams = c.Params;
        CPtr<FormLayout::IPageAnalysisParams> params = CreateObject<FormLayout::IPageAnalysisParams>(ON_PageAnalysisParams);
        // All three start switched on, so an expected false proves that the call clears the switch
        // and does not just leave it alone.
        params->SetDetectRotation(true);
        params->SetDetectUpsideDown(true);
        params->SetDeskew(true);
        CBatch::FillPageAnalysisParams(params);
        EXPECT_EQ(params->GetDetectRotation(), c.Rotation) << c.Params;
        EXPECT_EQ(params->GetDetectUpsideDown(), c.UpsideDown) << c.Params;
        EXPECT_EQ(params->GetDeskew(), c.Deskew) << c.Params;
    }
    // The installed pointer refers to a local object, so it is taken back before that object goes.
    SetShellSettings(nullptr);
}

TEST(MatchingCommands, AMatchDuringAnotherBatchCommandIsDroppedSilently)
{
    StudioProjects::RegisterEngineModules();
    StudioProjects::CScratchFolder folder;
    CScratchSettings scratch;
    CShellSettings settings;
    SetShellSettings(&settings);
    CProject project;
    project.Open(StudioProjects::MakeProject(folder, "Matching.zqm", 2), false, true, nullptr);
    ASSERT_TRUE(project.IsOpen());
    CBatch* batch = project.GetBatch();
    CPageItems pages;
    // The list must have pages in it, since an empty one raises a different exception, checked
    // further down.
    for (int i = 0; i < batch->GetPageItemCount(); i++) pages.Add(CPtr<IPageItem>(batch->GetPageItem(i)->GetEnginePageItem()));
    {
        // Stands for the other running command; the match is refused with CUserException for as
        // long as this guard lives.
        CBatchOperationGuard running;
        EXPECT_THROW(batch->MatchTemplate(pages), CUserException);
    }
    // The refused match must not leave the batch marked as busy once the outer guard has gone.
    EXPECT_FALSE(CBatchOperationGuard::IsActive());
    // An empty list is a caller's mistake.
    EXPECT_THROW(batch->MatchTemplate(CPageItems()), CInternalException);
    // The project is closed while the settings are still installed, and only then is the pointer
    // cleared.
    project.Close(nullptr);
    SetShellSettings(nullptr);
}

} // namespace
