// A classifier project in the studio: generated pages of three document types get their
// reference classes, the automatic classifier page builds the tree and chooses a profile, the
// batch pane trains the classifier and classifies the pages, and the log and the statistics
// dialog's results list show the classes found.
#include <filesystem>
#include <set>

#include "../StudioProjectSupport.h"
#include "ClassPages.h"
#include "DialogTestSupport.h"
#include "XdotoolSupport.h"
#include "Layout/CPagePresentation.h"
#include "Views/CImageView.h"
#include "Frame/CImageTabView.h"
#include "ostra/CTabbedMdiHeader.h"
#include "CommandIds.h"
#include "Dialogs/Classification/CDetailedClassificationStatistics.h"
#include "Dialogs/Classification/CSimilarClassificationResultsChoice.h"
#include "Dialogs/Classification/ClassificationPages.h"
#include "Dialogs/Elements/CPropertiesDialog.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "Views/CClassificationLogView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CComboBox.h"
#include "ostra/CMenu.h"
#include "ostra/CPropertySheet.h"
#include "ostra/CStatusBar.h"
#include "ostra/testing/BarTestSupport.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

// The three document types and how many pages of each.
constexpr int Kinds[] = {0, 2, 7};
// With the three kinds this gives 12 pages, and the expected counts further down follow from it.
constexpr int PagesPerKind = 4;

// Gives each test a scratch folder for its pages and project, with helpers that write the pages,
// look up a layout name and read back the classes a page was given.
class ClassificationTest : public ProjectFrameFixture {
protected:
    // Writes the generated pages as PNG files, in class order; their class names in `classes`.
    TObj::CArray<CUnicodeString> WritePages(std::vector<std::string>& classes)
    {
        auto services = CreateEngineObject<Image::IImageServices>(ON_ImageServices);
        TObj::CArray<CUnicodeString> files;
        for (int kind : Kinds)
            for (int variant = 0; variant < PagesPerKind; variant++) {
                const PageGen::CSamplePage page = PageGen::MakeClassPage(kind, variant, 150);
                // The variant, 0 to 3, keeps the files of one class apart, since they share the
                // class name as the start of the file name.
                const CUnicodeString file =
                    folder.File(std::string(PageGen::ClassPageName(kind)) + std::to_string(variant) + ".png");
                services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(file)->WriteImage(
                    services->CreateImage(*page.Image, page.Resolution, page.Resolution));
                files.Add(file);
                // Grows in step with `files`, so entry i names the class of file i. The tests
                // index it with the page number minus one, which holds while the batch numbers the
                // pages from 1 in the order the files were added.
                classes.push_back(PageGen::ClassPageName(kind));
            }
        return files;
    }
    // Exact match on the name, first hit wins. Gives null when no name fits or when the tree has
    // no collection of names yet, which the loop condition checks.
    static ITemplateObject* FindName(IClassificationTree* tree, const std::string& name)
    {
        const ITemplateObjects* names = tree->GetPraxelNames()->GetItems();
        for (int i = 0; names && i < names->GetCount(); i++)
            if (names->GetItem(i)->GetName().ToUtf8() == name) return names->GetItem(i);
        return nullptr;
    }
    // Joins the names of all results with commas, and gives an empty string for a page without
    // results. A page given two classes therefore never equals a single class name and does not
    // count as right.
    static std::string ResultsOf(const IPageItem* page)
    {
        CArray<CPtr<ITemplateObject>> results;
        page->GetResults(results);
        std::string text;
        for (const auto& result : results) text += (text.empty() ? "" : ",") + result->GetName().ToUtf8();
        return text;
    }

    StudioProjects::CScratchFolder folder;
};

} // namespace

// The stages build on each other and cannot be reordered: reference classes, pages marked for
// training, a first profile with the tree, training, classification, and at last the statistics,
// which compare references with results.
TEST_F(ClassificationTest, TreeBuiltTrainedAndPagesClassifiedWithLogAndResults)
{
    std::vector<std::string> classes;
    const TObj::CArray<CUnicodeString> files = WritePages(classes);
    // The test has written only images so far, so this call has to make the project; IsClassifier
    // below confirms its kind.
    frame->OpenProject(folder.File("Sorter.wvk"), true, false);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(project->IsClassifier());
    CBatch* batch = project->GetBatch();
    batch->AddImageFiles(files, false, 1, nullptr);
    OstraTest::ProcessEvents();
    // One page per file is needed before going on, because `classes` is indexed by page number.
    ASSERT_EQ(batch->GetPageItemCount(), static_cast<int>(classes.size()));

    // Each page gets its class as reference: a layout name per document type.
    auto* tree = EngineObjectAs<IClassificationTree>(project->GetObjectTree()->GetRoot());
    auto* names = dynamic_cast<IClassificationPraxelNames*>(tree->GetPraxelNames());
    ASSERT_NE(names, nullptr);
    // The names get the same texts as the entries of `classes`, which is what lets FindName match
    // them.
    for (int kind : Kinds) dynamic_cast<ITemplateObject*>(names->CreateName(-1))->SetName(PageGen::ClassPageName(kind));
    CPageItems all;
    for (int i = 0; i < batch->GetPageItemCount(); i++) {
        IPageItem* item = batch->GetPageItem(i)->GetEnginePageItem();
        all.Add(CPtr<IPageItem>(item));
        // The class is looked up by the page's own number and not by i, so the order of the batch
        // items does not matter.
        batch->GetEngineBatch()->SetReferenceObject({CPtr<IPageItem>(item)}, FindName(tree, classes[item->GetPageNumber() - 1]));
    }
    // The names were made on the engine objects, so the presentation tree has to create its
    // children before it can show them.
    project->GetObjectTree()->GetRootPresentation()->CreateChildren();

    // Train Classifier is greyed while no page is marked, its hint saying so: in the batch
    // list's menu and the main menu, and in the frame's message line while the list's menu is
    // open, which goes back when it closes.
    CBatchView* batchView = frame->GetBatchView();
    ASSERT_NE(batchView, nullptr);
    // The expected text comes from the message table, so a change of wording does not break the
    // test.
    const CUnicodeString noPages = CMessage("MSG_SH_TRAIN_CLASSIFIER_NO_PAGES_CHECKED_HINT").UnicodeStr();
    CCmdUI update(ID_TRAIN_CLASSIFIER);
    update.DoUpdate(batchView, true);
    EXPECT_FALSE(update.IsEnabled());
    // Checked along with the disabled state, as a greyed command alone would not tell the reason.
    EXPECT_EQ(update.GetHint(), noPages);
    CStatusBar& bar = frame->GetStatusBarControl();
    const CUnicodeString before = bar.GetPaneText(0);
    // Starts as true, so the test fails if the menu never shows.
    bool trainOn = true;
    CUnicodeString hint, line;
    std::vector<std::string> shortened;
    // WM_CONTEXTMENU carries screen coordinates, hence the conversion of this point inside the
    // list.
    CPoint at(60, 5);
    batchView->ClientToScreen(&at);
    batchView->SelectAll(true);
    batchView->SetFocus();
    OstraTest::ProcessEvents();
    // Registered before the message is sent, because the menu holds up that call while it is open.
    // The callback reads the hint and the status line at that moment and then ends the menu, which
    // lets SendMessage return.
    OstraTest::WhenPopupMenuShown([&] {
        if (CMenu* shown = CMenu::GetShownMenu()) {
            trainOn = shown->IsItemEnabled(ID_TRAIN_CLASSIFIER);
            hint = shown->GetItemHint(ID_TRAIN_CLASSIFIER);
        }
        line = bar.GetPaneText(0);
        shortened = OstraTest::FindShortenedStatusTexts(&bar);
        CMenu::EndMenu();
    });
    batchView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(batchView->GetSafeHwnd()), MAKELPARAM(at.x, at.y));
    OstraTest::ProcessEvents();
    EXPECT_FALSE(trainOn);
    EXPECT_EQ(hint, noPages);
    EXPECT_EQ(line, noPages);
    // The line reads whole, not cut short with dots.
    EXPECT_EQ(shortened, std::vector<std::string>{});
    EXPECT_EQ(bar.GetPaneText(0), before);
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetMenu(), nullptr);
    EXPECT_FALSE(frame->GetMenu()->IsItemEnabled(ID_TRAIN_CLASSIFIER));
    EXPECT_EQ(frame->GetMenu()->GetItemHint(ID_TRAIN_CLASSIFIER), noPages);

    // With pages marked it is on, no longer hinted, and names what it lacks: a first profile.
    batch->SetUsedForTraining(all, true);
    // A fresh object, so that neither the disabled state nor the hint of the first update is left
    // over.
    update = CCmdUI(ID_TRAIN_CLASSIFIER);
    update.DoUpdate(batchView, true);
    EXPECT_TRUE(update.IsEnabled());
    EXPECT_TRUE(update.GetHint().IsEmpty());
    // Empties the list of collected messages, so that `said` holds only what the command reports.
    OstraTest::TakeMessages();
    // The command is enabled by the marked pages alone. The missing profile is found only when it
    // runs, and the refusal is exactly one message.
    batchView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAIN_CLASSIFIER, 0), 0);
    std::vector<CUnicodeString> said = OstraTest::TakeMessages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], CMessage("MSG_SH_CANT_TRAIN_WITHOUT_PROFILE").UnicodeStr());

    // The automatic classifier page: a first profile and both replace options, then the tree
    // is built from the pages.
    CPropertySheet* sheet = frame->ShowPropertiesDialog(project->GetObjectTree()->GetRootPresentation());
    ASSERT_NE(sheet, nullptr);
    // The classifier's first page shows its classification mode whole in the combo.
    OstraTest::ProcessEvents();
    CWindow* modes = sheet->GetActivePage()->GetDlgItem(40921);
    ASSERT_NE(modes, nullptr);
    // The combo must be at least as wide as its best width, or the mode's name would be cut.
    EXPECT_GE(modes->GetWindowRect().Width(), OstraTest::GetBestWidth(modes));
    EXPECT_FALSE(OstraTest::SaveScreenshot("classifier-sheet").empty());
    sheet->SetActivePage(1);
    OstraTest::ProcessEvents();
    auto* page = dynamic_cast<CAutoClassifierParamsPP*>(sheet->GetActivePage());
    ASSERT_NE(page, nullptr);
    auto* first = static_cast<CComboBox*>(page->GetDlgItem(1667));
    ASSERT_NE(first, nullptr);
    // Entry 1 is chosen below, so the list needs two entries or more.
    ASSERT_GT(first->GetCount(), 1);
    EXPECT_FALSE(page->GetDlgItem(40927)->IsWindowEnabled()) << "no profile chosen yet";
    EXPECT_TRUE(OstraTest::ChooseComboItem(first, 1));
    page->CheckDlgButton(1617, 1);
    page->CheckDlgButton(1618, 1);
    // CheckDlgButton changes the box without notifying the page, so the click is sent by hand. One
    // notification is enough here, sent after both boxes are set.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1617, BN_CLICKED), 0);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(page->GetDlgItem(40927)->IsWindowEnabled());
    EXPECT_GT(page->GetPropertiesView().GetItemCount(), 0);
    // The classifier's own names show whole on the page.
    EXPECT_LE(page->GetPropertiesView().GetFittingColumnWidth(1, false), page->GetPropertiesView().GetColumnWidth(1));
    EXPECT_FALSE(OstraTest::SaveScreenshot("auto-classifier-page").empty());
    OstraTest::ClickButton(page, 40927);
    OstraTest::ProcessEvents();
    OstraTest::ProcessEvents();
    // The button closes the sheet as well as starting the build, so `page` and `sheet` are not
    // used after this point.
    EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
    ASSERT_NE(tree->GetProfile()->GetFirstProfile(), nullptr);
    auto* classifierTree = dynamic_cast<CClassificationTreePres*>(project->GetObjectTree());
    // One classification node for each of the three kinds.
    EXPECT_EQ(classifierTree->CountClassificationNodes(), 3);
    // The objects tree shows the names and the classes built.
    EXPECT_EQ(classifierTree->GetRootPresentation()->GetChildCount(), 4);
    OstraTest::ProcessEvents();
    CClassificationLogView* logView = frame->GetClassificationLogView();
    ASSERT_NE(logView, nullptr);
    // A reference to the view's own log, so the lines added later by training and classification
    // are seen through it too.
    const CClassificationLog& log = logView->GetLog();
    // The next line reads the entry before the last, which has to exist; its text must contain the
    // number of classes built, 3.
    ASSERT_GT(log.GetLineCount(), 2);
    EXPECT_NE(log.GetLine(log.GetLineCount() - 2).Text.Find(u"3"), -1) << log.GetLine(log.GetLineCount() - 2).Text.ToUtf8();

    // Trained on every page from the batch pane, then classified there.
    EXPECT_FALSE(tree->GetAutoClassifier() && tree->GetAutoClassifier()->IsTrained());
    // The same command that was refused above; it now finds both marked pages and a first profile.
    batchView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAIN_CLASSIFIER, 0), 0);
    OstraTest::ProcessEvents();
    ASSERT_TRUE(tree->GetAutoClassifier() && tree->GetAutoClassifier()->IsTrained());
    // Every row is selected so that the command covers the whole batch.
    batchView->SelectAll(true);
    batchView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROCESS_PAGES, 0), 0);
    OstraTest::ProcessEvents();

    int right = 0;
    for (int i = 0; i < batch->GetPageItemCount(); i++) {
        const IPageItem* item = batch->GetPageItem(i)->GetEnginePageItem();
        if (ResultsOf(item) == classes[item->GetPageNumber() - 1]) right++;
    }
    // One page may miss its class: of 12 pages at least 11 have to be right.
    EXPECT_GE(right, static_cast<int>(classes.size()) - 1) << "pages given their own class";
    // One header per page under the start line, each naming the page's class; the statistics last.
    int headers = 0;
    std::set<int> pagesLogged;
    // Lines that belong to no page are passed over, and so are icons ordered before CLI_Succeeded.
    // The test thus depends on the order of the icon values.
    for (const CClassificationLogEntry& line : log.GetLines())
        if (line.Page > 0 && line.Icon >= CLI_Succeeded) {
            headers++;
            pagesLogged.insert(line.Page);
            EXPECT_NE(line.Text.ToUtf8().find(classes[line.Page - 1]), std::string::npos) << line.Text.ToUtf8();
        }
    // Twelve headers and twelve different page numbers together show that no page is missing and
    // none is logged twice.
    EXPECT_EQ(headers, static_cast<int>(classes.size()));
    EXPECT_EQ(pagesLogged.size(), classes.size());
    // The fourth line from the end carries the count of right pages, such as "12 of 12", or "11 of
    // 12" after one miss. A line added to the closing statistics would shift this position.
    const CUnicodeString succeeded = log.GetLine(log.GetLineCount() - 4).Text;
    EXPECT_NE(succeeded.Find(CUnicodeString::FromInt(right) + u" of " + CUnicodeString::FromInt(batch->GetPageItemCount())), -1)
        << succeeded.ToUtf8();
    logView->EnsureLineVisible(log.GetLineCount() - 1);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("classification-log").empty());

    // An invoice marked as a delivery note: the results list of all names shows that pair.
    IPageItem* relabelled = batch->GetPageItem(0)->GetEnginePageItem();
    // The pair looked for below needs a page that was really classified as an invoice. Only its
    // reference changes next; the result stays, so the two disagree.
    ASSERT_EQ(ResultsOf(relabelled), "Invoice");
    batch->GetEngineBatch()->SetReferenceObject({CPtr<IPageItem>(relabelled)}, FindName(tree, "DeliveryNote"));
    CTemplateObjectPres* list = project->GetObjectTree()->FindPresentation(tree->GetPraxelNames());
    ASSERT_NE(list, nullptr);
    CDetailedClassificationStatistics dialog(list, false);
    dialog.Create(frame);
    std::vector<std::string> rows;
    CArray<CUnicodeString> counts;
    // Queued before DoModal, which does not return until EndDialog is called in here. Rows and
    // counts are copied out while the view is still filled.
    OstraTest::RunSoon([&] {
        CClassificationResultsView& view = dialog.GetResultsView();
        for (int i = 0; i < view.GetItemCount(); i++) {
            CListItem* row = view.GetItemAt(i);
            // Builds "reference>result:pages", so the relabelled page appears as
            // "DeliveryNote>Invoice:1".
            rows.push_back(row->GetColumnText(0).ToUtf8() + ">" + row->GetColumnText(1).ToUtf8() + ":" +
                           row->GetColumnText(2).ToUtf8());
        }
        counts = dialog.GetLineTexts();
        OstraTest::SaveScreenshot("classification-results");
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "DeliveryNote>Invoice:1"), rows.end());
    ASSERT_EQ(counts.Size(), 7);
    // The first 8 characters are just the length of "12 of 12", so the rest of the line is left
    // open.
    EXPECT_EQ(counts[0].ToUtf8().substr(0, 8), std::to_string(classes.size()) + " of " + std::to_string(classes.size()));
}

// Sets states directly on the engine that the pages themselves would not produce, then checks that
// Apply either writes exactly what is shown or refuses and leaves the engine untouched.
TEST_F(ClassificationTest, PagesWriteWhatTheyShowAndKeepWhatTheyCannotShow)
{
    frame->OpenProject(folder.File("Pages.wvk"), true, false);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    ASSERT_NE(project, nullptr);
    CObjectTreePres* objects = project->GetObjectTree();
    auto* tree = EngineObjectAs<IClassificationTree>(objects->GetRoot());
    auto* names = dynamic_cast<IClassificationPraxelNames*>(tree->GetPraxelNames());
    auto* a = dynamic_cast<ITemplateObject*>(names->CreateName(-1));
    a->SetName(u"A");
    auto* b = dynamic_cast<ITemplateObject*>(names->CreateName(-1));
    b->SetName(u"B");
    // Stored with both ways of checking, which the page never writes.
    auto* bName = EngineObjectAs<IClassificationPraxelName>(b);
    bName->SetCheckByTree(true);
    bName->SetAddSimilar(true);
    // A profile that may not come first, held as the first one.
    auto services = CreateEngineObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices);
    const IAutoClassificationProfileList* profiles = services->GetProfileList();
    IAutoClassificationProfile* secondOnly = nullptr;
    // Keeps the last profile that may not come first; which one it is does not matter, as only its
    // id is compared later.
    for (int i = 0; i < profiles->GetCount(); i++)
        if (!profiles->GetProfile(i)->CanBeFirst()) secondOnly = profiles->GetProfile(i);
    ASSERT_NE(secondOnly, nullptr);
    tree->GetProfile()->SetFirstProfile(secondOnly);
    objects->GetRootPresentation()->CreateChildren();
    OstraTest::ProcessEvents();

    // The tree page lists the modes in their order and refuses a page without a text type.
    CPropertySheet* sheet = frame->ShowPropertiesDialog(objects->GetRootPresentation());
    auto* treePage = ShowSheetPage<CClassificationTreePP>(sheet);
    ASSERT_NE(treePage, nullptr);
    auto* modes = dynamic_cast<CComboBox*>(treePage->GetDlgItem(40921));
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->GetCount(), 3);
    EXPECT_EQ(static_cast<int>(modes->GetItemData(0)), CM_Auto);
    EXPECT_EQ(static_cast<int>(modes->GetItemData(1)), CM_AutoAndTree);
    EXPECT_EQ(static_cast<int>(modes->GetItemData(2)), CM_Tree);
    // Remembered to show that the refused Apply did not change it.
    const int textType = tree->GetPreRecognitionParams()->GetTextType();
    // Each box is cleared with its own click message, so the page learns of every change. With all
    // three off no text type is left.
    for (UINT id : {1191u, 1192u, 1193u}) {
        treePage->CheckDlgButton(id, 0);
        treePage->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    OstraTest::ProcessEvents();
    OstraTest::TakeMessages();
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(OstraTest::TakeMessages(), std::vector<CUnicodeString>{CMessage("MSG_SH_NO_TEXT_TYPE").UnicodeStr()});
    EXPECT_EQ(tree->GetPreRecognitionParams()->GetTextType(), textType);
    // Sets one text type again, so that the next Apply is not refused for the same reason.
    treePage->CheckDlgButton(1191, 1);

    // The automatic classifier page shows the held profile and keeps it through Apply.
    auto* autoPage = ShowSheetPage<CAutoClassifierParamsPP>(sheet);
    ASSERT_NE(autoPage, nullptr);
    auto* first = dynamic_cast<CComboBox*>(autoPage->GetDlgItem(1667));
    ASSERT_NE(first, nullptr);
    // GetCurSel is -1 when nothing is selected, which would be no valid index for the item data
    // read next.
    ASSERT_GE(first->GetCurSel(), 0);
    EXPECT_EQ(static_cast<int>(first->GetItemData(first->GetCurSel())), secondOnly->GetId());
    // Gives the page a change to write. The option ends up in the settings, as checked below,
    // while the profile held in the project must come through the same Apply unchanged.
    autoPage->CheckDlgButton(1617, 1);
    autoPage->SendMessage(WM_COMMAND, MAKEWPARAM(1617, BN_CLICKED), 0);
    OstraTest::ProcessEvents();
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    ASSERT_NE(tree->GetProfile()->GetFirstProfile(), nullptr);
    EXPECT_EQ(tree->GetProfile()->GetFirstProfile()->GetId(), secondOnly->GetId());
    EXPECT_TRUE(settings.ShouldReplacePraxelNames);
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();

    // The layout name stored with both checks: idle passes go on, Apply says what to clear.
    CTemplateObjectPres* bPres = objects->FindPresentation(b);
    ASSERT_NE(bPres, nullptr);
    sheet = frame->ShowPropertiesDialog(bPres);
    auto* namePage = ShowSheetPage<CPraxelNamePP>(sheet);
    ASSERT_NE(namePage, nullptr);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(namePage->GetDlgItem(1650)->IsWindowEnabled()) << "mode automatic: either check can be cleared";
    EXPECT_FALSE(namePage->GetDlgItem(1649)->IsWindowEnabled()) << "checking by tree needs the mode that uses it";
    // An unrelated edit made along with the conflict. The refused Apply must not store it, and the
    // second one, after a check is cleared, must.
    namePage->SetDlgItemText(1101, u"comment");
    OstraTest::ProcessEvents();
    OstraTest::TakeMessages();
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(OstraTest::TakeMessages(), std::vector<CUnicodeString>{CMessage("MSG_SH_PRAXEL_NAME_BOTH_CHECKS").UnicodeStr()});
    EXPECT_TRUE(bName->GetComment().IsEmpty());
    // Works although the box is greyed, because CheckDlgButton sets the state of a disabled
    // control as well.
    namePage->CheckDlgButton(1649, 0);
    namePage->SendMessage(WM_COMMAND, MAKEWPARAM(1649, BN_CLICKED), 0);
    OstraTest::ProcessEvents();
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(bName->GetCheckByTree());
    EXPECT_EQ(bName->GetComment(), CUnicodeString(u"comment"));
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();

    // The similar names of A: never A itself; OK only after a move; two selected rows move in order.
    for (const char16_t* extra : {u"C", u"D"}) dynamic_cast<ITemplateObject*>(names->CreateName(-1))->SetName(extra);
    // Declared outside the inner block, so that the chosen names can be read after the dialog is
    // gone.
    CSimilarClassificationResultsChoice::TNames similar;
    {
        CSimilarClassificationResultsChoice choice(EngineObjectAs<IClassificationPraxelName>(a), similar);
        choice.Create(frame);
        std::vector<std::string> available;
        bool okAtFirst = true;
        OstraTest::RunSoon([&] {
            CListCtrl& list = choice.GetAvailable();
            for (int i = 0; i < list.GetItemCount(); i++) available.push_back(list.GetItemText(i, 0).ToUtf8());
            OstraTest::ProcessEvents();
            okAtFirst = choice.GetDlgItem(IDOK)->IsWindowEnabled();
            list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
            // The handler is called directly in place of a button press. The move is what enables
            // OK, which was disabled when the dialog opened.
            choice.OnAddSelected();
            OstraTest::ProcessEvents();
            EXPECT_TRUE(choice.GetDlgItem(IDOK)->IsWindowEnabled());
            choice.OnOK();
        });
        EXPECT_EQ(choice.DoModal(), IDOK);
        EXPECT_EQ(available, (std::vector<std::string>{"B", "C", "D"}));
        EXPECT_FALSE(okAtFirst);
    }
    ASSERT_EQ(similar.Size(), 2);
    EXPECT_EQ(EngineObjectAs<ITemplateObject>(similar[0].Ptr())->GetName(), CUnicodeString(u"C"));
    EXPECT_EQ(EngineObjectAs<ITemplateObject>(similar[1].Ptr())->GetName(), CUnicodeString(u"D"));

    // A switched-off name: its page stays disabled at every idle pass.
    b->SetDisabled(true);
    sheet = frame->ShowPropertiesDialog(bPres);
    namePage = ShowSheetPage<CPraxelNamePP>(sheet);
    ASSERT_NE(namePage, nullptr);
    OstraTest::ProcessEvents();
    // This check was enabled when the page was opened for the same name before SetDisabled.
    EXPECT_FALSE(namePage->GetDlgItem(1650)->IsWindowEnabled());
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();
}

// Layout names made from the pages' folders rename the shown page's reference class in the image
// pane's caption at once, as in the page titles.
TEST_F(ClassificationTest, LayoutNamesMadeFromFoldersReachTheImageCaptionAtOnce)
{
    std::vector<std::string> classes;
    // All images lie in the scratch folder itself, so its name is the one expected in the title.
    const TObj::CArray<CUnicodeString> files = WritePages(classes);
    // The clicks below go to real screen points, so the frame gets a fixed size and place.
    frame->MoveWindow(CRect(0, 0, 1500, 960));
    frame->OpenProject(folder.File("Sorter.wvk"), true, false);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    ASSERT_NE(project, nullptr);
    project->GetBatch()->AddImageFiles(files, false, 1, nullptr);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    CBatchView* batchView = frame->GetBatchView();
    ASSERT_TRUE(view && batchView && view->GetCurrentPage());

    // The first row clicked, every row chosen, then Create Layout Names from the Pages menu.
    CRect row;
    batchView->GetItemRect(0, &row, LVIR_BOUNDS);
    CPoint at(60, row.CenterPoint().y);
    batchView->ClientToScreen(&at);
    // The click comes first because Ctrl+A goes to the window with the keyboard focus, which has
    // to be the batch list.
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.2", "click", "1", "sleep", "0.3",
        "key", "ctrl+a", "sleep", "0.3"}));
    OstraTest::ChooseMenuCommand(frame, ID_CREATE_LAYOUT_NAMES);
    // Only events are processed here. No page is chosen again, so the caption has to follow the
    // renamed class by itself.
    for (int i = 0; i < 5; i++) OstraTest::ProcessEvents();
    const CUnicodeString title = view->GetCurrentPage()->GetTitle(view->GetViewMode());
    const std::string folderName = std::filesystem::path(folder.Path()).filename().string();
    EXPECT_NE(title.ToUtf8().find(folderName), std::string::npos) << title.ToUtf8();
    EXPECT_NE(view->GetWindowText().Find(title), -1) << view->GetWindowText().ToUtf8() << " / " << title.ToUtf8();

    // The classification log closed with its tab's close button comes back by the View menu.
    frame->ShowClassificationLogView(true);
    CImageTabView* imageTab = frame->GetImageTabView();
    CClassificationLogView* logView = frame->GetClassificationLogView();
    ASSERT_TRUE(imageTab && imageTab->IsClassificationLogShown());
    // Finds the tab strip that holds the log view by searching the pane's layout tree.
    CTabbedMdiFrame* strip = CTabbedMdiFrame::FromNode(imageTab->GetNode().FindLeafOf(logView));
    ASSERT_NE(strip, nullptr);
    // The close button's place is taken from the header's own layout and turned into screen
    // coordinates for the real pointer.
    CPoint close = strip->GetHeader()->GetLayout().GetCloseRect().CenterPoint();
    strip->GetHeader()->ClientToScreen(&close);
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(close.x), std::to_string(close.y), "sleep", "0.2", "click", "1", "sleep", "0.3"}));
    for (int i = 0; i < 5; i++) OstraTest::ProcessEvents();
    // The log has to be gone first, or finding it shown after the menu command would prove
    // nothing.
    ASSERT_FALSE(imageTab->IsClassificationLogShown());
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_CLASSIFICATION_LOG);
    for (int i = 0; i < 5; i++) OstraTest::ProcessEvents();
    EXPECT_TRUE(imageTab->IsClassificationLogShown());
    // `logView` was taken before the tab was closed, so this also requires the same view object to
    // come back, with the focus in it or in one of its children.
    EXPECT_TRUE(logView == CWindow::GetFocus() || logView->IsChild(CWindow::GetFocus()));
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}
