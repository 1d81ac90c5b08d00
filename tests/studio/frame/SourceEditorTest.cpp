// The source editor, its member list and find dialog, and the script editor, in real windows
// over the engine's code sections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "CodeSectionTestSupport.h"
#include "Dialogs/Code/CMemebersInfoList.h"
#include "Dialogs/Code/CScriptEditor.h"
#include "Dialogs/Code/CSourceEditor.h"
#include "Dialogs/Code/CSourceEditorFindDialog.h"
#include "Dialogs/Code/SourceEditorIds.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Shared/CShellSettings.h"
#include "Shared/SourceCodeRules.h"
#include "ostra/CFrameWindow.h"
#include "ostra/MessageMap.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "RealInputSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;
using namespace CodeSectionTests;

namespace {

// A window standing for a property sheet: it records the commands its editors send it.
class CHostFrame : public CFrameWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    int Oks = 0, Cancels = 0;
    void OnOk() { Oks++; }
    void OnCancelCommand() { Cancels++; }
};

BEGIN_MESSAGE_MAP(CHostFrame, CFrameWindow)
    ON_COMMAND(IDOK, &CHostFrame::OnOk)
    ON_COMMAND(IDCANCEL, &CHostFrame::OnCancelCommand)
END_MESSAGE_MAP()

// A page standing for the pages with code sections.
class CRecordingPage : public IScriptEditorSupport {
public:
    void OnScriptEditorClosed(CScriptEditor* editor) override
    {
        Closed++;
        KeptText = editor->GetKeptText();
    }
    void OnScriptEditorTextChanged() override { Changes++; }
    int Closed = 0, Changes = 0;
    CUnicodeString KeptText;
};

class SourceEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CodeSectionTests::LoadStudioAndEngine(); }
    void SetUp() override
    {
        code.Make();
        layout = code.Layout;
        date = code.Date;
        ASSERT_TRUE(host.CreateFrame(u"Code", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 440)));
    }
    void TearDown() override
    {
        editor.reset();
        if (host.GetSafeHwnd()) host.DestroyWindow();
        OstraTest::ProcessEvents();
    }
    // An editor of the date's pre-search code on the host, with the focus.
    CSourceEditor& MakeEditor(bool ownWindow = false, bool enterConfirms = false)
    {
        editor = std::make_unique<CSourceEditor>(ownWindow, enterConfirms);
        editor->SetSupport(date->GetPreSearchCode());
        EXPECT_TRUE(editor->Create(&host, CRect(10, 10, 580, 360), 1075));
        editor->SetFocus();
        OstraTest::ProcessEvents();
        return *editor;
    }
    // Three lines with a, a and A in them, the selection from `start` to `end`, and the find
    // dialog opened over them.
    static CSourceEditorFindDialog& OpenFind(CSourceEditor& e, int start, int end)
    {
        e.SetWindowText(u"var a = 1;\r\nvar b = a;\r\nPrint(A);");
        e.SendMessage(EM_SETSEL, start, end);
        e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_FIND, 0);
        return e.GetFindDialog();
    }
    static int Column(CSourceEditor& e) { return e.GetCaret() - e.LineStartOffset(e.LineFromOffset(e.GetCaret())); }
    // Undoes until nothing is left; the texts on the way, newest first.
    static std::vector<std::string> UndoAll(CSourceEditor& e)
    {
        std::vector<std::string> texts;
        while (e.CanUndo()) {
            e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_UNDO, 0);
            texts.push_back(TextOf(e).ToUtf8());
        }
        return texts;
    }

    CodeSectionTests::CCodeLayout code;
    CShellSettings& settings = code.Settings;
    CPtr<ITemplate> layout;
    IElement* date = nullptr;
    CHostFrame host;
    std::unique_ptr<CSourceEditor> editor;
};

TEST_F(SourceEditorTest, OffsetsCountALineBreakAsTwoCharacters)
{
    CSourceEditor& e = MakeEditor();
    e.SetWindowText(u"");
    EXPECT_EQ(e.SendMessage(WM_GETTEXTLENGTH), 0);
    EXPECT_EQ(e.GetLineCount(), 1);

    e.SetWindowText(u"a\r\n");
    EXPECT_EQ(e.SendMessage(WM_GETTEXTLENGTH), 3);
    EXPECT_EQ(e.GetLineCount(), 2);

    // Every kind of line break becomes CR LF; "\n\r" is one break.
    e.SetWindowText(u"a\nb\r\nc\rd\n\re");
    EXPECT_EQ(TextOf(e), CUnicodeString(u"a\r\nb\r\nc\r\nd\r\ne"));
    EXPECT_EQ(e.GetWindowText(), TextOf(e)) << "the window text is the joined text";

    e.SetWindowText(u"ab\r\ncd");
    e.SendMessage(EM_SETSEL, 5, 5);
    EXPECT_EQ(e.LineFromOffset(e.GetCaret()), 1);
    EXPECT_EQ(Column(e), 1);
    e.SendMessage(EM_SETSEL, 3, 3);
    EXPECT_EQ(e.LineFromOffset(e.GetCaret()), 0);
    EXPECT_EQ(Column(e), 2) << "offset 3 is the end of the first line";
    e.SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    EXPECT_EQ(e.GetSelectedText(), CUnicodeString(u"ab\r\ncd"));
    e.SendMessage(EM_SETSEL, 1, 5);
    e.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 2);
    EXPECT_EQ(e.GetAnchor(), 5);
    EXPECT_EQ(e.GetCaret(), 5) << "start -1 collapses the selection at the caret";

    // Beyond the first 16 bits: a character outside the basic plane counts two.
    e.SetWindowText(u"\U0001F600x\r\ny");
    EXPECT_EQ(e.GetTextLength(), 6);
    e.SendMessage(EM_SETSEL, 2, 3);
    EXPECT_EQ(e.GetSelectedText(), CUnicodeString(u"x"));
}

TEST_F(SourceEditorTest, GettingTheTextIntoABufferKeepsToItsSize)
{
    CSourceEditor& e = MakeEditor();
    e.SetWindowText(u"abc");
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(e.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], u'#') << "a buffer of size 0 gets nothing, not even the terminating zero";
    EXPECT_EQ(e.SendMessage(WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(buffer[3], u'#');
}

TEST_F(SourceEditorTest, UndoAndRedoAcrossTypingPasteIndentAndCompletion)
{
    CSourceEditor& e = MakeEditor();
    const CUnicodeString original(u"Print(1);");
    e.SetWindowText(original);
    EXPECT_FALSE(e.CanUndo()) << "setting the text is no step of history";
    e.SendMessage(EM_SETSEL, 9, 9);
    Press(VK_RETURN);
    OstraTest::TypeText(&e, u"ab");           // one run of typing
    e.SendMessage(EM_SETSEL, 12, 12);         // the caret moved: a new step
    OstraTest::TypeText(&e, u"c");
    e.SendMessage(EM_SETSEL, 6, 7);           // copy "1", paste it at the end
    e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_COPY, 0);
    e.SendMessage(EM_SETSEL, e.GetTextLength(), e.GetTextLength());
    e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_PASTE, 0);
    e.SendMessage(EM_SETSEL, 11, 11);         // Tab at the start of the second line
    Press(VK_TAB);
    e.SendMessage(EM_SETSEL, e.GetTextLength(), e.GetTextLength());
    Press(VK_RETURN);
    OstraTest::TypeText(&e, u"Total.");
    OstraTest::ProcessEvents();
    ASSERT_TRUE(e.GetMemberList().IsShown());
    OstraTest::TypeText(&e, u"ri");
    Press(VK_RETURN);
    OstraTest::ProcessEvents();
    const CUnicodeString final(u"Print(1);\r\n\tacb1\r\nTotal.Right");
    ASSERT_EQ(TextOf(e), final);

    const std::vector<std::string> undone = UndoAll(e);
    const std::vector<std::string> expected = {
        "Print(1);\r\n\tacb1\r\nTotal.ri", // the completion is a step of its own
        "Print(1);\r\n\tacb1\r\n",
        "Print(1);\r\n\tacb1",
        "Print(1);\r\nacb1",                // the indent
        "Print(1);\r\nacb",                 // the paste
        "Print(1);\r\nab",
        "Print(1);\r\n",
        "Print(1);",
    };
    EXPECT_EQ(undone, expected);
    while (e.CanRedo()) e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_REDO, 0);
    EXPECT_EQ(TextOf(e), final);
}

// A completion after a Backspace in the typed prefix undoes to exactly the typed text.
TEST_F(SourceEditorTest, CompletingAfterABackspaceKeepsTheHistoryWhole)
{
    CSourceEditor& e = MakeEditor();
    e.SetWindowText(u"");
    OstraTest::TypeText(&e, u"Total.");
    OstraTest::ProcessEvents();
    ASSERT_TRUE(e.GetMemberList().IsShown());
    OstraTest::TypeText(&e, u"bo");
    Press(VK_BACK);
    ASSERT_TRUE(e.GetMemberList().IsShown());
    OstraTest::TypeText(&e, u"o");
    EXPECT_EQ(e.GetCompletionChoice(), CUnicodeString(u"Bottom"));
    Press(VK_TAB);
    OstraTest::ProcessEvents();
    ASSERT_EQ(TextOf(e), CUnicodeString(u"Total.Bottom"));
    // Each undo takes back exactly one step: the completion, the "o" typed after the
    // Backspace, the Backspace, the typing.
    const std::vector<std::string> expected = {"Total.bo", "Total.b", "Total.bo", ""};
    EXPECT_EQ(UndoAll(e), expected);
}

TEST_F(SourceEditorTest, TheMemberListAcceptsOnAnAcceptCharacterAndEscKeepsTheText)
{
    CSourceEditor& e = MakeEditor();
    e.SetWindowText(u"");
    OstraTest::TypeText(&e, u"Total.");
    OstraTest::ProcessEvents();
    OstraTest::TypeText(&e, u"ri(");
    EXPECT_EQ(TextOf(e), CUnicodeString(u"Total.Right("));
    EXPECT_FALSE(e.GetMemberList().IsShown());
    e.SetWindowText(u"");
    OstraTest::TypeText(&e, u"Total.");
    OstraTest::ProcessEvents();
    OstraTest::TypeText(&e, u"ri");
    Press(VK_ESCAPE);
    EXPECT_FALSE(e.GetMemberList().IsShown());
    EXPECT_EQ(TextOf(e), CUnicodeString(u"Total.ri"));
    EXPECT_EQ(host.Cancels, 0) << "Esc in the list is not the editor's Esc";

    // Rows: pictures by kind, unknown kinds without one.
    CPtr<ICodeParseResult> parse(date->GetPreSearchCode()->Parse(u"Total."));
    CArray<CPtr<ICodeMember>> members;
    parse->GetMembers(5, members);
    ASSERT_FALSE(members.IsEmpty());
    for (const auto& row : CMemebersInfoList::MakeRows(members)) {
        EXPECT_FALSE(row.text.IsEmpty());
        EXPECT_TRUE(row.image == 0 || row.image == 1);
    }
}

TEST_F(SourceEditorTest, TheTextLimitComesFromTheSettingsKeptInRange)
{
    settings.MaxAdvancedRaltionsSymbols = 7;
    CSourceEditor& e = MakeEditor();
    EXPECT_EQ(e.GetTextLimit(), SourceCodeRules::MinTextLimit);
    e.SetWindowText(CUnicodeString(u'x', SourceCodeRules::MinTextLimit - 1));
    e.SendMessage(EM_SETSEL, 0, 0);
    OstraTest::TypeText(&e, u"ab");
    EXPECT_EQ(e.GetTextLength(), SourceCodeRules::MinTextLimit);
    EXPECT_EQ(TextOf(e).Left(2), CUnicodeString(u"ax")) << "the second character is refused";
    Press(VK_RETURN);
    EXPECT_EQ(e.GetTextLength(), SourceCodeRules::MinTextLimit) << "no line break at the limit";
    e.SendMessage(EM_SETSEL, 0, 2);
    e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_COPY, 0);
    e.SendMessage(EM_SETSEL, 5, 5);
    e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_PASTE, 0);
    EXPECT_EQ(e.GetTextLength(), SourceCodeRules::MinTextLimit) << "a paste at the limit inserts nothing";
    e.SendMessage(EM_SETSEL, 0, 3);
    e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_PASTE, 0);
    EXPECT_EQ(e.GetTextLength(), SourceCodeRules::MinTextLimit - 1) << "the pasted text replaced the selection";
}

TEST_F(SourceEditorTest, EscAndEnterReachTheWindowAround)
{
    CSourceEditor& page = MakeEditor();
    Press(VK_ESCAPE);
    EXPECT_EQ(host.Cancels, 1) << "without a history Esc cancels at once";
    OstraTest::TypeText(&page, u"x");
    {
        CAnswers no({IDNO});
        Press(VK_ESCAPE);
        EXPECT_EQ(no.Shown.size(), 1u);
    }
    EXPECT_EQ(host.Cancels, 1) << "No keeps the sheet open";
    Press(VK_RETURN);
    EXPECT_EQ(host.Oks, 0);
    EXPECT_EQ(page.GetLineCount(), 2) << "a plain Enter breaks the line";
    Press(VK_RETURN, true);
    EXPECT_EQ(host.Oks, 1) << "Ctrl+Enter confirms";

    CSourceEditor& constant = MakeEditor(false, true);
    Press(VK_RETURN);
    EXPECT_EQ(host.Oks, 2) << "in the constant dialog a plain Enter confirms";
    EXPECT_EQ(constant.GetLineCount(), 1);
}

TEST_F(SourceEditorTest, FindAndReplaceThroughTheFindDialog)
{
    CSourceEditor& e = MakeEditor(true);
    CSourceEditorFindDialog& find = OpenFind(e, 4, 5);
    ASSERT_NE(find.GetSafeHwnd(), nullptr);
    EXPECT_EQ(find.GetDlgItemText(IDC_FIND_TEXT), CUnicodeString(u"a"));
    EXPECT_EQ(find.IsDlgButtonChecked(IDC_FIND_DOWN), 1);
    OstraTest::ClickButton(&find, IDC_FIND_NEXT);
    EXPECT_EQ(e.GetSelectedText(), CUnicodeString(u"a"));
    EXPECT_EQ(e.GetAnchor(), 13) << "the a of var on the second line";

    // Replace all ignores the direction and replaces every match, with or without case.
    find.CheckDlgButton(IDC_FIND_DOWN, 0);
    find.SetDlgItemText(IDC_FIND_REPLACE_TEXT, u"total");
    OstraTest::ClickButton(&find, IDC_FIND_REPLACE_ALL);
    EXPECT_EQ(TextOf(e), CUnicodeString(u"vtotalr total = 1;\r\nvtotalr b = total;\r\nPrint(total);"));
    e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_UNDO, 0);
    EXPECT_EQ(TextOf(e).Left(5), CUnicodeString(u"vtota")) << "each replacement is a step";

    // Nothing found: a message and no change.
    find.SetDlgItemText(IDC_FIND_TEXT, u"zzz");
    OstraTest::ProcessEvents();
    CUnicodeString shown;
    OstraTest::AnswerNextMessageBox(u"OK", &shown);
    OstraTest::ClickButton(&find, IDC_FIND_NEXT);
    EXPECT_EQ(shown, CMessage("MSG_SH_TEXT_NOT_FOUND").UnicodeStr());

    // A selection over two lines opens the dialog with an empty text; moved and closed, the
    // dialog reopens where it was left.
    find.MoveWindow(100, 120, find.GetWindowRect().Width(), find.GetWindowRect().Height());
    const CPoint left = find.GetWindowRect().TopLeft();
    find.DestroyWindow();
    e.SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    e.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_FIND, 0);
    ASSERT_NE(find.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(find.GetDlgItemText(IDC_FIND_TEXT).IsEmpty());
    EXPECT_EQ(find.GetWindowRect().TopLeft(), left);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(find.GetDlgItem(IDC_FIND_NEXT)->IsWindowEnabled()) << "nothing to find";
    find.DestroyWindow();

    // Outside a window of its own the editor has no find command.
    CSourceEditor& page = MakeEditor(false);
    page.SendMessage(WM_COMMAND, ID_SOURCE_EDIT_FIND, 0);
    EXPECT_EQ(page.GetFindDialog().GetSafeHwnd(), nullptr);
}

// The editor's keys from the real keyboard: typed text, Ctrl+Z, Tab at the line start, Enter
// breaking the line, Ctrl+Enter confirming the window around and Esc asking before it cancels.
TEST_F(SourceEditorTest, TheKeysFromTheRealKeyboard)
{
    CSourceEditor& e = MakeEditor();
    WaitForKeyboardIn("Code");
    ASSERT_EQ(CWindow::GetFocus(), &e);
    GiveInput("Source editor: typing", {"type", "--delay", "30", "ab"});
    EXPECT_EQ(TextOf(e).ToUtf8(), "ab");
    GiveInput("Source editor: Ctrl+Z", {"key", "ctrl+z"});
    EXPECT_EQ(TextOf(e).ToUtf8(), "");
    GiveInput("Source editor: Tab, then a letter", {"key", "Tab", "type", "c"});
    EXPECT_EQ(TextOf(e).ToUtf8(), "\tc");
    GiveInput("Source editor: Enter", {"key", "Return"});
    EXPECT_EQ(e.GetLineCount(), 2);
    EXPECT_EQ(host.Oks, 0);
    GiveInput("Source editor: Ctrl+Enter", {"key", "ctrl+Return"});
    EXPECT_EQ(host.Oks, 1);
    {
        CAnswers no({IDNO});
        GiveInput("Source editor: Escape", {"key", "Escape"});
        EXPECT_EQ(no.Shown.size(), 1u);
    }
    EXPECT_EQ(host.Cancels, 0) << "No keeps the sheet open";
}

// Searching upwards with the dialog's buttons clicked by the mouse: a match is selected from its
// end back to its start, and Replace replaces it and goes on upwards.
TEST_F(SourceEditorTest, FindAndReplaceUpwardsWithTheMouse)
{
    CSourceEditor& e = MakeEditor(true);
    // The find window opens over the editor's window once the user has that window: on a loaded
    // machine the manager may show and raise it later than the program asks.
    ASSERT_TRUE(WaitUntilPlaced(&host));
    WaitForKeyboardIn("Code");
    CSourceEditorFindDialog& find = OpenFind(e, 33, 33);
    ASSERT_NE(find.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(WaitUntilPlaced(&find));
    // Clicked only once the server shows it over the editor's window.
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return OstraTest::IsStackedAbove(&find, &host); }, 5000));
    find.SetDlgItemText(IDC_FIND_TEXT, u"a");
    find.SetDlgItemText(IDC_FIND_REPLACE_TEXT, u"x");
    auto click = [&find](const std::string& label, UINT id) { ClickAt("Find: " + label, find.GetDlgItem(id)->GetWindowRect().CenterPoint()); };
    click("Search down", IDC_FIND_DOWN);
    ASSERT_EQ(find.IsDlgButtonChecked(IDC_FIND_DOWN), 0);

    click("Find Next", IDC_FIND_NEXT);
    EXPECT_EQ(e.GetSelectedText().ToUtf8(), "A");
    EXPECT_EQ(e.GetAnchor(), 31);
    EXPECT_EQ(e.GetCaret(), 30);
    // Each Replace replaces the selected match and selects the one above it.
    const struct {
        const char16_t* text;
        int anchor, caret;
    } replaces[] = {
        {u"var a = 1;\r\nvar b = a;\r\nPrint(x);", 21, 20},
        {u"var a = 1;\r\nvar b = x;\r\nPrint(x);", 14, 13},
    };
    for (const auto& replaced : replaces) {
        click("Replace", IDC_FIND_REPLACE);
        EXPECT_EQ(TextOf(e).ToUtf8(), CUnicodeString(replaced.text).ToUtf8());
        EXPECT_EQ(e.GetAnchor(), replaced.anchor);
        EXPECT_EQ(e.GetCaret(), replaced.caret);
    }
    find.DestroyWindow();
}

class ScriptEditorTest : public SourceEditorTest {
protected:
    void SetUp() override
    {
        SourceEditorTest::SetUp();
        CSetup<CRect>(u"Shell\\Dialogs\\ScriptEditor", u"EditorRect", CRect()).Set(CRect());
    }
    CRecordingPage page;
};

// The whole road: a pre-search section typed with a mistake, checked, the caret on the mistake,
// a member completed after a dot, and everything undone back to the text the window opened with.
TEST_F(ScriptEditorTest, TypeCheckCompleteAndUndoEverything)
{
    CScriptEditorNotModal script(&page, date->GetPreSearchCode());
    ASSERT_TRUE(script.Create(&host));
    const CUnicodeString original(u"// the date stands below the total\r\n");
    script.SetText(original);
    script.SetWindowText(u"Date, pre-search code");
    CSourceEditor& e = script.GetEditor();
    // The editor has the focus once the window has the keyboard. Opened by no real input, the
    // window gets none from the window manager, which the user's click that opens it gives: it is
    // activated as that click would. The toolkit may name the editor as focused before, while the
    // manager has not yet answered, and a late answer then takes the keyboard away again.
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&script));
    EXPECT_TRUE(runXdotool({"search", "--onlyvisible", "--name", "^Date, pre-search code$", "windowactivate", "--sync"}));
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return CWindow::GetFocus() == &e; }, 5000));
    e.SendMessage(EM_SETSEL, original.Length(), original.Length());
    OstraTest::TypeText(&e, u"SearchArea.Below(Totl, 5mm);");
    Press(VK_RETURN);
    OstraTest::TypeText(&e, u"Print(SearchArea);");
    EXPECT_GT(page.Changes, 0);

    OstraTest::ClickButton(&script, IDC_SCRIPT_CHECK);
    const std::vector<CUnicodeString> shown = OstraTest::TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].Find(u"Totl"), -1) << shown[0].ToUtf8();
    EXPECT_NE(shown[0].Find(CMessage("MSG_SH_SEVERITY_PREFIX_ERROR").UnicodeStr()), -1);
    const int mistake = TextOf(e).Find(u"Totl");
    EXPECT_EQ(e.GetCaret(), mistake) << "the caret stands on the mistake";
    EXPECT_EQ(CWindow::GetFocus(), &e);
    e.StyleNow();
    EXPECT_EQ(e.GetStyleAt(mistake), STK_Error);
    EXPECT_EQ(e.GetStyleAt(0), STK_Comment);

    // Put it right by completing the member of the total after a dot.
    e.SendMessage(EM_SETSEL, mistake, mistake + 4);
    OstraTest::TypeText(&e, u"Total.");
    OstraTest::ProcessEvents();
    ASSERT_TRUE(e.GetMemberList().IsShown());
    OstraTest::TypeText(&e, u"bot");
    OstraTest::SaveScreenshot("script-editor");
    Press(VK_RETURN);
    OstraTest::ProcessEvents();
    EXPECT_NE(TextOf(e).Find(u"SearchArea.Below(Total.Bottom, 5mm);"), -1) << TextOf(e).ToUtf8();
    OstraTest::ClickButton(&script, IDC_SCRIPT_CHECK);
    EXPECT_TRUE(OstraTest::TakeMessages().empty()) << "a correct text shows nothing";

    UndoAll(e);
    EXPECT_EQ(TextOf(e), original);
    EXPECT_FALSE(script.IsModified());
    script.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(script.GetSafeHwnd(), nullptr);
    EXPECT_EQ(page.Closed, 1);
    EXPECT_EQ(page.KeptText, original);
}

TEST_F(ScriptEditorTest, ACheckPointsAtTheFirstErrorOrTheFirstWarning)
{
    CScriptEditorNotModal script(&page, date->GetPreSearchCode());
    ASSERT_TRUE(script.Create(&host));
    CSourceEditor& e = script.GetEditor();
    // An element switched off gives a warning where it is named.
    ITemplateObject* total = layout->GetAlternative(0)->GetChildren()->GetItem(0);
    total->SetDisabled(true);
    script.SetText(u"SearchArea.Below(Total, 1);\r\nSearchArea.Below(Nothing, 1);");
    OstraTest::ClickButton(&script, IDC_SCRIPT_CHECK);
    std::vector<CUnicodeString> shown = OstraTest::TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].Find(CMessage("MSG_SH_SEVERITY_PREFIX_WARNING").UnicodeStr()), -1) << shown[0].ToUtf8();
    EXPECT_EQ(e.GetCaret(), TextOf(e).Find(u"Nothing")) << "the error, not the warning before it";

    script.SetText(u"SearchArea.Below(Total, 1);");
    e.SendMessage(EM_SETSEL, 0, 0);
    OstraTest::ClickButton(&script, IDC_SCRIPT_CHECK);
    shown = OstraTest::TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(e.GetCaret(), TextOf(e).Find(u"Total")) << "with warnings only, the first warning";
    script.DestroyWindow();
}

TEST_F(ScriptEditorTest, ClosingAsksAboutEditsAndThePageGetsTheKeptText)
{
    struct CCase {
        int answer;
        bool closes;
        const char16_t* kept;
    } cases[] = {
        {IDYES, true, u"old"},     // Yes drops the edits
        {IDNO, true, u"oldx"},     // No keeps them
        {IDCANCEL, false, u""},    // Cancel goes on editing
    };
    for (const CCase& c : cases) {
        CRecordingPage owner;
        CScriptEditorNotModal script(&owner, date->GetPreSearchCode());
        ASSERT_TRUE(script.Create(&host));
        script.SetText(u"old");
        CSourceEditor& e = script.GetEditor();
        e.SendMessage(EM_SETSEL, 3, 3);
        OstraTest::TypeText(&e, u"x");
        CAnswers answers({c.answer});
        Press(VK_ESCAPE);
        EXPECT_EQ(answers.Shown.size(), 1u);
        EXPECT_EQ(script.GetSafeHwnd() == nullptr, c.closes);
        if (c.closes) EXPECT_EQ(owner.KeptText, CUnicodeString(c.kept));
        else script.DestroyWindow();
    }

    // Without an edit Esc closes at once.
    CScriptEditorNotModal plain(&page, date->GetPreSearchCode());
    ASSERT_TRUE(plain.Create(&host));
    plain.SetText(u"same");
    CAnswers none({});
    Press(VK_ESCAPE);
    EXPECT_TRUE(none.Shown.empty());
    EXPECT_EQ(plain.GetSafeHwnd(), nullptr);
    EXPECT_EQ(page.KeptText, CUnicodeString(u"same"));
}

TEST_F(ScriptEditorTest, ThePageClosesTheEditorWithAQuestionAndAQuestionUpFailsQuietly)
{
    CScriptEditorNotModal script(&page, date->GetPreSearchCode());
    ASSERT_TRUE(script.Create(&host));
    script.SetText(u"a");
    EXPECT_TRUE(script.QueryClose()) << "nothing edited: closed without a question";
    EXPECT_EQ(page.Closed, 1);

    ASSERT_TRUE(script.Create(&host));
    script.SetText(u"a");
    OstraTest::TypeText(&script.GetEditor(), u"b");
    {
        CAnswers cancel({IDCANCEL});
        EXPECT_FALSE(script.QueryClose());
        EXPECT_NE(script.GetSafeHwnd(), nullptr);
    }
    {
        // Apply pressed in the sheet while the editor's own question is up: the page's request
        // fails quietly instead of raising an internal error.
        CAnswers answers({IDCANCEL});
        bool inner = true;
        answers.OnShow = [&] { inner = script.QueryClose(); };
        Press(VK_ESCAPE);
        EXPECT_FALSE(inner);
        EXPECT_NE(script.GetSafeHwnd(), nullptr);
    }
    {
        CAnswers keep({IDNO});
        EXPECT_TRUE(script.QueryClose());
    }
    EXPECT_EQ(page.KeptText, CUnicodeString(u"ba"));
}

TEST_F(ScriptEditorTest, TheWindowRemembersItsRectangleAndCascades)
{
    const CRect stored(100, 80, 700, 500);
    CSetup<CRect>(u"Shell\\Dialogs\\ScriptEditor", u"EditorRect", CRect()).Set(stored);
    CScriptEditorNotModal first(&page, date->GetPreSearchCode());
    ASSERT_TRUE(first.Create(&host));
    // A window manager places the windows a moment later.
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&first));
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return first.GetWindowRect().TopLeft() == stored.TopLeft(); }, 3000));
    EXPECT_EQ(first.GetWindowRect().TopLeft(), stored.TopLeft());
    EXPECT_EQ(CScriptEditor::GetOpenCount(), 1);

    CScriptEditorNotModal second(&page, date->GetPreSearchCode());
    ASSERT_TRUE(second.Create(&host));
    const int c = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&second));
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return second.GetWindowRect().TopLeft() == CPoint(stored.left + c, stored.top + c); }, 3000));
    EXPECT_EQ(second.GetWindowRect().TopLeft(), CPoint(stored.left + c, stored.top + c)) << "one caption lower and right";
    EXPECT_EQ(CScriptEditor::GetOpenCount(), 2);

    // The editor and the buttons follow the size.
    const CRect editorBefore = second.GetEditor().GetWindowRect();
    const CRect okBefore = second.GetDlgItem(IDOK)->GetWindowRect();
    const CRect window = second.GetWindowRect();
    second.MoveWindow(CRect(window.left, window.top, window.right + 50, window.bottom + 30));
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&second));
    EXPECT_EQ(second.GetEditor().GetWindowRect().Width(), editorBefore.Width() + 50);
    EXPECT_EQ(second.GetEditor().GetWindowRect().Height(), editorBefore.Height() + 30);
    EXPECT_EQ(second.GetDlgItem(IDOK)->GetWindowRect().left, okBefore.left + 50);
    const CRect moved = second.GetWindowRect();
    second.DestroyWindow();
    EXPECT_EQ(CSetup<CRect>(u"Shell\\Dialogs\\ScriptEditor", u"EditorRect", CRect()).Get(), moved);
    first.DestroyWindow();
    EXPECT_EQ(CScriptEditor::GetOpenCount(), 0);
}

} // namespace
