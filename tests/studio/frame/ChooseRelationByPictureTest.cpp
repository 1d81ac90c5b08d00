// The chooser of a relation by picture in real windows.
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "MainFrameFixture.h"
#include "PageMouseSupport.h"
#include "RealInputSupport.h"
#include "XdotoolSupport.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/RelationFormats.h"
#include "Project/RelationPictures.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

using ChooseRelationByPictureTest = MainFrameFixture;

// The picture row selected in a page's grid; -1 for none.
int SelectedRow(CChooseRelationByPicturePP* page)
{
    CRelationImagesListView& list = page->GetPictures();
    // Searching after index -1 starts at the first item. The item found is turned into a picture
    // row by the list, so callers can compare the result with the RPR_ constants.
    const int item = list.GetNextItem(-1, LVNI_SELECTED);
    return item < 0 ? -1 : list.GetPictureRow(item);
}

TEST_F(ChooseRelationByPictureTest, OpensOnTheChoiceAndConfirmsTheSameSideForAWholeElement)
{
    // The whole element has no picture row of its own here: the sheet opens on the same-side
    // picture, and OK then gives RP_Left rather than the RP_Whole handed in.
    CChooseRelationByPictureDialog sheet(RT_LeftOf, RP_Whole, frame);
    // SelectedRow gives -1 for no selection, so -2 still tells a step that never ran from an empty
    // grid.
    int row = -2;
    // Queued before DoModal, because DoModal returns only once the sheet is closed. The steps run
    // while the sheet is up and have to end by closing it.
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
        // The page is turned to and events are processed before its list is used, since a page
        // need not have a window until it is first shown.
        sheet.SetActivePage(below);
        OstraTest::ProcessEvents();
        CRelationImagesListView& list = below->GetPictures();
        // The row constant serves directly as the item index here. The second argument pair is the
        // mask: just the selected and focused bits change.
        list.SetItemState(RPR_OppositeSide, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        OstraTest::ProcessEvents();
        // Read after the events, so that the choice made on the Below page has had its chance to
        // clear the picture on the Above page.
        aboveAfter = SelectedRow(sheet.FindPage(RT_Above));
        CRect rect;
        list.GetItemRect(RPR_OppositeSide, &rect, 0);
        // The message goes to the list in its own client coordinates. No button is pressed
        // afterwards: the double click itself must end DoModal with IDOK.
        OstraTest::SendMouse(&list, WM_LBUTTONDBLCLK, rect.CenterPoint());
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(centre, RPR_Center);
    // Only one page shows a selected picture.
    EXPECT_EQ(aboveAfter, -1);
    int type = -1, part = -1;
    sheet.GetRelation(type, part);
    EXPECT_EQ(type, RT_Below);
    // A picture row is relative to the page's direction. The opposite side is the top for Below,
    // while for LeftOf it is the right.
    EXPECT_EQ(part, RP_Top);
}

// A tab clicked with the mouse takes the choice along in its picture row: its picture shows
// selected, the definition line states it at once, and OK gives it.
TEST_F(ChooseRelationByPictureTest, TheDefinitionLineFollowsTheTabClicked)
{
    // RP_Right on the LeftOf page is the opposite-side row. Carried over to Below, the same row
    // means RP_Top, which is what the definition line, the selected row and the result are checked
    // against.
    CChooseRelationByPictureDialog sheet(RT_LeftOf, RP_Right, frame);
    CUnicodeString shown;
    int row = -2;
    OstraTest::RunSoon([&] {
        ASSERT_TRUE(OstraTest::WaitForWindowSize(&sheet));
        CChooseRelationByPicturePP* below = sheet.FindPage(RT_Below);
        // The rectangle is in screen coordinates, as the real pointer needs. An empty one would
        // give a meaningless click point, hence the check before the click.
        const CRect tab = OstraTest::GetTabTitleOnScreen(&sheet, sheet.GetPageIndex(below));
        ASSERT_FALSE(tab.IsRectEmpty());
        ClickAt("the Below tab", tab.CenterPoint());
        // Put together from the program's own message and text functions instead of a literal, so
        // a change of wording does not fail the test.
        const CUnicodeString expected =
            CMessage("MSG_SH_RELATION_DEFENITION_INCORRECT_OFFSET").SubstParam(GetRelationDefinitionText(RT_Below), GetRelationPartDefinitionText(RP_Top));
        // The click is handled some time later and the page may have no window until then, so the
        // handle is tested before the text is read. The result of the wait is not used: after a
        // timeout the checks below report what is shown.
        OstraTest::WaitUntil([&] { return below->GetSafeHwnd() && below->GetDlgItemText(IDC_RELATION_PICTURE_DEFINITION) == expected; }, 5000);
        EXPECT_EQ(sheet.GetActivePage(), below);
        // Without a window the text counts as empty, which fails the comparison instead of asking
        // a missing window for its control.
        shown = below->GetSafeHwnd() ? below->GetDlgItemText(IDC_RELATION_PICTURE_DEFINITION) : CUnicodeString();
        EXPECT_EQ(shown.ToUtf8(), expected.ToUtf8());
        row = SelectedRow(below);
        sheet.PressButton(IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(row, RPR_OppositeSide);
    int type = -1, part = -1;
    sheet.GetRelation(type, part);
    EXPECT_EQ(type, RT_Below);
    EXPECT_EQ(part, RP_Top);
}

// The same double click with the real mouse, on a page the user has turned to.
TEST_F(ChooseRelationByPictureTest, ARealDoubleClickOnAPictureChoosesItAndCloses)
{
    CChooseRelationByPictureDialog sheet(RT_Above, RP_YCenter, frame);
    OstraTest::RunSoon([&] {
        // The click point is worked out in screen coordinates, so the sheet must have reached its
        // place first; a later move would leave the pointer beside the picture.
        ASSERT_TRUE(WaitUntilPlaced(&sheet));
        CChooseRelationByPicturePP* below = sheet.FindPage(RT_Below);
        sheet.SetActivePage(below);
        OstraTest::ProcessEvents();
        CRelationImagesListView& list = below->GetPictures();
        CRect rect;
        list.GetItemRect(RPR_OppositeSide, &rect, 0);
        CPoint at = rect.CenterPoint();
        // Converts the point in place. The real mouse works on the screen, unlike SendMouse in the
        // tests above, which takes client coordinates.
        list.ClientToScreen(&at);
        DoubleClickAt("Relation by picture: a double click on a picture", at);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    int type = -1, part = -1;
    sheet.GetRelation(type, part);
    EXPECT_EQ(type, RT_Below);
    EXPECT_EQ(part, RP_Top);
}

TEST_F(ChooseRelationByPictureTest, TheGridHeaderKeepsItsColumnsAndNamesTheColumnUnderThePointer)
{
    CChooseRelationByPictureDialog sheet(RT_RightOf, RP_Right, frame);
    CUnicodeString overZero, outside;
    // The two widths start out different, so the comparison at the end fails if the steps in the
    // sheet never ran.
    int widthBefore = -1, widthAfter = -2, headerWidth = 0, columnsWidth = 0;
    bool ownHeader = false;
    OstraTest::RunSoon([&] {
        CRelationImagesListView& list = sheet.FindPage(RT_RightOf)->GetPictures();
        CHeaderWithFixedColumnsAndToolTip& header = list.GetHeader();
        ownHeader = list.GetHeaderCtrl() == &header;
        CRect zero;
        header.GetItemRect(2, &zero);
        OstraTest::SendMouse(&header, WM_MOUSEMOVE, zero.CenterPoint());
        overZero = header.GetToolTipText();
        for (int column = 0; column < list.GetColumnCount(); column++) columnsWidth += list.GetColumnWidth(column);
        headerWidth = header.GetClientRect().Width();
        // Two pixels inside the header's right end, which lies past the last column only while the
        // columns together are narrower than that.
        OstraTest::SendMouse(&header, WM_MOUSEMOVE, CPoint(headerWidth - 2, zero.CenterPoint().y));
        outside = header.GetToolTipText();
        // A divider dragged with the mouse stays where it is.
        widthBefore = list.GetColumnWidth(1);
        CRect negative;
        header.GetItemRect(1, &negative);
        const int y = negative.CenterPoint().y;
        // The press lands one pixel inside the right edge of column 1, on its divider. A header
        // that let it move would widen the column by the 30 pixels dragged past the edge.
        OstraTest::SendMouse(&header, WM_LBUTTONDOWN, CPoint(negative.right - 1, y), MK_LBUTTON);
        OstraTest::SendMouse(&header, WM_MOUSEMOVE, CPoint(negative.right + 30, y), MK_LBUTTON);
        OstraTest::SendMouse(&header, WM_LBUTTONUP, CPoint(negative.right + 30, y));
        OstraTest::ProcessEvents();
        widthAfter = list.GetColumnWidth(1);
        sheet.PressButton(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(ownHeader);
    EXPECT_EQ(overZero, CMessage("MSG_SH_RELATION_LIST_VIEW_ZERO_COL").UnicodeStr());
    // Makes sure the second pointer position really was beyond the columns; otherwise an empty tip
    // would say nothing about the space outside them.
    ASSERT_LT(columnsWidth, headerWidth - 2);
    EXPECT_TRUE(outside.IsEmpty());
    EXPECT_EQ(widthAfter, widthBefore);
}

TEST_F(ChooseRelationByPictureTest, WithoutTheLegendTheSheetIsNarrowerUntilTheBoxIsTicked)
{
    // The full width is measured on a sheet of its own, which is gone before the setting changes.
    // This relies on the fixture's settings starting with the legend shown.
    int wide = 0;
    {
        CChooseRelationByPictureDialog sheet(RT_LeftOf, RP_Left, frame);
        OstraTest::RunSoon([&] {
            wide = sheet.GetWindowRect().Width();
            sheet.PressButton(IDCANCEL);
        });
        sheet.DoModal();
    }
    // Set before the second sheet is constructed, so that it opens without the legend. Ticking the
    // box must turn the setting on again, which the last check looks at.
    settings.ShouldShowChooseRelationByPictureLegend = false;
    CChooseRelationByPictureDialog sheet(RT_LeftOf, RP_Left, frame);
    int narrow = 0, legend = 0, pageNarrow = 0, pageWide = 0, widened = 0;
    bool hiddenOnFirst = false, hiddenOnLater = false, shownOnBoth = false;
    OstraTest::RunSoon([&] {
        CChooseRelationByPicturePP* first = sheet.FindPage(RT_LeftOf);
        narrow = sheet.GetWindowRect().Width();
        legend = first->GetLegendWidthDelta(true);
        pageNarrow = first->GetWindowRect().Width();
        hiddenOnFirst = !first->GetDlgItem(1711)->IsWindowVisible() && !first->IsDlgButtonChecked(IDC_RELATION_PICTURE_LEGEND_CHECK);
        // A page made later opens without its legend too.
        CChooseRelationByPicturePP* later = sheet.FindPage(RT_Above);
        sheet.SetActivePage(later);
        OstraTest::ProcessEvents();
        hiddenOnLater = !later->GetDlgItem(1716)->IsWindowVisible();
        // The box is ticked on the later page only. The first page must then show its legend and
        // have grown by the same width when it is turned to again.
        OstraTest::ClickButton(later, IDC_RELATION_PICTURE_LEGEND_CHECK);
        OstraTest::ProcessEvents();
        widened = sheet.GetWindowRect().Width();
        // Read before turning back: a window inside a hidden page counts as not visible, whatever
        // its own state.
        const bool shownOnLater = later->GetDlgItem(1716)->IsWindowVisible();
        sheet.SetActivePage(first);
        OstraTest::ProcessEvents();
        pageWide = first->GetWindowRect().Width();
        shownOnBoth = shownOnLater && first->GetDlgItem(1711)->IsWindowVisible();
        sheet.PressButton(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_GT(legend, 0);
    EXPECT_EQ(narrow, wide - legend);
    EXPECT_TRUE(hiddenOnFirst);
    EXPECT_TRUE(hiddenOnLater);
    EXPECT_EQ(widened, wide);
    EXPECT_EQ(pageWide, pageNarrow + legend);
    EXPECT_TRUE(shownOnBoth);
    EXPECT_TRUE(settings.ShouldShowChooseRelationByPictureLegend);
}

// The user drags the sheet about while hiding and showing the legend: the page and its check box
// come back to where they were, whenever in the layout the manager moves the sheet.
TEST_F(ChooseRelationByPictureTest, TheLegendShownAgainPutsThePageBackWhileTheSheetIsDragged)
{
    CChooseRelationByPictureDialog sheet(RT_LeftOf, RP_Left, frame);
    std::vector<CRect> before, after;
    // Starts true so that the loop below is entered; the first move the window manager does not
    // carry out ends it.
    bool moved = true;
    OstraTest::RunSoon([&] {
        CChooseRelationByPicturePP* page = sheet.FindPage(RT_LeftOf);
        // Collects the places of the page and its check box. They are compared after the sheet has
        // moved, so they must be relative to the parent window and not to the screen.
        auto places = [page] {
            std::vector<CRect> found;
            for (CWindow* window : {static_cast<CWindow*>(page), page->GetDlgItem(IDC_RELATION_PICTURE_LEGEND_CHECK)}) {
                WINDOWPLACEMENT placement{};
                EXPECT_TRUE(window->GetWindowPlacement(&placement));
                found.emplace_back(placement.rcNormalPosition);
            }
            return found;
        };
        // Where the legend shown again puts the check box with the sheet left in place.
        for (int time = 0; time < 2; time++) {
            OstraTest::ClickButton(page, IDC_RELATION_PICTURE_LEGEND_CHECK);
            OstraTest::ProcessEvents();
        }
        before = places();
        // An even number of clicks leaves the legend shown, as it was when the first places were
        // taken. Time 0 hides it with a move to (420, 330), time 1 shows it with a move to (60,
        // 40), and so on up to time 39.
        for (int time = 0; time < 40 && moved; time++) {
            // The click follows the request without waiting for the sheet to settle, so the move
            // can arrive in the middle of the layout.
            moved = OstraTest::AskWindowManagerToMove(&sheet, time % 2 ? CPoint(60, 40) : CPoint(420, 330));
            OstraTest::ClickButton(page, IDC_RELATION_PICTURE_LEGEND_CHECK);
            OstraTest::ProcessEvents();
            // The sheet's new width is the manager's to give, as a user's next click waits for.
            EXPECT_TRUE(OstraTest::WaitForWindowSize(&sheet));
        }
        after = places();
        sheet.PressButton(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(moved);
    EXPECT_TRUE(settings.ShouldShowChooseRelationByPictureLegend);
    EXPECT_EQ(after, before);
}

// The user drags the sheet's lower right corner far to the left: the sheet stops where the shown
// page's controls still show whole, the legend's frame with the legend and the check box without
// it, and without the legend it stops narrower.
TEST_F(ChooseRelationByPictureTest, ADraggedCornerStopsWhereThePageShowsWhole)
{
    CChooseRelationByPictureDialog sheet(RT_LeftOf, RP_Left, frame);
    struct Seen {
        int ControlRight = 0; // the page's rightmost control, in the page
        int PageWidth = 0;
        int SheetWidth = 0;
    };
    std::vector<Seen> seen;
    int legend = 0;
    OstraTest::RunSoon([&] {
        CChooseRelationByPicturePP* page = sheet.FindPage(RT_LeftOf);
        legend = page->GetLegendWidthDelta(true);
        // The order matters: the first pass measures with the legend, the second hides it by a
        // click and then has the check box as the rightmost control. The last check relies on
        // seen[0] being the wider sheet.
        for (UINT rightmost : {IDC_RELATION_PICTURE_LEGEND_FRAME, IDC_RELATION_PICTURE_LEGEND_CHECK}) {
            if (rightmost == IDC_RELATION_PICTURE_LEGEND_CHECK) {
                OstraTest::ClickButton(page, IDC_RELATION_PICTURE_LEGEND_CHECK);
                OstraTest::ProcessEvents();
            }
            EXPECT_TRUE(OstraTest::WaitForWindowSize(&sheet));
            // The rectangle includes the frame the window manager draws, so two pixels in from its
            // lower right corner is where the sheet can be gripped for resizing.
            const CRect framed = OstraTest::GetFramedRectOnServer(&sheet);
            const CPoint grip(framed.right - 2, framed.bottom - 2);
            // Only x changes, so the drag asks for a narrower sheet at the same height.
            EXPECT_TRUE(runXdotool(DragPressAndMove(grip, CPoint(grip.x - 700, grip.y))));
            EXPECT_TRUE(runXdotool(DragRelease));
            // The final size arrives after the release, so it is awaited and laid out before the
            // three widths are taken.
            EXPECT_TRUE(OstraTest::WaitForWindowSize(&sheet));
            OstraTest::ProcessEvents();
            // The control's right edge is in the page's coordinates, so it can be compared
            // directly with the width of the page's client area.
            seen.push_back({page->GetDlgItem(rightmost)->GetRectInParent().right, page->GetClientRect().Width(), sheet.GetWindowRect().Width()});
        }
        EXPECT_FALSE(OstraTest::SaveScreenshot("relation-chooser-dragged-narrow").empty());
        sheet.PressButton(IDCANCEL);
    });
    sheet.DoModal();
    // Both entries are needed before they are indexed below; a sheet closed early would leave
    // fewer.
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) EXPECT_LE(s.ControlRight, s.PageWidth) << "the page is cut";
    // The narrowest sheet must shrink by exactly the legend's width: if it stops at 600 with a
    // legend of 180, it has to stop at 420 without.
    EXPECT_EQ(seen[1].SheetWidth, seen[0].SheetWidth - legend);
}

} // namespace
