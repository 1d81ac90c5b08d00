// The report list in a real window: 10,000 rows, sorting, hit tests, mouse and key selection,
// header clicks, texts on demand, label editing with a limit, drag start and check boxes.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "ostra/CDialog.h"
#include "ostra/CEdit.h"
#include "ostra/ResourceModule.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CListCtrl.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "ostra/ControlNotifications.h"

using namespace Ostra;

namespace {

// The list is created with this id and the host's message map entries are keyed by it, so both
// must use the same number or nothing gets recorded.
constexpr UINT kListId = 1201;

// The list's parent: records what the list tells it.
class CListHost : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The structures are copied, because the pointer a handler receives is only good for the
    // length of the call.
    std::vector<NMLISTVIEW> changed;
    std::vector<int> columnClicks;
    std::vector<int> activated;
    std::vector<int> dragStarts;
    std::vector<TObj::CUnicodeString> endEdits;
    // Zero leaves the editor's own limit alone; another value is set on the editor as label
    // editing begins.
    int limitOnEdit = 0;
    bool acceptEdits = true;
    int valueChanges = 0;
    // What the last info tip request came with, and what to answer (null: leave the buffer).
    NMLVGETINFOTIP lastTip;
    // Kept as a string of its own: the copy in lastTip still points at the sender's buffer, which
    // the answer below may overwrite.
    std::u16string lastTipText;
    const char16_t* tipAnswer = nullptr;

    void OnValueChanged() { valueChanges++; }
    // Saves the request and its text first and answers second, so a test sees what the list
    // offered even when the host replaces it.
    void OnGetInfoTip(NMHDR* hdr, LRESULT*)
    {
        auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(hdr);
        lastTip = *tip;
        lastTipText = tip->pszText;
        if (tipAnswer == nullptr) return;
        const std::u16string answer(tipAnswer);
        // One place of the buffer is held back for the closing null, so a longer answer is cut to
        // cchTextMax - 1 units.
        const size_t n = std::min(answer.size(), static_cast<size_t>(tip->cchTextMax - 1));
        std::copy_n(answer.begin(), n, tip->pszText);
        tip->pszText[n] = 0;
    }

    void OnItemChanged(NMHDR* hdr, LRESULT*) { changed.push_back(*reinterpret_cast<NMLISTVIEW*>(hdr)); }
    void OnColumnClick(NMHDR* hdr, LRESULT*) { columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem); }
    void OnActivate(NMHDR* hdr, LRESULT*) { activated.push_back(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem); }
    void OnBeginDrag(NMHDR* hdr, LRESULT*) { dragStarts.push_back(reinterpret_cast<NMLISTVIEW*>(hdr)->iItem); }
    // Builds the text from the row's item data and not from its index, so the text still fits the
    // row after sorting has moved it: data 458755 reads "size 458755".
    void OnGetDispInfo(NMHDR* hdr, LRESULT*)
    {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        const std::u16string text = u"size " + TObj::CUnicodeString::FromUtf8(std::to_string(info->item.lParam)).Str();
        const size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
        std::copy(text.begin(), text.begin() + static_cast<long>(n), info->item.pszText);
        info->item.pszText[n] = 0;
    }
    // The editor already exists when this notification arrives, so its limit can be set here; a
    // result of 0 lets the editing go on.
    void OnBeginLabelEdit(NMHDR* hdr, LRESULT* result)
    {
        auto* list = static_cast<CListCtrl*>(CWindow::FromHandle(hdr->hwndFrom));
        if (limitOnEdit) list->GetEditControl()->LimitText(limitOnEdit);
        *result = 0;
    }
    // A null text means the edit was cancelled and is stored as a marker, which keeps it apart
    // from an edit that ended with a text. The result tells the list whether to take the new text.
    void OnEndLabelEdit(NMHDR* hdr, LRESULT* result)
    {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        endEdits.push_back(info->item.pszText ? TObj::CUnicodeString(info->item.pszText) : TObj::CUnicodeString(u"<cancelled>"));
        *result = acceptEdits;
    }
};

BEGIN_MESSAGE_MAP(CListHost, CWindow)
    ON_NOTIFY(LVN_ITEMCHANGED, kListId, &CListHost::OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, kListId, &CListHost::OnColumnClick)
    ON_NOTIFY(LVN_ITEMACTIVATE, kListId, &CListHost::OnActivate)
    ON_NOTIFY(LVN_BEGINDRAG, kListId, &CListHost::OnBeginDrag)
    ON_NOTIFY(LVN_GETDISPINFO, kListId, &CListHost::OnGetDispInfo)
    ON_NOTIFY(LVN_BEGINLABELEDIT, kListId, &CListHost::OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, kListId, &CListHost::OnEndLabelEdit)
    ON_NOTIFY(LVN_GETINFOTIP, kListId, &CListHost::OnGetInfoTip)
    ON_CONTROL(OCN_CHANGED, kListId, &CListHost::OnValueChanged)
END_MESSAGE_MAP()

int CALLBACK_byKey(LPARAM a, LPARAM b, LPARAM descending)
{
    // Compares only the key above bit 16 and ignores the row number below it. fill() keeps keys
    // under 1000, so the difference fits an int; a nonzero third argument turns the order round.
    const int r = static_cast<int>((a >> 16) - (b >> 16));
    return descending ? -r : r;
}

// Puts the recording host between the frame and the list, since the list sends its notifications
// to its direct parent. Tests fill the list themselves and read the outcome from the list and from
// the host's vectors.
class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateFrame(u"List", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
        ASSERT_TRUE(host.Create(u"host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 360), &frame, 1));
        ASSERT_TRUE(list.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS,
            CRect(0, 0, 460, 340), &host, kListId));
        // These styles are the starting point for the tests; those that need one more add it to
        // GetExtendedStyle() so that these two stay set.
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
        list.InsertColumn(0, u"Name", LVCFMT_LEFT, 200);
        list.InsertColumn(1, u"Size", LVCFMT_RIGHT, 100);
        frame.ShowWindow(SW_SHOW);
        // Sizes and hit tests depend on the real window size, so the fixture waits for it and then
        // runs the events still queued.
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
        OstraTest::ProcessEvents();
    }
    void fill(int count)
    {
        // The fixed seed gives the same keys on each run, so a failing row can be found again.
        std::mt19937 random(11);
        for (int i = 0; i < count; i++) {
            const LPARAM key = static_cast<LPARAM>(random() % 1000);
            // The item data packs the key above bit 16 and the insertion index below it: key 7 in
            // row 3 becomes 7 * 65536 + 3 = 458755. The count must stay under 65536, or the index
            // would run into the key.
            const int row = list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, TObj::CUnicodeString::FromUtf8("page " + std::to_string(key)),
                0, 0, -1, (key << 16) | i);
            ASSERT_EQ(row, i);
            // The second column stores no text; the list asks the host for it through
            // LVN_GETDISPINFO.
            list.SetItemTextCallback(row, 1);
        }
    }
    // The x of 60 lies in the 200 pixel Name column, past the icon area at the left; callers that
    // need another column take only the y.
    CPoint rowCentre(int row)
    {
        CRect r;
        EXPECT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
        return CPoint(60, (r.top + r.bottom) / 2);
    }

    // Declared from parent to child, so destruction runs the other way: list, host, then frame.
    CFrameWindow frame;
    CListHost host;
    CListCtrl list;
};

} // namespace

TEST_F(ListCtrlTest, TenThousandRowsSortAndAnswerHitTests)
{
    fill(10000);
    ASSERT_EQ(list.GetItemCount(), 10000);
    ASSERT_TRUE(list.SortItems(&CALLBACK_byKey, 1));
    // The 1 passed to the sort asks for descending keys. Equal neighbours are allowed, because
    // 10,000 rows share at most 1000 keys.
    for (int i = 1; i < list.GetItemCount(); i++)
        ASSERT_GE(list.GetItemData(i - 1) >> 16, list.GetItemData(i) >> 16) << i;
    // Texts follow their rows; on-demand texts come from the parent.
    EXPECT_EQ(list.GetItemText(0, 0), TObj::CUnicodeString::FromUtf8("page " + std::to_string(list.GetItemData(0) >> 16)));
    EXPECT_EQ(list.GetItemText(5, 1), TObj::CUnicodeString::FromUtf8("size " + std::to_string(list.GetItemData(5))));

    // The number of whole rows depends on the font and the window, so the expected positions are
    // worked out from it rather than written down.
    const int page = list.GetCountPerPage();
    ASSERT_GT(page, 5);
    ASSERT_TRUE(list.EnsureVisible(7000, false));
    // Scrolling down stops as soon as row 7000 is the last whole row: with 20 rows a page the top
    // would be 6981.
    EXPECT_EQ(list.GetTopIndex(), 7000 - page + 1);
    UINT flags = 0;
    int subItem = -1;
    CPoint p = rowCentre(7000);
    EXPECT_EQ(list.HitTest(p, &flags, &subItem), 7000);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    EXPECT_EQ(subItem, 0);
    // With Name 200 pixels wide, x = 250 falls in Size, which runs from 200 to 300.
    EXPECT_EQ(list.HitTest(CPoint(250, p.y), &flags, &subItem), 7000);
    EXPECT_EQ(subItem, 1);
    EXPECT_EQ(list.HitTest(CPoint(60, 2), &flags), -1); // on the header
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ABOVE));

    // Scroll takes pixels, so 100 rows are turned into a distance with the model's row height; a
    // negative one moves towards the first row.
    list.Scroll(CSize(0, -100 * list.GetModel().GetRowHeight()));
    EXPECT_EQ(list.GetTopIndex(), 7000 - page + 1 - 100);
    OstraTest::ProcessEvents();
}

TEST_F(ListCtrlTest, MouseAndKeysSelectAsUsersExpect)
{
    fill(50);
    // Drops what filling the list may have reported, so that the entries checked below come from
    // the click.
    host.changed.clear();
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowCentre(3));
    OstraTest::SendMouse(&list, WM_LBUTTONUP, rowCentre(3));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_EQ(list.GetSelectionMark(), 3);
    ASSERT_FALSE(host.changed.empty());
    EXPECT_EQ(host.changed.back().iItem, 3);
    EXPECT_TRUE(host.changed.back().uNewState & LVIS_SELECTED);

    // Shift selects from the mark to the pressed row, 3 to 6, which makes four rows. The mark
    // stays at 3 as the anchor of the range.
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowCentre(6), MK_SHIFT);
    OstraTest::SendMouse(&list, WM_LBUTTONUP, rowCentre(6), MK_SHIFT);
    EXPECT_EQ(list.GetSelectedCount(), 4u);
    EXPECT_EQ(list.GetSelectionMark(), 3);
    // Control toggles the one row and leaves the others: 3, 5 and 6 remain.
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowCentre(4), MK_CONTROL);
    OstraTest::SendMouse(&list, WM_LBUTTONUP, rowCentre(4), MK_CONTROL);
    EXPECT_EQ(list.GetSelectedCount(), 3u);
    EXPECT_FALSE(list.GetItemState(4, LVIS_SELECTED));

    // A press on a selected row keeps the selection for a drag; dragging tells the parent.
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowCentre(5));
    EXPECT_EQ(list.GetSelectedCount(), 3u);
    CPoint moved = rowCentre(5);
    // The pointer has to travel some way before a press counts as a drag, and 12 pixels is enough.
    // The notification names row 5, where the button went down.
    moved.y += 12;
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, moved, MK_LBUTTON);
    EXPECT_EQ(host.dragStarts, std::vector<int>{5});
    OstraTest::SendMouse(&list, WM_LBUTTONUP, moved);
    EXPECT_EQ(list.GetSelectedCount(), 3u);

    // Down moves the focus and the selection; Enter activates.
    list.SetFocus();
    OstraTest::PressKey(&list, VK_DOWN);
    // The press on row 5 had moved the focus there, so Down leads to row 6, and the three selected
    // rows shrink to that one.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 6);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    OstraTest::PressKey(&list, VK_RETURN);
    EXPECT_EQ(host.activated, std::vector<int>{6});
    // A double click activates the row under the pointer, whichever row had the focus before.
    OstraTest::SendMouse(&list, WM_LBUTTONDBLCLK, rowCentre(8));
    EXPECT_EQ(host.activated, (std::vector<int>{6, 8}));

    // Clicking below the last row clears the selection.
    while (list.GetItemCount() > 5) list.DeleteItem(list.GetItemCount() - 1);
    // Five rows do not reach the bottom of the client, so a point 3 pixels above its edge is on no
    // row.
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, CPoint(60, list.GetClientRect().bottom - 3));
    EXPECT_EQ(list.GetSelectedCount(), 0u);
}

TEST_F(ListCtrlTest, HeaderClicksAndColumnOrder)
{
    fill(3);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    // The header's object is a header wherever it is looked up from.
    EXPECT_EQ(dynamic_cast<CHeaderCtrl*>(CWindow::FromHandle(header->GetSafeHwnd())), header);
    EXPECT_EQ(header->GetItemCount(), 2);
    OstraTest::ClickHeaderColumn(header, 1);
    EXPECT_EQ(host.columnClicks, std::vector<int>{1});

    // The array lists column indices from left to right, so {1, 0} shows Size before Name while
    // both keep their indices.
    const int order[] = {1, 0};
    ASSERT_TRUE(list.SetColumnOrderArray(2, order));
    int read[2] = {};
    ASSERT_TRUE(list.GetColumnOrderArray(read, 2));
    EXPECT_EQ(read[0], 1);
    CRect nameRect;
    ASSERT_TRUE(header->GetItemRect(0, &nameRect));
    EXPECT_EQ(nameRect.left, 100); // the size column comes first now
    int subItem = -1;
    // Size now covers x from 0 to 100, so x = 50 reports column 1, the column's index and not its
    // place on screen.
    list.HitTest(CPoint(50, rowCentre(0).y), nullptr, &subItem);
    EXPECT_EQ(subItem, 1);
    // An order must name each column once; this one repeats 0 and leaves out 1. It is refused, and
    // the order {1, 0} stays in force, as the check after the next insertion shows.
    const int bad[] = {0, 0};
    EXPECT_FALSE(list.SetColumnOrderArray(2, bad));

    // A column described in full, with a header image and a display position.
    LVCOLUMN state;
    // The mask says which fields count. Without LVCF_ORDER the iOrder of 0 below would not be a
    // request for the first place.
    state.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_IMAGE | LVCF_ORDER;
    state.text = u"State";
    state.cx = 40;
    state.fmt = LVCFMT_CENTER | LVCFMT_IMAGE;
    state.iImage = 3;
    state.iOrder = 0;
    ASSERT_EQ(list.InsertColumn(2, state), 2);
    LVCOLUMN described;
    ASSERT_TRUE(list.GetColumn(2, &described));
    EXPECT_EQ(described.text, TObj::CUnicodeString(u"State"));
    EXPECT_EQ(described.iImage, 3);
    EXPECT_EQ(described.iOrder, 0);
    // The format also carries the image flag, so only the alignment bits are compared.
    EXPECT_EQ(described.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
    int three[3] = {};
    list.GetColumnOrderArray(three, 3);
    // The new column has index 2 but takes the first place and pushes the earlier order {1, 0} to
    // the right.
    EXPECT_EQ(std::vector<int>(three, three + 3), (std::vector<int>{2, 1, 0}));
    HDITEM item;
    // The header is asked by column index too: item 2 is State although it is shown first.
    ASSERT_TRUE(header->GetItem(2, &item));
    EXPECT_EQ(item.iImage, 3);
    EXPECT_EQ(item.cxy, 40);
}

TEST_F(ListCtrlTest, LabelEditingHonoursTheLimitAndTheParentsAnswer)
{
    fill(5);
    host.limitOnEdit = 6;
    // The begin notification is sent inside this call, so the host's limit is already in place
    // when the editor is returned.
    CEdit* edit = list.EditLabel(2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetLimitText(), 6);
    // The whole text is selected first, so the replacement starts from nothing and the limit of 6
    // cuts "renamed page" to "rename".
    edit->SetSel(0, -1);
    edit->ReplaceSel(u"renamed page", true);
    EXPECT_EQ(edit->GetWindowText(), TObj::CUnicodeString(u"rename"));
    OstraTest::PressKey(edit, VK_RETURN);
    OstraTest::ProcessEvents();
    // The editor is gone once the edit has ended and the events have run, so the old pointer must
    // not be used; each later edit takes a new one.
    EXPECT_EQ(list.GetEditControl(), nullptr);
    EXPECT_EQ(host.endEdits, std::vector<TObj::CUnicodeString>{u"rename"});
    EXPECT_EQ(list.GetItemText(2, 0), TObj::CUnicodeString(u"rename"));

    // Refused by the parent, or cancelled: the text stays.
    host.acceptEdits = false;
    edit = list.EditLabel(2);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"other");
    OstraTest::PressKey(edit, VK_RETURN);
    OstraTest::ProcessEvents();
    // The refused edit has ended like an accepted one, so editing the same row can start again.
    edit = list.EditLabel(2);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"third");
    OstraTest::PressKey(edit, VK_ESCAPE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(list.GetItemText(2, 0), TObj::CUnicodeString(u"rename"));
    // The refused edit is reported as well, which makes three entries: accepted, refused and
    // cancelled.
    ASSERT_EQ(host.endEdits.size(), 3u);
    EXPECT_EQ(host.endEdits[2], TObj::CUnicodeString(u"<cancelled>"));
}

TEST_F(ListCtrlTest, CheckBoxesToggleFromTheirImage)
{
    // Added to the styles already set, as SetExtendedStyle would otherwise be given the check
    // boxes alone and lose full row selection.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    fill(3);
    EXPECT_FALSE(list.GetCheck(1));
    CRect r;
    list.GetItemRect(1, &r, LVIR_BOUNDS);
    // Eight pixels in from the row's left edge lies on the check box; rowCentre() with its x of 60
    // would hit the label and select the row.
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, CPoint(r.left + 8, (r.top + r.bottom) / 2));
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(list.GetSelectedCount(), 0u); // the check box does not select
    // The user's toggles tell the parent the value changed, the program's do not.
    EXPECT_EQ(host.valueChanges, 1);
    // Space toggles the focused row, so the focus is set without selecting anything.
    list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    OstraTest::PressKey(&list, VK_SPACE);
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_EQ(host.valueChanges, 2);
    list.SetCheck(1, false);
    EXPECT_EQ(host.valueChanges, 2);
    EXPECT_FALSE(list.GetCheck(1));
    ASSERT_FALSE(host.changed.empty());
    // State image 1 is the empty box and 2 the ticked one, so clearing the check of row 1 reports
    // 2 as the old state.
    EXPECT_EQ(host.changed.back().uOldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
}

TEST_F(ListCtrlTest, ColumnsFitTheirTextsAndTipsShowCutRows)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_INFOTIP);
    list.InsertItem(0, u"short");
    list.InsertItem(1, u"a row whose text is a good deal longer than the others");
    // The pointer first leaves the rows for the header, so that hovering over the same row twice
    // asks for a tip twice.
    auto hover = [this](int row) {
        OstraTest::SendMouse(&list, WM_MOUSEMOVE, CPoint(5, 5)); // over the header: no row
        OstraTest::SendMouse(&list, WM_MOUSEMOVE, CPoint(20, rowCentre(row).y));
    };
    // Cut rows come with their text; whole rows with an empty buffer.
    list.SetColumnWidth(0, 60);
    hover(1);
    EXPECT_EQ(host.lastTip.iItem, 1);
    // No flag means that the text is cut on screen. The host gives no answer here, so the list's
    // own text becomes the tip.
    EXPECT_EQ(host.lastTip.dwFlags, 0u);
    EXPECT_EQ(host.lastTipText, u"a row whose text is a good deal longer than the others");
    EXPECT_EQ(OstraTest::GetToolTipText(&list).Str(), host.lastTipText);

    // Fitted to its texts, no row of the column is cut any more.
    ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    const int fitted = list.GetColumnWidth(0);
    EXPECT_GT(fitted, 60);
    hover(1);
    // LVGIT_UNFOLDED says that the row is shown whole, so the list offers no text and no tip
    // appears.
    EXPECT_EQ(host.lastTip.dwFlags, LVGIT_UNFOLDED);
    EXPECT_TRUE(host.lastTipText.empty());
    EXPECT_TRUE(OstraTest::GetToolTipText(&list).IsEmpty());
    list.DeleteItem(1);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    // With the long row gone only "short" is left to measure, so the same call now gives a
    // narrower column.
    EXPECT_LT(list.GetColumnWidth(0), fitted);

    // The parent's answer is the tip, cut to the buffer; an empty answer shows none.
    const std::u16string longTip(3000, u'x');
    // The host keeps only the pointer, so longTip has to live until the last hover that uses it.
    host.tipAnswer = longTip.c_str();
    hover(0);
    // 3000 units are cut by the host to the buffer size less one for the closing null.
    EXPECT_EQ(OstraTest::GetToolTipText(&list).Str(), std::u16string(INFOTIPSIZE - 1, u'x'));
    host.tipAnswer = u"";
    list.SetColumnWidth(0, 10);
    hover(0);
    // The column of 10 pixels cuts even "short", so the list does offer its text; the host notes
    // it before overwriting the buffer.
    EXPECT_EQ(host.lastTipText, u"short");
    EXPECT_TRUE(OstraTest::GetToolTipText(&list).IsEmpty());

    // With the caption: a wide caption sets the width; the last column fills the list.
    list.SetColumnWidth(1, 30);
    LVCOLUMN info;
    // Only the caption is marked as given, so the other fields of the structure are not taken
    // over.
    info.mask = LVCF_TEXT;
    info.text = u"A caption much wider than any of its cells";
    list.SetColumn(0, info);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    EXPECT_GT(list.GetColumnWidth(0), list.GetColumnWidth(1));
    list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    // For the last column this width means the room left over, so the two columns together are as
    // wide as the client.
    EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1), list.GetModel().GetClientSize().cx);
}

// Columns wider than the list bring a horizontal scroll bar, and narrowed again take it away: the
// list and its header are then laid out over its whole client, also where the display server
// settles the client with no size event of its own (scroll bars drawn over the rows).
TEST_F(ListCtrlTest, TheLayoutFollowsTheClientWhenAScrollBarComesAndGoes)
{
    fill(3);
    // The width is read only after the layout has caught up with the client, since the checks
    // below are measured against it.
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return list.GetModel().GetClientSize().cx == list.GetClientRect().Width(); }, 5000));
    const int full = list.GetClientRect().Width();
    list.SetColumnWidth(0, full + 200);
    OstraTest::ProcessEvents();
    // Size adds its 100 pixels: before, the columns were 300 wider than the client; now they total
    // full - 50, and no scroll bar is needed.
    list.SetColumnWidth(0, full - 150);
    // Three widths have to agree: the client is back to its full width, the model is laid out for
    // it, and the header spans it.
    const auto settled = [&] {
        const int client = list.GetClientRect().Width();
        return client == full && list.GetModel().GetClientSize().cx == client &&
            list.GetHeaderCtrl()->GetWindowRect().Width() == client;
    };
    // The client may settle later than the events run so far, so the state is polled for up to
    // five seconds instead of checked once.
    EXPECT_TRUE(OstraTest::WaitUntil(settled, 5000))
        << list.GetClientRect().Width() << " wide, laid out for " << list.GetModel().GetClientSize().cx;
}

TEST(ListCtrlInTemplate, SubclassedListTakesOverTheTemplatesControl)
{
    // A static local loads the module once per process and keeps the result when the test is
    // repeated.
    static const bool loaded = LoadResourceModule(TObj::CUnicodeString::FromUtf8(OSTRA_WIDGET_MODULE));
    ASSERT_TRUE(loaded);
    CFrameWindow frame;
    ASSERT_TRUE(frame.CreateFrame(u"Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300)));
    CDialog dialog;
    ASSERT_TRUE(dialog.Create("IPP_SH_TEST_ADVANCED", &frame));
    // Before a list object subclasses it, the control answers as a list through a wrapper.
    auto* wrapper = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(1204));
    // The cast succeeds only if the control made from the template is wrapped as a list and not as
    // a plain window.
    ASSERT_NE(wrapper, nullptr);
    wrapper->InsertColumn(0, u"Name", LVCFMT_LEFT, 120);
    wrapper->InsertItem(0, u"kept");

    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(1204, &dialog));
    // The column and row added through the wrapper must be found through the new object, so taking
    // over the control keeps its contents.
    EXPECT_EQ(list.GetColumnCount(), 1);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), TObj::CUnicodeString(u"kept"));
    // The template's single selection holds.
    list.InsertItem(1, u"second");
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting row 1 takes the selection away from row 0, so the style from the template also
    // applies to the new object.
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    // The window goes before the object: the object is left empty, not dangling.
    dialog.DestroyWindow();
    EXPECT_EQ(list.GetSafeHwnd(), nullptr);
    EXPECT_EQ(list.GetItemCount(), 0);
    // The object can still be used without a window, and the count of 1 shows that the old column
    // went with the control.
    list.InsertColumn(0, u"again");
    EXPECT_EQ(list.GetColumnCount(), 1);
}
