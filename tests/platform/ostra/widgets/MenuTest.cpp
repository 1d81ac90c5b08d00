// Popup menus from resources and made at run time: submenus, items inserted and removed, radio
// items, and a popup tracked at the mouse with its opening announced to the owner.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ostra/CCmdUI.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CMenu.h"
#include "ostra/CStatusBar.h"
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
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&owner));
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

namespace {

// A frame whose update handlers give one radio mark of commands 40200 to 40210 (none for 0).
class CRadioOwner : public CFrameWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    UINT marked = 0;
    void OnCommandRange(UINT) {}
    void OnUpdateRange(CCmdUI* ui) { ui->SetRadio(ui->GetId() == marked); }
};

BEGIN_MESSAGE_MAP(CRadioOwner, CFrameWindow)
    ON_COMMAND_RANGE(40200, 40210, &CRadioOwner::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(40200, 40210, &CRadioOwner::OnUpdateRange)
END_MESSAGE_MAP()

} // namespace

// Radio items, from a resource or made at run time, in groups a separator divides: each shows
// the mark its update gives, so one group may show none and a group of one may be off.
TEST_F(WidgetFixture, RadioItemsShowExactlyTheMarksTheirUpdatesGive)
{
    CRadioOwner owner;
    ASSERT_TRUE(owner.CreateFrame(u"Owner", WS_OVERLAPPEDWINDOW, CRect(100, 100, 400, 300)));
    CMenu loaded;
    ASSERT_TRUE(loaded.LoadMenu(302));
    // "None", a separator, then the choices: as the alternatives' popup is made.
    CMenu made;
    ASSERT_TRUE(made.CreatePopupMenu());
    made.InsertItem(-1, 40201, u"(None)", MFT_RADIOCHECK | MF_CHECKED);
    made.InsertSeparator(-1);
    for (UINT id : {40202u, 40203u, 40204u}) made.InsertItem(-1, id, u"Choice", MFT_RADIOCHECK);
    const struct {
        const char* Name;
        CMenu* Menu;
    } menus[] = {{"from the resource", loaded.GetSubMenu(0)}, {"made at run time", &made}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.Name);
        for (UINT marked : {40203u, 40201u, 40204u, 0u}) {
            owner.marked = marked;
            owner.UpdateMenuUI(m.Menu);
            for (UINT id = 40201; id <= 40204; id++) EXPECT_EQ(m.Menu->IsItemChecked(id), id == marked) << id << " with " << marked;
        }
    }
}

namespace {

// A pane in a frame: it takes Paste (renamed by its update) and nothing else; the frame takes
// Copy.
class CPaneWindow : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<UINT> commands;
    void OnPaste() { commands.push_back(57637); }
    void OnUpdatePaste(CCmdUI* ui) { ui->SetText(u"Paste Here"); }
};

BEGIN_MESSAGE_MAP(CPaneWindow, CWindow)
    ON_COMMAND(57637, &CPaneWindow::OnPaste)
    ON_UPDATE_COMMAND_UI(57637, &CPaneWindow::OnUpdatePaste)
END_MESSAGE_MAP()

class CCopyFrame : public CFrameWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<UINT> commands;
    void OnCopy() { commands.push_back(57634); }
};

BEGIN_MESSAGE_MAP(CCopyFrame, CFrameWindow)
    ON_COMMAND(57634, &CCopyFrame::OnCopy)
END_MESSAGE_MAP()

} // namespace

// A popup a pane shows is updated as its frame's own menus are, asking the pane first, and a
// command the pane does not take goes to the frame.
TEST_F(WidgetFixture, APanesPopupAnswersThroughThePaneAndItsFrame)
{
    CCopyFrame frame;
    ASSERT_TRUE(frame.CreateFrame(u"Frame", WS_OVERLAPPEDWINDOW, CRect(100, 100, 400, 300)));
    frame.ShowWindow(SW_SHOW);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
    CPaneWindow pane;
    ASSERT_TRUE(pane.Create(u"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &frame, 1));
    OstraTest::ProcessEvents();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(301));
    CMenu* edit = menu.GetSubMenu(0);
    CMenu* view = menu.GetSubMenu(1);
    // Nobody takes the view's commands: off, in the pane's popup as in the frame's menus.
    view->UpdateItems(&pane);
    EXPECT_FALSE(view->IsItemEnabled(40201));
    CPoint at(50, 50);
    pane.ClientToScreen(&at);
    bool copyOn = false, pasteOn = false;
    TObj::CUnicodeString pasteText;
    OstraTest::WhenPopupMenuShown([&] {
        CMenu* shown = CMenu::GetShownMenu();
        ASSERT_NE(shown, nullptr);
        copyOn = shown->IsItemEnabled(57634);
        pasteOn = shown->IsItemEnabled(57637);
        pasteText = shown->GetItemText(57637);
        OstraTest::TypeKeys({VK_DOWN, VK_RETURN});
    });
    EXPECT_EQ(edit->TrackPopupMenu(0, at.x, at.y, &pane), 1u);
    EXPECT_TRUE(copyOn);
    EXPECT_TRUE(pasteOn);
    EXPECT_EQ(pasteText.ToUtf8(), "Paste Here");
    EXPECT_EQ(frame.commands, std::vector<UINT>{57634});
    EXPECT_TRUE(pane.commands.empty());

    OstraTest::WhenPopupMenuShown([] { OstraTest::TypeKeys({VK_DOWN, VK_DOWN, VK_RETURN}); });
    EXPECT_EQ(edit->TrackPopupMenu(0, at.x, at.y, &pane), 1u);
    EXPECT_EQ(pane.commands, std::vector<UINT>{57637});
    EXPECT_EQ(frame.commands.size(), 1u);
}

namespace {

// A frame whose update greys Paste with a hint while `pasteReason` is set.
class CHintFrame : public CFrameWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    TObj::CUnicodeString pasteReason;
    void OnCommandRange(UINT) {}
    void OnUpdatePaste(CCmdUI* ui)
    {
        ui->Enable(pasteReason.IsEmpty());
        if (!pasteReason.IsEmpty()) ui->SetHint(pasteReason);
    }
};

BEGIN_MESSAGE_MAP(CHintFrame, CFrameWindow)
    ON_COMMAND_RANGE(57600, 57700, &CHintFrame::OnCommandRange)
    ON_UPDATE_COMMAND_UI(57637, &CHintFrame::OnUpdatePaste)
END_MESSAGE_MAP()

} // namespace

// A greyed entry's hint shows in the frame's message line while its menu, a pane's popup, is
// open, and the line goes back to what it showed when the menu closes; without a reason the
// entry is on and neither it nor the line keeps the old hint.
TEST_F(WidgetFixture, AGreyedEntrysHintShowsInTheMessageLineWhileItsMenuIsOpen)
{
    CHintFrame frame;
    ASSERT_TRUE(frame.CreateFrame(u"Frame", WS_OVERLAPPEDWINDOW, CRect(100, 100, 400, 300)));
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    bar.AddPane(0, u"", SBPS_STRETCH);
    bar.SetDefaultMessage(u"Ready");
    frame.ShowWindow(SW_SHOW);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
    CWindow pane;
    ASSERT_TRUE(pane.Create(u"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &frame, 1));
    OstraTest::ProcessEvents();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(301));
    CMenu* edit = menu.GetSubMenu(0);
    CPoint at(50, 50);
    pane.ClientToScreen(&at);
    for (const char16_t* reason : {u"Nothing was copied.", u""}) {
        SCOPED_TRACE(TObj::CUnicodeString(reason).ToUtf8());
        frame.pasteReason = reason;
        bool pasteOn = true;
        TObj::CUnicodeString line, hint;
        OstraTest::WhenPopupMenuShown([&] {
            CMenu* shown = CMenu::GetShownMenu();
            ASSERT_NE(shown, nullptr);
            pasteOn = shown->IsItemEnabled(57637);
            hint = shown->GetItemHint(57637);
            line = bar.GetPaneText(0);
            OstraTest::TypeKeys({VK_ESCAPE});
        });
        EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &pane), 0u);
        const bool greyed = !frame.pasteReason.IsEmpty();
        EXPECT_EQ(pasteOn, !greyed);
        EXPECT_EQ(hint, frame.pasteReason);
        EXPECT_EQ(line.ToUtf8(), greyed ? TObj::CUnicodeString(reason).ToUtf8() : "Ready");
        EXPECT_EQ(bar.GetPaneText(0).ToUtf8(), "Ready");
    }
}
