// The batch list in the main frame over a copy of the sample project: sorting by a column,
// training checks with Shift, two pages dragged to a new place (the engine's page order changes
// and is saved), and the screenshot of the list with document brackets and checks.
#include <filesystem>
#include <numeric>

#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"
#include "Dialogs/Pages/CDeletePageDataDialog.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/BatchViewRules.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "teppaobj/CMessage.h"
#include "ostra/testing/WidgetTestSupport.h"

using namespace TObj;
using namespace Ostra;

namespace {

class BatchViewTest : public ProjectFrameFixture {
protected:
    // Opens a copy of the sample project, so that saving leaves the build's sample alone.
    void OpenSampleCopy()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        path = CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string());
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        ASSERT_NE(view(), nullptr);
        ASSERT_GE(view()->GetItemCount(), 3);
    }
    CBatchView* view() { return frame->GetBatchView(); }
    // The page numbers of the rows from top to bottom.
    std::vector<int> numbers()
    {
        std::vector<int> result;
        for (CPageItem* row : view()->GetRowsInViewOrder()) result.push_back(row->GetEnginePageItem()->GetPageNumber());
        return result;
    }
    // The source files of the pages in page-number order.
    std::vector<std::string> sources()
    {
        std::vector<std::string> result;
        MorvathStudio::IPageItems* items = frame->GetProject()->GetBatch()->GetEngineBatch()->GetPageItems();
        for (int i = 0; i < items->GetCount(); i++) result.push_back(items->GetItem(i)->GetSourcePath().ToUtf8());
        return result;
    }
    // After a drop of the first two pages below the last, without a message: the pages' sources
    // in their new order, which must be `before`'s with its first two at the end.
    std::vector<std::string> expectFirstTwoAtTheEnd(const std::vector<std::string>& before)
    {
        for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
        std::vector<std::string> expected(before.begin() + 2, before.end());
        expected.push_back(before[0]);
        expected.push_back(before[1]);
        EXPECT_EQ(sources(), expected);
        return expected;
    }
    int listColumnOf(int id)
    {
        const auto& columns = view()->GetLayout().Columns();
        for (int i = 0; i < columns.Size(); i++)
            if (columns[i].ColumnId == id) return i;
        return -1;
    }
    // A point at `x` on the row's middle line.
    CPoint rowPoint(int row, int x)
    {
        CRect rect;
        view()->GetItemRect(row, &rect, LVIR_BOUNDS);
        return CPoint(x, rect.CenterPoint().y);
    }
    CPoint checkPoint(int row)
    {
        int left = 0, right = 0;
        EXPECT_TRUE(view()->GetCheckColumnExtent(left, right));
        return rowPoint(row, (left + right) / 2);
    }

    StudioProjects::CScratchFolder folder;
    CUnicodeString path;
};

TEST_F(BatchViewTest, SortCheckARangeWithShiftAndDragTwoPagesToANewPlace)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    const int count = list.GetItemCount();
    // Pages 1 and 2 make one reference document, the rest one each: brackets beside the numbers.
    CBatch* batch = frame->GetProject()->GetBatch();
    MorvathStudio::CPageItems pages;
    for (CPageItem* row : list.GetRowsInViewOrder()) pages.Add(CPtr<MorvathStudio::IPageItem>(row->GetEnginePageItem()));
    batch->GetEngineBatch()->AssembleDocuments(pages, false, 2);
    list.UpdateAllPageRows();

    // Sorting: by source descending (two clicks), then by page number ascending again.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    const int source = listColumnOf(BC_Source), number = listColumnOf(BC_Number);
    ASSERT_TRUE(OstraTest::ClickHeaderColumn(header, source));
    EXPECT_EQ(list.GetSortColumnId(), BC_Source);
    EXPECT_TRUE(list.IsSortAscending());
    ASSERT_TRUE(OstraTest::ClickHeaderColumn(header, source));
    EXPECT_FALSE(list.IsSortAscending());
    std::vector<CUnicodeString> shown;
    for (CPageItem* row : list.GetRowsInViewOrder()) shown.push_back(row->GetColumnText(BC_Source));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
        [](const CUnicodeString& a, const CUnicodeString& b) { return a.CompareNoCase(b) > 0; }));
    // Page number keeps its own direction (ascending) when it becomes the sort column again.
    ASSERT_TRUE(OstraTest::ClickHeaderColumn(header, number));
    EXPECT_EQ(list.GetSortColumnId(), BC_Number);
    EXPECT_TRUE(list.IsSortAscending());
    std::vector<int> ascending(static_cast<size_t>(count));
    std::iota(ascending.begin(), ascending.end(), 1);
    EXPECT_EQ(numbers(), ascending);

    // Training checks: a click on row 0, then Shift+click on the last row marks every page in
    // between to the opposite of the last row's mark, and the selection stays as it was.
    // The last row is clicked where it shows: once the window manager has given the frame its
    // size and the panes are laid out in it.
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return list.HitTest(checkPoint(count - 1)) == count - 1; }, 5000))
        << "the last row is not shown in " << list.GetClientRect().Height() << " pixels";
    list.SelectItem(list.GetItemAt(0));
    ASSERT_TRUE(OstraTest::SendMouse(&list, WM_LBUTTONDOWN, checkPoint(1), MK_LBUTTON));
    OstraTest::SendMouse(&list, WM_LBUTTONUP, checkPoint(1));
    ASSERT_TRUE(OstraTest::SendMouse(&list, WM_LBUTTONDOWN, checkPoint(count - 1), MK_LBUTTON | MK_SHIFT));
    OstraTest::SendMouse(&list, WM_LBUTTONUP, checkPoint(count - 1));
    MorvathStudio::CPageItems checked;
    list.GetCheckedPages(checked);
    ASSERT_EQ(checked.Size(), count - 1);
    for (int i = 0; i < checked.Size(); i++) EXPECT_EQ(checked[i]->GetPageNumber(), i + 2);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetActivePageItem(), list.GetItemAt(count - 1));
    EXPECT_EQ(list.GetStatusText(), u"1 of " + CUnicodeString::FromInt(count) + u" pages selected");

    list.SetFocus();
    EXPECT_FALSE(OstraTest::SaveScreenshot("batch-view").empty());

    // Drag pages 1 and 2 below the last page.
    const std::vector<std::string> before = sources();
    list.SelectItem(list.GetItemAt(0));
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowPoint(1, 60), MK_LBUTTON | MK_CONTROL);
    OstraTest::SendMouse(&list, WM_LBUTTONUP, rowPoint(1, 60), MK_CONTROL);
    ASSERT_EQ(list.GetSelectedCount(), 2u);
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowPoint(0, 60), MK_LBUTTON);
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, rowPoint(0, 72), MK_LBUTTON);
    ASSERT_TRUE(list.IsDragging());
    CRect last;
    list.GetItemRect(count - 1, &last, LVIR_BOUNDS);
    const CPoint drop(60, last.bottom - 2);
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, drop, MK_LBUTTON);
    EXPECT_EQ(list.GetDropTarget(), count - 1);
    EXPECT_EQ(list.GetDropPosition(), DP_After);
    EXPECT_TRUE(list.CanDropNow());
    OstraTest::SendMouse(&list, WM_LBUTTONUP, drop);
    EXPECT_FALSE(list.IsDragging());
    const std::vector<std::string> expected = expectFirstTwoAtTheEnd(before);
    EXPECT_EQ(numbers(), ascending) << "the list is sorted again after the drop";

    // Saved and opened again, the new order stays.
    OstraTest::ChooseMenuCommand(frame, ID_SAVE_PROJECT);
    OstraTest::TakeMessages();
    frame->CloseProject(false);
    frame->OpenProject(path, false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    EXPECT_EQ(sources(), expected);
}

// The same with the real mouse and keyboard: a check box clicked, then one further down with
// Shift, marks the rows between; two rows chosen with a click and a Ctrl+click and dragged below
// the last row move there.
TEST_F(BatchViewTest, ARealShiftClickChecksARangeAndARealDragMovesTwoPages)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    const int count = list.GetItemCount();
    ASSERT_TRUE(OstraTest::WaitForWindowSize(frame));
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return list.HitTest(checkPoint(count - 1)) == count - 1; }, 5000))
        << "the last row is not shown in " << list.GetClientRect().Height() << " pixels";
    auto screen = [&list](CPoint client) {
        list.ClientToScreen(&client);
        return client;
    };
    auto clickWith = [&](const char* key, CPoint client) {
        const CPoint at = screen(client);
        ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.1", "keydown", key, "click", "1", "keyup",
            key, "sleep", "0.3"}));
    };
    const CPoint first = screen(checkPoint(1));
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(first.x), std::to_string(first.y), "sleep", "0.1", "click", "1", "sleep", "0.3"}));
    clickWith("shift", checkPoint(count - 1));
    MorvathStudio::CPageItems checked;
    list.GetCheckedPages(checked);
    ASSERT_EQ(checked.Size(), count - 1);
    for (int i = 0; i < checked.Size(); i++) EXPECT_EQ(checked[i]->GetPageNumber(), i + 2);

    const std::vector<std::string> before = sources();
    const CPoint top = screen(rowPoint(0, 60));
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(top.x), std::to_string(top.y), "sleep", "0.1", "click", "1", "sleep", "0.3"}));
    clickWith("ctrl", rowPoint(1, 60));
    ASSERT_EQ(list.GetSelectedCount(), 2u);
    CRect last;
    list.GetItemRect(count - 1, &last, LVIR_BOUNDS);
    ASSERT_TRUE(runXdotool(DragPressAndMove(top, screen(CPoint(60, last.bottom - 2)))));
    ASSERT_TRUE(runXdotool(DragRelease));
    EXPECT_FALSE(list.IsDragging());
    expectFirstTwoAtTheEnd(before);
}

// The image view follows pages that go or move: the shown page deleted from the list leaves the
// view and the page before it is shown; pages dropped elsewhere show the batch again in its new
// order. Either way the view knows the pages by their new numbers.
TEST_F(BatchViewTest, TheImageViewShowsTheBatchAgainAfterTheShownPageIsDeletedOrPagesMove)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    CImageView* image = frame->GetImageView();
    ASSERT_TRUE(image != nullptr && image->GetSafeHwnd());
    const int count = list.GetItemCount();
    ASSERT_EQ(image->GetPageCount(), count);
    auto shownNumbers = [&] {
        std::vector<int> result;
        for (int i = 0; i < image->GetPageCount(); i++) result.push_back(image->GetSelection().GetPageNumber(i));
        return result;
    };
    // The source files of the pages the view shows, in its order.
    auto shownSources = [&] {
        std::vector<std::string> result;
        for (int i = 0; i < image->GetPageCount(); i++)
            result.push_back(image->GetPagePresentation(i)->GetPage()->GetPageItem()->GetSourcePath().ToUtf8());
        return result;
    };
    std::vector<int> ascending(static_cast<size_t>(count - 1));
    std::iota(ascending.begin(), ascending.end(), 1);

    image->GoToPage(3);
    ASSERT_EQ(image->GetCurrentPage()->GetPageNumber(), 3);
    std::vector<std::string> expected = sources();
    expected.erase(expected.begin() + 2);
    list.SelectItem(list.GetItemAt(2));
    class CYes : public TObj::CMessageHandler {
    public:
        int ShowMessage(const CUnicodeString&, unsigned) override { return IDYES; }
    } yes;
    {
        TObj::CMessageHandlerSwitcher answering(&yes);
        list.SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_DELETE, 0), 0);
    }
    OstraTest::ProcessEvents();
    ASSERT_EQ(list.GetItemCount(), count - 1);
    EXPECT_EQ(shownNumbers(), ascending);
    EXPECT_EQ(shownSources(), expected);
    ASSERT_NE(image->GetCurrentPage(), nullptr);
    EXPECT_EQ(image->GetCurrentPage()->GetPageNumber(), 2) << "the page before the deleted one";
    EXPECT_FALSE(OstraTest::SaveScreenshot("batch-after-delete").empty());

    // The last page dragged to the front.
    const int last = count - 2;
    list.SelectItem(list.GetItemAt(last));
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowPoint(last, 60), MK_LBUTTON);
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, rowPoint(last, 72), MK_LBUTTON);
    ASSERT_TRUE(list.IsDragging());
    CRect first;
    list.GetItemRect(0, &first, LVIR_BOUNDS);
    const CPoint drop(60, first.top + 2);
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, drop, MK_LBUTTON);
    ASSERT_TRUE(list.CanDropNow());
    OstraTest::SendMouse(&list, WM_LBUTTONUP, drop);
    OstraTest::ProcessEvents();
    for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    expected.insert(expected.begin(), expected.back());
    expected.pop_back();
    ASSERT_EQ(sources(), expected);
    EXPECT_EQ(shownNumbers(), ascending);
    EXPECT_EQ(shownSources(), expected);
    ASSERT_NE(image->GetCurrentPage(), nullptr);
    EXPECT_EQ(image->GetCurrentPage()->GetPageNumber(), 1);
}

TEST_F(BatchViewTest, SeveralPagesDroppedOntoOneOfThemselvesAreRefused)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    const std::vector<std::string> before = sources();
    list.SelectAll(true);
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowPoint(0, 60), MK_LBUTTON);
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, rowPoint(0, 72), MK_LBUTTON);
    ASSERT_TRUE(list.IsDragging());
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, rowPoint(1, 60), MK_LBUTTON);
    EXPECT_FALSE(list.CanDropNow());
    OstraTest::SendMouse(&list, WM_LBUTTONUP, rowPoint(1, 60));
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(sources(), before);
    // Escape ends a drag without dropping.
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rowPoint(0, 60), MK_LBUTTON);
    OstraTest::SendMouse(&list, WM_MOUSEMOVE, rowPoint(0, 72), MK_LBUTTON);
    ASSERT_TRUE(list.IsDragging());
    OstraTest::PressKey(&list, VK_ESCAPE);
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(sources(), before);
}

TEST_F(BatchViewTest, TheSetReferencePopupListsTheAlternativesAndSetsTheReference)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    list.SelectItem(list.GetItemAt(0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(1042));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    int placeholder = -1;
    for (int i = 0; i < popup->GetMenuItemCount(); i++)
        if (popup->GetMenuItemID(i) == static_cast<int>(ID_SET_REFERENCE)) placeholder = i;
    ASSERT_GE(placeholder, 0);
    list.PrepareMenu(*popup);
    CMenu* references = popup->GetSubMenu(placeholder);
    ASSERT_NE(references, nullptr) << "the placeholder gives way to the popup";
    const MorvathStudio::ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
    ASSERT_GT(layout->GetAlternativeCount(), 0);
    // "None", a separator, then one item per alternative.
    EXPECT_EQ(references->GetMenuItemID(0), static_cast<int>(ID_REFERENCE_NONE));
    EXPECT_EQ(references->GetMenuItemCount(), 2 + layout->GetAlternativeCount());
    EXPECT_EQ(references->GetMenuString(2), ShortenForMenu(layout->GetAlternative(0)->GetName()));

    list.SendMessage(WM_COMMAND, ID_REFERENCE_FIRST_OBJECT, 0);
    const CPageItem* first = dynamic_cast<CPageItem*>(list.GetItemAt(0));
    EXPECT_EQ(first->GetEnginePageItem()->GetReferenceObject(), layout->GetAlternative(0));
    list.SendMessage(WM_COMMAND, ID_REFERENCE_NONE, 0);
    EXPECT_EQ(first->GetEnginePageItem()->GetReferenceObject(), nullptr);
}

TEST_F(BatchViewTest, ACheckAnchorWhosePageWasDeletedCountsAsNone)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    const int count = list.GetItemCount();
    // Page 2's check box was clicked last; then page 2 is deleted.
    ASSERT_TRUE(OstraTest::SendMouse(&list, WM_LBUTTONDOWN, checkPoint(1), MK_LBUTTON));
    CPtr<CPageItem> anchor(list.GetActivePageItem());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetEnginePageItem()->GetPageNumber(), 2);
    list.SelectItem(anchor.Ptr());
    list.SendMessage(WM_COMMAND, ID_BATCH_DELETE, 0);
    OstraTest::TakeMessages();
    ASSERT_EQ(list.GetItemCount(), count - 1);
    EXPECT_EQ(list.GetActivePageItem(), nullptr);
    // A Shift click now marks the clicked page alone.
    MorvathStudio::CPageItems before;
    list.GetCheckedPages(before);
    ASSERT_TRUE(OstraTest::SendMouse(&list, WM_LBUTTONDOWN, checkPoint(count - 2), MK_LBUTTON | MK_SHIFT));
    MorvathStudio::CPageItems after;
    list.GetCheckedPages(after);
    EXPECT_EQ(std::abs(after.Size() - before.Size()), 1);
    EXPECT_EQ(list.GetActivePageItem(), list.GetItemAt(count - 2));
}

} // namespace

namespace {

TEST_F(BatchViewTest, ProcessingTheSelectedPagesMatchesThemAndTheRowsShowTheResult)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    list.SelectAll(true);
    list.SendMessage(WM_COMMAND, ID_PROCESS_PAGES, 0);
    for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    for (CPageItem* row : list.GetRowsInViewOrder()) {
        SCOPED_TRACE(row->GetEnginePageItem()->GetPageNumber());
        EXPECT_TRUE(row->GetEnginePageItem()->HasPageData(MorvathStudio::PDK_MatchingResult));
        // The "matched" icon column now shows the page's result.
        EXPECT_EQ(row->GetColumnImage(BC_Analyzed), 11);
    }
}

} // namespace

namespace {

TEST_F(BatchViewTest, AnImageOperationTurnsTheSelectedPagesAndTheMatchedLayoutBecomesTheReference)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    CPageItem* first = dynamic_cast<CPageItem*>(list.GetItemAt(0));
    CBatch* batch = frame->GetProject()->GetBatch();
    const int number = first->GetEnginePageItem()->GetPageNumber();
    const CRect before = batch->GetEngineBatch()->GetPageImageRect(number);
    list.SelectItem(first);
    list.SendMessage(WM_COMMAND, 40383, 0); // rotate right
    for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    const CRect after = batch->GetEngineBatch()->GetPageImageRect(number);
    EXPECT_EQ(after.Width(), before.Height());
    EXPECT_EQ(after.Height(), before.Width());

    // The turned page lost what was placed on its old image, its reference layout too.
    EXPECT_FALSE(first->GetEnginePageItem()->HasPageData(MorvathStudio::PDK_ReferenceLayout));
    list.SendMessage(WM_COMMAND, ID_PROCESS_PAGES, 0);
    list.SendMessage(WM_COMMAND, ID_SAVE_AS_REFERENCE, 0);
    for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    EXPECT_TRUE(first->GetEnginePageItem()->HasPageData(MorvathStudio::PDK_ReferenceLayout));
}

} // namespace

namespace {

TEST_F(BatchViewTest, WithoutSelectionThePageCommandsAreOffAndACancelledDialogChangesNothing)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    auto enabled = [&](UINT id) {
        CCmdUI ui(id);
        ui.DoUpdate(&list, true);
        return ui.IsEnabled();
    };
    list.SelectAll(false);
    for (UINT id : {ID_BATCH_DELETE, ID_PROCESS_PAGES, ID_BATCH_OPEN_PAGE, 40948u, 41256u, 40383u, ID_REFERENCE_NONE})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(ID_BATCH_GO_TO_PAGE));
    // The processing command is named after what it does in a layout project.
    CCmdUI process(ID_PROCESS_PAGES);
    process.DoUpdate(&list, true);
    EXPECT_EQ(process.GetText(), CMessage("MSG_SH_MATCH").UnicodeStr());

    // A page-data command cancelled in its dialog changes nothing.
    list.SelectAll(true);
    OstraTest::TakeMessages();
    std::vector<bool> referenced;
    for (CPageItem* row : list.GetRowsInViewOrder())
        referenced.push_back(row->GetEnginePageItem()->HasPageData(MorvathStudio::PDK_ReferenceLayout));
    bool asked = false;
    WhenDialogIsUp<CDeletePageDataDialog>([&](CDeletePageDataDialog& dialog) {
        asked = true;
        OstraTest::ClickButton(&dialog, IDC_DELETE_PAGE_DATA_FIRST + 2);
        OstraTest::ClickButton(&dialog, IDCANCEL);
    });
    list.SendMessage(WM_COMMAND, 40138 /* delete page data */, 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    std::vector<bool> after;
    for (CPageItem* row : list.GetRowsInViewOrder())
        after.push_back(row->GetEnginePageItem()->HasPageData(MorvathStudio::PDK_ReferenceLayout));
    EXPECT_EQ(after, referenced);
}

} // namespace

namespace {

TEST_F(BatchViewTest, HeaderEditsGoIntoTheColumnLayout)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    CColumnsLayout& layout = list.GetLayout();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    auto notify = [&](UINT code, int item, HDITEM* hd) {
        NMHEADER nm;
        nm.hdr.hwndFrom = header->GetSafeHwnd();
        nm.hdr.code = code;
        nm.iItem = item;
        nm.pitem = hd;
        LRESULT result = 0;
        list.OnNotify(0, reinterpret_cast<LPARAM>(&nm), &result);
        return result;
    };
    auto order = [&](int index) { return layout.Columns()[index].DisplayOrder; };
    // The source column (list index 5, shown last) dragged to the second place, where the page
    // number column (index 0) stood: every column from there on moves one place to the right.
    ASSERT_EQ(list.GetModel().GetColumnOrder()[1], 0);
    const int numberOrder = order(0), commentOrder = order(4), trainingOrder = order(6);
    HDITEM drag;
    drag.mask = HDI_ORDER;
    drag.iOrder = 1;
    notify(HDN_ENDDRAG, 5, &drag);
    EXPECT_EQ(order(5), numberOrder);
    EXPECT_EQ(order(0), numberOrder + 1);
    EXPECT_EQ(order(4), commentOrder + 1);
    EXPECT_EQ(order(6), trainingOrder);

    HDITEM width;
    width.mask = HDI_WIDTH;
    width.cxy = 123;
    notify(HDN_ITEMCHANGED, 2, &width);
    EXPECT_EQ(layout.Columns()[2].Width, 123);

    // A divider double click on an icon column: the icon, the indent and a margin.
    EXPECT_NE(notify(HDN_DIVIDERDBLCLICK, 1, nullptr), 0);
    EXPECT_EQ(layout.Columns()[1].Width, 16 + 4);
    EXPECT_EQ(list.GetColumnWidth(1), 16 + 4);
}

} // namespace

namespace {

TEST_F(BatchViewTest, PageStepsFromTheKeyboardOpenThePageInTheImageView)
{
    OpenSampleCopy();
    CBatchView& list = *view();
    CImageView* image = frame->GetImageView();
    ASSERT_NE(image, nullptr);
    CBatch* batch = frame->GetProject()->GetBatch();
    list.OpenPage(dynamic_cast<CPageItem*>(list.GetItemAt(0)));
    ASSERT_EQ(batch->GetCurrentPageItem(), list.GetItemAt(0));
    ASSERT_EQ(image->GetPageCount(), 1);
    list.SetFocus();
    OstraTest::PressKey(&list, VK_NEXT, true);
    EXPECT_EQ(batch->GetCurrentPageItem(), list.GetItemAt(1));
    EXPECT_EQ(list.GetFocusedItem(), list.GetItemAt(1));
    ASSERT_EQ(image->GetPageCount(), 1);
    EXPECT_EQ(image->GetCurrentPage()->GetPage()->GetPageItem(), batch->GetCurrentPageItem()->GetEnginePageItem());
    // Selected pages open together, the focused one current.
    list.SelectAll(true);
    list.ShowSelectedPages(dynamic_cast<CPageItem*>(list.GetItemAt(2)));
    EXPECT_EQ(image->GetPageCount(), list.GetItemCount());
    EXPECT_EQ(batch->GetCurrentPageItem(), list.GetItemAt(2));
}

} // namespace
