// The tree control in a real window: walking visible items, bold and greyed items, hit tests,
// drop marks as state images, label editing with a length limit.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ostra/CEdit.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CTreeCtrl.h"

using namespace Ostra;

namespace {

// Puts a tree control in a host window inside a frame and checks both what the tree answers and
// what it tells its parent. Notifications carrying kTreeId reach the host's handlers, which record
// item data and final label texts. The host's limit and accept members steer label editing, so a
// test sets them before it starts an edit. The fixture builds five collapsed items, and the tests
// expand, mark, drag or rename them from there.
constexpr UINT kTreeId = 1500;

class CTreeHost : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    int limit = 0;
    bool accept = true;
    std::vector<TObj::CUnicodeString> ends;
    std::vector<DWORD_PTR> selections;
    std::vector<DWORD_PTR> drags;
    void OnBeginEdit(NMHDR* hdr, LRESULT* result)
    {
        auto* tree = static_cast<CTreeCtrl*>(CWindow::FromHandle(hdr->hwndFrom));
        // The edit control already exists when this notification arrives, so its limit can be set
        // here. A limit of 0 leaves the control's own. The zero result lets the editing go on.
        if (limit) tree->GetEditControl()->LimitText(limit);
        *result = 0;
    }
    void OnEndEdit(NMHDR* hdr, LRESULT* result)
    {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(hdr);
        // The text is null when an edit is cancelled; the marker keeps one entry for every edit
        // that ended. The result then tells the tree whether to take the new text.
        ends.push_back(info->item.pszText ? TObj::CUnicodeString(info->item.pszText) : TObj::CUnicodeString(u"<cancelled>"));
        *result = accept;
    }
    void OnBeginDrag(NMHDR* hdr, LRESULT*) { drags.push_back(static_cast<DWORD_PTR>(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.lParam)); }
    // Items are recognised by their data rather than by handle, so total shows up as 77.
    void OnSelChanged(NMHDR* hdr, LRESULT*) { selections.push_back(static_cast<DWORD_PTR>(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.lParam)); }
};

BEGIN_MESSAGE_MAP(CTreeHost, CWindow)
    ON_NOTIFY(TVN_BEGINLABELEDIT, kTreeId, &CTreeHost::OnBeginEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, kTreeId, &CTreeHost::OnEndEdit)
    ON_NOTIFY(TVN_SELCHANGED, kTreeId, &CTreeHost::OnSelChanged)
    ON_NOTIFY(TVN_BEGINDRAG, kTreeId, &CTreeHost::OnBeginDrag)
END_MESSAGE_MAP()

class TreeCtrlTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ASSERT_TRUE(frame.CreateFrame(u"Tree", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 400)));
        ASSERT_TRUE(host.Create(u"host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 360), &frame, 1));
        ASSERT_TRUE(tree.Create(static_cast<DWORD>(WS_VISIBLE) | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
            CRect(0, 0, 360, 340), &host, kTreeId));
        // The shape is layout with block and total below it, field below block, and second as
        // another root. The handles are kept because the tests address items by them.
        layout = tree.InsertItem(u"Layout", 0, 0);
        block = tree.InsertItem(u"Header block", 1, 1, layout);
        field = tree.InsertItem(u"Invoice number", 2, 2, block);
        total = tree.InsertItem(u"Total", 2, 2, layout);
        second = tree.InsertItem(u"Second layout", 0, 0);
        tree.SetItemData(total, 77);
        frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
        OstraTest::ProcessEvents();
    }
    std::vector<HTREEITEM> visible()
    {
        std::vector<HTREEITEM> items;
        // The walk goes through items whose parents are expanded and ends at null. The window has
        // room for the five rows, so nothing is scrolled out at the top.
        for (HTREEITEM i = tree.GetFirstVisibleItem(); i; i = tree.GetNextVisibleItem(i)) items.push_back(i);
        return items;
    }

    CFrameWindow frame;
    CTreeHost host;
    CTreeCtrl tree;
    HTREEITEM layout = nullptr, block = nullptr, field = nullptr, total = nullptr, second = nullptr;
};

} // namespace

TEST_F(TreeCtrlTest, WalkingFollowsWhatIsExpanded)
{
    EXPECT_EQ(tree.GetRootItem(), layout);
    EXPECT_EQ(tree.GetParentItem(layout), nullptr);
    EXPECT_EQ(tree.GetParentItem(field), block);
    EXPECT_EQ(tree.GetChildItem(layout), block);
    EXPECT_EQ(tree.GetNextSiblingItem(block), total);
    EXPECT_EQ(tree.GetPrevSiblingItem(second), layout);
    EXPECT_EQ(tree.GetCount(), 5u);

    EXPECT_EQ(visible(), (std::vector<HTREEITEM>{layout, second}));
    tree.Expand(layout, TVE_EXPAND);
    EXPECT_EQ(visible(), (std::vector<HTREEITEM>{layout, block, total, second}));
    tree.Expand(block, TVE_EXPAND);
    EXPECT_EQ(visible(), (std::vector<HTREEITEM>{layout, block, field, total, second}));
    // The item above total is field, the last shown descendant of its previous sibling, and not
    // block itself.
    EXPECT_EQ(tree.GetPrevVisibleItem(total), field);
    EXPECT_EQ(tree.GetPrevVisibleItem(block), layout);
    // Layout is expanded at this point, so the toggle collapses it and hides the whole branch,
    // including the still expanded block.
    tree.Expand(layout, TVE_TOGGLE);
    EXPECT_EQ(visible(), (std::vector<HTREEITEM>{layout, second}));
    EXPECT_EQ(tree.GetPrevVisibleItem(second), layout);
    EXPECT_TRUE(tree.GetItemState(block, TVIS_EXPANDED)); // inner items keep their state
}

TEST_F(TreeCtrlTest, StatesDataAndHitTests)
{
    tree.Expand(layout, TVE_EXPAND);
    // The last argument is a mask: bits outside it keep their value. Passing 0 with TVIS_CUT, as
    // below, therefore clears that one bit.
    tree.SetItemState(block, TVIS_BOLD, TVIS_BOLD);
    tree.SetItemState(total, TVIS_CUT, TVIS_CUT);
    EXPECT_EQ(tree.GetItemState(block, TVIS_BOLD | TVIS_CUT), static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(total, TVIS_BOLD | TVIS_CUT), static_cast<UINT>(TVIS_CUT));
    tree.SetItemState(total, 0, TVIS_CUT);
    EXPECT_EQ(tree.GetItemState(total, TVIS_CUT), 0u);

    // Drop marks are state images; the drop target is highlighted until cleared or deleted.
    tree.SetItemState(total, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
    // The state image index is kept in the bits from 12 up, so index 2 reads back as 0x2000 and
    // leaves the bold and cut bits alone.
    EXPECT_EQ(tree.GetItemState(total, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    tree.SelectDropTarget(block);
    EXPECT_EQ(tree.GetDropHilightItem(), block);
    EXPECT_TRUE(tree.GetItemState(block, TVIS_DROPHILITED));
    // This deletes field along with its parent, so neither handle may be used from here on.
    tree.DeleteItem(block);
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);

    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(total, image, selected));
    EXPECT_EQ(image, 2);
    tree.SelectItem(total);
    EXPECT_EQ(tree.GetSelectedItem(), total);
    // Stops the test before back() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(host.selections.empty());
    EXPECT_EQ(host.selections.back(), 77u);

    CRect label;
    // The last argument asks for the label alone, without icon and indent, so its centre is sure
    // to hit the text.
    ASSERT_TRUE(tree.GetItemRect(total, &label, true));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(label.CenterPoint(), &flags), total);
    EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
    // Three rows are left, and y 330 in a tree 340 high lies below them.
    EXPECT_EQ(tree.HitTest(CPoint(label.left + 5, 330), &flags), nullptr);
    EXPECT_TRUE(flags & TVHT_NOWHERE);

    // Pressing on an item and moving away starts a drag the parent hears of.
    OstraTest::SendMouse(&tree, WM_LBUTTONDOWN, label.CenterPoint(), MK_LBUTTON);
    // The moves end 10, 20 and 30 pixels away on both axes, far enough to count as a drag. The
    // check for a single 77 shows that three moves announce one drag.
    for (int step = 1; step <= 3; step++)
        OstraTest::SendMouse(&tree, WM_MOUSEMOVE, CPoint(label.CenterPoint().x + 10 * step, label.CenterPoint().y + 10 * step), MK_LBUTTON);
    OstraTest::SendMouse(&tree, WM_LBUTTONUP, CPoint(label.CenterPoint().x + 30, label.CenterPoint().y + 30));
    EXPECT_EQ(host.drags, std::vector<DWORD_PTR>{77});
}

TEST_F(TreeCtrlTest, LabelEditingHonoursTheLimitAndTheAnswer)
{
    // Set before EditLabel, because the host's handler reads it while the edit is being started.
    host.limit = 5;
    CEdit* edit = tree.EditLabel(second);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetLimitText(), 5);
    edit->SetSel(0, -1);
    // The limit cuts the eleven characters to "Credi". It holds for what is entered, not for the
    // text already there, so Undo can bring back the thirteen characters of "Second layout".
    edit->ReplaceSel(u"Credit note", true);
    EXPECT_EQ(edit->GetWindowText(), TObj::CUnicodeString(u"Credi"));
    EXPECT_TRUE(edit->Undo());
    EXPECT_EQ(edit->GetWindowText(), TObj::CUnicodeString(u"Second layout"));
    edit->SetWindowText(u"Notes");
    // False means the edit is not cancelled: the text goes to the host, whose answer decides
    // whether the item takes it.
    tree.EndEditLabelNow(false);
    OstraTest::ProcessEvents();
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    EXPECT_EQ(tree.GetItemText(second), TObj::CUnicodeString(u"Notes"));

    host.accept = false;
    edit = tree.EditLabel(second);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"Other");
    tree.EndEditLabelNow(false);
    OstraTest::ProcessEvents();
    EXPECT_EQ(tree.GetItemText(second), TObj::CUnicodeString(u"Notes"));
    ASSERT_EQ(host.ends.size(), 2u);
    // The host was offered the new text although it refused it, while the item kept "Notes".
    EXPECT_EQ(host.ends[1], TObj::CUnicodeString(u"Other"));
}
