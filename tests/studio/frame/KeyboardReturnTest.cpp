// The keyboard comes back to the window that had it once a window it opened has gone: a child
// dialog left by a button clicked with the mouse, by Escape or by the window manager's close
// button in its title bar, and a message box. Everything is done by the display server's real
// mouse and keys, as the window managers hand the activation out after such a window: the
// owner must be the active window again, drawn so, and the next key pressed must reach it.
#include <spawn.h>
#include <sys/wait.h>

#include <functional>

#include "../StudioProjectSupport.h"
#include "Dialogs/Code/CScriptEditor.h"
#include "Dialogs/Code/SourceEditorIds.h"
#include "Dialogs/Editors/CRepeatsDialog.h"
#include "Dialogs/Elements/CAdvancedPP.h"
#include "Dialogs/Elements/CBlockPP.h"
#include "Dialogs/Elements/CLetterChainGeneralPP.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "Dialogs/Relations/Relations.h"
#include "Dialogs/Relations/SearchConstraintsProperties.h"
#include "Dialogs/Training/CTemplateChoiceDialog.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "ProjectFrameFixture.h"
#include "RealInputSupport.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CPropertySheet.h"
#include "ostra/MessageBox.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CUnicodeString;

namespace {

// Controls of the pages and dialogs worked here.
enum : UINT {
    IDC_BLOCK_REGION_EDITOR = 124,
    IDC_OPEN_PRESEARCH_EDITOR = 125,
    IDC_BLOCK_FROM_EXPRESSION = 1153,
    IDC_ALTERNATIVE_NAME = 1189,
    IDC_USE_EXPRESSION = 1386,
    IDC_REGEX_MENU = 1387,
    IDC_MINIMUM_GIVEN = 1388,
    IDC_MAXIMUM_GIVEN = 1389,
    IDC_MINIMUM = 1390,
    IDC_MAXIMUM = 1391,
};

// How a child window is left: a key, or the mouse on its Cancel button (on a message box, its
// first button: OK, or Yes) or on the close button of its title bar.
enum class TLeave { Return, Escape, ButtonClicked, TitleBarClose };

const char* LeaveName(TLeave leave)
{
    switch (leave) {
    case TLeave::Return: return "Return";
    case TLeave::Escape: return "Escape";
    case TLeave::ButtonClicked: return "its button clicked";
    case TLeave::TitleBarClose: return "the title bar's close button clicked";
    }
    return "";
}

// The base library's messages shown in real boxes, as the studio shows them; tests record them
// instead unless told otherwise.
class CShownMessages : public TObj::CMessageHandler {
public:
    int ShowMessage(const CUnicodeString& text, unsigned flags) override { return Ostra::MessageBox(nullptr, text, {}, flags); }
};

class KeyboardReturnTest : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
        OstraTest::ProcessEvents();
        ASSERT_NE(frame->GetProject(), nullptr);
        CObjectsTreeView* tree = frame->GetObjectsTreeView();
        ASSERT_NE(tree, nullptr);
        tree->ActivateTab();
        OstraTest::ProcessEvents();
        CTemplateObjectPres* layout = tree->GetTreePresentation()->GetRootPresentation()->GetChildPres(1);
        ASSERT_NE(layout, nullptr);
        recipient = layout->CreateChildElement(ET_Area, u"Recipient", nullptr);
        ASSERT_NE(recipient, nullptr);
        chain = layout->CreateChildElement(ET_LetterChain, u"Code", nullptr);
        ASSERT_NE(chain, nullptr);
        block = tree->GetTreePresentation()->GetRootPresentation()->GetChildPres(0)->CreateBlock(BT_Table, false, nullptr);
        ASSERT_NE(block, nullptr);
    }

    // The sheet of `element` (the recipient when none) on its page of type TPage, with the
    // keyboard as a user's click on its title bar gives it.
    template <class TPage>
    TPage* OpenPage(CPropertySheet*& sheet, CTemplateObjectPres* element = nullptr)
    {
        sheet = frame->ShowPropertiesDialog(element ? element : recipient);
        OstraTest::ProcessEvents();
        TPage* found = nullptr;
        for (int i = 0; sheet && i < sheet->GetPageCount() && !found; i++)
            if ((found = dynamic_cast<TPage*>(sheet->GetPage(i)))) sheet->SetActivePage(found);
        if (found == nullptr) return nullptr;
        OstraTest::ProcessEvents();
        EXPECT_TRUE(WaitUntilPlaced(sheet));
        ClickOnTitleBar(sheet);
        WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
        return found;
    }

    // The middle of the title bar of the window manager's frame around `window`.
    static CPoint TitleBar(CWindow* window)
    {
        const CRect framed = OstraTest::GetFramedRectOnServer(window);
        return CPoint(framed.left + framed.Width() / 3, (framed.top + ClientTop(window)) / 2);
    }
    // Where the window's own area begins on the screen, below the title bar.
    static int ClientTop(CWindow* window)
    {
        CPoint origin(0, 0);
        window->ClientToScreen(&origin);
        return origin.y;
    }
    static void ClickOnTitleBar(CWindow* window) { ClickAt("the title bar of " + window->GetWindowText().ToUtf8(), TitleBar(window)); }

    // The close button the window manager draws at the right end of the title bar: both managers
    // draw it last, about as wide as the bar is high.
    static CPoint CloseButton(CWindow* window)
    {
        const CRect framed = OstraTest::GetFramedRectOnServer(window);
        const int bar = ClientTop(window) - framed.top;
        return CPoint(framed.right - bar / 2 - 2, framed.top + bar / 2);
    }

    // Whether a top-level window of the program with that title is shown.
    static bool IsShown(const std::string& title)
    {
        for (CWindow* window : OstraTest::GetShownTopLevelWindows())
            if (window->GetWindowText().ToUtf8() == title) return true;
        return false;
    }

    // Gives the input `open` to the studio, which opens a child window; once that child has the
    // keyboard it is left by `leave`, from another process while the child's own loop runs (the
    // button a message box is left by is `boxButton`). Returns the child's title, empty when none
    // came or it stayed.
    std::string OpenAndLeave(const std::string& label, const std::vector<std::string>& open, TLeave leave, const char16_t* boxButton = u"OK")
    {
        struct CState {
            std::string child;
            pid_t input = 0;
        };
        auto state = std::make_shared<CState>();
        const std::string before = FocusedWindowName();
        const std::string main = frame->GetWindowText().ToUtf8();
        OstraTest::RunUntil(
            [state, before, main, leave, boxButton] {
                if (state->input != 0) return true;
                const std::string focused = FocusedWindowName();
                if (focused.empty() || focused == before || focused == main) return false;
                CWindow* child = nullptr;
                for (CWindow* window : OstraTest::GetShownTopLevelWindows())
                    if (window->GetWindowText().ToUtf8() == focused) child = window;
                std::vector<std::string> args;
                CPoint at;
                switch (leave) {
                case TLeave::Return: args = {"xdotool", "key", "Return"}; break;
                case TLeave::Escape: args = {"xdotool", "key", "Escape"}; break;
                case TLeave::ButtonClicked: {
                    // A message box is no window of the studio's own: its button is found by its label.
                    CWindow* cancel = child ? child->GetDlgItem(IDCANCEL) : nullptr;
                    const CRect button = cancel ? cancel->GetWindowRect() : OstraTest::GetMessageBoxButtonRect(boxButton);
                    if (button.IsRectEmpty()) return false;
                    at = button.CenterPoint();
                    break;
                }
                case TLeave::TitleBarClose:
                    if (child == nullptr) return false;
                    at = CloseButton(child);
                    break;
                }
                if (args.empty()) args = {"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.05", "click", "1"};
                state->child = focused;
                std::vector<char*> argv;
                for (std::string& arg : args) argv.push_back(arg.data());
                argv.push_back(nullptr);
                if (posix_spawnp(&state->input, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) state->input = -1;
                return true;
            },
            50, 30000);
        GiveInput(label, open);
        const bool left = OstraTest::WaitUntil(
            [&] {
                if (state->input > 0 && waitpid(state->input, nullptr, WNOHANG) == state->input) state->input = -1;
                return state->input == -1 && !IsShown(state->child);
            },
            20000);
        EXPECT_FALSE(state->child.empty()) << label << ": no child window had the keyboard";
        EXPECT_TRUE(left) << label << ": " << state->child << " stayed after " << LeaveName(leave);
        return left ? state->child : std::string();
    }

    // The window that had the keyboard has it again, and is drawn as the active window.
    void ExpectKeyboardIn(CWindow* owner, const std::string& label)
    {
        EXPECT_EQ(KeyboardWindowName(), owner->GetWindowText().ToUtf8()) << label;
        EXPECT_TRUE(OstraTest::IsActiveOnServer(owner)) << label << ": the manager names another window active";
        EXPECT_TRUE(OstraTest::WaitUntil([owner] { return OstraTest::IsDrawnActive(owner); }, 3000)) << label << ": drawn inactive";
    }

    // Escape, pressed now, closes `window` (a sheet or a modeless editor), not a window of the main frame.
    void ExpectEscapeCloses(CWindow* window, const std::string& label)
    {
        const std::string title = window->GetWindowText().ToUtf8();
        GiveInput(label + ": Escape", {"key", "Escape"});
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return !IsShown(title); }, 5000)) << label << ": Escape did not close " << title;
    }

    // The shown top-level window of type T, once there is one (at most 20 s).
    template <class T>
    static T* WaitForShown()
    {
        T* found = nullptr;
        OstraTest::WaitUntil([&] {
            for (CWindow* window : OstraTest::GetShownTopLevelWindows())
                if (auto* shown = dynamic_cast<T*>(window)) found = shown;
            return found != nullptr;
        });
        return found;
    }

    static std::vector<std::string> ClickArgs(CWindow* control)
    {
        const CPoint at = control->GetWindowRect().CenterPoint();
        return {"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.05", "click", "1"};
    }

    // A message box that the modal dialog `dialog` (up now) shows on its OK, and that leaves the
    // dialog up, is answered from the keyboard (Return, Return) and then with the mouse (OK, then
    // the box's `boxButton`): each time the keyboard is back in the dialog. Escape then ends it.
    void ExpectABoxGivesTheKeyboardBackToTheDialog(CWindow* dialog, const char16_t* boxButton, const std::string& label)
    {
        EXPECT_TRUE(WaitUntilPlaced(dialog));
        WaitForKeyboardIn(dialog->GetWindowText().ToUtf8());
        const std::string byKeys = label + " by Return", byMouse = label + " by the mouse";
        EXPECT_FALSE(OpenAndLeave(byKeys, {"key", "Return"}, TLeave::Return).empty());
        ExpectKeyboardIn(dialog, byKeys);
        EXPECT_FALSE(OpenAndLeave(byMouse, ClickArgs(dialog->GetDlgItem(IDOK)), TLeave::ButtonClicked, boxButton).empty());
        ExpectKeyboardIn(dialog, byMouse);
        ExpectEscapeCloses(dialog, label);
    }

    CTemplateObjectPres* recipient = nullptr;
    CTemplateObjectPres* chain = nullptr;
    CTemplateObjectPres* block = nullptr;
};

// Add Relation, opened from the relations page, gives the keyboard back to the sheet however it
// is left; Escape then closes the sheet.
TEST_F(KeyboardReturnTest, AddRelationGivesTheKeyboardBackToTheSheet)
{
    for (TLeave leave : {TLeave::Escape, TLeave::ButtonClicked, TLeave::TitleBarClose}) {
        const std::string label = std::string("Add Relation left by ") + LeaveName(leave);
        SCOPED_TRACE(label);
        CPropertySheet* sheet = nullptr;
        CRelationsPP* page = OpenPage<CRelationsPP>(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(OpenAndLeave(label, ClickArgs(page->GetDlgItem(IDC_RELATIONS_ADD)), leave).empty());
        ExpectKeyboardIn(sheet, label);
        ExpectEscapeCloses(sheet, label);
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
}

// Choose Element, opened from Add Relation and left, gives the keyboard back to the editor: the
// next Escape closes the editor, and the one after it the sheet.
TEST_F(KeyboardReturnTest, ChooseElementGivesTheKeyboardBackToAddRelation)
{
    for (TLeave leave : {TLeave::Escape, TLeave::ButtonClicked, TLeave::TitleBarClose}) {
        const std::string label = std::string("Choose Element left by ") + LeaveName(leave);
        SCOPED_TRACE(label);
        CPropertySheet* sheet = nullptr;
        CRelationsPP* page = OpenPage<CRelationsPP>(sheet);
        ASSERT_NE(page, nullptr);
        GiveInput(label + ": Add clicked", ClickArgs(page->GetDlgItem(IDC_RELATIONS_ADD)));
        CRelationEditor* editor = WaitForShown<CRelationEditor>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(WaitUntilPlaced(editor));
        WaitForKeyboardIn(editor->GetWindowText().ToUtf8());
        EXPECT_FALSE(OpenAndLeave(label, ClickArgs(editor->GetDlgItem(IDC_RELATION_CHOOSE_ELEMENT)), leave).empty());
        ExpectKeyboardIn(editor, label);
        ExpectEscapeCloses(editor, label);
        ExpectKeyboardIn(sheet, label + ", then the editor left by Escape");
        ExpectEscapeCloses(sheet, label);
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
}

// The findings of a script editor's Check, answered with Return or OK clicked, give the keyboard
// back to the modeless editor: Escape then closes the editor, and the sheet has it again.
TEST_F(KeyboardReturnTest, TheBoxOfAScriptEditorsCheckGivesTheKeyboardBackToTheEditor)
{
    CShownMessages shown;
    TObj::CMessageHandlerSwitcher realBoxes(&shown);
    // The script editors of a code section (pre-search, on the Advanced page) and of a block's
    // region, each opened from its page; their Check finds a name of no element.
    struct CEditorCase {
        const char* label;
        std::function<CWindow*(CPropertySheet*&)> openPage; // the page, its sheet shown
        UINT openButton;
    };
    const std::vector<CEditorCase> editors = {
        {"the code editor's Check", [this](CPropertySheet*& sheet) -> CWindow* { return OpenPage<CAdvancedPP>(sheet); },
            IDC_OPEN_PRESEARCH_EDITOR},
        {"the region editor's Check",
            [this](CPropertySheet*& sheet) -> CWindow* {
                CBlockPP* page = OpenPage<CBlockPP>(sheet, block);
                if (page && !page->IsDlgButtonChecked(IDC_BLOCK_FROM_EXPRESSION)) OstraTest::ClickButton(page, IDC_BLOCK_FROM_EXPRESSION);
                OstraTest::ProcessEvents();
                return page;
            },
            IDC_BLOCK_REGION_EDITOR},
    };
    for (const CEditorCase& c : editors) {
        for (TLeave leave : {TLeave::Return, TLeave::ButtonClicked}) {
            const std::string label = std::string(c.label) + ", the box left by " + LeaveName(leave);
            SCOPED_TRACE(label);
            CPropertySheet* sheet = nullptr;
            CWindow* page = c.openPage(sheet);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->GetDlgItem(c.openButton)->IsWindowEnabled());
            GiveInput(label + ": the editor opened", ClickArgs(page->GetDlgItem(c.openButton)));
            CScriptEditor* editor = WaitForShown<CScriptEditor>();
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(WaitUntilPlaced(editor));
            // A text the editor opens with (so Escape closes it without a question) that names no element.
            editor->SetText(u"SearchArea.Below(Nothing, 1);");
            WaitForKeyboardIn(editor->GetWindowText().ToUtf8());
            EXPECT_FALSE(OpenAndLeave(label, ClickArgs(editor->GetDlgItem(IDC_SCRIPT_CHECK)), leave).empty());
            ExpectKeyboardIn(editor, label);
            ExpectEscapeCloses(editor, label);
            ExpectKeyboardIn(sheet, label + ", then the editor left by Escape");
            frame->CloseAllPropertySheets();
            OstraTest::ProcessEvents();
        }
    }
}

// A message box answered with Return (or its button clicked) gives the keyboard back to the
// sheet or the modal dialog it was shown over, where Escape then ends that window.
TEST_F(KeyboardReturnTest, AMessageBoxGivesTheKeyboardBackToTheWindowUnderIt)
{
    CShownMessages shown;
    TObj::CMessageHandlerSwitcher realBoxes(&shown);
    for (TLeave leave : {TLeave::Return, TLeave::ButtonClicked}) {
        // The absolute search area's warning.
        const std::string label = std::string("a search area that does not read, the box left by ") + LeaveName(leave);
        SCOPED_TRACE(label);
        CPropertySheet* sheet = nullptr;
        CSearchConstraintsPP* page = OpenPage<CSearchConstraintsPP>(sheet);
        ASSERT_NE(page, nullptr);
        if (!page->IsDlgButtonChecked(IDC_USE_ABSOLUTE_AREAS)) OstraTest::ClickButton(page, IDC_USE_ABSOLUTE_AREAS);
        page->SetDlgItemText(IDC_AREA_REGION, u"nowhere");
        OstraTest::ProcessEvents();
        EXPECT_FALSE(OpenAndLeave(label, ClickArgs(page->GetDlgItem(IDC_AREA_ADD)), leave).empty());
        ExpectKeyboardIn(sheet, label);
        ExpectEscapeCloses(sheet, label);
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
    {
        // Repeats, opened from a letter chain's menu of expression parts, refuses a minimum
        // above the maximum; Escape then ends Repeats, and the sheet has the keyboard again.
        const std::string label = "the Repeats validation";
        SCOPED_TRACE(label);
        CPropertySheet* sheet = nullptr;
        CLetterChainGeneralPP* page = OpenPage<CLetterChainGeneralPP>(sheet, chain);
        ASSERT_NE(page, nullptr);
        if (!page->IsDlgButtonChecked(IDC_USE_EXPRESSION)) OstraTest::ClickButton(page, IDC_USE_EXPRESSION);
        OstraTest::ProcessEvents();
        bool up = false;
        OstraTest::WhenDialogUp<CRepeatsDialog>([&](CRepeatsDialog* repeats) {
            up = true;
            OstraTest::ClickButton(repeats, IDC_MINIMUM_GIVEN);
            OstraTest::ClickButton(repeats, IDC_MAXIMUM_GIVEN);
            repeats->SetDlgItemText(IDC_MINIMUM, u"5");
            repeats->SetDlgItemText(IDC_MAXIMUM, u"2");
            ExpectABoxGivesTheKeyboardBackToTheDialog(repeats, u"OK", label);
        });
        // The menu's last entry is Repeats.
        std::vector<std::string> open = ClickArgs(page->GetDlgItem(IDC_REGEX_MENU));
        for (const char* more : {"sleep", "1", "key", "Up", "sleep", "0.3", "key", "Return"}) open.push_back(more);
        GiveInput(label + ": Repeats chosen from the menu", open);
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return up; }, 20000)) << "Repeats did not open";
        ExpectKeyboardIn(sheet, label + ", then Repeats left by Escape");
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
    {
        // Generate Layout Alternative asks before it overwrites an alternative of the name typed;
        // No keeps it open.
        const std::string label = "Generate Layout's overwrite question";
        SCOPED_TRACE(label);
        ClickAt(label + ": the main window", frame->GetStatusBarControl().GetWindowRect().CenterPoint());
        WaitForKeyboardIn(frame->GetWindowText().ToUtf8());
        const CUnicodeString existing = frame->GetProject()->GetEngineProject()->GetCurrentTemplate()->GetAlternative(0)->GetName();
        CTemplateChoiceDialog dialog;
        dialog.Create(frame);
        OstraTest::WhenDialogUp<CTemplateChoiceDialog>([&](CTemplateChoiceDialog* choice) {
            choice->SetDlgItemText(IDC_ALTERNATIVE_NAME, existing);
            ExpectABoxGivesTheKeyboardBackToTheDialog(choice, u"No", label);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ExpectKeyboardIn(frame, label + ", then the dialog left by Escape");
    }
}

} // namespace
