// The match commands of the main frame over a copy of the sample project: the layout matched
// on every page, the image view showing the matched layout and the hypotheses beside it, and
// the project marked changed by a match only when it found something else than the file holds.
#include "ProjectFrameFixture.h"
#include "PageMouseSupport.h"
#include "RealInputSupport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "Dialogs/Elements/CElementErrorsPP.h"
#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Program/CProcessDialog.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatchProcess.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "ostra/CWinApp.h"
#include "ostra/testing/ServerWindowSupport.h"

using namespace Ostra;
using TObj::CPtr;

namespace {

class MatchCommandsTest : public EngineFrameFixture {
protected:
    // A copy of the sample project, so that matching changes nothing the other tests read.
    TObj::CUnicodeString CopySample()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        return TObj::CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string());
    }
    // The values the page's matched layout read, one per element box that has one.
    static int CountValues(MorvathStudio::IPage* page)
    {
        MorvathStudio::IPageLayout* matched = page->GetMatchedLayout();
        if (matched == nullptr) return 0;
        int values = 0;
        MorvathStudio::IBoxes* boxes = matched->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++)
            if (const auto* properties = boxes->GetAt(i)->GetExtraProperties())
                for (const MorvathStudio::CBoxProperty& property : *properties)
                    if (property.Name == u"Value" && !property.Value.IsEmpty()) {
                        values++;
                        break;
                    }
        return values;
    }

    StudioProjects::CScratchFolder folder;
};

// What a progress dialog showed while it waited for Close.
struct CloseShown {
    TObj::CUnicodeString log, caption;
    CRect button, logRect;
    int inked = -1; // dark pixels inside the button's border: the caption's letters
    // Where the screen was read against what the user saw there, for a failure to tell which
    // was wrong: the dialog as the toolkit and as the server have it, Close greyed, the dialog
    // below its owner.
    CRect dialog, dialogOnServer;
    bool closeEnabled = false, aboveOwner = false;
};

// Once the next progress dialog waits for Close, a tick for its painting, then what it shows is
// read and Close pressed.
void WatchForClose(CloseShown& shown)
{
    OstraTest::RunUntil(
        [&shown, painted = false]() mutable {
            CBatchProcess* process = CBatchProcess::GetActive();
            auto* dialog = process ? dynamic_cast<CProcessDialog*>(process->GetDisplay()) : nullptr;
            if (dialog == nullptr || !dialog->IsWaitingForClose()) return false;
            if (!painted) {
                painted = true;
                return false;
            }
            dialog->UpdateWindow();
            CWindow* close = dialog->GetDlgItem(IDCANCEL);
            CWindow* log = dialog->GetDlgItem(1103);
            shown.log = log->GetWindowText();
            shown.caption = close->GetWindowText();
            // A loaded machine may draw the dialog, or the manager move it, a moment later: the
            // screen is read again until the studio has had 3 s to draw; a button too small for
            // its caption never shows it. Only the time between the reads counts: nothing is drawn
            // while the grabber runs, and a slow one (a cold start) took the whole wait in a
            // single read of a button not drawn yet.
            using Clock = std::chrono::steady_clock;
            Clock::duration drawing{};
            for (;;) {
                shown.button = close->GetWindowRect();
                shown.logRect = log->GetWindowRect();
                CRect inside = shown.button;
                inside.DeflateRect(3, 3);
                shown.inked = 0;
                if (!inside.IsRectEmpty())
                    for (COLORREF pixel : OstraTest::GrabScreenNow(inside))
                        if (std::max({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) < 100) shown.inked++;
                if (shown.inked >= 15 || drawing >= std::chrono::seconds(3)) break;
                const Clock::time_point start = Clock::now();
                OstraTest::ProcessEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                drawing += Clock::now() - start;
            }
            shown.dialog = dialog->GetWindowRect();
            shown.dialogOnServer = OstraTest::GetFramedRectOnServer(dialog);
            shown.closeEnabled = close->IsWindowEnabled();
            shown.aboveOwner = dialog->GetParent() == nullptr || OstraTest::IsStackedAbove(dialog, dialog->GetParent());
            OstraTest::ClickButton(dialog, IDCANCEL);
            return true;
        },
        100, 60000);
}

// Close as the user must see it: its caption, room for it, drawn, and the log left to be read.
void ExpectCloseShown(const CloseShown& shown)
{
    const CRect& button = shown.button;
    SCOPED_TRACE("Close at " + std::to_string(button.left) + "," + std::to_string(button.top) + " " + std::to_string(button.Width()) +
                 "x" + std::to_string(button.Height()));
    EXPECT_EQ(shown.caption, u"Close");
    EXPECT_GE(button.Width(), 40);
    EXPECT_GE(button.Height(), 20);
    const auto text = [](const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" + std::to_string(r.Height());
    };
    EXPECT_GE(shown.inked, 15) << "no caption drawn; the dialog at " << text(shown.dialog) << ", framed on the server at "
                               << text(shown.dialogOnServer) << ", Close " << (shown.closeEnabled ? "enabled" : "greyed") << ", "
                               << (shown.aboveOwner ? "above" : "below") << " its owner";
    EXPECT_LT(button.bottom, shown.logRect.CenterPoint().y) << "Close covers the log";
}

// The progress dialogs of the running program, over the frame, while it lives.
class CProgressDialogsOverFrame {
public:
    explicit CProgressDialogsOverFrame(CWindow* frame)
    {
        SetBatchProcessWindows(&m_windows);
        SetMainWindow(frame);
    }
    ~CProgressDialogsOverFrame()
    {
        SetMainWindow(nullptr);
        SetBatchProcessWindows(nullptr);
    }

private:
    CBatchProcessWindows m_windows;
};

TEST_F(MatchCommandsTest, MatchLayoutFindsTheFieldsOnEveryPageAndShowsThem)
{
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    frame->OpenProject(CopySample(), false, true);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->GetPageCount(), 0);
    CBatch* batch = frame->GetProject()->GetBatch();
    const int pages = batch->GetPageItemCount();
    ASSERT_GE(pages, 6);

    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
    OstraTest::ProcessEvents();

    // Every page holds a matched layout whose boxes carry the values read.
    for (int i = 0; i < pages; i++) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        MorvathStudio::IPageItem* item = batch->GetPageItem(i)->GetEnginePageItem();
        EXPECT_TRUE(item->HasPageData(4));
        EXPECT_TRUE(item->HasPageData(16));
        EXPECT_GE(CountValues(batch->GetPageObject(item)->GetEnginePage()), 4);
    }
    // The image view shows the matched layout, the hypothesis view the current page's result.
    EXPECT_EQ(view->GetViewMode(), 0);
    EXPECT_EQ(view->GetWindowText().ToUtf8().substr(view->GetWindowText().ToUtf8().rfind(" - ")), " - Matched layout");
    CHypothesisView* hypotheses = frame->GetHypothesisView();
    ASSERT_NE(hypotheses, nullptr);
    EXPECT_TRUE(hypotheses->HasMatchingResult());
    EXPECT_TRUE(hypotheses->IsWindowVisible());
    for (int i = 0; i < 20 && view->DoIdleStep(); i++) {}
    view->Invalidate();
    view->UpdateWindow();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("matched").empty());
    CPagePresentation* current = view->GetCurrentPage();
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(current->AreLayersBuilt());
    ASSERT_NE(current->GetLayer(CPageLayers::LS_Elements), nullptr);
    EXPECT_GE(current->GetLayer(CPageLayers::LS_Elements)->GetCount(), 4);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // Matching again replaces the results and keeps the view in the matched layout.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_PAGE, 0));
    OstraTest::ProcessEvents();
    EXPECT_EQ(view->GetViewMode(), 0);
    EXPECT_TRUE(hypotheses->HasMatchingResult());

    // A changed layout makes the shown result stale: it goes, while the pages stay open and the
    // shown one current, for what is drawn on it next.
    frame->GetProject()->GetEngineProject()->GetTemplate()->SetComment(u"Changed after matching");
    OstraTest::ProcessEvents();
    EXPECT_FALSE(hypotheses->HasMatchingResult());
    EXPECT_TRUE(batch->HasOpenedPages());
    ASSERT_NE(batch->GetCurrentPage(), nullptr);
    EXPECT_EQ(batch->GetCurrentPage()->GetEnginePage(), view->GetCurrentPage()->GetPage());
    frame->CloseProject(false);
}

// A table block without its source element makes a match log a line for every page, so that its
// progress dialog stays up at the end with Close. Under a window manager the dialog is framed
// while it lays out its controls, and Close must keep its size and show its caption all the same.
TEST_F(MatchCommandsTest, AMatchThatLoggedLinesEndsWithACloseButtonShowingItsCaption)
{
    frame->OpenProject(CopySample(), false, true);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    ASSERT_NE(project, nullptr);
    CTemplateObjectPres* blocks = project->GetObjectTree()->FindPresentation(project->GetEngineProject()->GetTemplate()->GetBlocks());
    ASSERT_NE(blocks, nullptr);
    MorvathStudio::ITemplateObject* object = blocks->CreateBlock(MorvathStudio::BT_Table, false, nullptr)->GetObject();
    auto* lines = dynamic_cast<MorvathStudio::IBlock*>(object);
    ASSERT_NE(lines, nullptr);
    lines->GetAlternativeSource(0)->GetRegionExpression()->SetText(lines->GetDefaultRegionExpression(false));
    OstraTest::ProcessEvents();
    CProgressDialogsOverFrame progress(frame);

    CloseShown shown;
    WatchForClose(shown);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
    OstraTest::ProcessEvents();
    EXPECT_NE(shown.log.Find(object->GetName()), -1) << shown.log.ToUtf8();
    ExpectCloseShown(shown);
    const TObj::CSize size = shown.button.Size();

    // The window manager frames each dialog at a moment of its own, which one dialog's layout may
    // miss: more operations over the frame, in both forms of the dialog, each logging a line.
    struct Case {
        TBatchProcessKind kind;
        bool twoLevel;
    };
    const Case cases[] = {{TBatchProcessKind::Plain, false}, {TBatchProcessKind::Pages, true}};
    for (int round = 0; round < 8; round++)
        for (const Case& c : cases) {
            SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + ", round " + std::to_string(round));
            CloseShown again;
            WatchForClose(again);
            {
                CBatchProcess process(u"Matching the layout", c.kind, u"Matching", c.twoLevel);
                process.AddLogLine(u"Page 1 The block has no source element.", false);
            }
            ExpectCloseShown(again);
            EXPECT_EQ(again.button.Size(), size) << "Close changed its size";
        }
    EXPECT_EQ(CBatchProcess::GetActive(), nullptr);
    frame->CloseProject(false);
}

// The author left the table's columns without headings (placing the columns in the table
// block's box on a page instead): the element's sheet shows an Errors tab that says what the
// search needs, and a match that finds no table says why in its log.
TEST_F(MatchCommandsTest, ATableWithoutColumnHeadingsSaysWhyItIsNotFound)
{
    frame->OpenProject(CopySample(), false, true);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    ASSERT_NE(project, nullptr);
    MorvathStudio::ITemplateObjects* top = project->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
    MorvathStudio::ITemplateObject* items = nullptr;
    for (int i = 0; i < top->GetCount(); i++)
        if (top->GetItem(i)->GetName() == u"Items") items = top->GetItem(i);
    ASSERT_NE(items, nullptr);
    const MorvathStudio::CTableColumns* columns = dynamic_cast<MorvathStudio::ITableElement*>(items)->GetColumnParameters();
    for (int c = 0; c < columns->Size(); c++) {
        (*columns)[c]->SetHeaderKeywords({});
        (*columns)[c]->SetHasAbsoluteConstraints(false);
    }
    const std::string warning = TObj::CError("ERR_KVT_TABLE_NO_HEADINGS").SubstParam(items->GetName()).ToUtf8();

    CTemplateObjectPres* node = project->GetObjectTree()->FindPresentation(items);
    ASSERT_NE(node, nullptr);
    auto* sheet = dynamic_cast<CPropertiesDialogWithErrors*>(frame->ShowPropertiesDialog(node));
    ASSERT_NE(sheet, nullptr);
    OstraTest::ProcessEvents();
    const int errorsTab = sheet->GetPageIndex(sheet->GetErrorsPage());
    ASSERT_NE(errorsTab, -1) << "no Errors tab";
    sheet->SetActivePage(errorsTab);
    OstraTest::ProcessEvents();
    auto* list = dynamic_cast<Ostra::CListCtrl*>(sheet->GetErrorsPage()->GetDlgItem(1205));
    ASSERT_NE(list, nullptr);
    std::string rows;
    for (int i = 0; i < list->GetItemCount(); i++) rows += list->GetItemText(i, 0).ToUtf8() + "\n";
    EXPECT_NE(rows.find(warning), std::string::npos) << rows;
    EXPECT_FALSE(OstraTest::SaveScreenshot("table-without-headings-errors").empty());
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();

    CProgressDialogsOverFrame progress(frame);
    CloseShown shown;
    WatchForClose(shown);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_PAGE, 0));
    OstraTest::ProcessEvents();
    const std::string said = TObj::CMessage("MSG_MTC_TABLE_NO_HEADING").UnicodeStr().ToUtf8();
    const std::string log = shown.log.ToUtf8();
    EXPECT_NE(log.find(said.substr(0, said.find("%1"))), std::string::npos) << log;
    EXPECT_NE(log.find(items->GetName().ToUtf8()), std::string::npos) << log;
    frame->CloseProject(false);
}

// Matching by the keyboard over a copy of the sample project, with the title and Close Project
// watched: the project is marked changed only when a save would write something new.
class MatchAgainTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        CopySample(folder.Path() / "Invoices");
        Open();
    }
    CBatchView* list() { return frame->GetBatchView(); }
    // F5 on a row clicked, or on every row (Ctrl+A after the click), the match waited for.
    void matchRow(int row, bool all = false)
    {
        const std::string label = all ? "F5 on every row" : "F5 on row " + std::to_string(row + 1);
        ClickAt(label + ": the row", BatchRowOnScreen(list(), row));
        if (all) GiveInput(label + ": Ctrl+A", {"key", "ctrl+a", "sleep", "0.2"});
        GiveInput(label, {"key", "F5", "sleep", "0.3"});
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return OstraTest::GetShownTopLevelWindows().size() == 1; }, 60000)) << label;
        Settle();
        EXPECT_TRUE(OstraTest::TakeMessages().empty()) << label;
    }
    void save()
    {
        list()->SetFocus();
        GiveInput("Ctrl+S", {"key", "ctrl+s", "sleep", "0.3"});
        Settle();
        ASSERT_FALSE(frame->GetProject()->IsModified());
    }
    // The title shows "*" exactly when `changed`.
    void expectMarked(bool changed, const std::string& when)
    {
        Settle();
        EXPECT_EQ(frame->GetProject()->IsModified(), changed) << when;
        EXPECT_EQ(frame->GetWindowText().Find(u'*') != -1, changed) << when << ": \"" << frame->GetWindowText().ToUtf8() << "\"";
        // The image pane's caption marks unsaved edits of its pages' reference layouts only.
        if (CImageView* shown = frame->GetImageView(); shown && !changed)
            EXPECT_EQ(shown->GetWindowText().Find(u'*'), -1) << when << ": \"" << shown->GetWindowText().ToUtf8() << "\"";
    }
    // Close Project, answered No: how often it asked to save.
    long closeAsks()
    {
        CRecordedAnswers answers(IDNO);
        {
            TObj::CMessageHandlerSwitcher answering(&answers);
            frame->CloseProject(true);
        }
        Settle();
        EXPECT_EQ(frame->GetProject(), nullptr);
        view = nullptr;
        return std::count(answers.Asked.begin(), answers.Asked.end(), TObj::CMessage("MSG_SH_SAVE_PROJECT").UnicodeStr());
    }
    // A static text element added to the layout's first alternative, as the objects tree adds it.
    void addElement(const char16_t* name)
    {
        CObjectTreePres* tree = frame->GetProject()->GetObjectTree();
        tree->FindPresentation(frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0))
            ->CreateChildElement(MorvathStudio::ET_StaticText, name, nullptr);
        Settle();
    }
    // Match Element with the layout's first element chosen in the tree, on the row clicked.
    void testElementOnRow(int row)
    {
        ClickAt("the row of the element test", BatchRowOnScreen(list(), row));
        MorvathStudio::ITemplateObject* layout = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0);
        MorvathStudio::ITemplateObject* element = nullptr;
        for (int i = 0; element == nullptr && i < layout->GetItems()->GetCount(); i++)
            if (dynamic_cast<MorvathStudio::IElement*>(layout->GetItems()->GetItem(i)) && !layout->GetItems()->GetItem(i)->IsDisabled())
                element = layout->GetItems()->GetItem(i);
        ASSERT_NE(element, nullptr);
        frame->GetProject()->GetObjectTree()->SelectObject(element);
        list()->SetFocus();
        OstraTest::ChooseMenuCommand(frame, ID_MATCH_ELEMENT);
        Settle();
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
    }

    StudioProjects::CScratchFolder folder;
};

TEST_F(MatchAgainTest, MatchingAgainWithTheSavedResultsLeavesTheProjectAsSaved)
{
    matchRow(0, true);
    expectMarked(true, "every page matched");
    save();
    const struct {
        const char* Match;
        std::function<void()> Run;
    } again[] = {
        {"F5 on one row", [&] { matchRow(2); }},
        {"F5 on every row", [&] { matchRow(0, true); }},
        {"F5 on a row in training mode",
            [&] {
                GiveInput("Ctrl+T", {"key", "ctrl+t", "sleep", "0.3"});
                Settle();
                ASSERT_TRUE(frame->IsTrainingMode());
                matchRow(3);
                GiveInput("Ctrl+T", {"key", "ctrl+t", "sleep", "0.3"});
                Settle();
                ASSERT_FALSE(frame->IsTrainingMode());
            }},
    };
    for (const auto& match : again) {
        match.Run();
        expectMarked(false, match.Match);
    }
    // An element tested finds other results than the layout did; tested again, the same.
    testElementOnRow(2);
    expectMarked(true, "an element tested");
    save();
    testElementOnRow(2);
    expectMarked(false, "the element tested again");
    EXPECT_EQ(closeAsks(), 0);
}

TEST_F(MatchAgainTest, MatchingWithOtherResultsMarksTheProjectAndTheSaveKeepsThem)
{
    matchRow(2);
    save();
    // The layout gains an element, saved before the match: the page's results then differ.
    addElement(u"Stamp");
    save();
    expectMarked(false, "the layout changed and saved");
    matchRow(2);
    expectMarked(true, "matched with the new element");
    save();
    EXPECT_EQ(closeAsks(), 0);
    // The file kept what the last match found: found again after reopening, it changes nothing.
    Open();
    matchRow(2);
    expectMarked(false, "matched again after reopening");
    // A match with other results asks to save at Close Project.
    addElement(u"Seal");
    save();
    matchRow(2);
    expectMarked(true, "matched with another new element");
    EXPECT_EQ(closeAsks(), 1);
}

} // namespace
