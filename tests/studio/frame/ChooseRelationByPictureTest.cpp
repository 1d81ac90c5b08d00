// The chooser of a relation by picture in real windows.
#include "Dialogs/ChooseRelationByPictureDialog.h"
#include "Dialogs/RelationControlIds.h"
#include "MainFrameFixture.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/RelationPictures.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;

namespace {

using ChooseRelationByPictureTest = MainFrameFixture;

// The picture row selected in a page's grid; -1 for none.
int SelectedRow(CChooseRelationByPicturePP* page)
{
    CRelationImagesListView& list = page->GetPictures();
    const int item = list.GetNextItem(-1, LVNI_SELECTED);
    return item < 0 ? -1 : list.GetPictureRow(item);
}

TEST_F(ChooseRelationByPictureTest, OpensOnTheChoiceAndConfirmsTheSameSideForAWholeElement)
{
    CChooseRelationByPictureDialog sheet(RT_LeftOf, RP_Whole, frame);
    int row = -2;
    OstraTest::RunSoon([&] {
        row = SelectedRow(sheet.FindPage(RT_LeftOf));
        OstraTest::SaveScreenshot("relation-chooser");
        sheet.PressButton(IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(row, RPR_SameSide);
    int type = -1, part = -1;
    sheet.GetRelation(type, part);
    EXPECT_EQ(type, RT_LeftOf);
    EXPECT_EQ(part, RP_Left);
}

TEST_F(ChooseRelationByPictureTest, ActivatingAPictureOfAnotherPageChoosesItAndCloses)
{
    CChooseRelationByPictureDialog sheet(RT_Above, RP_YCenter, frame);
    int centre = -2, aboveAfter = -2;
    OstraTest::RunSoon([&] {
        EXPECT_EQ(sheet.GetActivePage(), sheet.FindPage(RT_Above));
        centre = SelectedRow(sheet.FindPage(RT_Above));
        CChooseRelationByPicturePP* below = sheet.FindPage(RT_Below);
        sheet.SetActivePage(below);
        OstraTest::ProcessEvents();
        CRelationImagesListView& list = below->GetPictures();
        list.SetItemState(RPR_OppositeSide, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        OstraTest::ProcessEvents();
        aboveAfter = SelectedRow(sheet.FindPage(RT_Above));
        CRect rect;
        list.GetItemRect(RPR_OppositeSide, &rect, 0);
        OstraTest::SendMouse(&list, WM_LBUTTONDBLCLK, rect.CenterPoint());
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(centre, RPR_Center);
    // Only one page shows a selected picture.
    EXPECT_EQ(aboveAfter, -1);
    int type = -1, part = -1;
    sheet.GetRelation(type, part);
    EXPECT_EQ(type, RT_Below);
    EXPECT_EQ(part, RP_Top);
}

} // namespace
