/*
 * Drives Ostra's message maps through a base and a derived target whose maps are chained, and
 * checks which handler answers. Commands and control notifications enter through OnCmdMsg, update
 * requests through CCmdUI::DoUpdate, and window messages through DispatchMapMessage. Command
 * handlers leave a trace in the target's own fields, so each test builds a fresh CDerivedTarget
 * and reads those fields afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ostra/CCmdTarget.h"
#include "ostra/CCmdUI.h"
#include "ostra/MessageMap.h"

using namespace Ostra;

namespace {

class CBaseTarget : public CCmdTarget {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<std::string> calls;
    void OnSave() { calls.push_back("base save"); }
    void OnPrint() { calls.push_back("base print"); }
    void OnUpdatePrint(CCmdUI* ui) { ui->Enable(false); }
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(100, &CBaseTarget::OnSave)
    ON_COMMAND(101, &CBaseTarget::OnPrint)
    ON_UPDATE_COMMAND_UI(101, &CBaseTarget::OnUpdatePrint)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    UINT lastRecent = 0;
    bool continueRouting = false;
    void OnSave() { calls.push_back("derived save"); }
    void OnRecent(UINT id) { lastRecent = id; }
    void OnUpdateRecent(CCmdUI* ui)
    {
        // The range starts at 200, so subtracting 199 numbers its commands from 1: id 201 gives "2
        // file" and id 202 gives "3 file".
        ui->SetText(TObj::CUnicodeString::FromInt(ui->GetId() - 199) + u" file");
        ui->SetCheck(ui->GetId() == 201 ? 1 : 0);
        if (continueRouting) ui->ContinueRouting();
    }
    void OnEditChange() { calls.push_back("edit change"); }
    LRESULT OnAsk(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; }
    LRESULT OnRaw(WPARAM, LPARAM) { return 7; }
};

// Naming CBaseTarget as the parent map is what lets id 101 be found there, while the entry for id
// 100 here hides the base one.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(100, &CDerivedTarget::OnSave)
    ON_COMMAND_RANGE(200, 209, &CDerivedTarget::OnRecent)
    ON_UPDATE_COMMAND_UI_RANGE(200, 209, &CDerivedTarget::OnUpdateRecent)
    ON_EN_CHANGE(1001, &CDerivedTarget::OnEditChange)
    ON_REGISTERED_MESSAGE("TEST_ASK", &CDerivedTarget::OnAsk)
    ON_MESSAGE(WM_USER + 5, &CDerivedTarget::OnRaw)
END_MESSAGE_MAP()

} // namespace

TEST(MessageMap, CommandsFindTheMostDerivedEntryAndRanges)
{
    CDerivedTarget t;
    EXPECT_TRUE(t.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(101, CN_COMMAND, nullptr, nullptr)); // inherited from the base map
    EXPECT_EQ(t.calls, (std::vector<std::string>{"derived save", "base print"}));
    // Both ends and the middle of the range: 200 and 209 themselves belong to it.
    for (UINT id : {200u, 205u, 209u}) {
        EXPECT_TRUE(t.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(t.lastRecent, id);
    }
    t.lastRecent = 0;
    // The ids just outside either end must not reach OnRecent; lastRecent was reset to 0 so that a
    // stray call would show.
    EXPECT_FALSE(t.OnCmdMsg(199, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(t.OnCmdMsg(210, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(t.lastRecent, 0u);
}

TEST(MessageMap, ControlNotificationsMatchTheirCodeOnly)
{
    CDerivedTarget t;
    // An entry matches on id and notification code together, so id 1001 with another code finds
    // nothing.
    EXPECT_FALSE(t.OnCmdMsg(1001, EN_UPDATE, nullptr, nullptr));
    EXPECT_FALSE(t.OnCmdMsg(1001, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(1001, EN_CHANGE, nullptr, nullptr));
    EXPECT_EQ(t.calls, std::vector<std::string>{"edit change"});
}

TEST(MessageMap, HandlerQueryCallsNothing)
{
    CDerivedTarget t;
    CCmdHandlerInfo info;
    // Passing a CCmdHandlerInfo turns the call into a question: it reports whether a handler
    // exists and which target owns it, without running OnSave.
    EXPECT_TRUE(t.OnCmdMsg(100, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.target, &t);
    EXPECT_TRUE(t.calls.empty());
    CCmdHandlerInfo none;
    EXPECT_FALSE(t.OnCmdMsg(555, CN_COMMAND, nullptr, &none));
}

TEST(MessageMap, UpdateUiSetsStateAndDisablesUnhandledCommands)
{
    CDerivedTarget t;
    CCmdUI recent(201);
    EXPECT_TRUE(recent.DoUpdate(&t, true));
    EXPECT_EQ(recent.GetText(), TObj::CUnicodeString(u"2 file"));
    EXPECT_EQ(recent.GetCheck(), 1);
    EXPECT_TRUE(recent.IsEnabled());

    CCmdUI print(101);
    EXPECT_TRUE(print.DoUpdate(&t, true));
    EXPECT_FALSE(print.IsEnabled());

    // A command with a handler but no update entry stays enabled; one with neither is disabled.
    CCmdUI save(100);
    EXPECT_FALSE(save.DoUpdate(&t, true));
    EXPECT_TRUE(save.IsEnabled());
    CCmdUI orphan(300);
    EXPECT_FALSE(orphan.DoUpdate(&t, true));
    EXPECT_FALSE(orphan.IsEnabled());
    CCmdUI keep(300);
    keep.DoUpdate(&t, false);
    EXPECT_TRUE(keep.IsEnabled());

    // ContinueRouting leaves the request unanswered for the next target.
    t.continueRouting = true;
    CCmdUI routed(202);
    // The result is false although OnUpdateRecent ran, and the text it had set remains.
    EXPECT_FALSE(routed.DoUpdate(&t, false));
    EXPECT_EQ(routed.GetText(), TObj::CUnicodeString(u"3 file"));
}

TEST(MessageMap, RegisteredMessagesDispatchByName)
{
    const UINT ask = RegisterWindowMessage("TEST_ASK");
    // Registered messages are numbered from 0xC000 up, which keeps them apart from private ones
    // such as WM_USER + 5. The same name yields the same number.
    EXPECT_GE(ask, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("TEST_ASK"), ask);
    EXPECT_NE(RegisterWindowMessage("TEST_OTHER"), ask);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);

    CDerivedTarget t;
    CMessageCall call;
    call.message = ask;
    call.wParam = 3;
    call.lParam = 4;
    ASSERT_TRUE(t.DispatchMapMessage(call));
    EXPECT_EQ(call.result, 7);
    call.message = RegisterWindowMessage("TEST_OTHER");
    EXPECT_FALSE(t.DispatchMapMessage(call));
    call.message = WM_USER + 5;
    // Both handlers give 7 (3 + 4 in OnAsk, a constant in OnRaw), so the result is cleared to
    // prove that the second dispatch wrote it.
    call.result = 0;
    ASSERT_TRUE(t.DispatchMapMessage(call));
    EXPECT_EQ(call.result, 7);
}
