// A demo window with a report list, a tree with icons and a modeless property sheet, kept as a
// screenshot (build/screenshots/ostra-widgets-demo.png, the lower right part of the screen) for a
// person to look at.
#include <gtest/gtest.h>

#include <iostream>

#include "WidgetFixture.h"
#include "ostra/CBitmap.h"
#include "ostra/CBrush.h"
#include "ostra/CDC.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CGraphics.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "ostra/CPen.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/CTreeCtrl.h"

using namespace Ostra;

namespace {

// Draws a strip of icons, cuts it into one image list, and shares that list between a tree, a
// report list and a property sheet shown together. The strip's background is filled with this mask
// colour, which the image list treats as transparent, so no icon may use it for drawing. The list
// is filled and sorted before rows are selected, and the sheet is created after the frame is
// shown. The result is a screenshot; the checks mostly confirm that the windows and images were
// made.
constexpr COLORREF kMask = RGB(255, 0, 255);

// One icon set in four rows: normal, greyed, marked, and a small variant; 16 x 16 each.
void drawIcons(CBitmap& strip)
{
    strip.CreateBitmap(64, 64);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&strip);
    dc.FillSolidRect(CRect(0, 0, 64, 64), kMask);
    const COLORREF colours[4][4] = {
        {RGB(230, 180, 40), RGB(250, 250, 250), RGB(40, 110, 200), RGB(60, 160, 90)},
        {RGB(170, 170, 170), RGB(215, 215, 215), RGB(150, 150, 150), RGB(160, 160, 160)},
        {RGB(230, 120, 40), RGB(255, 240, 200), RGB(200, 40, 60), RGB(30, 120, 160)},
        {RGB(120, 90, 20), RGB(200, 200, 200), RGB(20, 60, 120), RGB(20, 90, 50)},
    };
    for (int row = 0; row < 4; row++) {
        // An icon's index in the image list is row * 4 + kind: 6 is row 1, kind 2, the greyed
        // field, and 10 is the same field in the marked row.
        for (int kind = 0; kind < 4; kind++) {
            const int x = kind * 16, y = row * 16;
            CPen outline(PS_SOLID, 1, RGB(60, 60, 60));
            CBrush fill(colours[row][kind]);
            dc.SelectObject(&outline);
            dc.SelectObject(&fill);
            switch (kind) {
            case 0: { // folder
                // The tab's lower edge lies on y + 4, the top of the folder's body, so the two
                // shapes join.
                const CPoint tab[] = {{x + 1, y + 4}, {x + 6, y + 4}, {x + 7, y + 2}, {x + 1, y + 2}};
                dc.Polygon(tab, 4);
                dc.Rectangle(CRect(x + 1, y + 4, x + 15, y + 14));
                break;
            }
            case 1: // page with lines
                dc.Rectangle(CRect(x + 3, y + 1, x + 13, y + 15));
                // The offsets are 4, 7 and 10, which gives three lines one pixel high.
                for (int l = 4; l < 13; l += 3) dc.FillSolidRect(CRect(x + 5, y + l, x + 11, y + l + 1), RGB(90, 90, 90));
                break;
            case 2: // field
                dc.Rectangle(CRect(x + 1, y + 4, x + 15, y + 12));
                dc.FillSolidRect(CRect(x + 3, y + 6, x + 9, y + 10), RGB(255, 255, 255));
                break;
            default: { // table
                dc.Rectangle(CRect(x + 1, y + 2, x + 15, y + 14));
                // The outline is drawn with the dark pen first; the white one then draws two
                // horizontal lines and one vertical, for three rows of two cells.
                CPen grid(PS_SOLID, 1, RGB(255, 255, 255));
                dc.SelectObject(&grid);
                dc.MoveTo(x + 2, y + 6);
                dc.LineTo(x + 14, y + 6);
                dc.MoveTo(x + 2, y + 10);
                dc.LineTo(x + 14, y + 10);
                dc.MoveTo(x + 8, y + 3);
                dc.LineTo(x + 8, y + 13);
                break;
            }
            }
            // The mark is a 5 x 5 square in the lower right corner. It ends at x + 16 and y + 16,
            // so it does not spill into the neighbouring icon.
            if (row == 2) dc.FillSolidRect(CRect(x + 11, y + 11, x + 16, y + 16), RGB(220, 30, 30));
        }
    }
    // The casts pick the overload, since a bare nullptr would fit pen, brush and bitmap alike. The
    // strip lives on in the caller after this device context is gone.
    dc.SelectObject(static_cast<CPen*>(nullptr));
    dc.SelectObject(static_cast<CBrush*>(nullptr));
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
}

// Compares the numbers stored with the rows. They lie between 0 and 99, so the difference fits an
// int, and a negative one puts the first row ahead.
int CALLBACK_byName(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); }

} // namespace

TEST_F(WidgetFixture, DemoWindowWithListTreeAndSheet)
{
    CBitmap strip;
    drawIcons(strip);
    // Declared before the tree, the list and the sheet that use it, so it is destroyed after them.
    CImageList icons;
    ASSERT_TRUE(icons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1));
    // Add returns the index of the first new image, 0 in an empty list. The 64 x 64 strip is cut
    // into 16 x 16 pieces, which makes the 16 images checked next.
    ASSERT_EQ(icons.Add(&strip, kMask), 0);
    ASSERT_EQ(icons.GetImageCount(), 16);

    CFrameWindow frame;
    // Bottom right of the screen: gui tests run side by side on one display, and the others
    // open their windows at the top left.
    ASSERT_TRUE(frame.CreateFrame(u"Ostra widgets", WS_OVERLAPPEDWINDOW, CRect(700, 575, 1590, 995)));
    CWindow host;
    // The host is as large as the frame's outer rectangle, 890 x 420, so it covers the client area
    // whatever the borders take.
    ASSERT_TRUE(host.Create(u"host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 890, 420), &frame, 1));

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(static_cast<DWORD>(WS_VISIBLE) | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
        CRect(8, 8, 260, 405), &host, 10));
    tree.SetImageList(&icons, TVSIL_NORMAL);
    HTREEITEM invoice = tree.InsertItem(u"Invoice layout", 0, 0);
    HTREEITEM header = tree.InsertItem(u"Header block", 3, 3, invoice);
    tree.InsertItem(u"Invoice number", 2, 2, header);
    tree.InsertItem(u"Invoice date", 2, 2, header);
    // Image 6 is the greyed field, paired with the cut state set below so that icon and text both
    // look disabled.
    HTREEITEM vendor = tree.InsertItem(u"Vendor name (disabled)", 6, 6, header);
    tree.SetItemState(vendor, TVIS_CUT, TVIS_CUT);
    HTREEITEM lines = tree.InsertItem(u"Line items", 3, 3, invoice);
    tree.SetItemState(lines, TVIS_BOLD, TVIS_BOLD);
    tree.InsertItem(u"Amount", 10, 10, lines);
    tree.InsertItem(u"Total", 2, 2, invoice);
    tree.InsertItem(u"Credit note layout", 0, 0);
    // Expanded after the children are in place, as an item without children has nothing to open.
    tree.Expand(invoice, TVE_EXPAND);
    tree.Expand(header, TVE_EXPAND);
    tree.Expand(lines, TVE_EXPAND);
    tree.SelectItem(header);

    CListCtrl list;
    // LVS_SHOWSELALWAYS keeps the selected rows visible when the focus goes to another window,
    // such as the sheet.
    ASSERT_TRUE(list.CreateEx(WS_EX_CLIENTEDGE, static_cast<DWORD>(WS_VISIBLE) | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(270, 8, 880, 405), &host, 11));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_CHECKBOXES);
    list.SetImageList(&icons, LVSIL_SMALL);
    list.InsertColumn(0, u"Page", LVCFMT_LEFT, 200);
    list.InsertColumn(1, u"Size", LVCFMT_RIGHT, 80);
    list.InsertColumn(2, u"Recognised layout with a long caption", LVCFMT_LEFT, 150);
    list.InsertColumn(3, u"Status", LVCFMT_CENTER, 150);
    const char16_t* layouts[] = {u"Invoice layout", u"Credit note layout", u"(none)"};
    const char16_t* states[] = {u"Matched", u"Needs review", u"Not matched"};
    for (int i = 0; i < 40; i++) {
        // 37 and 100 share no factor, so the 40 rows get different numbers, in mixed order: 0, 37,
        // 74, 11. The same number goes into the name and the row's data, so sorting by data also
        // sorts by name. Every third row uses image 1 + 4 = 5, the greyed page, matching its "Not
        // matched" status.
        const int row = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, i,
            TObj::CUnicodeString::FromUtf8("scan-" + std::to_string(1000 + (i * 37) % 100) + ".tif"), 0, 0, 1 + (i % 3 == 2 ? 4 : 0),
            (i * 37) % 100);
        list.SetItemText(row, 1, TObj::CUnicodeString::FromUtf8(std::to_string(40 + i * 7) + " KB"));
        list.SetItemText(row, 2, layouts[i % 3]);
        list.SetItemText(row, 3, states[i % 3]);
        // Rows made with i = 1, 5, 9 and so on stay unchecked, 10 of the 40.
        list.SetCheck(row, i % 4 != 1);
    }
    // Sorting comes before the selection below, which goes by position: rows 2 and 3 are then
    // scan-1006.tif and scan-1007.tif.
    list.SortItems(&CALLBACK_byName, 0);
    list.SetSortIndicator(0, true);
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    list.SetInsertMark(6, false);

    frame.ShowWindow(SW_SHOW);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
    list.SetFocus();

    CPropertySheet sheet(u"Properties of Header block");
    CPropertyPage general("IPP_SH_TEST_GENERAL"), advanced("IPP_SH_TEST_ADVANCED"), notes("IPP_SH_TEST_NOTES");
    sheet.AddPage(&general);
    sheet.AddPage(&advanced);
    sheet.AddPage(&notes);
    sheet.SetImageList(&icons);
    sheet.SetPageImage(0, 3);
    sheet.SetPageImage(1, 2);
    ASSERT_TRUE(sheet.Create(&frame));
    // Its own width and height are passed back in, so the sheet moves but keeps the size Create
    // gave it.
    sheet.MoveWindow(1150, 20, sheet.GetWindowRect().Width(), sheet.GetWindowRect().Height());
    // Possible right after Create because the first page is shown then and has its controls.
    general.SetDlgItemText(1101, u"Header block");
    // Fails in one case: the page is modified while Apply is disabled. Whether setting the text
    // marks the page is left open.
    EXPECT_TRUE(sheet.IsButtonEnabled(ID_APPLY_NOW) || !general.IsModified());

    const std::string path = OstraTest::SaveScreenshot("ostra-widgets-demo");
    EXPECT_FALSE(path.empty()) << "the screenshot could not be taken";
    std::cout << "screenshot: " << path << "\n";
    // The pages are declared after the sheet and so destroyed first; closing the window here
    // happens while they still exist.
    sheet.DestroyWindow();
}
