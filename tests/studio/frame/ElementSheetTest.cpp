// The sheet of an element opened from the objects tree of the sample project, as a user works
// with it: the general page edits the element, the tree and the properties pane follow an
// apply, and a reopened sheet shows what was applied. A switched-off element's sheet refuses
// edits.
#include "RealInputSupport.h"
#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Dialogs/Elements/CElementGeneralPP.h"
#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Frame/CTreeTabView.h"
#include "MorvathStudio/IPage.h"
#include "Project/CProject.h"
#include "Project/PropertyTexts.h"
#include "ProjectFrameFixture.h"
#include "PageMouseSupport.h"
#include "RealInputSupport.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CEdit.h"
#include "ostra/CWinApp.h"
#include "ostra/MessageBox.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CUnicodeString;

namespace {

enum : UINT { IDC_NAME = 1050, IDC_FULL_NAME = 1059, IDC_REQUIRED = 1486, IDC_OPTIONAL = 1013, IDC_STOP = 1569, IDC_MAX = 1116 };

class ElementSheetTest : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
#ifdef SAMPLE_PROJECT
        frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
#endif
        view = frame->GetObjectsTreeView();
        ASSERT_NE(view, nullptr);
        view->ActivateTab();
        OstraTest::ProcessEvents();
        CTemplateObjectPres* layout = view->GetTreePresentation()->GetRootPresentation()->GetChildPres(1);
        ASSERT_NE(layout, nullptr);
        view->ExpandItem(layout);
        // A required element below the top of the alternative, inside an AND group.
        element = layout->CreateChildElement(ET_StaticText, u"CheckedSum", nullptr);
        ASSERT_NE(element, nullptr);
    }
    // Selects the node with the focus in the tree, then asks for its properties as the menu does.
    CPropertiesDialogWithErrors* OpenFromTree(CTemplateObjectPres* node)
    {
        view->SetFocus();
        OstraTest::ProcessEvents();
        view->SelectItem(node);
        OstraTest::ProcessEvents();
        EXPECT_EQ(frame->GetProject()->GetCurrentPresentation(), node);
        frame->SendMessage(WM_COMMAND, ID_OBJECT_PROPERTIES, 0);
        OstraTest::ProcessEvents();
        return dynamic_cast<CPropertiesDialogWithErrors*>(frame->GetPropertySheets().FindPropertySheet(node));
    }
    std::string Shown(const std::string& label)
    {
        for (const CPropertyRow& row : frame->GetPropertiesView()->GetShownRows().GetRows())
            if (row.Name.ToUtf8() == label) return row.Value.ToUtf8();
        ADD_FAILURE() << "no row " << label;
        return {};
    }
    CObjectsTreeView* view = nullptr;
    CTemplateObjectPres* element = nullptr;
};

} // namespace

#ifdef SAMPLE_PROJECT
TEST_F(ElementSheetTest, NameAndPurposeAppliedFromTheGeneralPageShowEverywhere)
{
    CPropertiesDialogWithErrors* sheet = OpenFromTree(element);
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sheet->GetActivePage(), page);
    EXPECT_EQ(page->GetDlgItemText(IDC_NAME).ToUtf8(), "CheckedSum");
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_REQUIRED), 1);
    EXPECT_TRUE(page->GetDlgItem(IDC_STOP)->IsWindowEnabled());
    EXPECT_FALSE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    EXPECT_EQ(sheet->GetPageIndex(sheet->GetErrorsPage()), -1); // no errors, no tab

    page->SetDlgItemText(IDC_NAME, u"InvoiceTotal");
    OstraTest::ClickButton(page, IDC_OPTIONAL);
    page->SetDlgItemText(IDC_MAX, u"Unlimited");
    OstraTest::ProcessEvents();
    EXPECT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    // No tip of a control that happens to lie under the pointer covers the page in the picture.
    page->GetToolTips().Activate(false);
    EXPECT_FALSE(OstraTest::SaveScreenshot("sheet-general").empty());
    page->GetToolTips().Activate(true);
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();

    auto* engine = dynamic_cast<IElement*>(element->GetObject());
    EXPECT_EQ(element->GetObject()->GetName().ToUtf8(), "InvoiceTotal");
    EXPECT_EQ(engine->GetPurpose(), EP_Optional);
    EXPECT_EQ(engine->GetMaxHypothesesCount(), 2147483647);
    // The tree's row, the pane's rows and the page's full name follow.
    EXPECT_EQ(view->GetItemText(view->FindNode(element)).ToUtf8(), "InvoiceTotal");
    EXPECT_EQ(Shown(TObj::CMessage("MSG_SH_PROPERTY_NAME").UnicodeStr().ToUtf8()), "InvoiceTotal");
    EXPECT_EQ(Shown(TObj::CMessage("MSG_SH_PROPERTY_ELEMENT_PURPOSE").UnicodeStr().ToUtf8()),
        GetElementPurposeText(EP_Optional).ToUtf8());
    EXPECT_NE(page->GetDlgItemText(IDC_FULL_NAME).Find(u"InvoiceTotal"), -1);
    EXPECT_FALSE(sheet->IsButtonEnabled(ID_APPLY_NOW));

    // Closed and opened again, the sheet shows what was applied.
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetPropertySheets().FindPropertySheet(element), nullptr);
    sheet = OpenFromTree(element);
    ASSERT_NE(sheet, nullptr);
    page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    EXPECT_EQ(page->GetDlgItemText(IDC_NAME).ToUtf8(), "InvoiceTotal");
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_OPTIONAL), 1);
    EXPECT_EQ(page->GetDlgItemText(IDC_MAX), TObj::CMessage("MSG_SH_INT_MAX").UnicodeStr());
}

// Under a window manager, as a user has one: the sheet opens over the frame, and a key of the
// application's own (Alt+1, the batch pane) typed in its text field reaches the frame.
TEST_F(ElementSheetTest, ASheetFromTheTreeOpensCentredAndPassesTheApplicationsKeysOn)
{
    MoveFrameOffTheCorner();
    CPropertiesDialogWithErrors* sheet = OpenFromTree(element);
    ASSERT_NE(sheet, nullptr);
    ExpectCentredOnFrame(sheet);
    CWindow* name = sheet->GetPage(0)->GetDlgItem(IDC_NAME);
    ASSERT_NE(name, nullptr);
    name->SetFocus();
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetTreeTabView()->GetActiveChild(), frame->GetBatchView());
    // The frame is the application's main window, as the studio makes it.
    Ostra::SetMainWindow(frame);
    EXPECT_TRUE(OstraTest::PressKey(name, '1', false, false, true));
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetTreeTabView()->GetActiveChild(), frame->GetBatchView());
    // The same key from the keyboard, the sheet's field having it.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_TEMPLATE, 0));
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetTreeTabView()->GetActiveChild(), frame->GetBatchView());
    ASSERT_TRUE(WaitUntilPlaced(sheet));
    const CPoint field = name->GetWindowRect().CenterPoint();
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(field.x), std::to_string(field.y), "sleep", "0.1", "click", "1"}));
    WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
    ASSERT_EQ(CWindow::GetFocus(), name);
    EXPECT_TRUE(runXdotool({"key", "alt+1", "sleep", "0.2"}));
    EXPECT_EQ(frame->GetTreeTabView()->GetActiveChild(), frame->GetBatchView());
    Ostra::SetMainWindow(nullptr);
}

TEST_F(ElementSheetTest, ASwitchedOffElementsSheetRefusesEdits)
{
    element->GetObject()->SetDisabled(true);
    CPropertiesDialogWithErrors* sheet = OpenFromTree(element);
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 3; i++) OstraTest::ProcessEvents();
    auto* name = dynamic_cast<CEdit*>(page->GetDlgItem(IDC_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->IsReadOnly());
    for (UINT id : {UINT(IDC_REQUIRED), UINT(IDC_OPTIONAL), UINT(IDC_STOP), UINT(1242)}) EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
    page->SetDlgItemText(IDC_NAME, u"Changed");
    EXPECT_FALSE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    EXPECT_EQ(element->GetObject()->GetName().ToUtf8(), "CheckedSum");
}
#endif

#ifdef SAMPLE_PROJECT
namespace {

enum : UINT { IDC_QUALITY = 1051, IDC_FOOTER_NOTE = 1579, IDC_MIN_SUB = 1572 };

struct CPurposeState {
    int Checked; // the purpose whose button is checked
    bool Required, Optional, Stop; // enabled
};

CPurposeState purposeState(CElementGeneralPP* page)
{
    CPurposeState state{-1, false, false, false};
    const UINT ids[] = {IDC_REQUIRED, IDC_OPTIONAL, IDC_STOP};
    for (int i = 0; i < 3; i++)
        if (page->IsDlgButtonChecked(ids[i])) state.Checked = i;
    state.Required = page->GetDlgItem(IDC_REQUIRED)->IsWindowEnabled();
    state.Optional = page->GetDlgItem(IDC_OPTIONAL)->IsWindowEnabled();
    state.Stop = page->GetDlgItem(IDC_STOP)->IsWindowEnabled();
    return state;
}

} // namespace

TEST_F(ElementSheetTest, ThePurposeFollowsTheElementsPlace)
{
    const auto open = [&](CTemplateObjectPres* node) {
        auto* sheet = dynamic_cast<CPropertiesDialogWithErrors*>(frame->ShowPropertiesDialog(node));
        for (int i = 0; i < 3; i++) OstraTest::ProcessEvents();
        return sheet;
    };
    const auto apply = [&](CPropertiesDialogWithErrors* sheet) {
        sheet->PressButton(ID_APPLY_NOW);
        OstraTest::ProcessEvents();
    };
    const auto close = [&](CPropertiesDialogWithErrors* sheet) {
        sheet->PressButton(IDCANCEL);
        OstraTest::ProcessEvents();
    };
    auto* engine = dynamic_cast<IElement*>(element->GetObject());

    // A footer that was a stop element shows required after an idle turn, and applies it.
    engine->SetFooterElement(true);
    engine->SetPurpose(EP_Stop);
    CPropertiesDialogWithErrors* sheet = open(element);
    auto* page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    CPurposeState state = purposeState(page);
    EXPECT_EQ(state.Checked, EP_Required);
    EXPECT_TRUE(state.Required && state.Optional && !state.Stop);
    EXPECT_FALSE(page->GetDlgItem(IDC_QUALITY)->IsWindowVisible());
    EXPECT_TRUE(page->GetDlgItem(IDC_FOOTER_NOTE)->IsWindowVisible());
    apply(sheet);
    EXPECT_EQ(engine->GetPurpose(), EP_Required);
    close(sheet);
    engine->SetFooterElement(false);

    // Under a first-found group every element is optional, and nothing else can be chosen.
    CTemplateObjectPres* layout = element->GetParentPres();
    CTemplateObjectPres* group = layout->CreateChildElement(ET_FirstFound, u"EitherTotal", nullptr);
    CTemplateObjectPres* choice = group->CreateChildElement(ET_StaticText, u"NetTotal", nullptr);
    ASSERT_EQ(choice->GetParentPres(), group);
    dynamic_cast<IElement*>(choice->GetObject())->SetPurpose(EP_Required);
    sheet = open(choice);
    page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    state = purposeState(page);
    EXPECT_EQ(state.Checked, EP_Optional);
    EXPECT_FALSE(state.Required || state.Optional || state.Stop);
    apply(sheet);
    EXPECT_EQ(dynamic_cast<IElement*>(choice->GetObject())->GetPurpose(), EP_Optional);
    close(sheet);
    // The group itself counts its sub-elements.
    sheet = open(group);
    page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    EXPECT_TRUE(page->IsMinSubElementsEditable());
    EXPECT_TRUE(page->GetDlgItem(IDC_MIN_SUB)->IsWindowVisible());
    page->SetDlgItemText(IDC_MIN_SUB, u"1");
    apply(sheet);
    EXPECT_EQ(dynamic_cast<ICompoundElement*>(group->GetObject())->GetMinSubElementsCount(), 1);
    close(sheet);

    // The root of a layout alternative keeps its purpose; a header element shows the purpose
    // for headers and keeps the one it had.
    sheet = open(layout);
    state = purposeState(dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0)));
    EXPECT_FALSE(state.Required || state.Optional || state.Stop);
    close(sheet);
    engine->SetPurpose(EP_Optional);
    engine->SetHeaderElement(true);
    sheet = open(element);
    page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    state = purposeState(page);
    EXPECT_EQ(state.Checked, engine->GetHeaderPurpose());
    EXPECT_FALSE(state.Required || state.Optional || state.Stop);
    page->SetDlgItemText(IDC_NAME, u"HeaderTotal");
    apply(sheet);
    EXPECT_EQ(engine->GetPurpose(), EP_Optional);
    close(sheet);
    engine->SetHeaderElement(false);

    // Two different null-hypothesis qualities: the first is shown and cannot be edited; an
    // apply writes it to both, after which it can.
    engine->SetNullHypothesisQuality(0.25);
    engine->SetNullHypothesisCrQuality(0.75);
    sheet = open(element);
    page = dynamic_cast<CElementGeneralPP*>(sheet->GetPage(0));
    EXPECT_EQ(page->GetDlgItemText(IDC_QUALITY).ToUtf8(), "0.25");
    EXPECT_FALSE(page->GetDlgItem(IDC_QUALITY)->IsWindowEnabled());
    page->SetDlgItemText(IDC_MAX, u"0"); // refused: nothing written
    OstraTest::TakeMessages();
    apply(sheet);
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    EXPECT_EQ(engine->GetNullHypothesisCrQuality(), 0.75);
    page->SetDlgItemText(IDC_MAX, u"3");
    apply(sheet);
    EXPECT_EQ(engine->GetNullHypothesisCrQuality(), 0.25);
    EXPECT_EQ(engine->GetMaxHypothesesCount(), 3);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(page->GetDlgItem(IDC_QUALITY)->IsWindowEnabled());
    // A static text has no sub-elements to count.
    EXPECT_FALSE(page->IsMinSubElementsEditable());
    EXPECT_FALSE(page->GetDlgItem(IDC_MIN_SUB)->IsWindowVisible());
    close(sheet);
}

// A copy of the sample project, opened and unchanged, whose sheets are worked with the real mouse
// and keyboard; what a click that changes nothing leaves is read in the project and the title.
class SampleCopySheetTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        CopySample(std::filesystem::path(folder.Path()) / "Invoices");
        Open();
        ASSERT_FALSE(frame->GetProject()->IsModified());
    }
    CTemplateObjectPres* Presentation(MorvathStudio::ITemplateObject* object)
    {
        return dynamic_cast<CTemplateObjectPres*>(frame->GetProject()->GetObjectTree()->FindPresentation(object));
    }
    // The sheet of `object`, shown and holding the keyboard.
    CPropertySheet* ShowSheet(MorvathStudio::ITemplateObject* object)
    {
        CPropertySheet* sheet = frame->ShowPropertiesDialog(Presentation(object));
        EXPECT_NE(sheet, nullptr);
        if (sheet == nullptr) return nullptr;
        EXPECT_TRUE(OstraTest::WaitForWindowSize(sheet));
        WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
        return sheet;
    }
    // A click on the box of a check box or radio button, where the hand aims.
    void ClickMark(CWindow* control, const std::string& label)
    {
        ASSERT_NE(control, nullptr) << label;
        const CRect r = control->GetWindowRect();
        ClickAt(label, CPoint(r.left + std::min(8, r.Width() / 2), r.CenterPoint().y));
    }
    void ExpectUnchanged(const std::string& after)
    {
        Settle();
        EXPECT_FALSE(frame->GetProject()->IsModified()) << after;
        EXPECT_EQ(frame->GetWindowText().Find(u'*'), -1) << after << ": " << frame->GetWindowText().ToUtf8();
    }
    StudioProjects::CScratchFolder folder;
};

// The purpose chosen already, clicked again, is no change: Apply stays off and OK leaves the
// project unchanged.
TEST_F(SampleCopySheetTest, ThePurposeChosenAlreadyClickedAgainChangesNothing)
{
    MorvathStudio::ITemplateObjects* children = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
    MorvathStudio::ITemplateObject* element = nullptr;
    for (int i = 0; i < children->GetCount() && element == nullptr; i++)
        if (auto* e = dynamic_cast<IElement*>(children->GetItem(i)); e && e->GetPurpose() == EP_Required && !e->IsHeaderElement()) element = children->GetItem(i);
    ASSERT_NE(element, nullptr);
    CPropertySheet* sheet = ShowSheet(element);
    ASSERT_NE(sheet, nullptr);
    auto* page = ShowSheetPage<CElementGeneralPP>(sheet);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsDlgButtonChecked(IDC_REQUIRED));
    ClickMark(page->GetDlgItem(IDC_REQUIRED), "Required clicked");
    EXPECT_TRUE(page->IsDlgButtonChecked(IDC_REQUIRED));
    EXPECT_FALSE(sheet->IsButtonEnabled(ID_APPLY_NOW)) << "Apply is on after a click that changed nothing";
    EXPECT_FALSE(page->IsModified());
    ClickAt("OK clicked", sheet->GetDlgItem(IDOK)->GetWindowRect().CenterPoint());
    ASSERT_EQ(frame->GetOpenPropertySheetCount(), 0);
    ExpectUnchanged("OK");

    // Another purpose is a change, as before.
    sheet = ShowSheet(element);
    ASSERT_NE(sheet, nullptr);
    page = ShowSheetPage<CElementGeneralPP>(sheet);
    ClickMark(page->GetDlgItem(IDC_OPTIONAL), "Optional clicked");
    EXPECT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    sheet->PressButton(IDCANCEL);
    Settle();
}

// The table block's "Repeatable" clicked on and off, then the sheet left by Cancel or Escape:
// the block and the project are as they were.
TEST_F(SampleCopySheetTest, RepeatableClickedOnAndOffThenCancelledLeavesTheProjectUnchanged)
{
    MorvathStudio::ITemplateObjects* children = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
    MorvathStudio::ITemplateObject* block = nullptr;
    for (int i = 0; i < children->GetCount() && block == nullptr; i++)
        if (auto* table = dynamic_cast<MorvathStudio::ITableElement*>(children->GetItem(i)))
            block = dynamic_cast<MorvathStudio::ITemplateObject*>(table->GetTableBlock());
    ASSERT_NE(block, nullptr);
    const bool repeatable = dynamic_cast<MorvathStudio::IBlock*>(block)->GetBlockOption(MorvathStudio::BO_Repeatable);
    for (const char* leave : {"Cancel", "Escape"}) {
        SCOPED_TRACE(leave);
        CPropertySheet* sheet = ShowSheet(block);
        ASSERT_NE(sheet, nullptr);
        CPropertyPage* page = nullptr;
        for (int i = 0; i < sheet->GetPageCount() && page == nullptr; i++)
            if (sheet->GetPage(i)->GetTemplateKey() == "IPP_SH_BLOCK") page = sheet->GetPage(i);
        ASSERT_NE(page, nullptr);
        sheet->SetActivePage(page);
        Settle();
        ClickMark(page->GetDlgItem(1439), "Repeatable clicked");
        ClickMark(page->GetDlgItem(1439), "Repeatable clicked again");
        EXPECT_EQ(dynamic_cast<MorvathStudio::IBlock*>(block)->GetBlockOption(MorvathStudio::BO_Repeatable), repeatable);
        if (std::string(leave) == "Cancel") ClickAt("Cancel clicked", sheet->GetDlgItem(IDCANCEL)->GetWindowRect().CenterPoint());
        else GiveInput("Escape", {"key", "Escape"});
        ASSERT_TRUE(OstraTest::WaitUntil([&] { return frame->GetOpenPropertySheetCount() == 0; }, 5000));
        ExpectUnchanged(leave);
        EXPECT_EQ(dynamic_cast<MorvathStudio::IBlock*>(block)->GetBlockOption(MorvathStudio::BO_Repeatable), repeatable);
    }
}

// Apply clicked with the mouse turns itself off while it has the keyboard: the sheet's keys still
// work after it, Escape closing the sheet and Return pressing OK, and the applied change stays.
TEST_F(SampleCopySheetTest, TheKeysCloseTheSheetAfterApplyWasClicked)
{
    MorvathStudio::ITemplateObjects* children = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
    for (const char* key : {"Escape", "Return"}) {
        SCOPED_TRACE(key);
        IElement* element = nullptr;
        for (int i = 0; i < children->GetCount() && element == nullptr; i++)
            if (auto* e = dynamic_cast<IElement*>(children->GetItem(i)); e && e->GetPurpose() == EP_Required && !e->IsHeaderElement()) element = e;
        ASSERT_NE(element, nullptr);
        CPropertySheet* sheet = ShowSheet(dynamic_cast<MorvathStudio::ITemplateObject*>(element));
        ASSERT_NE(sheet, nullptr);
        auto* page = ShowSheetPage<CElementGeneralPP>(sheet);
        ASSERT_NE(page, nullptr);
        ClickMark(page->GetDlgItem(IDC_OPTIONAL), "Optional clicked");
        ASSERT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));
        ClickAt("Apply clicked", sheet->GetDlgItem(ID_APPLY_NOW)->GetWindowRect().CenterPoint());
        Settle();
        EXPECT_FALSE(sheet->IsButtonEnabled(ID_APPLY_NOW));
        EXPECT_EQ(element->GetPurpose(), EP_Optional);
        GiveInput(key, {"key", key});
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->GetOpenPropertySheetCount() == 0; }, 3000)) << "the sheet stays open";
        EXPECT_EQ(element->GetPurpose(), EP_Optional) << "the applied change was undone";
        EXPECT_TRUE(frame->GetProject()->IsModified());
        frame->CloseAllPropertySheets();
        Settle();
    }
}

// The main menu's keys that belong to a pane work while a modeless sheet has the keyboard, as the
// menu shows them beside its items: Ctrl+M takes the measure tool in the image pane, Ctrl+E shows
// the element browser.
TEST_F(SampleCopySheetTest, ThePanesMenuKeysWorkFromASheet)
{
    Ostra::SetMainWindow(frame);
    MorvathStudio::ITemplateObject* element = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren()->GetItem(0);
    CPropertySheet* sheet = ShowSheet(element);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_MEASURE));
    GiveInput("Ctrl+M in the sheet", {"key", "ctrl+m"});
    Settle();
    EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_MEASURE));
    const bool browser = frame->IsElementBrowserShown();
    WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
    GiveInput("Ctrl+E in the sheet", {"key", "ctrl+e"});
    Settle();
    EXPECT_NE(frame->IsElementBrowserShown(), browser);
    EXPECT_EQ(frame->GetOpenPropertySheetCount(), 1) << "the sheet stays";
    frame->CloseAllPropertySheets();
    Ostra::SetMainWindow(nullptr);
}

// A message box shown while a sheet has the keyboard (a check's finding), answered with Enter,
// gives the keyboard back to the sheet: xfwm4 gave it to the main window.
TEST_F(SampleCopySheetTest, AMessageBoxGivesTheKeyboardBackToTheSheet)
{
    MorvathStudio::ITemplateObject* element = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren()->GetItem(0);
    CPropertySheet* sheet = ShowSheet(element);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(FocusedWindowName(), sheet->GetWindowText().ToUtf8());
    const std::string caption = "A finding";
    // Enter is pressed from another process once the box has the keyboard, while its own loop runs.
    auto boxHadIt = std::make_shared<bool>(false);
    auto key = std::make_shared<pid_t>(0);
    OstraTest::RunUntil(
        [boxHadIt, key, caption] {
            if (*key != 0 || FocusedWindowName() != caption) return *key != 0;
            *boxHadIt = true;
            char* argv[] = {const_cast<char*>("xdotool"), const_cast<char*>("key"), const_cast<char*>("Return"), nullptr};
            if (posix_spawnp(key.get(), "xdotool", nullptr, nullptr, argv, environ) != 0) *key = -1;
            return true;
        },
        50, 20000);
    EXPECT_EQ(Ostra::MessageBox(nullptr, u"Something to tell.", CUnicodeString::FromUtf8(caption), MB_OK), IDOK);
    if (*key > 0) waitpid(*key, nullptr, 0);
    EXPECT_TRUE(*boxHadIt) << "the box never had the keyboard";
    EXPECT_EQ(KeyboardWindowName(), sheet->GetWindowText().ToUtf8());
    frame->CloseAllPropertySheets();
}
#endif
