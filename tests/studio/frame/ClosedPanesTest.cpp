// Panes of the image pane closed with their tab's close button, with the real mouse, and brought
// back every way the menus and keys offer; what the batch does meanwhile (match, delete, open)
// raises no error. Also what the panes show once the pages are gone, and the mode menu's way out
// of a mode that does not belong outside training.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "Frame/CElementBrowserFrame.h"
#include "Frame/CImageTabView.h"
#include "Frame/CMainSplitter.h"
#include "Frame/CTrainingSplitFrame.h"
#include "Frame/CTreeTabView.h"
#include "Dialogs/Training/CTrainingNavigationDialog.h"
#include "Views/CTrainingView.h"
#include "ostra/testing/GuiTestSupport.h"
#include "PageMouseSupport.h"
#include "Project/CBatch.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CObjectTreePres.h"
#include "Views/CBatchView.h"
#include "Views/CClassificationLogView.h"
#include "Views/CElementBrowserView.h"
#include "Views/CHypothesisView.h"
#include "XdotoolSupport.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Views/CImageView.h"
#include "ostra/CTabbedMdiHeader.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

std::string str(int value) { return std::to_string(value); }

class ClosedPanesTest : public PageMouseFixture {
protected:
    void OpenSampleCopy()
    {
        CopySample(folder.Path() / "Invoices");
        Open();
        ASSERT_EQ(list()->GetItemCount(), 6);
        ASSERT_TRUE(imageShown());
    }
    CBatchView* list() { return frame->GetBatchView(); }
    // The first element of the layout that is switched on; null without.
    MorvathStudio::ITemplateObject* firstEnabledElement()
    {
        auto* layout = dynamic_cast<MorvathStudio::ITemplateObject*>(frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0));
        for (int i = 0; layout && i < layout->GetItems()->GetCount(); i++)
            if (dynamic_cast<MorvathStudio::IElement*>(layout->GetItems()->GetItem(i)) && !layout->GetItems()->GetItem(i)->IsDisabled())
                return layout->GetItems()->GetItem(i);
        return nullptr;
    }
    // Layout > Match Element with `element` selected in the objects tree.
    void matchElement(MorvathStudio::ITemplateObject* element)
    {
        frame->GetProject()->GetObjectTree()->SelectObject(element);
        OstraTest::ChooseMenuCommand(frame, ID_MATCH_ELEMENT);
        Settle();
    }
    CBatch* batch() { return frame->GetProject()->GetBatch(); }
    bool imageShown() { return frame->GetMainSplitter()->IsImageViewShown(); }
    // The number of the page the image view shows; 0 for none.
    int shownPage()
    {
        CPagePresentation* page = imageShown() ? frame->GetImageView()->GetCurrentPage() : nullptr;
        return page ? page->GetPage()->GetPageItem()->GetPageNumber() : 0;
    }
    // A click of the close button on the strip of the tab that holds `pane` (the pane's own tab
    // made active first, as a user's click on it does).
    void closeTabOf(CTabbedMdiFrame* top, CWindow* pane)
    {
        const std::optional<CPoint> close = TabCloseButtonOnScreen(top, pane);
        ASSERT_TRUE(close.has_value());
        Settle();
        ASSERT_TRUE(runXdotool({"mousemove", str(close->x), str(close->y), "sleep", "0.2", "click", "1", "sleep", "0.3"}));
        Settle();
    }
    void clickRow(int row, int clicks = 1)
    {
        const CPoint at = BatchRowOnScreen(list(), row);
        ASSERT_TRUE(runXdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.2", "click", "--repeat", str(clicks), "--delay", "80", "1",
            "sleep", "0.3"}));
        Settle();
    }
    void keys(const std::vector<std::string>& sequence)
    {
        std::vector<std::string> args;
        for (const std::string& key : sequence) args.insert(args.end(), {"key", key, "sleep", "0.3"});
        ASSERT_TRUE(runXdotool(args));
        Settle();
    }
    // Every message shown since the last look fails the test, but the questions `expected`
    // counts (each answered Yes).
    void expectMessages(size_t expected)
    {
        std::vector<CUnicodeString> shown = OstraTest::TakeMessages();
        shown.insert(shown.end(), answers.Asked.begin(), answers.Asked.end());
        answers.Asked.clear();
        EXPECT_EQ(shown.size(), expected);
        for (size_t i = expected; i < shown.size(); i++) ADD_FAILURE() << shown[i].ToUtf8();
    }

    // Every way a closed image view comes back, and the page it shows then.
    struct CWayBack {
        const char* Way;
        std::function<void()> BringBack;
        int Shown;
    };
    std::vector<CWayBack> waysBack()
    {
        return {
            {"View > Image (Alt+3)", [&] { keys({"alt+3"}); }, 3},
            {"a double-click on the row", [&] { clickRow(4, 2); }, 5},
            {"Enter on the row", [&] { clickRow(2); keys({"Return"}); }, 3},
            {"Go to Page (Ctrl+G)", [&] { clickRow(2); keys({"ctrl+g", "ctrl+a", "2", "Return"}); }, 2},
            {"View > Image from the menu", [&] { OstraTest::ChooseMenuCommand(frame, ID_VIEW_IMAGE); }, 3},
            // With no page open there is no page to go on from: the first comes.
            {"Next Page (Ctrl+PageDown)", [&] { clickRow(2); keys({"ctrl+Next"}); }, 1},
        };
    }
    // A click on the line of the classification log, as its window shows it now.
    void clickLogLine(int line, int clicks = 1)
    {
        CClassificationLogView* log = frame->GetClassificationLogView();
        CPoint at(40, line * log->GetLineHeight() + log->GetLineHeight() / 2 - log->GetScrollPosition().y);
        log->ClientToScreen(&at);
        ASSERT_TRUE(runXdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.2", "click", "--repeat", str(clicks), "--delay", "80", "1",
            "sleep", "0.3"}));
        Settle();
    }

    StudioProjects::CScratchFolder folder;
    CRecordedAnswers answers{IDYES};
};

} // namespace

TEST_F(ClosedPanesTest, TheImageTabClosedClosesThePagesAndComesBackEveryWay)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    for (const CWayBack& way : waysBack()) {
        SCOPED_TRACE(way.Way);
        closeTabOf(frame->GetImageTabView(), frame->GetImageView());
        EXPECT_FALSE(imageShown());
        // The batch's pages are closed with the view: none open, none current.
        EXPECT_FALSE(batch()->HasOpenedPages());
        EXPECT_EQ(batch()->GetCurrentPage(), nullptr);
        expectMessages(0);

        // Matching the selected page, and training mode in and out, while the view is closed.
        clickRow(2);
        keys({"F5", "ctrl+t", "ctrl+t"});
        expectMessages(0);
        EXPECT_FALSE(imageShown());

        way.BringBack();
        expectMessages(0);
        ASSERT_TRUE(imageShown());
        EXPECT_EQ(shownPage(), way.Shown);
        EXPECT_TRUE(batch()->HasOpenedPages());
        EXPECT_EQ(batch()->GetCurrentPage(), batch()->FindPageObject(batch()->GetCurrentPageItem()->GetEnginePageItem()));
    }
    // With the view back, matching shows the page's result and a deletion the page before it.
    clickRow(2);
    keys({"F5"});
    expectMessages(0);
    EXPECT_TRUE(frame->GetImageTabView()->IsHypothesisViewShown());
    keys({"Delete"});
    expectMessages(1); // the question
    EXPECT_EQ(list()->GetItemCount(), 5);
    EXPECT_TRUE(imageShown());
    OstraTest::SaveScreenshot("image-tab-back");
}

TEST_F(ClosedPanesTest, TheHypothesesAndTheBrowserComeBackByTheActionThatWantsThem)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    clickRow(1);
    keys({"F5"});
    ASSERT_TRUE(frame->GetImageTabView()->IsHypothesisViewShown());

    // The hypotheses: closed by their tab, back with the next match and by the View menu.
    closeTabOf(frame->GetImageTabView(), frame->GetHypothesisView());
    EXPECT_FALSE(frame->GetImageTabView()->IsHypothesisViewShown());
    clickRow(1);
    keys({"F5"});
    EXPECT_TRUE(frame->GetImageTabView()->IsHypothesisViewShown());
    closeTabOf(frame->GetImageTabView(), frame->GetHypothesisView());
    keys({"alt+4"});
    EXPECT_TRUE(frame->GetImageTabView()->IsHypothesisViewShown());
    expectMessages(0);

    // The element browser: closed by its tab, back by View > Element References.
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_ELEMENT_REFERENCES);
    Settle();
    ASSERT_TRUE(frame->IsElementBrowserShown());
    closeTabOf(frame->GetImageTabView(), &frame->GetElementBrowserFrame()->GetView());
    EXPECT_FALSE(frame->IsElementBrowserShown());
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_ELEMENT_REFERENCES);
    Settle();
    EXPECT_TRUE(frame->IsElementBrowserShown());

    // With the image tab closed, the browser keeps the right pane in a tab of its own: closed
    // there too, and back.
    closeTabOf(frame->GetImageTabView(), frame->GetImageView());
    ASSERT_TRUE(frame->IsElementBrowserShown());
    closeTabOf(&frame->GetElementBrowserFrame()->GetTab(), &frame->GetElementBrowserFrame()->GetView());
    EXPECT_FALSE(frame->IsElementBrowserShown());
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_ELEMENT_REFERENCES);
    Settle();
    EXPECT_TRUE(frame->IsElementBrowserShown());
    keys({"alt+3"});
    EXPECT_TRUE(imageShown());
    EXPECT_TRUE(frame->IsElementBrowserShown());
    expectMessages(0);
}

// A page that stops being current while the keyboard is in a pane with nothing to show (the
// element browser) leaves the properties pane without rows and without the page's title; so does
// deleting every page from the batch list.
TEST_F(ClosedPanesTest, APageLetGoLeavesThePropertiesPaneWithoutItsTitle)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    CWindow* pane = frame->GetPropertiesView()->GetParent();
    clickRow(0);
    ASSERT_NE(pane->GetWindowText(), GetPropertiesViewCaption({}));
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_ELEMENT_REFERENCES);
    Settle();
    CPoint at = frame->GetElementBrowserFrame()->GetView().GetSearch().GetResultList().GetWindowRect().CenterPoint();
    ASSERT_TRUE(runXdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.2", "click", "1", "sleep", "0.3"}));
    Settle();
    ASSERT_NE(pane->GetWindowText(), GetPropertiesViewCaption({}));
    // Another mode closes the open page.
    OstraTest::ChooseMenuCommand(frame, frame->GetImageView()->GetViewMode() == 1 ? ID_VIEW_MODE_MATCHED : ID_VIEW_MODE_ETALON);
    Settle();
    EXPECT_EQ(frame->GetPropertiesView()->GetItemCount(), 0);
    EXPECT_EQ(pane->GetWindowText(), GetPropertiesViewCaption({})) << pane->GetWindowText().ToUtf8();

    clickRow(0);
    keys({"ctrl+a", "Delete"});
    expectMessages(1); // the question
    ASSERT_EQ(list()->GetItemCount(), 0);
    EXPECT_EQ(frame->GetPropertiesView()->GetItemCount(), 0);
    EXPECT_EQ(pane->GetWindowText(), GetPropertiesViewCaption({})) << pane->GetWindowText().ToUtf8();
}

// Drafts are marked in training mode: outside it the Drafts entry is off, and the other modes
// stay within reach.
TEST_F(ClosedPanesTest, TheDraftsModeIsOfferedOnlyInTrainingMode)
{
    OpenSampleCopy();
    const int before = frame->GetImageView()->GetViewMode();
    ASSERT_NE(before, 4);
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_MODE_DRAFT);
    Settle();
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), before);
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_MODE_MATCHED);
    Settle();
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), 0);
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_MODE_ETALON);
    Settle();
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), 1);
    // In training mode the drafts are the mode, and leaving training leaves them.
    keys({"ctrl+t"});
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), 4);
    keys({"ctrl+t"});
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), 1);
    expectMessages(0);
}

// Training mode switched while the image tab is closed: the view comes back in the drafts in
// training mode and in the mode used before training outside it, with that mode's tool, whichever
// way it comes back.
TEST_F(ClosedPanesTest, TheImageViewComesBackInTheModeOfTrainingSwitchedWhileItWasClosed)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_MODE_ETALON);
    Settle();
    ASSERT_EQ(frame->GetImageView()->GetViewMode(), 1);
    for (const CWayBack& way : waysBack())
        for (const bool training : {true, false}) {
            SCOPED_TRACE(std::string(way.Way) + (training ? ", training entered while closed" : ", training left while closed"));
            if (!training) {
                clickRow(2);
                keys({"ctrl+t"});
                ASSERT_EQ(frame->GetImageView()->GetViewMode(), 4);
            }
            closeTabOf(frame->GetImageTabView(), frame->GetImageView());
            ASSERT_FALSE(imageShown());
            clickRow(2);
            keys({"ctrl+t"});
            ASSERT_EQ(frame->IsTrainingMode(), training);

            way.BringBack();
            expectMessages(0);
            ASSERT_TRUE(imageShown());
            EXPECT_EQ(shownPage(), way.Shown);
            EXPECT_EQ(frame->GetImageView()->GetViewMode(), training ? 4 : 1);
            // The caption names the mode the view is in.
            const bool draftsCaption = frame->GetImageView()->GetWindowText().Find(CMessage("MSG_SH_DRAFT_LAYOUT").UnicodeStr()) >= 0;
            EXPECT_EQ(draftsCaption, training) << frame->GetImageView()->GetWindowText().ToUtf8();
            // The tool is the mode's own, as when training is switched in sight: the drafts' tool
            // in training, selection outside it (a drag then selects and makes no element).
            EXPECT_EQ(frame->GetImageView()->GetCurrentToolId(), training ? ID_TOOL_CREATE_ELEMENT : ID_TOOL_SELECT)
                << frame->GetImageView()->GetCurrentToolName().ToUtf8();
            if (training) {
                // Leaving training with the view in sight gives back the mode used before.
                keys({"ctrl+t"});
                EXPECT_EQ(frame->GetImageView()->GetViewMode(), 1);
            }
            expectMessages(0);
        }
}

// Closing the Hypotheses tab during an element test closes the open page: the test ends, the
// hypothesis leaves the properties pane, and the pane stays closed until asked for.
TEST_F(ClosedPanesTest, ClosingTheHypothesesEndsTheElementTest)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    clickRow(1);
    keys({"F5"});
    MorvathStudio::ITemplateObject* element = firstEnabledElement();
    ASSERT_NE(element, nullptr);
    auto isHypothesis = [&] { return dynamic_cast<CHypothesisPresentation*>(frame->GetProject()->GetCurrentPresentation()) != nullptr; };

    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round == 0 ? "brought back by View > Hypotheses" : "brought back by the next match");
        matchElement(element);
        ASSERT_EQ(frame->GetImageView()->GetViewMode(), 3);
        ASSERT_TRUE(frame->GetImageTabView()->IsHypothesisViewShown());
        ASSERT_TRUE(isHypothesis());

        closeTabOf(frame->GetImageTabView(), frame->GetHypothesisView());
        Settle();
        EXPECT_FALSE(frame->GetImageTabView()->IsHypothesisViewShown());
        EXPECT_EQ(frame->GetImageView()->GetViewMode(), 0);
        EXPECT_FALSE(isHypothesis());
        EXPECT_EQ(frame->GetImageView()->GetShownHypothesis(), nullptr);
        EXPECT_TRUE(imageShown());
        expectMessages(0);

        if (round == 0) keys({"alt+4"});
        else {
            clickRow(1);
            keys({"F5"});
        }
        EXPECT_TRUE(frame->GetImageTabView()->IsHypothesisViewShown());
        expectMessages(0);
    }
}

// A layout edit while an element test is shown drops the test's hypotheses: the test ends with
// them, as when its pane closes, instead of the image pane naming an element test it no longer
// shows.
TEST_F(ClosedPanesTest, ALayoutEditDuringAnElementTestEndsTheTest)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    struct CEdit {
        const char* Edit;
        size_t Questions;
        std::function<void(MorvathStudio::ITemplateObject*)> Do;
    };
    const std::vector<CEdit> edits = {
        // The new name typed over the selected one in the element's sheet, Enter for OK.
        {"its sheet's name changed", 0,
            [&](MorvathStudio::ITemplateObject* element) {
                auto* presentation = dynamic_cast<CPropertyPresentation*>(frame->GetProject()->GetObjectTree()->FindPresentation(element));
                ASSERT_NE(presentation, nullptr);
                CPropertySheet* sheet = frame->ShowPropertiesDialog(presentation);
                ASSERT_NE(sheet, nullptr);
                ASSERT_TRUE(OstraTest::WaitForWindowSize(sheet));
                WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
                keys({"ctrl+a", "R", "Return"});
                EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
            }},
        // Delete in the objects tree, the question answered Yes.
        {"deleted", 1,
            [&](MorvathStudio::ITemplateObject*) {
                frame->GetObjectsTreeView()->SetFocus();
                Settle();
                keys({"Delete"});
            }},
    };
    for (const CEdit& edit : edits) {
        SCOPED_TRACE(std::string("the element ") + edit.Edit);
        clickRow(1);
        keys({"F5"});
        MorvathStudio::ITemplateObject* element = firstEnabledElement();
        ASSERT_NE(element, nullptr);
        matchElement(element);
        ASSERT_EQ(frame->GetImageView()->GetViewMode(), 3);
        ASSERT_NE(frame->GetImageView()->GetShownHypothesis(), nullptr);

        edit.Do(element);
        Settle();
        EXPECT_EQ(frame->GetImageView()->GetViewMode(), 0);
        const CUnicodeString caption = frame->GetImageView()->GetWindowText();
        EXPECT_EQ(caption.Find(CMessage("MSG_SH_TEST_ELEMENT_LAYOUT").UnicodeStr()), -1) << caption.ToUtf8();
        EXPECT_FALSE(frame->GetHypothesisView()->HasMatchingResult());
        EXPECT_EQ(frame->GetImageView()->GetShownHypothesis(), nullptr);
        expectMessages(edit.Questions);
    }
}

// Every page deleted during an element test leaves nothing tested: the test ends with its pages,
// and a page added next opens in the matched layout, not in a test it never had.
TEST_F(ClosedPanesTest, DeletingEveryPageEndsTheElementTest)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    clickRow(1);
    keys({"F5"});
    matchElement(firstEnabledElement());
    ASSERT_EQ(frame->GetImageView()->GetViewMode(), 3);

    clickRow(0);
    keys({"ctrl+a", "Delete"});
    expectMessages(1); // the question
    ASSERT_EQ(list()->GetItemCount(), 0);
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), 0);

    TObj::CArray<CUnicodeString> files;
    files.Add(CUnicodeString((folder.Path() / "Invoices" / "Scans" / "invoice-2.tif").string()));
    batch()->AddImageFiles(files, false, 1, nullptr);
    Settle();
    ASSERT_EQ(list()->GetItemCount(), 1);
    ASSERT_TRUE(imageShown());
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), 0);
    const CUnicodeString caption = frame->GetImageView()->GetWindowText();
    EXPECT_EQ(caption.Find(CMessage("MSG_SH_TEST_ELEMENT_LAYOUT").UnicodeStr()), -1) << caption.ToUtf8();
    expectMessages(0);
}

// Every main menu of a classifier project opens by its key with no internal error, whichever pane
// has the keyboard: the Layout menu holds the import command the objects tree drops from its own
// menus in a classifier, there without the separator beside it.
TEST_F(ClosedPanesTest, TheMenusOfAClassifierProjectOpen)
{
    CMessageHandlerSwitcher answering(&answers);
    path = StudioProjects::MakeProject(folder, "Sorter.wvk", 3, MorvathStudio::PT_Classifier);
    Open();
    ASSERT_TRUE(imageShown());
    const std::vector<std::pair<const char*, std::function<void()>>> panes = {
        {"the batch list", [&] { clickRow(0); }},
        {"the objects tree", [&] { frame->GetObjectsTreeView()->SetFocus(); }},
    };
    for (const auto& [pane, focus] : panes) {
        focus();
        Settle();
        for (const char* key : {"alt+f", "alt+v", "alt+l", "alt+p", "alt+i", "alt+t"}) {
            SCOPED_TRACE(std::string(pane) + ", " + key);
            keys({key, "Escape"});
            expectMessages(0);
        }
    }
}

// A classifier project: its pages open in the matched layout, and a page's line of the log
// opens the page with the image tab closed, by a double-click and by Enter.
TEST_F(ClosedPanesTest, TheClassificationLogOpensItsPageWithTheImageTabClosed)
{
    CMessageHandlerSwitcher answering(&answers);
    path = StudioProjects::MakeProject(folder, "Sorter.wvk", 3, MorvathStudio::PT_Classifier);
    Open();
    ASSERT_TRUE(imageShown());
    EXPECT_EQ(frame->GetImageView()->GetViewMode(), 0);
    EXPECT_TRUE(frame->GetImageView()->IsModeAllowed(frame->GetImageView()->GetViewMode()));
    OstraTest::ChooseMenuCommand(frame, ID_VIEW_CLASSIFICATION_LOG);
    Settle();
    ASSERT_TRUE(frame->GetMainSplitter()->IsClassificationLogShown());
    // A run's line for page 2 under its page header (line 0).
    CClassificationLog& log = frame->GetClassificationLogView()->GetLog();
    log.SetEngineBatch(frame->GetProject()->GetBatch()->GetEngineBatch());
    log.SetCurrentPage(2);
    log.AutoClassified(false, {});
    log.FlushPageLines();
    frame->GetClassificationLogView()->RefreshLog();
    ASSERT_EQ(log.GetLine(0).Page, 2);

    const struct {
        const char* Way;
        std::function<void()> Open;
    } ways[] = {
        {"a double-click on the line", [&] { clickLogLine(0, 2); }},
        {"Enter on the line", [&] { clickLogLine(0); keys({"Return"}); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        closeTabOf(frame->GetImageTabView(), frame->GetImageView());
        ASSERT_FALSE(imageShown());
        ASSERT_TRUE(frame->GetMainSplitter()->IsClassificationLogShown());
        way.Open();
        expectMessages(0);
        ASSERT_TRUE(imageShown());
        EXPECT_EQ(shownPage(), 2);
        EXPECT_EQ(frame->GetImageView()->GetViewMode(), 0);
    }
}

// Ctrl+T makes room for the training pane's navigation and both draft lists, but not all at the
// batch's cost: it keeps rows enough to pick pages from. Sizes come from the display server, so
// they are waited for.
TEST_F(ClosedPanesTest, TrainingModeShowsTheDraftListsWholeAndLeavesTheBatchItsRows)
{
    OpenSampleCopy();
    keys({"ctrl+t"});
    ASSERT_TRUE(frame->IsTrainingMode());
    CTrainingView* training = frame->GetTrainingView();
    ASSERT_NE(training, nullptr);
    CTrainingNavigationDialog* navigation = frame->GetTreeTabView()->GetTrainingPane().GetNavigationDialog();
    ASSERT_NE(navigation, nullptr);
    CDraftElementsView* lists[] = {&training->GetReferencesList(), &training->GetFieldsList()};
    auto rows = [&] {
        return std::to_string(list()->GetCountPerPage()) + " batch rows, " + std::to_string(lists[0]->GetCountPerPage()) + " and " +
            std::to_string(lists[1]->GetCountPerPage()) + " draft rows";
    };
    EXPECT_TRUE(OstraTest::WaitUntil([&] {
        return list()->GetCountPerPage() >= 4 && lists[0]->GetCountPerPage() >= 3 && lists[1]->GetCountPerPage() >= 3;
    })) << rows();
    for (CDraftElementsView* draft : lists) {
        EXPECT_TRUE(draft->IsWindowVisible());
        CRect both;
        EXPECT_FALSE(both.IntersectRect(draft->GetWindowRect(), navigation->GetWindowRect()));
    }
    EXPECT_FALSE(OstraTest::SaveScreenshot("training-mode-batch-rows").empty());
    keys({"ctrl+t"});
    EXPECT_FALSE(frame->IsTrainingMode());
    expectMessages(0);
}

// The close button takes one real click, wherever the keyboard is: the image and the hypotheses
// close at once and come back by their keys. The strips of the left side have theirs off: two
// clicks there leave the pane, and the project, as they were.
TEST_F(ClosedPanesTest, OneClickOnAStripsCloseButtonActsFromAnotherPane)
{
    CMessageHandlerSwitcher answering(&answers);
    OpenSampleCopy();
    clickRow(1);
    keys({"F5"});
    ASSERT_TRUE(frame->GetImageTabView()->IsHypothesisViewShown());
    auto clickCloseOf = [&](CWindow* pane, int clicks) {
        CTabbedMdiFrame* strip = FindTabbedFrame(pane);
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(strip->GetCurrentWindow(), pane);
        const CPoint close = StripCloseButtonOnScreen(strip);
        ASSERT_TRUE(runXdotool({"mousemove", str(close.x), str(close.y), "sleep", "0.2", "click", "--repeat", str(clicks), "--delay", "400",
            "1", "sleep", "0.3"}));
        Settle();
    };
    const struct {
        const char* Pane;
        CWindow* Window;
        const char* KeyBack;
    } closable[] = {
        {"hypotheses", frame->GetHypothesisView(), "alt+4"},
        {"image", frame->GetImageView(), "alt+3"},
    };
    for (const auto& pane : closable) {
        SCOPED_TRACE(pane.Pane);
        clickRow(1);
        ASSERT_FALSE(IsDescendant(pane.Window, CWindow::GetFocus()));
        clickCloseOf(pane.Window, 1);
        EXPECT_FALSE(pane.Window->IsWindowVisible());
        keys({pane.KeyBack});
        EXPECT_TRUE(pane.Window->IsWindowVisible());
        expectMessages(0);
    }

    CTreeTabView* left = frame->GetTreeTabView();
    for (const bool training : {false, true}) {
        if (training) keys({"ctrl+t"});
        ASSERT_EQ(frame->IsTrainingMode(), training);
        std::vector<std::pair<const char*, CWindow*>> fixed = {
            {"batch", frame->GetBatchView()}, {"properties", frame->GetPropertiesView()->GetParent()}};
        if (training) fixed.emplace_back("training", &left->GetTrainingPane());
        else fixed.emplace_back("tree", frame->GetObjectsTreeView());
        for (const auto& [name, window] : fixed) {
            SCOPED_TRACE(std::string(name) + (training ? " in training mode" : ""));
            CPoint image = frame->GetImageView()->GetWindowRect().CenterPoint();
            ASSERT_TRUE(runXdotool({"mousemove", str(image.x), str(image.y), "sleep", "0.2", "click", "1", "sleep", "0.3"}));
            Settle();
            clickCloseOf(window, 2);
            EXPECT_TRUE(window->IsWindowVisible());
            ASSERT_NE(frame->GetProject(), nullptr);
            EXPECT_EQ(frame->IsTrainingMode(), training);
            expectMessages(0);
        }
    }
}
