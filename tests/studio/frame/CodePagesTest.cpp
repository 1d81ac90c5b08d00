// The pages with code sections in real sheets over the engine's layout model: an element's
// code-section page, the constants page with its dialog, and the block page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "DialogTestSupport.h"
#include "../ObjectsTreeSupport.h"
#include "CodeSectionTestSupport.h"
#include "Dialogs/Elements/CAdvancedPP.h"
#include "Dialogs/Elements/CBlockPP.h"
#include "Dialogs/Elements/CConstantsPP.h"
#include "Dialogs/Elements/CElementErrorsPP.h"
#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Code/SourceEditorIds.h"
#include "Dialogs/Elements/TemplateObjectPropertyPages.h"
#include "Frame/CPropertySheetHost.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CObjectTreePres.h"
#include "Project/RepeatableElementSupport.h"
#include "Shared/CShellSettings.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CPropertySheet.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/BarTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;
using namespace CodeSectionTests;

namespace {

// Opens real property sheets for the objects of a small layout, works their controls as a user
// would, and compares the engine's objects before and after Apply, OK or Cancel. The fixture
// builds the layout and a host frame. OpenPage then finds a page by its C++ type, and the two
// derived fixtures add what the constants and block pages need. Messages put up on the way are
// recorded and taken by the tests, which check their number or text. Objects a test adds must
// exist before its first OpenPage, because the tree that sheets are looked up in is built there.
class CodePagesTest : public ::testing::Test {
protected:
    // The derived fixtures inherit this, and googletest calls it once for each suite, so the
    // loading has to bear being repeated in one process. It fails when PRAXEL_BIN_DIR is not set.
    static void SetUpTestSuite() { CodeSectionTests::LoadStudioAndEngine(); }
    void SetUp() override
    {
        // Make comes first: the layout and element pointers are null until it has run, and the
        // lines below only copy them.
        code.Make();
        layout = code.Layout;
        root = code.Root;
        total = code.Total;
        date = code.Date;
        ASSERT_TRUE(frame.CreateFrame(u"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
        frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
        SetTemplateObjectPageFactory(&AddTemplateObjectPage, &GetTemplateObjectPageKind);
        // Drops whatever was recorded during the setup, so that a test expecting exactly one
        // message counts only its own.
        OstraTest::TakeMessages();
    }
    void TearDown() override
    {
        // The order matters: sheets close while the tree they were opened from and the host's
        // frame still exist, pending events run next, and only then are the tree released and the
        // frame destroyed.
        host.CloseAllPropertySheets();
        OstraTest::ProcessEvents();
        tree = nullptr;
        frame.DestroyWindow();
    }
    // The sheet of an object, with the page of type T shown.
    template <class T>
    T* OpenPage(ITemplateObject* object, CPropertySheet** sheetOut = nullptr, int skip = 0)
    {
        // Built on first use and kept for the rest of the test, so groups and blocks created
        // before the first call are part of the layout the tree is made from, and a second call
        // reuses the same tree.
        if (!tree) {
            tree = new CTemplateTreePres(layout);
            tree->AttachView(&view);
        }
        CPropertySheet* sheet = host.ShowPropertiesDialog(tree->FindPresentation(object));
        // An ASSERT cannot be used in a function that returns a value. A null sheet therefore
        // passes the guards below, reaches the failure at the end and comes back as nullptr, which
        // the callers assert on.
        EXPECT_NE(sheet, nullptr);
        if (sheetOut) *sheetOut = sheet;
        // The pages' editors write their texts as they lose the focus, which they get once the
        // window manager has mapped the sheet and given it the keyboard.
        if (sheet) {
            EXPECT_TRUE(OstraTest::WaitForWindowSize(sheet));
            EXPECT_TRUE(OstraTest::WaitUntil([&] {
                CWindow* focus = CWindow::GetFocus();
                return focus && focus->GetTopLevelParent() == sheet;
            }, 5000));
        }
        // Only pages of type T use up skip. With skip 1 the first match compares 1 with 0, is
        // passed over and leaves 0; the second match compares equal and is returned. A null sheet
        // ends the loop before its page count is read.
        for (int i = 0; sheet && i < sheet->GetPageCount(); i++)
            if (auto* page = dynamic_cast<T*>(sheet->GetPage(i)); page && skip-- == 0) {
                sheet->SetActivePage(i);
                OstraTest::ProcessEvents();
                return page;
            }
        ADD_FAILURE() << "no such page";
        return nullptr;
    }
    static ITemplateObject* object(IElement* element) { return dynamic_cast<ITemplateObject*>(element); }

    // Declared first and so destroyed last: its destructor resets the shell settings to null,
    // which must not happen while the host, tree, view or frame members are still being torn down.
    CodeSectionTests::CCodeLayout code;
    CPtr<ITemplate> layout;
    ICompoundElement* root = nullptr;
    IElement* total = nullptr;
    IElement* date = nullptr;
    CFrameWindow frame;
    // Stands before the tree, which has this view attached, so that it outlives it.
    CRecordingTreeView view;
    CPtr<CTemplateTreePres> tree;
    CPropertySheetHost host{&frame};
};

TEST_F(CodePagesTest, TheCodePageEditsChecksAndAppliesTheSections)
{
    date->GetPreSearchCode()->SetText(u"SearchArea.Below(Total, 1);");
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CAdvancedPP>(object(date), &sheet);
    ASSERT_NE(page, nullptr);
    CSourceEditor& pre = page->GetSectionEditor(0);
    EXPECT_EQ(TextOf(pre), CUnicodeString(u"SearchArea.Below(Total, 1);"));
    // The same editor is reached by index and by kind: 0 is the pre-search section and 2 the
    // external variables. A kind that belongs to the page for all instances gives null here.
    EXPECT_EQ(page->GetCodeEditor(CEK_PreSearch), &pre);
    EXPECT_EQ(page->GetCodeEditor(CEK_PreSearchForAllInstances), nullptr);
    EXPECT_EQ(page->GetCodeEditor(CEK_ExternalVariables), &page->GetSectionEditor(2));

    // A mistake typed in, then checked: a message, the caret on it, one record on the errors tab.
    pre.SetFocus();
    // An empty selection at the end of the text puts the caret there, so Return and the typing
    // below add a second line and leave the valid first one alone.
    pre.SendMessage(EM_SETSEL, pre.GetTextLength(), pre.GetTextLength());
    Press(VK_RETURN);
    OstraTest::TypeText(&pre, u"SearchArea.Below(Totl, 1);");
    OstraTest::ClickButton(page, 1198);
    const std::vector<CUnicodeString> shown = OstraTest::TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].Find(u"Totl"), -1);
    // "Total" in the first line does not contain "Totl", so Find can only land on the typed
    // statement, 17 characters after its start, behind "SearchArea.Below(".
    EXPECT_EQ(pre.GetCaret(), TextOf(pre).Find(u"Totl"));
    auto* errorsSheet = dynamic_cast<CPropertiesDialogWithErrors*>(sheet);
    ASSERT_NE(errorsSheet, nullptr);
    EXPECT_EQ(errorsSheet->GetErrorsPage()->GetRecordCount(), 1) << "one record per error";
    OstraTest::SaveScreenshot("code-page");

    // Applying refuses nothing (errors are reported, not blocking) and writes the text.
    pre.SetWindowText(u"SearchArea.Below(Total, 2);");
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(date->GetPreSearchCode()->GetText(), CUnicodeString(u"SearchArea.Below(Total, 2);"));
}

TEST_F(CodePagesTest, TheExternalVariablesGoLiveAndCancelPutsThemBack)
{
    date->GetPreSearchCode()->SetText(u"Print(Limit);");
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CAdvancedPP>(object(date), &sheet);
    ASSERT_NE(page, nullptr);
    CSourceEditor& pre = page->GetSectionEditor(0);
    pre.StyleNow();
    // The offset is 6, just behind "Print(". It can be used again after the variable is declared
    // because the text of this section does not change in between.
    const int limit = TextOf(pre).Find(u"Limit");
    EXPECT_EQ(pre.GetStyleAt(limit), STK_Error) << "an undeclared name";
    CSourceEditor& variables = page->GetSectionEditor(2);
    // The section is written when it loses the focus, so it must have the focus first; moving the
    // focus back to the other editor is what triggers the write.
    variables.SetFocus();
    OstraTest::TypeText(&variables, u"var Limit = 3;");
    pre.SetFocus();
    OstraTest::ProcessEvents();
    EXPECT_EQ(date->GetExternalVariablesCode()->GetText(), CUnicodeString(u"var Limit = 3;")) << "written at the focus loss";
    pre.StyleNow();
    EXPECT_EQ(pre.GetStyleAt(limit), STK_Variable) << "the other sections colour the declared name at once";
    // The declaration is already in the engine at this point, so Cancel has to undo a write and
    // not merely drop the editor's text. The section was empty when the sheet opened.
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(date->GetExternalVariablesCode()->GetText().IsEmpty()) << "Cancel restores the engine's text";
}

TEST_F(CodePagesTest, AnOpenScriptEditorIsAskedBeforeApplyingAndItsTextComesBack)
{
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CAdvancedPP>(object(date), &sheet);
    ASSERT_NE(page, nullptr);
    OstraTest::ClickButton(page, 1235);
    CScriptEditorNotModal* script = page->GetScriptEditor(1);
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->GetSafeHwnd(), nullptr);
    // Passes if the control is disabled at once or after pending events have run: only when the
    // first test finds it enabled does the comma expression process events and test again.
    EXPECT_FALSE(page->GetDlgItem(1076)->IsWindowEnabled() && (OstraTest::ProcessEvents(), page->GetDlgItem(1076)->IsWindowEnabled()));
    OstraTest::TypeText(&script->GetEditor(), u"Quality(1);");
    // Typing in the separate script window alone must mark the page as modified, though the page's
    // own editor was not touched.
    EXPECT_TRUE(page->IsModified());
    {
        // Cancel in the question: the sheet stays open and nothing is written.
        CAnswers cancel({IDCANCEL});
        sheet->PressButton(ID_APPLY_NOW);
        EXPECT_EQ(cancel.Shown.size(), 1u);
    }
    EXPECT_NE(script->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(date->GetPostSearchCode()->GetText().IsEmpty());
    {
        // IDNO lets the apply go on: the script editor's text returns to section 1 and from there
        // reaches the engine, as the checks below show. The handler is in force only within this
        // block.
        CAnswers keep({IDNO});
        sheet->PressButton(ID_APPLY_NOW);
    }
    OstraTest::ProcessEvents();
    EXPECT_EQ(TextOf(page->GetSectionEditor(1)), CUnicodeString(u"Quality(1);"));
    EXPECT_EQ(date->GetPostSearchCode()->GetText(), CUnicodeString(u"Quality(1);"));
}

TEST_F(CodePagesTest, ARepeatableGroupHasASecondPageForAllInstances)
{
    IElement* items = root->CreateSubElement(ET_Repeatable, false, u"Items", -1);
    auto* first = OpenPage<CAdvancedPP>(object(items));
    ASSERT_NE(first, nullptr);
    host.CloseAllPropertySheets();
    auto* all = OpenPage<CAdvancedPP>(object(items), nullptr, 1);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->IsForAllInstances());
    EXPECT_EQ(all->GetTitle(), CMessage("MSG_SH_ADVANCED_CAPTION_FOR_COLLECTION").UnicodeStr());
    EXPECT_STREQ(all->GetHelpTopic(), "IPP_SH_ADVANCED_CONSTRAINTS_AllInstances");
    // OpenPage has made this the active page, so the control is hidden by the page itself and not
    // merely because its whole tab is out of view.
    EXPECT_FALSE(all->GetDlgItem(1200)->IsWindowVisible());
    EXPECT_EQ(all->GetCodeEditor(CEK_ExternalVariables), nullptr);
    EXPECT_EQ(all->GetCodeEditor(CEK_ExternalVariablesForAllInstances), &all->GetSectionEditor(2));
}

TEST_F(CodePagesTest, TheElementTextButtonLeavesOneGeneratedPage)
{
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CAdvancedPP>(object(date), &sheet);
    ASSERT_NE(page, nullptr);
    // Taken before the two clicks, so that the count afterwards proves the second click reused the
    // generated page: n pages become n + 1, not n + 2.
    const int pages = sheet->GetPageCount();
    OstraTest::ClickButton(page, 1200);
    OstraTest::ClickButton(page, 1200);
    EXPECT_EQ(sheet->GetPageCount(), pages + 1);
    EXPECT_EQ(sheet->GetActivePage(), page->GetElementTextPage());
    // Every part the engine generates stands under its title.
    const CUnicodeString text = page->GetElementTextPage()->GetText();
    const std::pair<const char*, CUnicodeString> parts[] = {
        {"MSG_SH_AUTO_PRESEARCH_SECTION", date->GetAutoPreSearchText()},
        {"MSG_SH_AUTO_POSTSEARCH_SECTION", date->GetAutoPostSearchText()},
    };
    for (const auto& [title, part] : parts) {
        const int at = text.Find(CMessage(title).UnicodeStr());
        // A title must be there exactly when its part has text: an empty part requires -1, a
        // filled one any other offset.
        EXPECT_EQ(at == -1, part.IsEmpty()) << title;
        if (!part.IsEmpty()) {
            // Also fails if the part is missing altogether, since -1 is never greater than the
            // offset of a title that was found.
            EXPECT_GT(text.Find(part), at);
        }
    }
}

// Works on the constants page, which belongs to the layout itself. The page edits a working copy,
// so the tests compare two states: the page's list or copy, and the layout's own constants read
// through LayoutConstants.
class ConstantsPageTest : public CodePagesTest {
protected:
    CConstantsPP* Open(CPropertySheet** sheet)
    {
        return OpenPage<CConstantsPP>(dynamic_cast<ITemplateObject*>(layout.Ptr()), sheet);
    }
    // Adds a constant through the dialog, typing its name and value.
    void AddThroughDialog(CConstantsPP* page, const char16_t* name, const char16_t* value)
    {
        // Has to be scheduled before the click, which does not return until the modal dialog is
        // closed. The captured references stay valid because the lambda runs while this function
        // is still waiting in that click. A failed ASSERT inside leaves only the lambda.
        OstraTest::RunSoon([&] {
            auto* dialog = FocusedDialog<CAddConstantDialog>();
            ASSERT_NE(dialog, nullptr);
            dialog->SetDlgItemText(1206, name);
            dialog->GetValueEditor().SetWindowText(value);
            OstraTest::ClickButton(dialog, IDOK);
        });
        OstraTest::ClickButton(page, 1204);
    }
    static std::vector<std::string> Names(const ITemplateObject* list)
    {
        std::vector<std::string> names;
        for (int i = 0; i < list->GetChildren()->GetCount(); i++) names.push_back(list->GetChildren()->GetItem(i)->GetName().ToUtf8());
        return names;
    }
    // Reads the constants from the layout and not from the page, in their stored order, so it
    // shows only what has really been applied.
    std::vector<std::string> LayoutConstants()
    {
        CPtr<IConstantsList> copy;
        layout->GetConstants()->CopyConstants(copy);
        return Names(CheckedCast<ITemplateObject>(copy.Ptr()));
    }
};

TEST_F(ConstantsPageTest, AddMoveApplyAndCancelLaterEdits)
{
    CPropertySheet* sheet = nullptr;
    CConstantsPP* page = Open(&sheet);
    ASSERT_NE(page, nullptr);
    AddThroughDialog(page, u"Margin", u"5mm");
    AddThroughDialog(page, u"Header", u"Rect(0, 0, 2550, 600)");
    ASSERT_EQ(page->GetList().GetItemCount(), 2);
    EXPECT_EQ(page->GetList().GetItemText(1, 0), CUnicodeString(u"Header"));
    // The second row moved up is first in the list and in the copy; Apply writes that order.
    page->GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Setting the state of one row leaves the others as they are, so row 0 is cleared explicitly
    // and only row 1 is moved.
    page->GetList().SetItemState(0, 0, LVIS_SELECTED);
    OstraTest::ProcessEvents();
    OstraTest::ClickButton(page, 1146);
    EXPECT_EQ(page->GetList().GetItemText(0, 0), CUnicodeString(u"Header"));
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(LayoutConstants(), (std::vector<std::string>{"Header", "Margin"}));

    // After Apply the page edits a fresh copy: a later removal cancelled leaves the layout whole.
    EXPECT_EQ(page->GetList().GetSelectedCount(), 1u);
    page->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    OstraTest::ProcessEvents();
    OstraTest::ClickButton(page, 1202);
    EXPECT_EQ(page->GetList().GetItemCount(), 1);
    // The list is down to one row while the layout still has two: the removal has touched only the
    // page's copy.
    EXPECT_EQ(LayoutConstants(), (std::vector<std::string>{"Header", "Margin"}));
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
    EXPECT_EQ(LayoutConstants(), (std::vector<std::string>{"Header", "Margin"}));
}

TEST_F(ConstantsPageTest, ErrorsPointAtTheirRowsAndBlockTheApply)
{
    CPropertySheet* sheet = nullptr;
    CConstantsPP* page = Open(&sheet);
    ASSERT_NE(page, nullptr);
    AddThroughDialog(page, u"A", u"1");
    AddThroughDialog(page, u"B", u"2");
    // A value the dialog would refuse, written into the copy as an older layout might hold it.
    auto* list = CheckedCast<ITemplateObject>(page->GetWorkingCopy());
    CheckedCast<INamedConstant>(list->GetChildren()->GetItem(1))->GetValue()->SetText(u"Nothing + 1");
    // The bad text went straight into the copy, past the page's controls, so the page has to be
    // told to check again.
    page->RecheckErrors();
    auto* errorsSheet = dynamic_cast<CPropertiesDialogWithErrors*>(sheet);
    ASSERT_NE(errorsSheet, nullptr);
    // Fatal, because the next line reads the first record. Its Position is the zero-based row of
    // the constant, 1 for "B".
    ASSERT_GE(errorsSheet->GetErrorsPage()->GetRecordCount(), 1);
    EXPECT_EQ(errorsSheet->GetErrorsPage()->GetRecords()[0].Position, 1);
    // Moving the bad constant up moves its record with it.
    page->GetList().SetItemState(0, 0, LVIS_SELECTED);
    page->GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    OstraTest::ProcessEvents();
    OstraTest::ClickButton(page, 1146);
    EXPECT_EQ(errorsSheet->GetErrorsPage()->GetRecords()[0].Position, 0);
    sheet->PressButton(ID_APPLY_NOW);
    const std::vector<CUnicodeString> shown = OstraTest::TakeMessages();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().Find(u"Nothing"), -1);
    // The valid constant "A" is not written either: one error holds back the whole list.
    EXPECT_TRUE(LayoutConstants().empty()) << "nothing written";
}

TEST_F(ConstantsPageTest, CancellingTheDialogOfANewConstantLeavesNothing)
{
    CPropertySheet* sheet = nullptr;
    CConstantsPP* page = Open(&sheet);
    ASSERT_NE(page, nullptr);
    // Found as the modal window that is up: a window manager need not give it the keyboard.
    OstraTest::WhenDialogUp<CAddConstantDialog>([](CAddConstantDialog* dialog) { OstraTest::ClickButton(dialog, IDCANCEL); });
    OstraTest::ClickButton(page, 1204);
    EXPECT_EQ(page->GetList().GetItemCount(), 0);
    // The working copy is checked as well as the list, since a constant left only in the copy
    // would not show in the rows.
    EXPECT_EQ(CheckedCast<ITemplateObject>(page->GetWorkingCopy())->GetChildren()->GetCount(), 0);
}

// Supplies a text block in the layout; each test creates it before opening the page, so that the
// tree can present it.
class BlockPageTest : public CodePagesTest {
protected:
    IBlock* AddTextBlock()
    {
        return CheckedCast<IBlocks>(layout->GetBlocks())->CreateBlock(BT_Text, false, -1);
    }
};

TEST_F(BlockPageTest, AnUnparsableSourceKeepsThePreviousAlternativeAndItsReference)
{
    auto* compound = dynamic_cast<ICompoundElement*>(layout.Ptr());
    // Gives the block page a second alternative to switch to; the layout starts with just one.
    compound->CreateSubElement(ET_And, false, u"Second", 1000);
    ASSERT_EQ(layout->GetAlternativeCount(), 2);
    IBlock* block = AddTextBlock();
    CElementReference reference;
    SetReferenceToElement(object(total), reference);
    block->GetAlternativeSource(0)->SetSourceElement(reference);
    block->GetAlternativeSource(0)->SetSourceElementUsed(true);
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CBlockPP>(CheckedCast<ITemplateObject>(block), &sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitle(), CMessage("MSG_SH_TITLE_TEXTBLOCK").UnicodeStr());
    EXPECT_EQ(page->GetDlgItemText(1149), CUnicodeString(u"Total"));

    page->SetDlgItemText(1149, u"Total..");
    // Switching through the errors tab saves what is sound: the old reference stays.
    page->SelectCodeSectionEntry(1);
    EXPECT_EQ(page->GetCurrentEntry(), 1);
    // Entry 0 was left with the unparsable "Total.." in its field, yet still holds the reference
    // it had before.
    EXPECT_EQ(FormatElementReference(page->GetEntries()[0].SourceElement), CUnicodeString(u"Total"));
    // Switching with the combo refuses and stays on the alternative.
    page->SelectCodeSectionEntry(0);
    page->SetDlgItemText(1149, u"Total..");
    OstraTest::ChooseComboItem(page->GetDlgItem(1557), 1);
    EXPECT_EQ(page->GetCurrentEntry(), 0);
    const std::vector<CUnicodeString> shown = OstraTest::TakeMessages();
    // Messages are taken here for the first time since the setup, so a count of one also shows
    // that the first switch, through SelectCodeSectionEntry, put up none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CMessage("MSG_SH_INCORRECT_ELEMENT_REFERENCE").UnicodeStr());
}

// The region's default follows the option at once; the block takes the option when the page is
// applied, and a Cancel leaves it as it was.
TEST_F(BlockPageTest, TheRepeatableOptionReachesTheBlockOnApplyAndCancelLeavesIt)
{
    IBlock* block = AddTextBlock();
    const CUnicodeString single = block->GetDefaultRegionExpression(false);
    const CUnicodeString repeated = block->GetDefaultRegionExpression(true);
    // Cancel has to come first. Both rounds share one block, and after OK it would be repeatable,
    // so a sheet opened next would no longer start with the single default.
    for (const UINT leave : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(leave == IDOK ? "OK" : "Cancel");
        CPropertySheet* sheet = nullptr;
        auto* page = OpenPage<CBlockPP>(CheckedCast<ITemplateObject>(block), &sheet);
        ASSERT_NE(page, nullptr);
        // The qualified call reads the text through CCodeEditCtrl's own GetText, as TextOf does
        // for the section editors.
        EXPECT_EQ(page->GetRegionEditor().CCodeEditCtrl::GetText(), single) << "an empty expression shows the default";
        OstraTest::ClickButton(page, 1439);
        EXPECT_EQ(page->GetRegionEditor().CCodeEditCtrl::GetText(), repeated);
        EXPECT_FALSE(block->GetBlockOption(BO_Repeatable));
        sheet->PressButton(leave);
        OstraTest::ProcessEvents();
        EXPECT_EQ(block->GetBlockOption(BO_Repeatable), leave == IDOK);
    }
}

TEST_F(BlockPageTest, ADisabledBlockAppliesNothing)
{
    IBlock* block = AddTextBlock();
    auto* object = CheckedCast<ITemplateObject>(block);
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CBlockPP>(object, &sheet);
    ASSERT_NE(page, nullptr);
    const CUnicodeString name = object->GetName();
    // Disabled only once the page is open, so it is OnApply that has to notice the state. It still
    // returns true, which means the apply is not refused, but the new name is not written.
    object->SetDisabled(true);
    page->SetDlgItemText(1148, u"Renamed");
    EXPECT_TRUE(page->OnApply());
    EXPECT_EQ(object->GetName(), name);
}

} // namespace
