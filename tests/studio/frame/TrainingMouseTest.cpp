// Training a layout with the real mouse (xdotool): a new layout project of the five invoices the
// sample ships for the guide's chapter on training; on the first page the create-element tool draws the label "Invoice No:" as a
// reference draft and the invoice number and date as field drafts; the navigation dialog leads
// to the next two pages, where the box tool marks the draft it selects; the layout generated from
// the three pages then finds the number and date on all five. A second case draws on each of the
// three pages with the create-element tool only, so every page makes drafts of its own.
#include <chrono>
#include <optional>
#include <set>

#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include "CommandIds.h"
#include "Dialogs/Training/CTemplateChoiceDialog.h"
#include "Frame/CTrainingShell.h"
#include "Frame/CTreeTabView.h"
#include "Dialogs/Training/CTrainingNavigationDialog.h"
#include "Image/IRegion.h"
#include "Layout/CDraftLayout.h"
#include "Layout/CToolSet.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CProject.h"
#include "Shared/DelayLoad.h"
#include "Views/CBatchView.h"
#include "Views/CObjectsTreeView.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"
#include "ostra/CComboBox.h"
#include "ostra/CMenu.h"
#include "ostra/MessageBox.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "GuidePages.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "engine/training/TrainingTestSupport.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TemplateGeneration;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

std::string str(int value) { return std::to_string(value); }

// The frame's training shell, with the template choice answered: a new alternative, "Invoice".
// (The choice dialog itself has its own test.) While `ShowDialog` is set the studio's own dialog
// asks, for the test to answer.
class CChoosingShell : public CTrainingShell {
public:
    using CTrainingShell::CTrainingShell;
    int Asked = 0;
    bool ShowDialog = false;
    bool ChooseTemplateAlternative(int& alternative, CUnicodeString& name) override
    {
        Asked++;
        if (ShowDialog) return CTrainingShell::ChooseTemplateAlternative(alternative, name);
        alternative = -1;
        name = u"Invoice";
        return true;
    }
};

class TrainingMouseTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        // The five invoices of one sender the sample ships for the guide's chapter on training,
        // added as the user adds them; the pages printed again give their truth.
        printed = PageGen::MakeTrainingGuidePages();
        path = StudioProjects::MakeProjectOfScans(folder, "Training.zqm", SAMPLE_TRAINING, PageGen::TrainingGuidePageFiles);
    }
    void TearDown() override
    {
        SetTrainingShell(nullptr);
        PageMouseFixture::TearDown();
    }

    StudioProjects::CScratchFolder folder;
    std::vector<PageGen::CSamplePage> printed;

    // Waits, with a generous bound, for a state the display server's events lead to. The bound is
    // time, not turns: a page's drafts wait for its analysis, which on a machine busy with other
    // tests takes several times as long as alone.
    bool WaitFor(const std::function<bool()>& reached)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            if (reached()) return true;
            Settle();
        }
        return reached();
    }
    bool Xdotool(const std::vector<std::string>& args)
    {
        const bool done = runXdotool(args);
        Settle();
        return done;
    }
    bool Drag(CPoint from, CPoint to)
    {
        const CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
        const bool pressed = Xdotool({"mousemove", str(from.x), str(from.y), "sleep", "0.15", "mousedown", "1", "sleep", "0.15",
            "mousemove", str(from.x + 6), str(from.y + 6), "sleep", "0.1", "mousemove", str(mid.x), str(mid.y), "sleep", "0.1",
            "mousemove", str(to.x), str(to.y), "sleep", "0.3"});
        return Xdotool({"mouseup", "1", "sleep", "0.15"}) && pressed;
    }
    void Click(CWindow* window)
    {
        ASSERT_NE(window, nullptr);
        CPoint at = window->GetClientRect().CenterPoint();
        window->ClientToScreen(&at);
        ASSERT_TRUE(Xdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
    }
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0));
        Settle();
    }
    // A point of the current page's image, on the screen.
    CPoint Screen(CPoint image)
    {
        const CPageCoordinates& c = view->GetCurrentPage()->Coordinates();
        const CPoint doc = c.LayoutToView(c.ImageToLayout(image));
        CPoint client(doc.x - view->GetScrollPosition().x, doc.y - view->GetScrollPosition().y);
        view->ClientToScreen(&client);
        return client;
    }
    // Where a user draws around something printed: its box in the page's pixels, grown a little.
    CRect Around(int page, const CRect& dots)
    {
        return TrainingTest::Grown(TrainingTest::Pixels(printed[static_cast<size_t>(page)], dots), 10);
    }
    CRect Label(int page) { return TrainingTest::WordsBox(printed[static_cast<size_t>(page)], {"Invoice", "No:"}); }
    CRect Field(int page, const char* field) { return TrainingTest::FieldBox(printed[static_cast<size_t>(page)], field); }
    void DrawOnPage(int page, const CRect& dots)
    {
        const CRect r = Around(page, dots);
        // The rectangle must be on the screen: the view scrolls it into the middle first.
        view->ScrollToPosition(CPoint(0, std::max(0, (view->GetCurrentPage()->Coordinates().LayoutToView(
            view->GetCurrentPage()->Coordinates().ImageToLayout(r.TopLeft()))).y - 200)));
        Settle();
        ASSERT_TRUE(Drag(Screen(r.TopLeft()), Screen(r.BottomRight())));
    }
    CTrainingSplitFrame& Pane() { return frame->GetTreeTabView()->GetTrainingPane(); }
    int CurrentPage() { return view->GetCurrentPage()->GetPage()->GetPageItem()->GetPageNumber() - 1; }
    // The draft boxes of the page shown (a page opened from the batch is shown alone).
    int DraftBoxes(int page)
    {
        CPagePresentation* shown = view->GetCurrentPage();
        if (!shown || CurrentPage() != page) return -1;
        CDraftLayout* layer = shown ? shown->GetDraftLayer() : nullptr;
        return layer ? layer->GetCount() : 0;
    }
    // Where a popup menu opened while xdotool ran `args` (then Escape closes it); none when no
    // menu came.
    std::optional<CPoint> MenuFrom(std::vector<std::string> args)
    {
        const std::optional<CPoint> menu = PopupMenuFrom(std::move(args));
        Settle();
        return menu;
    }
    // A right click at a client point of a pane: the menu must open right there.
    void RightClickOpensMenu(CWindow* pane, CPoint client)
    {
        ASSERT_NE(pane, nullptr);
        CPoint at = client;
        pane->ClientToScreen(&at);
        const std::optional<CPoint> menu = MenuFrom({"mousemove", str(at.x), str(at.y), "sleep", "0.2", "click", "3"});
        ASSERT_TRUE(menu.has_value()) << "no menu";
        EXPECT_LE(std::abs(menu->x - at.x), 2);
        EXPECT_LE(std::abs(menu->y - at.y), 2);
    }
    // Shift+F10 and the menu key in the focused pane: the menu opens by the selected row, given
    // in the pane's client coordinates.
    void KeysOpenMenuAt(CWindow* pane, CRect row)
    {
        pane->ClientToScreen(&row);
        row.InflateRect(24, 24);
        for (const char* key : {"shift+F10", "Menu"}) {
            SCOPED_TRACE(key);
            const std::optional<CPoint> menu = MenuFrom({"key", key});
            ASSERT_TRUE(menu.has_value()) << "no menu";
            EXPECT_TRUE(row.PtInRect(*menu)) << menu->x << "," << menu->y << " not by " << row.left << "," << row.top;
        }
    }
    // Opens the project and enters training mode: the drafts pane, the draft view mode and the
    // create-element tool.
    void OpenInTrainingMode(CChoosingShell& shell)
    {
        settings.LayoutScaleType = LST_Width;
        ASSERT_NO_FATAL_FAILURE(Open());
        SetTrainingShell(&shell);
        ASSERT_EQ(frame->GetProject()->GetBatch()->GetPageItemCount(), 5);
        ASSERT_EQ(view->GetPageCount(), 5);
        Command(ID_TRAINING_MODE);
        ASSERT_TRUE(frame->IsTrainingMode());
        EXPECT_EQ(view->GetViewMode(), 4);
        EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_CREATE_ELEMENT));
        ASSERT_NE(frame->GetTrainingView(), nullptr);
        ASSERT_NE(Pane().GetNavigationDialog(), nullptr);
    }
    // The navigation's next-unmarked-page button, and the page it leads to.
    void NextUnmarkedPage(int page)
    {
        CTrainingNavigationDialog* navigation = Pane().GetNavigationDialog();
        navigation->OnIdleUpdate();
        Click(navigation->GetDlgItem(1629));
        ASSERT_TRUE(WaitFor([&] { return page < 0 || CurrentPage() == page; })) << "page " << page + 1;
    }
    // The third page left for the next one, which puts it into the training set with the first
    // two; then the generate button: the new alternative "Invoice" made from the three pages,
    // training mode ended. Its index, -1 when none was made.
    int Generate(const CChoosingShell& shell)
    {
        NextUnmarkedPage(3);
        MorvathStudio::CPageItems checked;
        frame->GetBatchView()->GetCheckedPages(checked);
        EXPECT_EQ(checked.Size(), 3);
        MorvathStudio::ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
        const int before = layout->GetAlternativeCount();
        Pane().GetGenerateView().OnIdleUpdate();
        Click(Pane().GetGenerateView().GetDlgItem(1630));
        WaitFor([&] { return !frame->IsTrainingMode(); });
        EXPECT_EQ(shell.Asked, 1);
        if (layout->GetAlternativeCount() != before + 1) return -1;
        MorvathStudio::ITemplateObject* generated = layout->GetAlternative(before);
        EXPECT_EQ(generated->GetName(), u"Invoice");
        EXPECT_FALSE(frame->IsTrainingMode());
        EXPECT_NE(frame->GetProject()->GetObjectTree()->FindPresentation(generated), nullptr);
        return before;
    }
    // The pages matched with an alternative.
    MorvathStudio::CPageItems MatchAll(int alternative)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        MorvathStudio::CPageItems pages;
        for (int i = 0; i < batch->GetPageItemCount(); i++) pages.Add(CPtr<MorvathStudio::IPageItem>(batch->GetPageItem(i)->GetEnginePageItem()));
        batch->MatchAlternative(pages, alternative);
        Settle();
        return pages;
    }
    // Whether an element generated from one of the drafts named lies on the printed field, within 2 mm.
    bool FoundOn(MorvathStudio::IPageItem* page, int k, const char* field, const std::vector<CUnicodeString>& names)
    {
        if (page->GetPage()->GetMatchedLayout() == nullptr) return false;
        MorvathStudio::IBoxes* boxes = page->GetPage()->GetMatchedLayout()->GetElementBoxes();
        const CRect truth = TrainingTest::Pixels(printed[static_cast<size_t>(k)], Field(k, field));
        const int mm = 200 * 10 / 254;
        for (int i = 0; i < boxes->GetSize(); i++) {
            MorvathStudio::ITemplateObject* object = boxes->GetAt(i)->GetTemplateObject();
            if (!object || std::find(names.begin(), names.end(), object->GetName()) == names.end()) continue;
            const CRect box = boxes->GetAt(i)->GetRegion()->GetBoundingRect();
            if (std::abs(box.left - truth.left) <= 2 * mm && std::abs(box.top - truth.top) <= 2 * mm &&
                std::abs(box.right - truth.right) <= 2 * mm && std::abs(box.bottom - truth.bottom) <= 2 * mm)
                return true;
        }
        return false;
    }
};

TEST_F(TrainingMouseTest, DraftsMarkedWithTheMouseGenerateALayoutThatFindsTheFields)
{
    CChoosingShell shell(frame);
    OpenInTrainingMode(shell);
    if (HasFatalFailure()) return;
    CTrainingView* training = frame->GetTrainingView();

    // A rectangle around nothing printed (between the address and the invoice number) makes no
    // draft: the user is told so.
    ASSERT_EQ(CurrentPage(), 0);
    OstraTest::TakeMessages();
    Command(TOOL_CREATE_ELEMENT_MODE_OFF);
    const CRect beside = Label(0);
    DrawOnPage(0, CRect(beside.left - 520, beside.top, beside.left - 160, beside.bottom + 60));
    EXPECT_EQ(OstraTest::TakeMessages(),
        std::vector<CUnicodeString>{TObj::CMessage("MSG_SH_TRAINING_ELEMENT_NOT_FOUND_IN_REGION").UnicodeStr()});
    EXPECT_EQ(training->GetFieldsList().GetPresentation()->GetRowCount(), 0);
    EXPECT_EQ(training->GetReferencesList().GetPresentation()->GetRowCount(), 0);

    // Page 1: the label as a reference draft, then the number and the date as field drafts, each
    // named by the engine; the name box each new row opens is left as it is.
    Command(TOOL_CREATE_ELEMENT_MODE_ON);
    DrawOnPage(0, Label(0));
    Command(TOOL_CREATE_ELEMENT_MODE_OFF);
    DrawOnPage(0, Field(0, "InvoiceNumber"));
    DrawOnPage(0, Field(0, "InvoiceDate"));
    ASSERT_TRUE(WaitFor([&] { return DraftBoxes(0) == 3; }))
        << DraftBoxes(0) << " drafts on page " << CurrentPage() + 1 << ", " << OstraTest::TakeMessages().size() << " messages";
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    CDraftElementsPres* references = training->GetReferencesList().GetPresentation();
    CDraftElementsPres* fields = training->GetFieldsList().GetPresentation();
    ASSERT_EQ(references->GetRowCount(), 1);
    ASSERT_EQ(fields->GetRowCount(), 2);
    IDraftElement* label = references->GetRow(0)->GetDraftElement();
    IDraftElement* number = fields->GetRow(0)->GetDraftElement();
    IDraftElement* date = fields->GetRow(1)->GetDraftElement();
    EXPECT_EQ(label->GetKind(), DK_StaticTextReference);
    EXPECT_EQ(label->GetName().ToUtf8().find("Invoice"), 0u);
    EXPECT_NE(number->GetName(), date->GetName());
    // The navigation offers the drafts of both lists, the references first, each list in the
    // order it shows its rows.
    {
        Pane().GetNavigationDialog()->RefreshDraftList();
        std::vector<CDraftElement*> shownFields;
        training->GetFieldsList().GetRowsInDisplayOrder(shownFields);
        ASSERT_EQ(shownFields.size(), 2u);
        const std::vector<CUnicodeString> expected{label->GetName(), shownFields[0]->GetDraftElement()->GetName(),
            shownFields[1]->GetDraftElement()->GetName()};
        auto* drafts = dynamic_cast<CComboBox*>(Pane().GetNavigationDialog()->GetDlgItem(1625));
        ASSERT_NE(drafts, nullptr);
        std::vector<CUnicodeString> offered;
        for (int i = 0; i < drafts->GetCount(); i++) offered.push_back(drafts->GetLBText(i));
        EXPECT_EQ(offered, expected);
    }
    EXPECT_EQ(fields->GetRow(1)->GetNumber(), 2);
    EXPECT_EQ(DraftBoxes(0), 3);

    // Pages 2 and 3: the navigation dialog goes to the next unmarked page and selects the draft
    // to mark there with the box tool; each box drawn moves on to the next draft.
    const std::map<IDraftElement*, std::function<CRect(int)>> where = {
        {label, [&](int page) { return Label(page); }},
        {number, [&](int page) { return Field(page, "InvoiceNumber"); }},
        {date, [&](int page) { return Field(page, "InvoiceDate"); }}};
    for (int page = 1; page <= 2; page++) {
        NextUnmarkedPage(page);
        if (HasFatalFailure()) return;
        // The guide's picture of the navigation where it stands unless moved, above the lists.
        // (The mouse leaves the arrow first, so that the arrow's tip hides nothing.)
        if (page == 1 && Xdotool({"mousemove", "1500", "950", "sleep", "0.5"}))
            EXPECT_FALSE(OstraTest::SaveScreenshot("training-navigation").empty());
        for (int step = 0; step < 3 && view->GetCurrentToolId() == TOOL_CREATE_BOX; step++) {
            IDraftElement* selected = training->GetSelectedDraft();
            ASSERT_NE(selected, nullptr);
            const int boxes = DraftBoxes(page);
            DrawOnPage(page, where.at(selected)(page));
            ASSERT_TRUE(WaitFor([&] { return DraftBoxes(page) == boxes + 1; })) << "page " << page + 1;
        }
        EXPECT_EQ(DraftBoxes(page), 3);
        // Everything marked: the create-element tool is back for new drafts, and the page stays
        // open until the arrow is pressed again.
        EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_CREATE_ELEMENT));
        EXPECT_EQ(CurrentPage(), page);
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
    }
    // The pages left with the arrow are in the training set, the one still open is not; Pages >
    // Check Pages of the First Draft, chosen from the main menu while the page has the keyboard,
    // ticks the three pages the drafts are marked on.
    auto checkedPages = [&] {
        MorvathStudio::CPageItems checked;
        frame->GetBatchView()->GetCheckedPages(checked);
        std::set<int> numbers;
        for (int i = 0; i < checked.Size(); i++) numbers.insert(checked[i]->GetPageNumber() - 1);
        return numbers;
    };
    EXPECT_EQ(checkedPages(), (std::set<int>{0, 1}));
    view->SetFocus();
    Settle();
    OstraTest::ChooseMenuCommand(frame, ID_CHECK_FIRST_DRAFT_PAGES);
    Settle();
    EXPECT_EQ(checkedPages(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(CurrentPage(), 2);
    training->SelectDraftByName(date->GetName());
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("training-drafts").empty());

    // The navigation is moved by its caption strip to the bottom of the pane; it stops above the
    // generate button, and the draft lists move above it.
    {
        CTrainingNavigationDialog* navigation = Pane().GetNavigationDialog();
        const CRect before = navigation->GetWindowRect();
        const CPoint grip(before.left + 80, before.top + navigation->GetCaptionHeight() / 2);
        ASSERT_TRUE(Drag(grip, CPoint(grip.x, grip.y + 600)));
        EXPECT_EQ(navigation->GetWindowRect().bottom + CSplitterWindow::GetSashSize(), Pane().GetGenerateView().GetWindowRect().top);
        EXPECT_LE(training->GetWindowRect().bottom, navigation->GetWindowRect().top);
        EXPECT_EQ(navigation->GetWindowRect().left, before.left);
        // Dragged back up, it stands where it stood, as for a reader who never moved it.
        ASSERT_TRUE(Drag(CPoint(grip.x, navigation->GetWindowRect().top + navigation->GetCaptionHeight() / 2), grip));
        EXPECT_EQ(navigation->GetWindowRect().top, before.top);
        EXPECT_LE(navigation->GetWindowRect().bottom, training->GetWindowRect().top);
    }

    // The page left goes into the training set, the first three pages; the new alternative is
    // generated from them, named as chosen, and training mode ends. The guide's picture of the
    // question the generate button asks, the new alternative's name typed, before OK.
    shell.ShowDialog = true;
    bool asked = false;
    OstraTest::WhenDialogUp<CTemplateChoiceDialog>([&asked](CTemplateChoiceDialog* choice) {
        asked = true;
        choice->SetDlgItemText(1189, u"Invoice");
        OstraTest::ProcessEvents();
        EXPECT_TRUE(OstraTest::FindCutTexts(choice).empty());
        EXPECT_FALSE(OstraTest::SaveScreenshot("generate-layout-dialog").empty());
        OstraTest::ClickButton(choice, IDOK);
    });
    const int alternative = Generate(shell);
    EXPECT_TRUE(asked);
    ASSERT_GE(alternative, 0);
    MorvathStudio::ITemplateObject* generated = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(alternative);

    // The generated alternative matched on all five pages finds the number and the date.
    CBatch* batch = frame->GetProject()->GetBatch();
    const MorvathStudio::CPageItems pages = MatchAll(alternative);
    int found = 0;
    for (int k = 0; k < 5; k++)
        for (auto [draft, field] : {std::pair{number, "InvoiceNumber"}, std::pair{date, "InvoiceDate"}}) {
            const bool near = FoundOn(pages[k], k, field, {draft->GetName()});
            found += near;
            EXPECT_TRUE(near) << field << " on page " << k + 1;
        }
    EXPECT_EQ(found, 10);
    view->ShowBatch(*batch);
    view->SetViewMode(0);
    view->GoToPage(4);
    view->SelectTemplateObject(generated, true);
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("generated-layout").empty());
}

// Every marked page drawn with the create-element tool alone: each page makes drafts of its own,
// named uniquely across both lists though the engine suggests the same names again, and the
// layout generated from them finds each field on the pages where it was drawn.
TEST_F(TrainingMouseTest, TheCreateElementToolOnEveryPageMakesDraftsOfEachPage)
{
    CChoosingShell shell(frame);
    OpenInTrainingMode(shell);
    if (HasFatalFailure()) return;
    CTrainingView* training = frame->GetTrainingView();
    CDraftElementsPres* references = training->GetReferencesList().GetPresentation();
    CDraftElementsPres* fields = training->GetFieldsList().GetPresentation();
    for (int page = 0; page <= 2; page++) {
        if (page > 0) {
            NextUnmarkedPage(page);
            if (HasFatalFailure()) return;
            // The navigation picked the box tool for a draft of an earlier page; the user takes
            // the create-element tool instead.
            Command(TOOL_CREATE_ELEMENT);
        }
        ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_CREATE_ELEMENT)) << "page " << page + 1;
        Command(TOOL_CREATE_ELEMENT_MODE_ON);
        DrawOnPage(page, Label(page));
        Command(TOOL_CREATE_ELEMENT_MODE_OFF);
        DrawOnPage(page, Field(page, "InvoiceNumber"));
        DrawOnPage(page, Field(page, "InvoiceDate"));
        ASSERT_TRUE(WaitFor([&] { return fields->GetRowCount() == 2 * (page + 1) && DraftBoxes(page) == 3; })) << "page " << page + 1;
        EXPECT_EQ(references->GetRowCount(), page + 1);
        EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_CREATE_ELEMENT));
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
    }
    std::set<CUnicodeString> names;
    for (CDraftElementsPres* list : {references, fields})
        for (int row = 0; row < list->GetRowCount(); row++) names.insert(list->GetRow(row)->GetDraftElement()->GetName());
    EXPECT_EQ(names.size(), 9u);

    const int alternative = Generate(shell);
    ASSERT_GE(alternative, 0);
    const MorvathStudio::CPageItems pages = MatchAll(alternative);
    // Fields rows alternate number and date, one pair per marked page.
    for (int k = 0; k <= 2; k++) {
        EXPECT_TRUE(FoundOn(pages[k], k, "InvoiceNumber", {fields->GetRow(2 * k)->GetDraftElement()->GetName()})) << "page " << k + 1;
        EXPECT_TRUE(FoundOn(pages[k], k, "InvoiceDate", {fields->GetRow(2 * k + 1)->GetDraftElement()->GetName()})) << "page " << k + 1;
    }
}

TEST_F(TrainingMouseTest, TheRightButtonAndTheMenuKeyOpenEachPanesMenuWhereItBelongs)
{
    CChoosingShell shell(frame);
    OpenInTrainingMode(shell);
    if (HasFatalFailure()) return;
    // The image view: the page's menu opens where the mouse is, and opening it runs none of its
    // commands (the page's sheet stays shut); the keys open it in the view's middle while no box
    // is active, and over the one active box.
    const CPoint middle = view->GetClientRect().CenterPoint();
    RightClickOpensMenu(view, middle);
    EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
    view->DeactivateAllBoxes();
    view->SetFocus();
    Settle();
    KeysOpenMenuAt(view, CRect(middle, middle));
    Command(TOOL_CREATE_ELEMENT_MODE_ON);
    DrawOnPage(0, Label(0));
    ASSERT_TRUE(WaitFor([&] { return DraftBoxes(0) == 1; }));
    CBoxPresentation* draft = view->GetCurrentPage()->GetDraftLayer()->GetAt(0);
    view->ActivateBox(draft);
    view->SetFocus();
    Settle();
    CRect shown = draft->GetBoundingRect();
    shown.OffsetRect(-view->GetScrollPosition().x, -view->GetScrollPosition().y);
    ASSERT_TRUE(shown.IntersectRect(shown, view->GetClientRect()));
    KeysOpenMenuAt(view, shown);

    // The two draft lists of training mode.
    CTrainingView* training = frame->GetTrainingView();
    for (CListItemView* list : {static_cast<CListItemView*>(&training->GetReferencesList()), static_cast<CListItemView*>(&training->GetFieldsList())})
        RightClickOpensMenu(list, list->GetClientRect().CenterPoint());
    Command(ID_TRAINING_MODE);
    ASSERT_FALSE(frame->IsTrainingMode());

    // The objects tree: the node under the mouse gets selected and its menu opens there; the
    // keys open it by that node.
    Command(ID_VIEW_TEMPLATE);
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    ASSERT_NE(tree, nullptr);
    CRect label;
    ASSERT_TRUE(tree->GetItemRect(tree->GetRootItem(), &label, true));
    RightClickOpensMenu(tree, label.CenterPoint());
    EXPECT_EQ(tree->CTreeCtrl::GetSelectedItem(), tree->GetRootItem());
    KeysOpenMenuAt(tree, label);

    // The batch list: the row under the mouse gets selected; the keys open the menu by it.
    Command(ID_VIEW_BATCH);
    CBatchView* batch = frame->GetBatchView();
    ASSERT_NE(batch, nullptr);
    CRect row;
    ASSERT_TRUE(batch->GetItemRect(2, &row, LVIR_LABEL));
    RightClickOpensMenu(batch, row.CenterPoint());
    EXPECT_EQ(batch->CListCtrl::GetNextItem(-1, LVNI_SELECTED), 2);
    KeysOpenMenuAt(batch, row);

}

} // namespace

// Generate Layout over checked pages none of which has drafts is refused with a message, and the
// refusal changes nothing: the open page keeps its boxes, the view its mode and its tool. Both ways: the training pane's button, and F5 from the batch list.
TEST_F(TrainingMouseTest, AGenerateLayoutRefusedLeavesTheViewAsItWas)
{
    CChoosingShell shell(frame);
    OpenInTrainingMode(shell);
    if (HasFatalFailure()) return;
    Command(TOOL_CREATE_ELEMENT_MODE_OFF);
    DrawOnPage(0, Field(0, "InvoiceNumber"));
    ASSERT_TRUE(WaitFor([&] { return DraftBoxes(0) == 1; }));
    OstraTest::TakeMessages();

    // Page 1 stays open with the boxes its analysis drew; only page 5, which has no drafts, is
    // checked, by the boxes of the rows.
    CBatchView* list = frame->GetBatchView();
    CBatch* batch = frame->GetProject()->GetBatch();
    CLayoutPresentation* analysis = view->GetCurrentPage()->GetLayer(CPageLayers::LS_ImageObjects);
    ASSERT_TRUE(analysis != nullptr && analysis->GetCount() > 0);
    auto isChecked = [&](int page) {
        MorvathStudio::CPageItems checked;
        list->GetCheckedPages(checked);
        for (const auto& item : checked)
            if (item->GetPageNumber() == page + 1) return true;
        return false;
    };
    int left = 0, right = 0;
    ASSERT_TRUE(list->GetCheckColumnExtent(left, right));
    for (int page = 0; page < batch->GetPageItemCount(); page++) {
        if (isChecked(page) == (page == 4)) continue;
        CPoint at = BatchRowOnScreen(list, page);
        list->ScreenToClient(&at);
        at.x = (left + right) / 2;
        list->ClientToScreen(&at);
        ASSERT_TRUE(Xdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
        ASSERT_EQ(isChecked(page), page == 4) << "page " << page + 1;
    }
    ASSERT_EQ(CurrentPage(), 0);
    ASSERT_EQ(view->GetViewMode(), 4);
    auto state = [&] {
        std::string shown = "mode " + str(view->GetViewMode()) + ", tool " + str(view->GetCurrentToolId()) + ", page " + str(CurrentPage() + 1);
        CPagePresentation* page = view->GetCurrentPage();
        for (int slot = 0; page && slot < CPageLayers::LS_Count; slot++) {
            CLayoutPresentation* layer = page->GetLayer(static_cast<CPageLayers::TSlot>(slot));
            shown += ", layer " + str(slot) + ": " + (layer ? str(layer->GetCount()) : "none");
        }
        return shown;
    };
    const std::string before = state();

    // The message comes in the program's own box, closed by its OK as a user closes it.
    class CRealBox : public TObj::CMessageHandler {
    public:
        int ShowMessage(const CUnicodeString& text, unsigned flags) override
        {
            Shown.push_back(text);
            OstraTest::AnswerNextMessageBox(u"OK");
            return Ostra::MessageBox(nullptr, text, {}, flags);
        }
        std::vector<CUnicodeString> Shown;
    } box;
    TObj::CMessageHandlerSwitcher boxes(&box);
    const std::vector<CUnicodeString> refused{TObj::CMessage("MSG_SH_TRAINING_PREDICT_NO_PAGES_MARKED").UnicodeStr()};

    Pane().GetGenerateView().OnIdleUpdate();
    ASSERT_TRUE(Pane().GetGenerateView().GetDlgItem(1630)->IsWindowEnabled());
    Click(Pane().GetGenerateView().GetDlgItem(1630));
    Settle();
    EXPECT_EQ(box.Shown, refused);
    EXPECT_EQ(state(), before);

    box.Shown.clear();
    CPoint row = BatchRowOnScreen(list, 4);
    ASSERT_TRUE(Xdotool({"mousemove", str(row.x + 40), str(row.y), "sleep", "0.15", "click", "1", "sleep", "0.3", "key", "F5", "sleep", "0.5"}));
    Settle();
    EXPECT_EQ(box.Shown, refused);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(shell.Asked, 0);
    EXPECT_TRUE(frame->IsTrainingMode());
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}

// The navigation's next-page arrow shows its tip below the pointer, over the first draft row. A
// tip takes no click: the pointer moved from the arrow to that row and clicked selects the row,
// and the keyboard goes to its list, not back to the batch that had it.
TEST_F(TrainingMouseTest, AClickWhereTheArrowsTipShowsReachesTheRowUnderIt)
{
    CChoosingShell shell(frame);
    OpenInTrainingMode(shell);
    if (HasFatalFailure()) return;
    Command(TOOL_CREATE_ELEMENT_MODE_ON);
    DrawOnPage(0, Label(0));
    CDraftElementsView& references = frame->GetTrainingView()->GetReferencesList();
    ASSERT_TRUE(WaitFor([&] { return references.GetItemCount() == 1; }));
    OstraTest::TakeMessages();

    CBatchView* list = frame->GetBatchView();
    const CPoint batchRow = BatchRowOnScreen(list, 2);
    ASSERT_TRUE(Xdotool({"mousemove", str(batchRow.x), str(batchRow.y), "sleep", "0.15", "click", "1", "sleep", "0.3"}));
    references.SetItemState(0, 0, LVIS_SELECTED);
    Settle();
    ASSERT_TRUE(IsDescendant(list, CWindow::GetFocus()));
    ASSERT_EQ(references.GetSelectedCount(), 0u);

    CTrainingNavigationDialog* navigation = Pane().GetNavigationDialog();
    navigation->OnIdleUpdate();
    CWindow* next = navigation->GetDlgItem(1629);
    ASSERT_TRUE(next->IsWindowEnabled());
    const CPoint arrow = next->GetWindowRect().CenterPoint();
    CRect row;
    ASSERT_TRUE(references.GetItemRect(0, &row, LVIR_BOUNDS));
    CPoint target(std::min(row.right - 4, arrow.x - references.GetWindowRect().left), row.CenterPoint().y);
    references.ClientToScreen(&target);
    // The pointer rests on the arrow until its tip is up, then goes down to the row as a hand
    // moves it, and clicks there.
    std::vector<std::string> steps{"mousemove", str(arrow.x), str(arrow.y), "sleep", "0.1", "mousemove", str(arrow.x + 1), str(arrow.y), "sleep", "1.5"};
    for (int k = 1; k <= 4; k++)
        steps.insert(steps.end(), {"mousemove", str(arrow.x + (target.x - arrow.x) * k / 4), str(arrow.y + (target.y - arrow.y) * k / 4), "sleep", "0.03"});
    steps.insert(steps.end(), {"click", "1", "sleep", "0.3"});
    ASSERT_TRUE(runXdotool(steps, [&] { Settle(); }));
    Settle();
    EXPECT_EQ(references.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_TRUE(IsDescendant(&references, CWindow::GetFocus()));
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}
