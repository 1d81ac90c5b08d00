// The batch list's page-data commands over a copy of the sample project, through their dialogs:
// image objects extracted and shown on the page, then deleted again; the pages assembled into
// documents and their header marks changed, the brackets of the list following; and the rules
// of each dialog's exchange on its own.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "Dialogs/Editors/CLayoutAlternativeSelectionDlg.h"
#include "Dialogs/Pages/CAssemblingDialog.h"
#include "Dialogs/Pages/CDeletePageDataDialog.h"
#include "Dialogs/Pages/CHeaderFooterDialog.h"
#include "Layout/CImageObjectsLayout.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/BatchViewRules.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "Views/CTrainingView.h"
#include "ostra/CCmdUI.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace Ostra;
using MorvathStudio::CPageDocument;
using MorvathStudio::IPageItem;

namespace {

// The tests open a project copy, choose rows with select, send the command as WM_COMMAND and then
// read the outcome back: page gives the engine's state, documents the grouping into reference
// documents, shownImageObjects what the image view displays. Rows are counted from 0 while page
// numbers start at 1, so row 3 is page 4 in the expectations below.
class PageDataCommandsTest : public ProjectFrameFixture {
protected:
    // Opens a copy of the sample project, so that its pages can change.
    void OpenSampleCopy()
    {
        // The whole folder around the project file is copied, since the project is opened from
        // there and needs the files that lie beside it.
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        frame->OpenProject(CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string()), false, true);
        // The ASSERT macros return from the function they stand in, which is why this helper must
        // return void.
        ASSERT_NE(frame->GetProject(), nullptr);
        ASSERT_NE(list(), nullptr);
        // The tests address rows up to 4 and expect two full documents of three pages, "1-3 4-6",
        // so fewer than six rows would leave indexes and expected texts without a base.
        ASSERT_GE(list()->GetItemCount(), 6);
    }
    CBatchView* list() { return frame->GetBatchView(); }
    // The row is an index into the view order and is not checked here, so it must be below the
    // item count.
    IPageItem* page(int row) { return list()->GetRowsInViewOrder()[static_cast<size_t>(row)]->GetEnginePageItem(); }
    // Exactly the rows given are selected.
    void select(std::initializer_list<int> rows)
    {
        // Clearing first keeps rows from an earlier step out of the next command: after
        // SelectAll(true), select({0, 3}) would otherwise leave all rows selected.
        list()->SelectAll(false);
        for (int row : rows) list()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The image objects shown on the image view's current page, its layers built first.
    int shownImageObjects()
    {
        CImageView* view = frame->GetImageView();
        // Layers are built in idle steps. The loop stops when a step reports nothing more to do,
        // and the limit of 50 keeps a view that never finishes from hanging the test.
        for (int i = 0; i < 50 && view->DoIdleStep(); i++) {}
        CPagePresentation* current = view->GetCurrentPage();
        // -1 tells "no page, or layers not built" from 0, "built, but no image object visible", so
        // a check for 0 cannot pass merely because the page was not ready.
        if (current == nullptr || !current->AreLayersBuilt()) return -1;
        CLayoutPresentation* layer = current->GetLayer(CPageLayers::LS_ImageObjects);
        int shown = 0;
        // A page without this layer counts as 0, because the null test in the condition ends the
        // loop before it starts.
        for (int i = 0; layer && i < layer->GetCount(); i++)
            if (dynamic_cast<CImageObjectBox*>(layer->GetAt(i)) && layer->GetAt(i)->IsVisible()) shown++;
        return shown;
    }
    // The reference documents of the rows as "1-3 4-6": first and last page of each.
    std::string documents()
    {
        std::string text;
        for (CPageItem* row : list()->GetRowsInViewOrder()) {
            const CPageDocument document = GetPageDocument(*row, true);
            // Rows outside a document are skipped, and so are the later pages of one, so that a
            // document is written once. For pages 4 to 6 the row of page 4 writes "4-6"; for pages
            // 5 and 6 the first page, 4, differs from their own number.
            if (document.Document == -1 || document.FirstPage != row->GetEnginePageItem()->GetPageNumber()) continue;
            text += (text.empty() ? "" : " ") + std::to_string(document.FirstPage) + "-" + std::to_string(document.LastPage);
        }
        return text;
    }
    void expectNoMessages()
    {
        // A message becomes a failure that carries its text, so a command that was refused shows
        // its reason in the test output.
        for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    }

    // googletest builds a new fixture object for each test, so the folder member is constructed
    // anew and not shared between tests.
    StudioProjects::CScratchFolder folder;
};

// The stages build on one another: the deletion needs the extracted objects, and the header marks
// and the taking apart need the documents assembled before them. Moving a stage changes what the
// later ones start from.
TEST_F(PageDataCommandsTest, ImageObjectsAreExtractedShownAndDeletedAndThePagesAssembledIntoDocuments)
{
    settings.LayoutScaleType = LST_Width;
    settings.SelectElementObjectsMode = 62; // every kind of image object is shown
    OpenSampleCopy();
    CBatchView& batch = *list();
    select({0, 1});
    // This makes row 0 the image view's current page, the one shownImageObjects counts on from
    // here to the end of the deletion.
    batch.ShowSelectedPages(batch.GetRowsInViewOrder()[0]);
    // If the sample already had image objects here, the checks after the extraction would prove
    // nothing, so the test stops.
    ASSERT_FALSE(page(0)->HasPageData(MorvathStudio::PDK_ImageObjects));
    EXPECT_EQ(shownImageObjects(), 0);

    // Extracting: the two pages keep what the analysis found, their rows and the page show it.
    batch.SendMessage(WM_COMMAND, 40127, 0);
    expectNoMessages();
    for (int row : {0, 1}) {
        EXPECT_TRUE(page(row)->HasPageData(MorvathStudio::PDK_ImageObjects)) << row;
        EXPECT_EQ(batch.GetRowsInViewOrder()[static_cast<size_t>(row)]->GetColumnImage(BC_Recognized), 11) << row;
    }
    // Row 2 was not selected and shows that the command keeps to the selection.
    EXPECT_FALSE(page(2)->HasPageData(MorvathStudio::PDK_ImageObjects));
    const int shown = shownImageObjects();
    // A lower bound is enough to show that the objects reached the page, without tying the test to
    // the exact number the analysis finds.
    EXPECT_GT(shown, 20);

    // Deleting the image objects through the dialog takes them off the page, nothing else.
    const bool referenced = page(0)->HasPageData(MorvathStudio::PDK_ReferenceLayout);
    // The expectations inside the callback do not run if the dialog never comes up; this flag
    // turns that into a failure.
    bool dialogShown = false;
    // The callback has to be set up before the command is sent: the command runs the dialog
    // modally, so SendMessage returns only after the callback has closed it. The other dialog
    // steps follow the same order.
    WhenDialogIsUp<CDeletePageDataDialog>([&](CDeletePageDataDialog& dialog) {
        dialogShown = true;
        OstraTest::ClickButton(&dialog, IDC_DELETE_PAGE_DATA_FIRST);
        EXPECT_TRUE(dialog.GetDlgItem(IDC_DELETE_PAGE_DATA_FIRST + 3)->IsWindowVisible());
        EXPECT_FALSE(OstraTest::SaveScreenshot("delete-page-data").empty());
        OstraTest::ClickButton(&dialog, IDOK);
    });
    batch.SendMessage(WM_COMMAND, 40138, 0);
    expectNoMessages();
    EXPECT_TRUE(dialogShown);
    for (int row : {0, 1}) EXPECT_FALSE(page(row)->HasPageData(MorvathStudio::PDK_ImageObjects)) << row;
    // Compared with the value read before the deletion, so the check holds whether or not the
    // sample page has a reference layout.
    EXPECT_EQ(page(0)->HasPageData(MorvathStudio::PDK_ReferenceLayout), referenced);
    EXPECT_EQ(shownImageObjects(), 0);

    // Assembling every page into documents of three: the brackets follow the new documents.
    const std::string before = documents();
    batch.SelectAll(true);
    std::string expected;
    // The first pages run 1, 4, 7 and so on, and the last document may be shorter: seven pages
    // give "1-3 4-6 7-7", where min(9, 7) cuts the last range.
    for (int first = 1; first <= batch.GetItemCount(); first += 3)
        expected += (expected.empty() ? "" : " ") + std::to_string(first) + "-" + std::to_string(std::min(first + 2, batch.GetItemCount()));
    WhenDialogIsUp<CAssemblingDialog>([&](CAssemblingDialog& dialog) {
        // The page count can be typed only after assembling by count is chosen, so the option is
        // clicked before the text is set.
        EXPECT_FALSE(dialog.GetDlgItem(IDC_ASSEMBLE_PAGES)->IsWindowEnabled());
        OstraTest::ClickButton(&dialog, IDC_ASSEMBLE_BY_COUNT);
        EXPECT_TRUE(dialog.GetDlgItem(IDC_ASSEMBLE_PAGES)->IsWindowEnabled());
        dialog.SetDlgItemText(IDC_ASSEMBLE_PAGES, u"3");
        EXPECT_FALSE(OstraTest::SaveScreenshot("assembling").empty());
        OstraTest::ClickButton(&dialog, IDOK);
    });
    batch.SendMessage(WM_COMMAND, ID_ASSEMBLE, 0);
    expectNoMessages();
    EXPECT_EQ(documents(), expected) << "was " << before;
    // Without this, a sample already grouped in threes would pass even if the command did nothing.
    EXPECT_NE(documents(), before);
    EXPECT_TRUE(page(0)->IsReferenceHeaderPage());
    EXPECT_TRUE(page(3)->IsReferenceHeaderPage());
    // Row 3 is page 4 of the batch but the first of the second document, so the column shows 1,
    // the number within the document, and marks the header page with (H).
    EXPECT_EQ(batch.GetRowsInViewOrder()[3]->GetColumnText(BC_EtalonType).ToUtf8(), "1 (H)");
    // The image view's caption names the current page's new document in the reference layout.
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_MODE_ETALON);
    OstraTest::ProcessEvents();
    // Find gives -1 when the text is missing. Page 1 of 3 fits because row 0 is still the current
    // page.
    EXPECT_NE(frame->GetImageView()->GetWindowText().Find(u"document 1, page 1 of 3"), -1)
        << frame->GetImageView()->GetWindowText().ToUtf8();
    batch.SetFocus();
    EXPECT_FALSE(OstraTest::SaveScreenshot("assembled-documents").empty());

    // Header marks off for the documents' first pages; the footers stay.
    select({0, 3});
    WhenDialogIsUp<CHeaderFooterDialog>([&](CHeaderFooterDialog& dialog) {
        // Both selected pages are headers, so the box comes up checked and one click clears it.
        // Neither is a footer, which leaves the footer box disabled.
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_HEADER_MARK), 1);
        EXPECT_FALSE(dialog.GetDlgItem(IDC_FOOTER_MARK)->IsWindowEnabled());
        OstraTest::ClickButton(&dialog, IDC_HEADER_MARK);
        EXPECT_FALSE(OstraTest::SaveScreenshot("header-footer").empty());
        OstraTest::ClickButton(&dialog, IDOK);
    });
    batch.SendMessage(WM_COMMAND, ID_HEADER_FOOTER, 0);
    expectNoMessages();
    EXPECT_FALSE(page(0)->IsReferenceHeaderPage());
    EXPECT_FALSE(page(3)->IsReferenceHeaderPage());
    // Row 2 ends the first document and was not selected, so its footer mark must survive.
    EXPECT_TRUE(page(2)->IsReferenceFooterPage());
    EXPECT_EQ(batch.GetRowsInViewOrder()[3]->GetColumnText(BC_EtalonType).ToUtf8(), "1");

    // Taking the first document apart: offered while a selected page lies in a document, never
    // in training mode.
    auto enabled = [&](UINT id) {
        // Asks the list's own command update for the state, the way a menu would, without opening
        // one.
        CCmdUI ui(id);
        ui.DoUpdate(&batch, true);
        return ui.IsEnabled();
    };
    select({0, 1, 2});
    EXPECT_TRUE(enabled(ID_DISASSEMBLE));
    frame->SetTrainingMode(true);
    EXPECT_FALSE(enabled(ID_DISASSEMBLE));
    frame->SetTrainingMode(false);
    // The rows are selected again so that the command does not depend on the selection outlasting
    // the switch into training mode and back.
    select({0, 1, 2});
    batch.SendMessage(WM_COMMAND, ID_DISASSEMBLE, 0);
    expectNoMessages();
    // Four characters are cut, "1-3 " with its space, so "1-3 4-6" becomes "4-6". The six rows
    // required at opening ensure that there is a second document to keep.
    EXPECT_EQ(documents(), expected.substr(4));
    EXPECT_EQ(page(0)->GetReferencePageType(), -1);
    // Row 1 has just left its document, so alone it offers nothing to take apart; row 4 still lies
    // in 4-6, and one such page in a mixed selection is enough.
    select({1});
    EXPECT_FALSE(enabled(ID_DISASSEMBLE));
    select({1, 4});
    EXPECT_TRUE(enabled(ID_DISASSEMBLE));
}

TEST_F(PageDataCommandsTest, DeletingPageDataInTrainingModeRefreshesTheDraftLists)
{
    OpenSampleCopy();
    frame->SetTrainingMode(true);
    OstraTest::ProcessEvents();
    CTrainingView* training = frame->GetTrainingView();
    ASSERT_NE(training, nullptr);
    // Entering training mode may leave a redraw pending. It is done now, so that the flag seen
    // after the command can come only from the deletion.
    training->RedrawIfNeeded();
    ASSERT_FALSE(training->IsRedrawNeeded());
    select({0});
    WhenDialogIsUp<CDeletePageDataDialog>([&](CDeletePageDataDialog& dialog) {
        OstraTest::ClickButton(&dialog, IDC_DELETE_PAGE_DATA_FIRST);
        OstraTest::ClickButton(&dialog, IDOK);
    });
    list()->SendMessage(WM_COMMAND, 40138, 0);
    expectNoMessages();
    // The command just marks the lists as outdated, so this must be checked before events are
    // processed and the idle redraw clears the flag.
    EXPECT_TRUE(training->IsRedrawNeeded());
    // The lists are redrawn when the studio is next idle.
    for (int i = 0; i < 500 && training->IsRedrawNeeded(); i++) {
        // Processing events lets the idle work run. With 500 rounds of 10 ms the wait lasts about
        // five seconds before the check below fails.
        OstraTest::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(training->IsRedrawNeeded());
    frame->SetTrainingMode(false);
}

TEST_F(PageDataCommandsTest, TheImageViewTurnsItsSelectedPages)
{
    OpenSampleCopy();
    CBatchView& batch = *list();
    select({1});
    batch.ShowSelectedPages(batch.GetRowsInViewOrder()[1]);
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view->GetCurrentPage(), nullptr);
    MorvathStudio::IBatch* engine = frame->GetProject()->GetBatch()->GetEngineBatch();
    // The engine looks images up by page number, not by row, so the number is read from the page
    // itself.
    const int number = page(1)->GetPageNumber();
    const CRect before = engine->GetPageImageRect(number);
    const CRect other = engine->GetPageImageRect(page(0)->GetPageNumber());
    view->SendMessage(WM_COMMAND, 40376, 0); // rotate right
    expectNoMessages();
    const CRect turned = engine->GetPageImageRect(number);
    // A quarter turn swaps the sides: an image 100 wide and 200 high becomes 200 wide and 100
    // high.
    EXPECT_EQ(turned.Width(), before.Height());
    EXPECT_EQ(turned.Height(), before.Width());
    EXPECT_EQ(engine->GetPageImageRect(page(0)->GetPageNumber()), other) << "a page not selected stays";
    view->SendMessage(WM_COMMAND, 40377, 0); // and back
    expectNoMessages();
    // The whole rectangle is compared, so turning back must restore its position as well as its
    // size.
    EXPECT_EQ(engine->GetPageImageRect(number), before);
    EXPECT_NE(view->GetViewMode(), 3);
}

TEST_F(PageDataCommandsTest, TheDeletePageDataBoxesGiveTheirKinds)
{
    // Each case: the project kind, the boxes clicked, the mask OK returns.
    const struct {
        bool Classifier;
        // Offsets from IDC_DELETE_PAGE_DATA_FIRST, clicked in this order.
        std::vector<int> Boxes;
        int Kinds;
    } cases[] = {
        {false, {1}, 0x14},
        {false, {2}, 0x0A},
        {false, {0, 1, 2, 3}, 0x3F},
        {true, {0, 1, 2, 3}, 0x1F},
        {false, {}, 0},
    };
    for (const auto& c : cases) {
        CDeletePageDataDialog dialog(frame, c.Classifier);
        WhenDialogIsUp<CDeletePageDataDialog>([&](CDeletePageDataDialog& shown) {
            // The box of the layout-only kind is not there in classifier projects.
            CWindow* last = shown.GetDlgItem(IDC_DELETE_PAGE_DATA_FIRST + 3);
            EXPECT_EQ(last->IsWindowVisible(), !c.Classifier);
            EXPECT_EQ(last->IsWindowEnabled(), !c.Classifier);
            // In the classifier case box 3 is hidden and disabled, and clicking it must add
            // nothing to the mask.
            for (int box : c.Boxes) OstraTest::ClickButton(&shown, IDC_DELETE_PAGE_DATA_FIRST + box);
            OstraTest::ClickButton(&shown, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // The masks of the boxes are joined: 0x14 | 0x0A is 0x1E, box 0 adds 0x01 to make the
        // classifier's 0x1F, and box 3 brings 0x20 for the full 0x3F. With no box clicked, OK
        // still closes the dialog and gives 0.
        EXPECT_EQ(dialog.GetKinds(), c.Kinds) << c.Classifier << " " << c.Boxes.size();
    }
}

TEST_F(PageDataCommandsTest, AHeaderFooterStateOfNoPageIsKeptAndAMixedOneHasAThirdState)
{
    {
        // The arguments are the header and footer states: 0 none, 1 some, 2 all, 3 no page
        // concerned. They differ from the button's check values, where 1 is checked and 2 the
        // third state, so state 1 appears as check 2. State 3 disables its box and comes back
        // unchanged.
        CHeaderFooterDialog dialog(frame, 3, 1);
        WhenDialogIsUp<CHeaderFooterDialog>([](CHeaderFooterDialog& shown) {
            EXPECT_FALSE(shown.GetDlgItem(IDC_HEADER_MARK)->IsWindowEnabled());
            EXPECT_TRUE(shown.GetDlgItem(IDC_FOOTER_MARK)->IsWindowEnabled());
            EXPECT_EQ(shown.IsDlgButtonChecked(IDC_FOOTER_MARK), 2);
            OstraTest::ClickButton(&shown, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetHeaderState(), 3);
        EXPECT_EQ(dialog.GetFooterState(), 1);
    }
    {
        // Two-state boxes: unchecked becomes "all", checked "none".
        CHeaderFooterDialog dialog(frame, 0, 2);
        WhenDialogIsUp<CHeaderFooterDialog>([](CHeaderFooterDialog& shown) {
            EXPECT_EQ(shown.IsDlgButtonChecked(IDC_HEADER_MARK), 0);
            EXPECT_EQ(shown.IsDlgButtonChecked(IDC_FOOTER_MARK), 1);
            OstraTest::ClickButton(&shown, IDC_HEADER_MARK);
            OstraTest::ClickButton(&shown, IDC_FOOTER_MARK);
            OstraTest::ClickButton(&shown, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetHeaderState(), 2);
        EXPECT_EQ(dialog.GetFooterState(), 0);
    }
}

TEST_F(PageDataCommandsTest, TheAssemblingPageCountStaysInRangeWhileTyped)
{
    {
        // The second argument is the largest count allowed, here 5; the field itself starts at 1.
        CAssemblingDialog dialog(frame, 5);
        WhenDialogIsUp<CAssemblingDialog>([](CAssemblingDialog& shown) {
            EXPECT_EQ(shown.IsDlgButtonChecked(IDC_ASSEMBLE_BY_SOURCE), 1);
            EXPECT_EQ(shown.IsDlgButtonChecked(IDC_ASSEMBLE_KEEP_HEADERS), 1);
            EXPECT_EQ(shown.IsDlgButtonChecked(IDC_ASSEMBLE_KEEP_FOOTERS), 1);
            EXPECT_EQ(shown.GetDlgItemText(IDC_ASSEMBLE_PAGES).ToUtf8(), "1");
            OstraTest::ClickButton(&shown, IDC_ASSEMBLE_BY_COUNT);
            const struct {
                const char16_t* Typed;
                const char* Kept;
            } typed[] = {{u"9", "5"}, {u"0", "1"}, {u"", "1"}, {u"x", "1"}, {u"4", "4"}};
            // The field corrects itself as soon as the text changes, not at OK: 9 drops to the
            // limit 5, while 0, an empty text and a letter become 1. The 4 must stay last, since
            // it is the count read after OK.
            for (const auto& t : typed) {
                shown.SetDlgItemText(IDC_ASSEMBLE_PAGES, t.Typed);
                EXPECT_EQ(shown.GetDlgItemText(IDC_ASSEMBLE_PAGES).ToUtf8(), t.Kept) << CUnicodeString(t.Typed).ToUtf8();
            }
            OstraTest::ClickButton(&shown, IDC_ASSEMBLE_KEEP_FOOTERS);
            OstraTest::ClickButton(&shown, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.IsByPageCount());
        EXPECT_EQ(dialog.GetPagesPerDocument(), 4);
        EXPECT_TRUE(dialog.KeepHeaders());
        EXPECT_FALSE(dialog.KeepFooters());
    }
    {
        // Large counts come back without thousands separators, which the exchange would refuse.
        CAssemblingDialog dialog(frame, 2500);
        WhenDialogIsUp<CAssemblingDialog>([](CAssemblingDialog& shown) {
            OstraTest::ClickButton(&shown, IDC_ASSEMBLE_BY_COUNT);
            shown.SetDlgItemText(IDC_ASSEMBLE_PAGES, u"12000");
            // 12000 is cut to the limit of 2500.
            EXPECT_EQ(shown.GetDlgItemText(IDC_ASSEMBLE_PAGES).ToUtf8(), "2500");
            OstraTest::ClickButton(&shown, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPagesPerDocument(), 2500);
    }
}

TEST_F(PageDataCommandsTest, TheAlternativeChoiceListsTheTemplatesAlternativesAndTakesTheSelectedOne)
{
    OpenSampleCopy();
    MorvathStudio::ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
    ASSERT_NE(layout, nullptr);
    ASSERT_GE(layout->GetAlternativeCount(), 1);
    {
        CLayoutAlternativeSelectionDlg dialog(layout);
        WhenDialogIsUp<CLayoutAlternativeSelectionDlg>([&](CLayoutAlternativeSelectionDlg& shown) {
            CListBox& names = shown.GetList();
            ASSERT_EQ(names.GetCount(), layout->GetAlternativeCount());
            // The names stand in the order of the alternatives, so a list index can be used
            // directly as an alternative index.
            for (int i = 0; i < names.GetCount(); i++) EXPECT_EQ(names.GetText(i), layout->GetAlternative(i)->GetName());
            // The first entry is selected from the start, so OK without a choice gives 0.
            EXPECT_EQ(names.GetCurSel(), 0);
            OstraTest::ClickButton(&shown, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetSelected(), 0);
    }
    // A dialog without a template is refused in the constructor, before a window could be shown.
    EXPECT_THROW(CLayoutAlternativeSelectionDlg(nullptr), CInternalException);

    // The objects tree asks through it when a layout goes into a class: the chosen index, or -1
    // after Cancel.
    dynamic_cast<MorvathStudio::ICompoundElement*>(layout)->CreateSubElement(MorvathStudio::ET_And, false, u"Second", 1000);
    // A second alternative gives index 1, a result that cannot be mistaken for the preselected 0.
    ASSERT_EQ(layout->GetAlternativeCount(), 2);
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    ASSERT_NE(tree, nullptr);
    // Entry 1 is selected in both rounds, so the -1 after Cancel shows that the selection made in
    // the dialog is dropped.
    for (const int button : {IDOK, IDCANCEL}) {
        WhenDialogIsUp<CLayoutAlternativeSelectionDlg>([&](CLayoutAlternativeSelectionDlg& shown) {
            shown.GetList().SetCurSel(1);
            if (button == IDOK) EXPECT_FALSE(OstraTest::SaveScreenshot("layout-alternative").empty());
            OstraTest::ClickButton(&shown, button);
        });
        EXPECT_EQ(tree->ChooseLayoutAlternative(layout), button == IDOK ? 1 : -1);
    }
}

} // namespace
