/*
 * Runs the About box and the credits box as real modal dialogs and checks what they show and
 * start. As DoModal blocks, each test first queues a lambda that runs inside the open box, reads
 * or clicks there and finally presses OK. Results needed later are copied into locals of the test,
 * which outlive the modal loop. Mouse handling is tested twice, by messages sent straight to the
 * dialog and by input through the display server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../StudioTestSupport.h"
#include "RealInputSupport.h"
#include "CommandIds.h"
#include "Dialogs/Program/CAboutDialog.h"
#include "Shared/AppStartUp.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/CVerInfo.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/Language.h"

using namespace Ostra;
using namespace TObj;

namespace {

// An About box that counts the credits it would open instead of opening them.
class CTestAboutDialog : public CAboutDialog {
public:
    using CAboutDialog::CAboutDialog;
    // Compared before and after each double click; no second dialog opens that would have to be
    // closed.
    int Credits = 0;
    void ShowCredits() override { Credits++; }
};

class AboutDialogTest : public ::testing::Test {
protected:
    // Runs once before the tests of this fixture. The dialogs and messages come from the resource
    // file, so PRAXEL_BIN_DIR must name the folder that holds it.
    static void SetUpTestSuite()
    {
        const char* bin = std::getenv("PRAXEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ASSERT_TRUE(LoadResourceModule(FileSystem::MergePath(CUnicodeString(bin), u"PraxelStudioRes.res")));
    }
    // gtest builds a new fixture for each test, so this exists before a test body touches a
    // setting and goes away with that test.
    CScratchSettings settings;

    // Writes under the installation key at machine scope. The test calls it before constructing
    // the dialog that is to show the values.
    void setInstallation(const char16_t* name, const char16_t* value)
    {
        CSetup<CUnicodeString>(AppStartUp::InstallationInfoKey, name, CUnicodeString(), ST_Machine).Set(value);
    }

    // Copies of what the controls held while the box was open, for checks after DoModal has
    // returned.
    struct CShown {
        CUnicodeString Version, User, Company, Notices;
        bool OkFocused = false;
    };
    // Opens the box, reads what it shows, runs `more` inside it, and closes it with OK.
    CShown open(CAboutDialog& dialog, const std::function<void()>& more = {})
    {
        CShown shown;
        // Must be queued before DoModal, which does not return until the box closes. The captures
        // by reference stay valid because this function is still waiting in DoModal when the
        // lambda runs.
        OstraTest::RunSoon([&] {
            shown.Version = dialog.GetDlgItemText(IDC_ABOUT_VERSION);
            shown.User = dialog.GetDlgItemText(IDC_ABOUT_USER);
            shown.Company = dialog.GetDlgItemText(IDC_ABOUT_COMPANY);
            shown.Notices = dialog.GetDlgItemText(IDC_ABOUT_NOTICES);
            // Read before `more` and the click on OK, since either may move the focus.
            shown.OkFocused = CWindow::GetFocus() == dialog.GetDlgItem(IDOK);
            if (more) more();
            // A failed ASSERT inside `more` returns only from that lambda, so OK is still pressed
            // and the test does not hang in the modal loop.
            OstraTest::ClickButton(&dialog, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return shown;
    }
};

TEST_F(AboutDialogTest, ShowsTheVersionTheInstallationAndTheNotices)
{
    const CUnicodeString version = CVerInfo::GetProductVersion().ToString();
    CAboutDialog plain(nullptr);
    const CShown unknown = open(plain);
    // With no installation data the part number falls back to 0, and the two names to texts in
    // parentheses.
    EXPECT_EQ(unknown.Version, CMessage("MSG_VERSION_INFO").SubstParam(version, u"0"));
    EXPECT_EQ(unknown.User.ToUtf8(), "(unknown user)");
    EXPECT_EQ(unknown.Company.ToUtf8(), "(unknown company)");
    EXPECT_TRUE(unknown.OkFocused);

    // Every notice, in order, an empty line between two.
    const std::string notices = unknown.Notices.ToUtf8();
    // Each search starts where the previous match ended, so a notice that is present but out of
    // order is not found.
    size_t at = 0;
    for (const char* key : {"MSG_SH_ABOUT_ORVANE", "MSG_SH_ABOUT_ADOBE", "MSG_SH_ABOUT_UNICODE", "MSG_SH_ABOUT_TRADEMARKS"}) {
        const std::string text = CMessage(key).UnicodeStr().ToUtf8();
        ASSERT_TRUE(CMessage(key).IsDefined()) << key;
        const size_t found = notices.find(text, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found + text.size();
    }
    // Each of the 10 joins takes two line ends, which makes 20. A notice with a line break of its
    // own would upset the count, and one more notice raises it by 2.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), 20); // 11 texts, 10 empty lines between
    EXPECT_EQ(unknown.Notices, CAboutDialog::GetNotices());

    setInstallation(u"PartNumber", u"PS-10-2417");
    setInstallation(u"UserName", u"Ada Example");
    setInstallation(u"Company", u"Example Documents Ltd.");
    CAboutDialog installed(nullptr);
    const CShown known = open(installed, [] { EXPECT_FALSE(OstraTest::SaveScreenshot("about").empty()); });
    EXPECT_EQ(known.Version, CMessage("MSG_VERSION_INFO").SubstParam(version, u"PS-10-2417"));
    EXPECT_EQ(known.User.ToUtf8(), "Ada Example");
    EXPECT_EQ(known.Company.ToUtf8(), "Example Documents Ltd.");
}

TEST_F(AboutDialogTest, DoubleClickOnTheIconOnlyOpensTheCredits)
{
    CTestAboutDialog dialog(nullptr);
    open(dialog, [&] {
        CWindow* icon = dialog.GetDlgItem(IDC_ABOUT_ICON);
        ASSERT_NE(icon, nullptr);
        // In the dialog's own coordinates, as the mouse message carries them; the test with real
        // input below needs screen coordinates instead.
        const CRect rect = icon->GetRectInParent();
        const CPoint inside(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
        const CPoint outside(rect.right + 40, rect.bottom + 10);
        // SendMessage returns after the message is handled, so the counter can be checked at once.
        // The miss goes first, while the count must still be 0.
        dialog.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(outside.x, outside.y));
        EXPECT_EQ(dialog.Credits, 0);
        dialog.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(inside.x, inside.y));
        EXPECT_EQ(dialog.Credits, 1);
    });
}

// The same through the display server: the icon is a picture inside the box, and the user's
// double click lands on it, not on the box around it.
TEST_F(AboutDialogTest, ARealDoubleClickOnTheIconOpensTheCredits)
{
    CTestAboutDialog dialog(nullptr);
    open(dialog, [&] {
        // Real clicks go to a place on the screen, so the box must have its final position before
        // the rectangle is read.
        ASSERT_TRUE(WaitUntilPlaced(&dialog));
        CWindow* icon = dialog.GetDlgItem(IDC_ABOUT_ICON);
        ASSERT_NE(icon, nullptr);
        const CRect rect = icon->GetWindowRect();
        for (int gapMs : {40, 120, 200}) {
            // Counted from the current value, so one gap that fails does not make the following
            // ones fail too.
            const int before = dialog.Credits;
            DoubleClickAt("About: a double click on the icon, " + std::to_string(gapMs) + " ms apart", rect.CenterPoint(), gapMs);
            EXPECT_EQ(dialog.Credits, before + 1) << gapMs << " ms between the clicks";
        }
        // 80 ms lies between the gaps that worked above, so only the place of the click can
        // explain that nothing opens.
        const int before = dialog.Credits;
        DoubleClickAt("About: a double click beside the icon", CPoint(rect.right + 40, rect.bottom + 10), 80);
        EXPECT_EQ(dialog.Credits, before);
    });
}

TEST_F(AboutDialogTest, SupportButtonStartsTheToolOrSaysItIsMissing)
{
    CScratchFolder folder;
    const CSetup<CUnicodeString> supportTool(u"SOFTWARE\\Orvane\\Kestrum\\10.0\\Common Options", u"SysInfo", CUnicodeString());
    // Nothing set: the tool beside the program, which this build does not have.
    EXPECT_EQ(CAboutDialog::GetSupportToolPath(),
        FileSystem::MergePath(FileSystem::MergePath(FileSystem::GetEXEDir(), u"Support"), u"Vextool.exe"));
    CAboutDialog dialog(nullptr);
    std::vector<CUnicodeString> messages;
    open(dialog, [&] {
        // Discards messages left from earlier, so that exactly the one caused by the press is
        // counted.
        OstraTest::TakeMessages();
        OstraTest::ClickButton(&dialog, IDC_ABOUT_SUPPORT);
        messages = OstraTest::TakeMessages();
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CMessage("MSG_SH_ABOUT_SUPPORT_TOOL_MISSING").SubstParam(CAboutDialog::GetSupportToolPath()));

    // Set: exactly that program is started, read afresh at each press.
    const std::string marker = folder / "started";
    // A script stands in for the tool and leaves a marker file as proof that it ran. The space in
    // its name checks that the path is started as one program and not split into a command and an
    // argument.
    const std::string tool = folder.Write("tools/support tool", "#!/bin/sh\ntouch '" + marker + "'\n");
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    supportTool.Set(U(tool));
    CAboutDialog again(nullptr);
    open(again, [&] {
        OstraTest::ClickButton(&again, IDC_ABOUT_SUPPORT);
        messages = OstraTest::TakeMessages();
    });
    EXPECT_TRUE(messages.empty());
    // The tool runs as a process of its own and may finish after the press has returned. Waits at
    // most 100 * 20 ms = 2 seconds, and no longer than the marker needs to appear.
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); i++) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(AboutDialogTest, CreditsRiseThenScrollToTheEnd)
{
    // The list for the interface language: headings at the margin, names indented.
    for (int language : {0, 1}) {
        const CArray<CUnicodeString> lines = CAuthorsDialog::GetCreditLines(language);
        ASSERT_GE(lines.Size(), 4);
        EXPECT_LE(lines.Size(), CAuthorsDialog::MaxLines);
        EXPECT_NE(lines[0][0], u' ');
        EXPECT_EQ(lines[1].Left(2).ToUtf8(), "  ");
    }
    // Different first headings show that the language argument really selects the list.
    EXPECT_NE(CAuthorsDialog::GetCreditLines(1)[0], CAuthorsDialog::GetCreditLines(0)[0]);

    CAuthorsDialog credits(nullptr);
    OstraTest::RunSoon([&] {
        CAuthorsList& list = credits.GetList();
        // The test gives the ticks itself.
        EXPECT_TRUE(list.KillTimer(CAuthorsDialog::ScrollTimer));
        // The list's height is also the number of ticks the rise takes, one pixel each.
        const int height = list.GetClientRect().Height();
        ASSERT_GT(height, 0);
        // The picture holds the 70 lines and five more, whatever the list's length.
        EXPECT_EQ(credits.GetBitmap().GetSize().cy, credits.GetLineHeight() * (CAuthorsDialog::MaxLines + 5));
        // A busy machine may have let the timer tick before it was killed.
        const int alreadyRisen = list.GetRisen();
        ASSERT_LT(alreadyRisen, height);
        EXPECT_EQ(list.GetOffset(), 0);
        // Only the ticks still missing are given: with a height of 200 and 3 already risen, 197.
        // The offset stays 0 until the rise is complete, and the next tick is the first to scroll.
        for (int i = alreadyRisen; i < height; i++) list.Advance();
        EXPECT_EQ(list.GetRisen(), height);
        EXPECT_EQ(list.GetOffset(), 0);
        // Invalidating only requests a repaint; the events must be processed before the screenshot
        // can show the new state.
        list.Invalidate();
        OstraTest::ProcessEvents();
        EXPECT_FALSE(OstraTest::SaveScreenshot("about-credits").empty());
        list.Advance();
        EXPECT_EQ(list.GetOffset(), 1);
        // Far more ticks than the scroll needs: 75 lines stay below 10000 pixels up to a line
        // height of 133. The offset must stop at the picture's last pixel row and neither wrap nor
        // run on.
        for (int i = 0; i < 10000; i++) list.Advance();
        EXPECT_EQ(list.GetOffset(), credits.GetBitmap().GetSize().cy - 1);
        list.Invalidate();
        OstraTest::ProcessEvents();
        OstraTest::ClickButton(&credits, IDOK);
    });
    EXPECT_EQ(credits.DoModal(), IDOK);
}

} // namespace
