/*
 * Drives the demo dialog, message boxes and modal states on top of the fixture's frame. Since
 * DoModal returns only when the dialog has ended, a modal test puts its steps into the dialog's
 * script, which runs from the dialog's own message loop. The script either checks on the spot or
 * stores what it sees in locals of the test, to be compared after DoModal has returned. Message
 * boxes block in the same way, so the helper that will answer one is armed before the box is
 * opened.
 */
#include "DemoFixture.h"
#include "ostra/CMessageLoop.h"
#include "ostra/CModalState.h"
#include "ostra/CWinApp.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"

#include <gtest/gtest-spi.h>

using namespace Ostra;

namespace {
// Looks the wording up by its key, so the expectations follow the resources instead of repeating
// their text.
TObj::CUnicodeString text(const char* key) { return TObj::CMessage(key).UnicodeStr(); }
} // namespace

TEST_F(DemoFrameTest, ModalDataExchangeFillsValidatesAndSaves)
{
    CDemoDialog dialog(frame.get());
    dialog.name = u"Invoices";
    dialog.count = 12;
    // Both values differ from the defaults (0 and 7), so the controls can show them only if the
    // exchange copied them from the fields.
    dialog.orientation = 1;
    dialog.kind = 11;
    std::vector<TObj::CUnicodeString> filled;
    std::vector<UINT> focusAfterFail;
    std::vector<std::vector<TObj::CUnicodeString>> messages;
    bool openAfterFail = false;
    CRect countRect;
    CRect countRectExpected;
    dialog.script = [&](CDemoDialog& d) {
        // Controls sit where the template puts them, in dialog units (measured once a window
        // manager has framed the dialog: it moves it meanwhile).
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&d));
        countRect = d.GetDlgItem(1002)->GetRectInParent();
        // The template's rectangle for control 1002, 60 by 14 dialog units, converted to pixels
        // with the dialog's own mapping.
        countRectExpected = d.MapDialogRect(CRect(62, 25, 122, 39));
        filled = {d.GetDlgItemText(1001), d.GetDlgItemText(1002), TObj::CUnicodeString::FromInt(d.IsDlgButtonChecked(1005)),
            TObj::CUnicodeString::FromInt(d.kindCombo.GetCurSel())};

        // Each bad entry keeps the dialog open with the focus on the control at fault.
        const std::pair<UINT, const char16_t*> bad[] = {
            {1002, u"twelve"}, {1002, u""}, {1002, u"99999999999"}, {1001, u"   "}, {1001, u"a name much longer than twenty"}, {1001, u"quiet"}};
        // One fault at a time: the entry is set, OK is pressed, the outcome is recorded, and the
        // field gets a valid value back. Without that last step a bad count would still be there
        // when the name's turn comes, and its message would mix with the name's.
        for (const auto& [id, value] : bad) {
            d.SetDlgItemText(id, value);
            OstraTest::ClickButton(&d, IDOK);
            messages.push_back(OstraTest::TakeMessages());
            CWindow* focus = CWindow::GetFocus();
            // Id 0 stands for no focus at all, so a lost focus shows up as a mismatch in the
            // comparison.
            focusAfterFail.push_back(focus ? focus->GetDlgCtrlId() : 0);
            d.SetDlgItemText(id, id == 1002 ? u"12" : u"Invoices");
        }
        openAfterFail = d.GetSafeHwnd() && d.IsWindowVisible();

        // Blanks around an entry are dropped on saving: "  Receipts 2024 " ends up as "Receipts
        // 2024" and " 42" as 42.
        d.SetDlgItemText(1001, u"  Receipts 2024 ");
        d.SetDlgItemText(1002, u" 42");
        // The two clicks take orientation from 1 to 0 and set remember, which started as false.
        OstraTest::ClickButton(&d, 1004);
        OstraTest::ClickButton(&d, 1003);
        d.kindCombo.SetCurSel(0);
        OstraTest::ClickButton(&d, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(countRect, countRectExpected);
    // The combo box shows a position while the field holds a value: kind 11 sits at index 2, and
    // selecting index 0 in the script saves kind 3.
    EXPECT_EQ(filled, (std::vector<TObj::CUnicodeString>{u"Invoices", u"12", u"1", u"2"}));
    EXPECT_TRUE(openAfterFail);
    EXPECT_EQ(focusAfterFail, (std::vector<UINT>{1002, 1002, 1002, 1001, 1001, 1001}));
    // Each message names the field it is about by its label.
    const auto count = [](const TObj::CUnicodeString& failure) { return TObj::CUnicodeString(u"Count: ") + failure; };
    const auto name = [](const TObj::CUnicodeString& failure) { return TObj::CUnicodeString(u"Name: ") + failure; };
    // One list for each bad entry, in the same order. 99999999999 cut to 32 bits would be
    // 1215752191, a believable count, hence the check for a range message. The last list is empty
    // because "quiet" is refused without a message, though the focus still goes to 1001.
    const std::vector<std::vector<TObj::CUnicodeString>> expectedMessages = {{count(text("MSG_OSTRA_INVALID_VALUE"))},
        {count(text("MSG_OSTRA_NEED_NOT_EMPTY_TEXT"))},
        // Too large for the number it stands for: refused with the range, never wrapped.
        {count(TObj::CMessage("MSG_OSTRA_VALUE_OUT_OF_RANGE").SubstParam(u"-2147483648", u"2147483647"))},
        {name(text("MSG_OSTRA_NEED_NOT_EMPTY_TEXT"))},
        {name(TObj::CMessage("MSG_OSTRA_TEXT_TOO_LONG").SubstParam(u"20"))}, {}};
    EXPECT_EQ(messages, expectedMessages);

    EXPECT_EQ(dialog.name, TObj::CUnicodeString(u"Receipts 2024"));
    EXPECT_EQ(dialog.count, 42);
    EXPECT_EQ(dialog.orientation, 0);
    EXPECT_TRUE(dialog.remember);
    EXPECT_EQ(dialog.kind, 3);
    // Only the window is gone; the object and the values saved in it outlive the loop.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(DemoFrameTest, ModalLoopEndsWithTheButtonPressed)
{
    struct CCase {
        std::function<void(CDemoDialog&)> action;
        int result;
    };
    // The result is whatever code ended the dialog: 1007 is the one OnRetry passes to EndDialog,
    // while Escape in an edit field and WM_CLOSE count as Cancel.
    const CCase cases[] = {
        {[](CDemoDialog& d) { OstraTest::ClickButton(&d, 1007); }, 1007},
        {[](CDemoDialog& d) { OstraTest::ClickButton(&d, IDCANCEL); }, IDCANCEL},
        {[](CDemoDialog& d) { OstraTest::PressKey(d.GetDlgItem(1001), VK_ESCAPE); }, IDCANCEL},
        {[](CDemoDialog& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL},
    };
    for (const CCase& c : cases) {
        CDemoDialog dialog(frame.get());
        dialog.name = u"Kept";
        dialog.script = [&](CDemoDialog& d) {
            // Edits the name first, so that a save on any of these ways out would be noticed
            // below.
            d.SetDlgItemText(1001, u"Changed");
            c.action(d);
        };
        EXPECT_EQ(dialog.DoModal(), c.result);
        // Only OK saves.
        EXPECT_EQ(dialog.name, TObj::CUnicodeString(u"Kept"));
    }
}

TEST_F(DemoFrameTest, ModalLoopEndsWhenTheDialogGoesWithoutAnAnswer)
{
    // The dialog itself, or the frame that owns it, destroyed while the dialog is up.
    CFrameWindow owner;
    ASSERT_TRUE(owner.CreateFrame(u"Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    // The order matters: the second entry destroys the owner, so no dialog could be opened on it
    // afterwards.
    std::function<void(CDemoDialog&)> ends[] = {
        [](CDemoDialog& d) { d.DestroyWindow(); },
        [&owner](CDemoDialog&) { owner.DestroyWindow(); },
    };
    for (auto& end : ends) {
        CDemoDialog dialog(&owner);
        dialog.script = end;
        // -1 differs from the button codes, so a caller can tell a vanished dialog from a
        // cancelled one.
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
    OstraTest::ProcessEvents();
}

TEST_F(DemoFrameTest, MissingTemplateFailsTheDialog)
{
    CDialog dialog("IDD_SH_NOT_IN_ANY_MODULE", frame.get());
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create());
}

TEST_F(DemoFrameTest, ModelessDialogHoldsTheFrameInModalState)
{
    CDemoDialog dialog(frame.get());
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(dialog.GetDlgItemText(1001), TObj::CUnicodeString(u"Invoices"));
    {
        CModalState state;
        // Begin disables the frame but leaves the dialog usable; the end of the scope gives the
        // frame back.
        state.Begin(&dialog, frame.get());
        EXPECT_FALSE(frame->IsWindowEnabled());
        EXPECT_TRUE(dialog.IsWindowEnabled());
        EXPECT_TRUE(CMessageLoop::PumpMessages());
    }
    EXPECT_TRUE(frame->IsWindowEnabled());

    // A frame already disabled by someone else stays disabled.
    frame->EnableWindow(false);
    {
        CModalState state;
        // Here Begin finds the frame already disabled. Enabling it regardless at the end of the
        // scope would undo the other party's decision.
        state.Begin(&dialog, frame.get());
    }
    EXPECT_FALSE(frame->IsWindowEnabled());
    frame->EnableWindow(true);

    dialog.CloseDialog(IDOK);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(DemoFrameTest, AStepThatThrowsInsideAModalDialogFailsTheTestAndEndsTheDialog)
{
    // Without this the dialog would stay up, and the test would wait in its loop for ever.
    const struct {
        const char* name;
        std::function<void()> raise;
        const char* reported;
    } cases[] = {
        {"check error", [] { TObj::GenerateCheck(TObj::CError("MSG_OSTRA_INVALID_VALUE")); }, "raised an error"},
        {"other exception", [] { throw std::runtime_error("broken step"); }, "broken step"},
    };
    for (const auto& c : cases) {
        CDemoDialog dialog(frame.get());
        dialog.script = [&](CDemoDialog&) { c.raise(); };
        testing::TestPartResultArray failures;
        int result = 0;
        {
            // Catches the failure that the throwing step is expected to report, which would
            // otherwise fail this test. The scope closes before the checks below, so that their
            // own failures are reported for real.
            testing::ScopedFakeTestPartResultReporter intercept(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            result = dialog.DoModal();
        }
        EXPECT_EQ(result, IDCANCEL) << c.name;
        // Has to stop the test on a mismatch, since the lines below read entry 0.
        ASSERT_EQ(failures.size(), 1) << c.name;
        EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed()) << c.name;
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.reported), std::string::npos) << c.name;
    }
    // Drops any messages the raised errors left behind.
    OstraTest::TakeMessages();
}

TEST_F(DemoFrameTest, ScreenshotShowsMenuBarDialogAndStatusBar)
{
    frame->recentFiles = {u"alpha.zqm"};
    OstraTest::ChooseMenuCommand(frame.get(), ID_OPEN);
    frame->paneA.inner.SetFocus();
    std::string path;
    CDemoDialog dialog(frame.get());
    dialog.script = [&](CDemoDialog& d) {
        // Taken from within the script because the dialog is on screen only while DoModal runs.
        path = OstraTest::SaveScreenshot("ostra-demo");
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(path.empty()) << "the screenshot could not be taken";
    // The test checks only that a file was written; the printed path lets a person look at the
    // picture.
    std::cout << "screenshot: " << path << "\n";
}

TEST_F(DemoFrameTest, MessageBoxesAnswerWithTheWindowsCodes)
{
    OstraSetAppTitle(u"Ostra Demo");
    // The button pressed decides, not the default one: the Yes case marks the third button as
    // default and still expects IDYES.
    const struct {
        UINT flags;
        const char16_t* button;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, u"OK", IDOK},
        {MB_OKCANCEL, u"Cancel", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, u"No", IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, u"Yes", IDYES},
        {MB_YESNOCANCEL, u"Cancel", IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR, u"Abort", IDABORT},
        {MB_ABORTRETRYIGNORE, u"Retry", IDRETRY},
        {MB_ABORTRETRYIGNORE, u"Ignore", IDIGNORE},
        {MB_RETRYCANCEL | MB_ICONWARNING, u"Retry", IDRETRY},
    };
    for (const auto& c : cases) {
        TObj::CUnicodeString shown, caption;
        OstraTest::AnswerNextMessageBox(c.button, &shown, &caption);
        // The caption is left empty, so the box falls back on the application title set above.
        EXPECT_EQ(MessageBox(frame.get(), u"Replace the file \"a.tif\"?", {}, c.flags), c.answer) << c.flags;
        EXPECT_EQ(shown, TObj::CUnicodeString(u"Replace the file \"a.tif\"?"));
        EXPECT_EQ(caption, TObj::CUnicodeString(u"Ostra Demo"));
    }
}

TEST_F(DemoFrameTest, WaitingBeforeTheEventLoopRunsWaitsForAMessage)
{
    // As a progress dialog of the start-up waits for its Close: each wait takes one message
    // in; a wait that returned at once would spin through its bound without the timer firing.
    frame->paneA.timers.clear();
    int waits = 0;
    OstraTest::RunWithoutEventLoop([&] {
        frame->paneA.SetTimer(7, 100);
        // Ends when timer 7 has reached the pane, or after 200 waits, so a timer that never fires
        // fails the test instead of hanging it.
        while (frame->paneA.timers.empty() && waits < 200) {
            CMessageLoop::WaitMessage();
            waits++;
        }
        frame->paneA.KillTimer(7);
    });
    EXPECT_FALSE(frame->paneA.timers.empty());
    EXPECT_LT(waits, 200);
}

TEST_F(DemoFrameTest, EscapeAndTheCloseButtonNeverAnswerYes)
{
    // Left to itself the toolkit's box turns Escape into its affirmative button when it has no
    // Cancel: a "Delete ...?" question would have been answered Yes.
    const struct {
        // A box with a Cancel button answers IDCANCEL, a Yes/No box answers IDNO whichever button
        // is the default, and a box with OK alone can only answer IDOK.
        UINT flags;
        int answer;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_OK, IDOK},
    };
    for (bool closeButton : {false, true}) {
        for (const auto& c : cases) {
            TObj::CUnicodeString shown;
            OstraTest::EscapeNextMessageBox(&shown, closeButton);
            EXPECT_EQ(MessageBox(frame.get(), u"Delete page 3 from the batch?", {}, c.flags), c.answer)
                << c.flags << (closeButton ? " closed" : " escaped");
            EXPECT_EQ(shown, TObj::CUnicodeString(u"Delete page 3 from the batch?"));
        }
    }
}

TEST_F(DemoFrameTest, AChildDialogIsAFramelessPartOfItsParent)
{
    // No parent is given here; CreateChild receives it together with the template.
    CDemoDialog child(nullptr);
    ASSERT_TRUE(child.CreateChild("IDD_SH_DEMO", frame.get()));
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    EXPECT_EQ(child.GetParent(), frame.get());
    EXPECT_FALSE(child.IsWindowVisible()) << "shown by its owner when it is wanted";
    // Initialised as a dialog: controls subclassed and filled, as large as its template.
    EXPECT_EQ(child.GetDlgItemText(1001), TObj::CUnicodeString(u"Invoices"));
    EXPECT_EQ(child.kindCombo.GetCount(), 3);
    EXPECT_EQ(child.GetWindowRect().Size(), child.MapDialogRect(CRect(0, 0, 236, 146)).Size());
    // SWP_NOSIZE makes the zero width and height ignored, so this only moves the dialog, in
    // coordinates of its parent.
    child.SetWindowPos(nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    child.ShowWindow(SW_SHOWNA);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_EQ(child.GetRectInParent().TopLeft(), CPoint(20, 30));
    // Its controls' values are exchanged like a dialog's.
    child.SetDlgItemText(1002, u"31");
    // No OK button is pressed here, so the owner itself asks for the values to be read from the
    // controls into the fields.
    EXPECT_TRUE(child.UpdateData(true));
    EXPECT_EQ(child.count, 31);
    child.DestroyWindow();
}
