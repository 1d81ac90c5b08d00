// Popup menus from resources and made at run time: submenus, items inserted and removed, radio
// items, and a popup tracked at the mouse with its opening announced to the owner.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CMenu.h"
#include "ostra/testing/WidgetTestSupport.h"

using namespace Ostra;

namespace {

class COwner : public CFrameWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<int> opened;
    std::vector<UINT> commands;
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM)
    {
        opened.push_back(reinterpret_cast<CMenu*>(wParam)->GetMenuItemCount());
        return 0;
    }
    void OnCommandRange(UINT id) { commands.push_back(id); }
};

BEGIN_MESSAGE_MAP(COwner, CFrameWindow)
    ON_MESSAGE(WM_INITMENUPOPUP, &COwner::OnInitMenuPopup)
    ON_COMMAND_RANGE(57600, 57700, &COwner::OnCommandRange)
END_MESSAGE_MAP()

} // namespace

TEST_F(WidgetFixture, PopupMenusAreBuiltAndChanged)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(301));
    ASSERT_EQ(bar.GetMenuItemCount(), 2);
    CMenu* edit = bar.GetSubMenu(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetMenuItemID(1), 57637);

    // Items inserted at a place, a separator, a check item and a submenu made at run time.
    ASSERT_TRUE(edit->InsertItem(1, 57635, u"Cu&t"));
    ASSERT_TRUE(edit->InsertSeparator(0));
    ASSERT_TRUE(edit->InsertItem(-1, 40300, u"Auto copy", MF_CHECKED));
    ASSERT_TRUE(edit->InsertItem(-1, 40301, u"Read only", MF_GRAYED));
    EXPECT_EQ(edit->GetMenuItemCount(), 6);
    EXPECT_EQ(edit->GetMenuItemID(0), 0);
    EXPECT_EQ(edit->GetMenuItemID(2), 57635);
    EXPECT_TRUE(edit->IsItemChecked(40300));
    EXPECT_FALSE(edit->IsItemEnabled(40301));
    edit->CheckItem(40300, false);
    EXPECT_FALSE(edit->IsItemChecked(40300));

    CMenu recent;
    ASSERT_TRUE(recent.CreatePopupMenu());
    recent.InsertItem(-1, 40170, u"alpha.zqm");
    recent.InsertItem(-1, 40171, u"beta.zqm");
    ASSERT_TRUE(edit->AppendSubMenu(&recent, u"Recent"));
    EXPECT_EQ(edit->GetMenuItemID(6), -1);
    CMenu* sub = edit->GetSubMenu(6);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetMenuItemCount(), 2);
    EXPECT_TRUE(bar.ContainsItem(40171)); // found through the submenus
    EXPECT_FALSE(edit->AppendSubMenu(edit, u"itself"));

    ASSERT_TRUE(edit->RemoveAt(6));
    EXPECT_FALSE(bar.ContainsItem(40171));
    EXPECT_FALSE(edit->RemoveAt(6));

    // Radio items: one checked in the range.
    CMenu* view = bar.GetSubMenu(1);
    ASSERT_TRUE(view->CheckRadioItem(40201, 40202, 40202));
    EXPECT_TRUE(view->IsItemChecked(40202));
    EXPECT_FALSE(view->IsItemChecked(40201));
    ASSERT_TRUE(view->CheckRadioItem(40201, 40202, 40201));
    EXPECT_FALSE(view->IsItemChecked(40202));
    EXPECT_FALSE(view->CheckRadioItem(40201, 40202, 40999));
}

TEST_F(WidgetFixture, TrackedPopupAnnouncesItselfAndReturnsTheChoice)
{
    COwner owner;
    ASSERT_TRUE(owner.CreateFrame(u"Owner", WS_OVERLAPPEDWINDOW, CRect(100, 100, 400, 300)));
    owner.ShowWindow(SW_SHOW);
    OstraTest::ProcessEvents();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(301));
    CMenu* edit = menu.GetSubMenu(0);
    CPoint at(150, 150);
    owner.ClientToScreen(&at);
    // The user goes down to the second item and presses Enter.
    OstraTest::WhenPopupMenuShown([] { OstraTest::TypeKeys({VK_DOWN, VK_DOWN, VK_RETURN}); });
    EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &owner), 57637u);
    EXPECT_EQ(owner.opened, std::vector<int>{2});
    EXPECT_TRUE(owner.commands.empty());

    OstraTest::WhenPopupMenuShown([] { OstraTest::TypeKeys({VK_DOWN, VK_RETURN}); });
    EXPECT_EQ(edit->TrackPopupMenu(0, at.x, at.y, &owner), 1u);
    EXPECT_EQ(owner.commands, std::vector<UINT>{57634});

    OstraTest::WhenPopupMenuShown([] { OstraTest::TypeKeys({VK_ESCAPE}); });
    EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &owner), 0u);

    // Ended without a key, as by a caller whose keys cannot reach the menu: nothing is chosen.
    EXPECT_FALSE(CMenu::EndMenu());
    bool ended = false;
    OstraTest::WhenPopupMenuShown([&ended] { ended = CMenu::EndMenu(); });
    EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &owner), 0u);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(CMenu::IsPopupMenuShown());
}
