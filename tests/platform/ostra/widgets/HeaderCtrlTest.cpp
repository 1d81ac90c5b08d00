// The header of a report list with an object of the program's own attached: it sees the
// header's notifications before the list and can keep a divider from moving.
#include <gtest/gtest.h>

#include "ostra/CBitmap.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"

using namespace Ostra;

namespace {

// Refuses every divider drag and counts what it was offered.
class CFixedHeader : public CHeaderCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    int beginTracks = 0;
    bool refuse = true;
    void OnBeginTrack(NMHDR*, LRESULT* result)
    {
        beginTracks++;
        *result = refuse ? 1 : 0;
    }
};

BEGIN_MESSAGE_MAP(CFixedHeader, CHeaderCtrl)
    ON_NOTIFY_REFLECT(HDN_BEGINTRACK, &CFixedHeader::OnBeginTrack)
END_MESSAGE_MAP()

class HeaderCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateFrame(u"Header", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
        ASSERT_TRUE(list.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 460, 260), &frame, 1301));
        list.InsertColumn(0, u"Name", LVCFMT_LEFT, 150);
        list.InsertColumn(1, u"Size", LVCFMT_LEFT, 100);
        frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
        OstraTest::ProcessEvents();
    }
    // Presses the divider after the first column, drags it 40 pixels right and lets go.
    void dragFirstDivider()
    {
        CHeaderCtrl* header = list.GetHeaderCtrl();
        CRect item;
        ASSERT_TRUE(header->GetItemRect(0, &item));
        const int y = item.CenterPoint().y;
        OstraTest::SendMouse(header, WM_LBUTTONDOWN, CPoint(item.right - 1, y), MK_LBUTTON);
        OstraTest::SendMouse(header, WM_MOUSEMOVE, CPoint(item.right + 40, y), MK_LBUTTON);
        OstraTest::SendMouse(header, WM_LBUTTONUP, CPoint(item.right + 40, y));
        OstraTest::ProcessEvents();
    }

    CFrameWindow frame;
    CListCtrl list;
};

} // namespace

TEST_F(HeaderCtrlTest, AHeaderOfItsOwnDecidesWhetherADividerMoves)
{
    // The plain header lets the divider go where it is dragged.
    dragFirstDivider();
    EXPECT_EQ(list.GetColumnWidth(0), 190);
    // The header's own divider moved with the column: it can be dragged again from there.
    dragFirstDivider();
    EXPECT_EQ(list.GetColumnWidth(0), 230);

    CFixedHeader header;
    ASSERT_TRUE(header.SubclassWindow(list.GetHeaderCtrl()->GetSafeHwnd()));
    EXPECT_EQ(list.GetHeaderCtrl(), &header);
    dragFirstDivider();
    EXPECT_EQ(header.beginTracks, 1);
    EXPECT_EQ(list.GetColumnWidth(0), 230);

    header.refuse = false;
    dragFirstDivider();
    EXPECT_EQ(header.beginTracks, 2);
    EXPECT_EQ(list.GetColumnWidth(0), 270);
    header.UnsubclassWindow();
}

// A column of pictures too narrow for its caption shows the picture alone, not the caption's
// first letter; the whole caption is in the tip, and shows again once the column is wide enough.
TEST_F(HeaderCtrlTest, ANarrowPictureColumnShowsNoCutCaption)
{
    CBitmap picture;
    ASSERT_TRUE(picture.CreateBitmap(16, 16));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1));
    ASSERT_EQ(images.Add(&picture, RGB(255, 0, 255)), 0);
    list.SetImageList(&images, LVSIL_HEADER);
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_IMAGE;
    column.text = u"Recognized";
    column.cx = 30;
    column.fmt = LVCFMT_LEFT | LVCFMT_IMAGE;
    column.iImage = 0;
    ASSERT_EQ(list.InsertColumn(0, column), 0);
    OstraTest::ProcessEvents();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    EXPECT_TRUE(OstraTest::GetHeaderColumnTitle(header, 0).IsEmpty());
    // Columns without a picture keep their caption however narrow.
    EXPECT_EQ(OstraTest::GetHeaderColumnTitle(header, 1).Str(), u"Name");
    CRect item;
    ASSERT_TRUE(header->GetItemRect(0, &item));
    OstraTest::SendMouse(header, WM_MOUSEMOVE, item.CenterPoint());
    EXPECT_EQ(OstraTest::GetToolTipText(header).Str(), u"Recognized");

    for (int i = 0; i < 3; i++) dragFirstDivider();
    EXPECT_EQ(list.GetColumnWidth(0), 150);
    EXPECT_EQ(OstraTest::GetHeaderColumnTitle(header, 0).Str(), u"Recognized");
    list.SetImageList(nullptr, LVSIL_HEADER);
}
