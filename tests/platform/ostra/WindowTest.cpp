/*
 * Checks windows against a running native window system: posted messages, timers, object and
 * window lifetimes, help, scrolling, double clicks, subclassing, reparenting, screen contents and
 * bitmaps. Small window classes record what their message maps deliver, and the tests compare
 * those records with the expected events. Most tests hang their windows under the demo fixture's
 * frame; the last two stand alone. Posted and native events arrive while the queue is pumped, so a
 * test pumps before it reads a record, and clears records that setup has filled. Where timing is
 * up to the system, the tests poll with a limit instead of waiting a fixed time.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "DemoFixture.h"
#include "ostra/CDC.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CHtmlHelp.h"
#include "ostra/CMessageLoop.h"
#include "ostra/CAccelTable.h"
#include "ostra/CBitmap.h"
#include "ostra/CScrolling.h"

using namespace Ostra;

TEST_F(DemoFrameTest, PostedMessagesArriveLaterAndNotAfterTheWindowIsGone)
{
    CDemoPane& pane = frame->paneB;
    ASSERT_TRUE(pane.PostMessage(WM_USER + 1, 5));
    // Still empty because posting only queues the message; the 5 shows up once the queue is pumped
    // below.
    EXPECT_TRUE(pane.commands.empty());
    OstraTest::ProcessEvents();
    EXPECT_EQ(pane.commands, std::vector<UINT>{5});

    CDemoPane doomed(0, false);
    ASSERT_TRUE(doomed.CreatePane(frame.get(), 50, "doomed"));
    // Queued while the window still exists, so pumping after the destruction shows whether a
    // pending message is dropped with its window.
    doomed.PostMessage(WM_USER + 1, 6);
    doomed.DestroyWindow();
    OstraTest::ProcessEvents();
    EXPECT_TRUE(doomed.commands.empty());
    // With no window left there is nothing to post to, and the call reports that instead of
    // queuing.
    EXPECT_FALSE(doomed.PostMessage(WM_USER + 1, 7));
}

TEST_F(DemoFrameTest, TimersFireUntilKilled)
{
    CDemoPane& pane = frame->paneB;
    pane.SetTimer(42, 5);
    // Ends as soon as two ticks are recorded. The limit of 400 turns with 2 ms of sleep each
    // allows at least 800 ms for a 5 ms timer, so a slow machine does not fail the test.
    for (int i = 0; i < 400 && pane.timers.size() < 2; i++) {
        CMessageLoop::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(pane.timers.size(), 2u);
    EXPECT_EQ(pane.timers.front(), 42u);
    EXPECT_TRUE(pane.KillTimer(42));
    // The first call removed the timer, so the second finds no timer 42 and returns false.
    EXPECT_FALSE(pane.KillTimer(42));
    // Ticks recorded before the kill must not count against the silent period that follows.
    pane.timers.clear();
    // Twenty sleeps of 2 ms cover at least 40 ms, about eight periods of the killed timer.
    for (int i = 0; i < 20; i++) {
        CMessageLoop::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(pane.timers.empty());
}

namespace {

// A window destroyed with its parent: the object stays, empty; a self-deleting one goes.
class CCountingWindow : public CWindow {
public:
    explicit CCountingWindow(int* deletions, bool autoDelete) : m_deletions(deletions), m_autoDelete(autoDelete) {}
    ~CCountingWindow() override { (*m_deletions)++; }
    // Runs after the native window has gone. With autoDelete the object ends here, so nothing may
    // touch a member after the delete, and such an object must come from new.
    void PostNcDestroy() override
    {
        if (m_autoDelete) delete this;
    }

private:
    // Not owned. The destructor writes through it, so the counter must outlive the window object.
    int* m_deletions;
    bool m_autoDelete;
};

} // namespace

namespace {

// Records the children it is told about and the titles it is given.
class CHolderWindow : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<std::pair<UINT, UINT>> notes; // event, child id
    std::vector<TObj::CUnicodeString> titles;
    // lParam carries the child's handle. The id is read through the child's object, so on
    // WM_DESTROY the handle must still lead to a window that knows its id.
    void OnParentNotify(UINT message, LPARAM lParam)
    {
        notes.push_back({message, CWindow::FromHandle(reinterpret_cast<HWND>(lParam))->GetDlgCtrlId()});
    }
    // The text arrives as a pointer to a CUnicodeString, not to plain characters, so the cast must
    // match. The string is copied into titles before the default handling stores it as the
    // window's text.
    LRESULT OnSetText(WPARAM w, LPARAM l)
    {
        titles.push_back(*reinterpret_cast<const TObj::CUnicodeString*>(l));
        return DefWindowProc(WM_SETTEXT, w, l);
    }
};

BEGIN_MESSAGE_MAP(CHolderWindow, CWindow)
    ON_WM_PARENTNOTIFY()
    ON_MESSAGE(WM_SETTEXT, &CHolderWindow::OnSetText)
END_MESSAGE_MAP()

} // namespace

TEST_F(DemoFrameTest, ChildObjectsOutliveOrFollowTheirWindows)
{
    // Declared before the windows so that it is destroyed after them: kept still increments it
    // when the test's scope ends.
    int deletions = 0;
    CHolderWindow holder;
    ASSERT_TRUE(holder.Create(u"holder", WS_CHILD, CRect(0, 0, 50, 50), frame.get(), 60));
    CCountingWindow kept(&deletions, false);
    ASSERT_TRUE(kept.Create(u"kept", WS_CHILD, CRect(0, 0, 10, 10), &holder, 61));
    // Allocated with new because its PostNcDestroy deletes it; the test never deletes it itself.
    auto* gone = new CCountingWindow(&deletions, true);
    ASSERT_TRUE(gone->Create(u"gone", WS_CHILD, CRect(0, 0, 10, 10), &holder, 62));
    EXPECT_EQ(holder.GetDlgItem(61), &kept);
    EXPECT_EQ(CWindow::FromHandlePermanent(kept.GetSafeHwnd()), &kept);

    // Children report their creation and destruction to the parent, unless they ask not to.
    CWindow quiet;
    // Id 63 must be absent from the notes below, for its creation as well as its destruction.
    ASSERT_TRUE(quiet.CreateEx(WS_EX_NOPARENTNOTIFY, nullptr, u"", WS_CHILD, CRect(0, 0, 5, 5), &holder, 63));
    quiet.DestroyWindow();
    kept.DestroyWindow();
    // No WM_DESTROY for 62 yet: that window lives until the holder is destroyed further down.
    EXPECT_EQ(holder.notes, (std::vector<std::pair<UINT, UINT>>{{WM_CREATE, 61}, {WM_CREATE, 62}, {WM_DESTROY, 61}}));

    // The window's own text goes through its WM_SETTEXT handler.
    holder.SetWindowText(u"Renamed");
    EXPECT_EQ(holder.titles, std::vector<TObj::CUnicodeString>{u"Renamed"});
    EXPECT_EQ(holder.GetWindowText(), TObj::CUnicodeString(u"Renamed"));

    // The object lost its window above and takes a new one, so destroying the holder now has both
    // kinds of child to deal with.
    ASSERT_TRUE(kept.Create(u"kept", WS_CHILD, CRect(0, 0, 10, 10), &holder, 61));
    holder.DestroyWindow();
    EXPECT_EQ(kept.GetSafeHwnd(), nullptr);
    // The one deletion is gone, which deleted itself. kept has merely lost its handle and is
    // counted later, when it leaves scope.
    EXPECT_EQ(deletions, 1);
}

namespace {

// Writes down what it is told while its window goes, and what it still sees of it then.
class CDestroyLog : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The name must equal the title the window is created with, since OnDestroy compares the two
    // to see whether the native window still answers.
    CDestroyLog(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnDestroy()
    {
        // The native window and its parent are still there while WM_DESTROY is handled.
        const bool whole = GetWindowText() == TObj::CUnicodeString(m_name.c_str()) && GetParent() != nullptr;
        m_log->push_back("destroy " + m_name + (whole ? "" : " (gone already)"));
        // Called after the entry is logged and before the default handling, so whatever the hook
        // destroys is logged after this window's own line.
        if (onDestroy) onDestroy();
        Default();
    }
    // Optional; an empty function is skipped.
    std::function<void()> onDestroy;
    void PostNcDestroy() override { m_log->push_back("after " + m_name); }

private:
    // Shared by all windows of one test, so that its order shows how their calls interleave. Not
    // owned.
    std::vector<std::string>* m_log;
    std::string m_name;
};

BEGIN_MESSAGE_MAP(CDestroyLog, CWindow)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

} // namespace

TEST_F(DemoFrameTest, DestroyingAWindowTakesItsDescendantsAlong)
{
    std::vector<std::string> log;
    CDestroyLog parent(&log, "parent"), child(&log, "child"), grandchild(&log, "grandchild");
    ASSERT_TRUE(parent.Create(u"parent", WS_CHILD, CRect(0, 0, 50, 50), frame.get(), 70));
    ASSERT_TRUE(child.Create(u"child", WS_CHILD, CRect(0, 0, 20, 20), &parent, 71));
    ASSERT_TRUE(grandchild.Create(u"grandchild", WS_CHILD, CRect(0, 0, 5, 5), &child, 72));
    // Saved beforehand, because the objects give up their handles when their windows go.
    const HWND handles[] = {parent.GetSafeHwnd(), child.GetSafeHwnd(), grandchild.GetSafeHwnd()};

    // WM_DESTROY goes down the tree, the after-destruction call comes up it.
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_EQ(log, (std::vector<std::string>{"destroy parent", "destroy child", "destroy grandchild",
                       "after grandchild", "after child", "after parent"}));
    for (HWND h : handles) EXPECT_FALSE(CWindow::IsWindow(h));
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    // Its window already went with the parent's, so there is nothing to destroy and the result is
    // false.
    EXPECT_FALSE(grandchild.DestroyWindow());

    // The objects can make new windows afterwards.
    ASSERT_TRUE(parent.Create(u"parent", WS_CHILD, CRect(0, 0, 50, 50), frame.get(), 70));
    ASSERT_TRUE(child.Create(u"child", WS_CHILD, CRect(0, 0, 20, 20), &parent, 71));
    EXPECT_EQ(parent.GetDlgItem(71), &child);

    // An object deleted by a later handler while the tree goes lets go of its window at once.
    parent.DestroyWindow();
    ASSERT_TRUE(parent.Create(u"parent", WS_CHILD, CRect(0, 0, 50, 50), frame.get(), 70));
    auto* early = new CDestroyLog(&log, "early");
    // Created before child, and so told of the destruction first. By the time child's handler
    // deletes it, it has handled WM_DESTROY but not yet had its after-destruction call.
    ASSERT_TRUE(early->Create(u"early", WS_CHILD, CRect(0, 0, 5, 5), &parent, 73));
    const HWND earlyHandle = early->GetSafeHwnd();
    ASSERT_TRUE(child.Create(u"child", WS_CHILD, CRect(0, 0, 20, 20), &parent, 71));
    // The hook may run just once, since it deletes early without resetting the pointer. It does:
    // child's window is destroyed a single time after this.
    child.onDestroy = [&] { delete early; };
    // Drops the entries of the two earlier destructions, leaving those of the last one to compare.
    log.clear();
    parent.DestroyWindow();
    EXPECT_FALSE(CWindow::IsWindow(earlyHandle));
    // There is no "after early": the object was deleted before that call was due, and once its
    // destructor has reached the base class a virtual call no longer finds the CDestroyLog
    // override.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy parent", "destroy early", "destroy child", "after child",
                       "after parent"}));
}

TEST_F(DemoFrameTest, HelpReportsAMissingFileAsAWarning)
{
    CHtmlHelp outer;
    // The latest living help object is the current one. inner replaces outer while it exists, and
    // its destructor puts outer back.
    EXPECT_EQ(CHtmlHelp::GetCurrentHelp(), &outer);
    {
        CHtmlHelp inner;
        EXPECT_EQ(CHtmlHelp::GetCurrentHelp(), &inner);
        inner.SetHelpFile(u"/no/such/folder/PraxelStudio0.chm");
        EXPECT_FALSE(inner.DisplayTopic(frame.get(), u"Tutorial/tutorial_all"));
        // Takes the messages out as well as returning them, so the count covers the failed
        // DisplayTopic alone.
        const auto messages = OstraTest::TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].Find(u"/no/such/folder/PraxelStudio0.chm"), -1);
        EXPECT_FALSE(inner.DisplayContents(nullptr));
    }
    EXPECT_EQ(CHtmlHelp::GetCurrentHelp(), &outer);
    // Empties the list again, so that anything the failed DisplayContents reported does not reach
    // a later test.
    OstraTest::TakeMessages();
}

namespace {

class CScrolledPane : public CWindow, public CScrolling {};

} // namespace

TEST_F(DemoFrameTest, ScrollingKeepsThePositionInsideTheDocument)
{
    CScrolledPane pane;
    ASSERT_TRUE(pane.Create(u"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, CRect(0, 0, 200, 100), frame.get(), 70));
    // A document of 1000 by 2000, no page size given, and a line step of 7 across and 9 down.
    pane.SetScrollSizes(CSize(1000, 2000), CSize(), CSize(7, 9));
    OstraTest::ProcessEvents();
    // Read after the sizes are set and events processed, since scroll bars may take part of the
    // 200 by 100 window. The expectations below use this size rather than the created one.
    const CRect client = pane.GetClientRect();
    EXPECT_EQ(pane.GetLineSize(), CSize(7, 9));

    pane.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    pane.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0));
    // One page right moves by the client width, as no page size was given; one line down moves by
    // 9.
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(client.Width(), 9));

    pane.ScrollToPosition(CPoint(5000, -3));
    // Each axis is limited to between 0 and document minus client. With a client 180 wide, for
    // example, x = 5000 becomes 820, while y = -3 becomes 0.
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(1000 - client.Width(), 0));
    pane.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    EXPECT_EQ(pane.GetScrollPosition().y, 2000 - client.Height());
    // Both axes are at their far end by now, so the step changes nothing and the call returns
    // false.
    EXPECT_FALSE(pane.OnScrollBy(CSize(50, 50)));

    CClientDC dc(&pane);
    pane.PrepareDC(&dc);
    // The origin is the negated scroll position, which makes drawing in document coordinates land
    // at the right place in the window.
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-(1000 - client.Width()), -(2000 - client.Height())));

    // A document smaller than the window does not scroll at all.
    pane.SetScrollSizes(CSize(10, 10));
    // The position was at the far end of the old document; setting the smaller size has to pull it
    // back without a further scroll call.
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(0, 0));
}

namespace {

class CClickCounter : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<UINT> clicks;
    void OnLButtonDown(UINT, CPoint) { clicks.push_back(WM_LBUTTONDOWN); }
    void OnLButtonDblClk(UINT, CPoint) { clicks.push_back(WM_LBUTTONDBLCLK); }
};

BEGIN_MESSAGE_MAP(CClickCounter, CWindow)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

} // namespace

TEST_F(DemoFrameTest, WindowClassesDecideAboutDoubleClicks)
{
    // Without a name argument the function supplies one of its own; the test needs it to differ
    // from the named class.
    const char* plain = RegisterWindowClass(0, LoadStandardCursor(IDC_CROSS), COLOR_BTNFACE);
    const char* named = RegisterWindowClass(CS_DBLCLKS, nullptr, -1, "OstraTestDoubleClicks");
    EXPECT_STREQ(named, "OstraTestDoubleClicks");
    EXPECT_STRNE(plain, named);

    CClickCounter single, twice;
    ASSERT_TRUE(single.CreateEx(0, plain, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame.get(), 80));
    ASSERT_TRUE(twice.CreateEx(0, named, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame.get(), 81));
    // Both windows are sent the same pair of events. A class without CS_DBLCLKS gets the second
    // press as an ordinary WM_LBUTTONDOWN, so the difference comes from the class and not from the
    // input.
    for (CClickCounter* w : {&single, &twice}) {
        OstraTest::SendMouse(w, WM_LBUTTONDOWN, CPoint(5, 5), MK_LBUTTON);
        OstraTest::SendMouse(w, WM_LBUTTONDBLCLK, CPoint(5, 5), MK_LBUTTON);
    }
    EXPECT_EQ(single.clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    EXPECT_EQ(twice.clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    EXPECT_STREQ(single.GetClassName(), plain);
}

namespace {

// Counts presses and lets the window do its normal work with them too.
class CPassingClicks : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    int presses = 0;
    void OnLButtonDown(UINT, CPoint)
    {
        presses++;
        // Passes the press on to the previous handling. If an earlier owner were still attached,
        // this is where the event could come round a second time.
        Default();
    }
};

BEGIN_MESSAGE_MAP(CPassingClicks, CWindow)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

} // namespace

TEST_F(DemoFrameTest, AWindowTakenOverAgainGetsEachEventOnce)
{
    CWindow pane;
    ASSERT_TRUE(pane.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame.get(), 82));
    const HWND handle = pane.GetSafeHwnd();
    // A passing wrapper, then two objects one after the other.
    ASSERT_EQ(pane.UnsubclassWindow(), handle);
    ASSERT_NE(CWindow::FromHandle(handle), nullptr);
    {
        CPassingClicks first;
        ASSERT_TRUE(first.SubclassWindow(handle));
        // Detached before first leaves scope, so its destructor has no window to take down and
        // second can attach to the same handle.
        EXPECT_EQ(first.UnsubclassWindow(), handle);
    }
    CPassingClicks second;
    ASSERT_TRUE(second.SubclassWindow(handle));
    OstraTest::SendMouse(&second, WM_LBUTTONDOWN, CPoint(5, 5), MK_LBUTTON);
    // A hook left behind by pane, the wrapper or first would raise this above one.
    EXPECT_EQ(second.presses, 1);
    // second is the last owner, so it is the one that destroys the window pane created.
    second.DestroyWindow();
}

namespace {

// Writes down the native messages it gets, unpacked by the map's entries.
class CRecorder : public CWindow, public CScrolling {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<std::string> log;
    // GetKeyState sets the high bit while a key is down, which makes the result negative.
    void OnKeyDown(UINT key, UINT, UINT) { log.push_back("key " + std::to_string(key) + (GetKeyState(VK_SHIFT) < 0 ? " shift" : "")); }
    void OnSize(UINT, int cx, int cy) { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnShowWindow(bool show, UINT) { log.push_back(show ? "show" : "hide"); }
    void OnMouseMove(UINT flags, CPoint p)
    {
        log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y) + ((flags & MK_CONTROL) ? " ctrl" : ""));
    }
    void OnRButtonUp(UINT, CPoint p) { log.push_back("right up " + std::to_string(p.x) + "," + std::to_string(p.y)); }
};

BEGIN_MESSAGE_MAP(CRecorder, CWindow)
    ON_WM_KEYDOWN()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

} // namespace

TEST_F(DemoFrameTest, NativeEventsArriveAsMessages)
{
    CRecorder w;
    ASSERT_TRUE(w.Create(u"", WS_CHILD | WS_VSCROLL, CRect(0, 0, 120, 80), frame.get(), 90));
    // Creation may already have logged sizes; the first entry has to be the "show" from the call
    // below.
    w.log.clear();
    w.ShowWindow(SW_SHOW);
    w.MoveWindow(CRect(10, 10, 210, 110));
    OstraTest::ProcessEvents();
    EXPECT_TRUE(OstraTest::PressKey(&w, VK_F5, false, true));
    // The y of -3 lies above the window and must arrive signed, not as a large positive number.
    OstraTest::SendMouse(&w, WM_MOUSEMOVE, CPoint(7, -3), MK_CONTROL);
    OstraTest::SendMouse(&w, WM_RBUTTONUP, CPoint(300, 4));
    // One show, at least one size, and the three input events. How many sizes arrive is left open,
    // so the checks look at the two ends of the log.
    ASSERT_GE(w.log.size(), 5u);
    EXPECT_EQ(w.log[0], "show");
    // rfind with position 0 tests for a prefix. The numbers are not compared here.
    EXPECT_EQ(w.log[1].rfind("size ", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(w.log.end() - 3, w.log.end()),
        (std::vector<std::string>{"key " + std::to_string(VK_F5) + " shift", "move 7,-3 ctrl", "right up 300,4"}));

    // The wheel scrolls a scrolling window by three lines a notch.
    w.SetScrollSizes(CSize(100, 1000), CSize(), CSize(10, 10));
    // A negative delta turns the wheel towards the user and scrolls down: one notch, three lines
    // of 10 each, gives y = 30.
    OstraTest::SendMouse(&w, WM_MOUSEWHEEL, CPoint(5, 5), 0, -WHEEL_DELTA);
    EXPECT_EQ(w.GetScrollPosition(), CPoint(0, 30));
}

TEST_F(DemoFrameTest, AWindowMovedToAnotherParentPaintsThere)
{
    // Counts in WindowProc, ahead of the message map, and passes each message on so that the
    // window still paints normally.
    struct CCounting : CWindow {
        int paints = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_PAINT) paints++;
            return CWindow::WindowProc(message, wParam, lParam);
        }
    };
    CWindow other;
    ASSERT_TRUE(other.Create(u"other", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &frame->paneB, 0));
    CCounting moved;
    ASSERT_TRUE(moved.Create(u"moved", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &frame->paneA, 0));
    OstraTest::ProcessEvents();
    // Moved while shown, and moved while hidden then shown: either way it paints in its new place.
    for (bool hideFirst : {false, true}) {
        if (hideFirst) moved.ShowWindow(SW_HIDE);
        // Switches between the two parents: the first pass goes from paneA to other, the second
        // back to paneA.
        moved.SetParent(moved.GetParent() == &other ? static_cast<CWindow*>(&frame->paneA) : &other);
        moved.ShowWindow(SW_SHOW);
        // Taken after the move and the show, so the check needs a paint that follows this point.
        // The loop below allows up to 20 turns of 10 ms for it.
        const int before = moved.paints;
        moved.Invalidate();
        for (int i = 0; i < 20 && moved.paints == before; i++) {
            OstraTest::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GT(moved.paints, before) << hideFirst;
        EXPECT_TRUE(moved.IsWindowVisible());
    }
}

// The toolkit deletes a top-level window at its next idle turn and would leave the last one shown
// on the screen until then: destroyed, it leaves the screen at once, while the program goes on
// with no event processed.
TEST(TopLevelWindow, ADestroyedWindowLeavesTheScreenAtOnce)
{
    // The test compares screen pixels, so a window left over from another test could cover the
    // area or show through afterwards.
    ASSERT_TRUE(OstraTest::GetShownTopLevelWindows().empty());
    CFrameWindow window;
    ASSERT_TRUE(window.CreateFrame(u"Going", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400)));
    window.ShowWindow(SW_SHOW);
    ASSERT_TRUE(OstraTest::WaitForWindowSize(&window));
    OstraTest::SyncWithDisplay();
    const CRect rect = window.GetWindowRect();
    // Created as 400 by 300. Half of that area is enough for the pixel majorities below to mean
    // something.
    ASSERT_GE(rect.Width() * rect.Height(), 300 * 200);
    // The window as drawn, its plain background over most of it: a loaded machine draws it a
    // moment after the display server has sized it, and a picture taken before shows what lay
    // under it, which is still there once the window has gone.
    std::vector<COLORREF> shown;
    // Overwrites shown on each try, so the picture that finally passes stays as the reference for
    // showing. It passes when a single colour covers more than two thirds of the pixels: above
    // 40000 of 60000, for instance.
    const auto drawn = [&] {
        shown = OstraTest::GrabScreenNow(rect);
        std::map<COLORREF, size_t> colours;
        for (COLORREF c : shown) colours[c]++;
        return std::any_of(colours.begin(), colours.end(), [&](const auto& c) { return c.second > shown.size() * 2 / 3; });
    };
    ASSERT_TRUE(OstraTest::WaitUntil(drawn, 10000));
    window.DestroyWindow();
    // Read again with no event processed (that would run the idle turn), for a while: a window
    // manager takes its frame away in its own time.
    const auto showing = [&] {
        // Compares the same rectangle pixel by pixel with the reference. More than half must match
        // to count as still showing, so a few pixels that happen to have the same colour do not
        // matter.
        const std::vector<COLORREF> now = OstraTest::GrabScreenNow(rect);
        size_t same = 0;
        for (size_t i = 0; i < now.size() && i < shown.size(); i++) same += now[i] == shown[i];
        return same > shown.size() / 2;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool still = showing();
    // Stops at the first picture without the window, and gives up after three seconds with still
    // left true.
    while (still && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        still = showing();
    }
    EXPECT_FALSE(still) << "the destroyed window is still on the screen";
    // Lets the postponed idle turn run now, so that the toolkit's cleanup is not left to the next
    // test.
    OstraTest::ProcessEvents();
}

TEST(BitmapFromPixels, EveryDepthReadsItsRows)
{
    // Two pixels a row, two rows; rows padded to four bytes.
    const unsigned char oneBit[] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};         // ink at (0, 0) and (1, 1)
    const unsigned char grey[] = {0, 200, 0, 0, 100, 255, 0, 0};
    const unsigned char colour[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0};
    struct Case {
        int bits;
        const unsigned char* rows;
        // Bytes from the start of one row to the next, padding included: two 24-bit pixels take 6
        // bytes, rounded up to 8.
        int stride;
        // Named by column, then row: at10 is x = 1, y = 0. Two pixels of the first row and one of
        // the second show that both the depth and the stride are respected.
        COLORREF at00, at10, at11;
    } cases[] = {
        {1, oneBit, 4, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
        {8, grey, 4, RGB(0, 0, 0), RGB(200, 200, 200), RGB(255, 255, 255)},
        {24, colour, 8, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateFromPixels(2, 2, c.bits, c.rows, c.stride));
        EXPECT_EQ(bitmap.GetSize(), CSize(2, 2));
        EXPECT_EQ(bitmap.GetPixel(0, 0), c.at00) << c.bits;
        EXPECT_EQ(bitmap.GetPixel(1, 0), c.at10) << c.bits;
        EXPECT_EQ(bitmap.GetPixel(1, 1), c.at11) << c.bits;
    }
    CBitmap empty;
    // A width of zero is refused, even though the pixel data and stride are valid.
    EXPECT_FALSE(empty.CreateFromPixels(0, 2, 8, grey, 4));
}
