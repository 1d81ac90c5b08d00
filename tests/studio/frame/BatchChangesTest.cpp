// The batch after its pages change, over copies of the sample project (six pages at 300 and
// 200 dpi) in the main frame with the image view showing the pages: pages deleted in every
// pattern, matched pages moved and deleted, and the document numbers of the rows; the list, the
// image view, its captions, the hypotheses and the saved project are checked afterwards.
#include <filesystem>

#include "CommandIds.h"
#include "Image/IRegion.h"
#include "Layout/CLayoutPresentation.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/IPage.h"
#include "Project/BatchViewRules.h"
#include "Project/CHypothesisPresentation.h"
#include "Project/CPropertyRowList.h"
#include "Project/PageDataRules.h"
#include "ProjectFrameFixture.h"
#include "Shared/PageCoordinates.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace Ostra;
using MorvathStudio::IHypothesis;

namespace {

// Answers every question with Yes and keeps what was shown.
class CAnswerYes : public CMessageHandler {
public:
    int ShowMessage(const CUnicodeString& text, unsigned) override
    {
        Shown.push_back(text.ToUtf8());
        return IDYES;
    }
    std::vector<std::string> Shown;
};

// The hypotheses of the best path that found something, in tree order.
void collectFound(MorvathStudio::IHypothesisSet* set, std::vector<IHypothesis*>& found, int depth = 0)
{
    for (int i = 0; set && depth < 60 && i < set->GetCount(); i++) {
        IHypothesis* h = set->GetHypothesis(i);
        if (!h || !h->IsFromBestPath()) continue;
        if (!h->IsNullHypothesis() && h->GetPageBoxes() && !h->GetPageBoxes()->IsEmpty()) found.push_back(h);
        collectFound(h->GetSubHypotheses(), found, depth + 1);
        collectFound(h->GetNextSet(), found, depth + 1);
    }
}

CUnicodeString rowValue(const CPropertyRowList& rows, const char* nameKey)
{
    const CUnicodeString name = CMessage(nameKey).UnicodeStr();
    for (const CPropertyRow& row : rows.GetRows())
        if (row.Name == name) return row.Value;
    return u"(no row)";
}

class BatchChangesTest : public ProjectFrameFixture {
protected:
    // Opens a fresh copy of the sample project; the image view shows its pages.
    void OpenSampleCopy()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        const std::filesystem::path copy = folder.Path() / ("Invoices" + std::to_string(++copies));
        std::filesystem::copy(sample.parent_path(), copy, std::filesystem::copy_options::recursive);
        path = CUnicodeString((copy / sample.filename()).string());
        frame->OpenProject(path, false, true);
        OstraTest::ProcessEvents();
        ASSERT_NE(frame->GetProject(), nullptr);
        ASSERT_NE(list(), nullptr);
        ASSERT_NE(image(), nullptr);
        ASSERT_EQ(list()->GetItemCount(), 6);
        ASSERT_EQ(image()->GetPageCount(), 6);
    }
    CBatchView* list() { return frame->GetBatchView(); }
    CImageView* image() { return frame->GetImageView(); }
    CBatch* batch() { return frame->GetProject()->GetBatch(); }
    MorvathStudio::IBatch* engineBatch() { return batch()->GetEngineBatch(); }
    static std::string sourceOf(const MorvathStudio::IPageItem* item)
    {
        return std::filesystem::path(item->GetSourcePath().ToUtf8()).filename().string();
    }
    // The source files of the engine's pages in page-number order.
    std::vector<std::string> batchSources()
    {
        std::vector<std::string> result;
        MorvathStudio::IPageItems* items = engineBatch()->GetPageItems();
        for (int i = 0; i < items->GetCount(); i++) result.push_back(sourceOf(items->GetItem(i)));
        return result;
    }
    // The rows from top to bottom, each as its number column and source file.
    std::vector<std::string> rows()
    {
        std::vector<std::string> result;
        for (CPageItem* row : list()->GetRowsInViewOrder())
            result.push_back(row->GetColumnText(BC_Number).ToUtf8() + " " + sourceOf(row->GetEnginePageItem()));
        return result;
    }
    // The pages the image view shows, each as the number it knows it by and its source file.
    std::vector<std::string> shownPages()
    {
        std::vector<std::string> result;
        for (int i = 0; i < image()->GetPageCount(); i++)
            result.push_back(std::to_string(image()->GetSelection().GetPageNumber(i)) + " " +
                             sourceOf(image()->GetPagePresentation(i)->GetPage()->GetPageItem()));
        return result;
    }
    static std::vector<std::string> numbered(const std::vector<std::string>& sources)
    {
        std::vector<std::string> result;
        for (size_t i = 0; i < sources.size(); i++) result.push_back(std::to_string(i + 1) + " " + sources[i]);
        return result;
    }
    void selectRows(const std::vector<int>& indexes)
    {
        list()->SelectAll(false);
        for (int row : indexes) list()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Deletes the selected rows as the user does, answering Yes; anything shown besides the
    // question fails the test.
    void deleteSelectedRows()
    {
        CAnswerYes yes;
        {
            CMessageHandlerSwitcher answering(&yes);
            list()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BATCH_DELETE, 0), 0);
            OstraTest::ProcessEvents();
        }
        ASSERT_FALSE(yes.Shown.empty()) << "the deletion is asked for";
        for (size_t i = 1; i < yes.Shown.size(); i++) ADD_FAILURE() << yes.Shown[i];
    }
    void matchAllPages()
    {
        list()->SelectAll(true);
        list()->SendMessage(WM_COMMAND, ID_PROCESS_PAGES, 0);
        OstraTest::ProcessEvents();
        for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    }
    void saveAndReopen()
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAVE_PROJECT, 0), 0);
        for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
        frame->CloseProject(false);
        frame->OpenProject(path, false, true);
        OstraTest::ProcessEvents();
        ASSERT_NE(frame->GetProject(), nullptr);
    }
    // The row dropped below the last row with the mouse, as the user drags it.
    void dragRowToTheEnd(int index)
    {
        CBatchView& view = *list();
        auto rowPoint = [&](int row, int x) {
            CRect rect;
            view.GetItemRect(row, &rect, LVIR_BOUNDS);
            return CPoint(x, rect.CenterPoint().y);
        };
        view.SelectItem(view.GetItemAt(index));
        OstraTest::SendMouse(&view, WM_LBUTTONDOWN, rowPoint(index, 60), MK_LBUTTON);
        OstraTest::SendMouse(&view, WM_MOUSEMOVE, rowPoint(index, 72), MK_LBUTTON);
        ASSERT_TRUE(view.IsDragging());
        CRect last;
        view.GetItemRect(view.GetItemCount() - 1, &last, LVIR_BOUNDS);
        const CPoint drop(60, last.bottom - 2);
        OstraTest::SendMouse(&view, WM_MOUSEMOVE, drop, MK_LBUTTON);
        ASSERT_TRUE(view.CanDropNow());
        OstraTest::SendMouse(&view, WM_LBUTTONUP, drop);
        OstraTest::ProcessEvents();
        for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    }
    // The page of the source file in the image view, made current; its number.
    int goToPageOf(const std::string& source)
    {
        for (int i = 0; i < image()->GetPageCount(); i++) {
            MorvathStudio::IPageItem* item = image()->GetPagePresentation(i)->GetPage()->GetPageItem();
            if (sourceOf(item) != source) continue;
            image()->GoToPage(item->GetPageNumber());
            OstraTest::ProcessEvents();
            return item->GetPageNumber();
        }
        ADD_FAILURE() << source << " is not shown";
        return -1;
    }
    // What the hypothesis pane and the image view show of the hypotheses of the page of
    // `source`, gone to in the image view: the view stays on that page, each hypothesis lies on
    // it, its rows name that page and give its rectangle at that page's resolution, and showing
    // it draws it there.
    void expectHypothesesOnPageOf(const std::string& source, const char* when)
    {
        SCOPED_TRACE(when);
        goToPageOf(source);
        CPagePresentation* shown = image()->GetCurrentPage();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(sourceOf(shown->GetPage()->GetPageItem()), source) << "the view went to another page";
        const int number = shown->GetPageNumber();
        CHypothesisView* pane = frame->GetHypothesisView();
        ASSERT_TRUE(pane != nullptr && pane->HasMatchingResult());
        std::vector<IHypothesis*> found;
        collectFound(pane->GetMatchingResult(), found);
        ASSERT_GT(found.size(), 3u);
        const int dpi = engineBatch()->GetPageResolution(number);
        ASSERT_GT(dpi, 0);
        EXPECT_EQ(dpi, shown->Coordinates().GetResolution());
        for (IHypothesis* hypothesis : found) {
            const MorvathStudio::CPageBox& box = (*hypothesis->GetPageBoxes())[0];
            ASSERT_EQ(box.PageNumber, number);
            EXPECT_EQ(hypothesis->GetFirstPage(), number);
            CPropertyRowList rows;
            CHypothesisPresentation::FillRows(rows, hypothesis, hypothesis->GetElement(), engineBatch());
            EXPECT_EQ(rowValue(rows, "MSG_SH_PROPERTY_HYPOTHESIS_PAGE").ToUtf8(), std::to_string(number));
            const CRect rect = CPageCoordinates(dpi).ImageRectToLayout(box.Box->GetRegion()->GetBoundingRect());
            EXPECT_EQ(rowValue(rows, "MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT").ToUtf8(),
                GetShellSettings().FormatUserUnitsRect(rect, true).ToUtf8());
        }
        // The last one found (a field, not the whole layout) shown from the pane.
        IHypothesis* field = found.back();
        CPtr<CHypothesisPresentation> chosen(new CHypothesisPresentation(field, field->GetElement()));
        frame->GetProject()->SetCurrentPresentation(chosen, true);
        OstraTest::ProcessEvents();
        ASSERT_EQ(image()->GetCurrentPage(), shown) << "showing a hypothesis of the page stays on it";
        CLayoutPresentation* layer = shown->GetLayer(CPageLayers::LS_Hypotheses);
        ASSERT_NE(layer, nullptr);
        EXPECT_GT(layer->GetCount(), 0) << "the hypothesis is drawn";
        frame->GetProject()->ResetCurrentPresentation();
    }
    // The page's title and the image view's caption name the page's number and its matched
    // document as its row does.
    void expectTitleOfTheShownPage()
    {
        CPagePresentation* shown = image()->GetCurrentPage();
        ASSERT_NE(shown, nullptr);
        MorvathStudio::IPageItem* item = shown->GetPage()->GetPageItem();
        const CUnicodeString title = shown->GetTitle(image()->GetViewMode());
        const CUnicodeString begin = CMessage("MSG_SH_PAGE_TITLE_BEGIN").SubstParam(CUnicodeString::FromInt(item->GetPageNumber()));
        EXPECT_EQ(title.Left(begin.Length()).ToUtf8(), begin.ToUtf8());
        CPageItem* row = batch()->FindPageItem(item);
        ASSERT_NE(row, nullptr);
        const CUnicodeString document = row->GetColumnText(BC_MatchedDoc);
        ASSERT_FALSE(document.IsEmpty());
        EXPECT_NE(title.Find(CMessage("MSG_SH_PAGE_TITLE_DOC_NUMBER").SubstParam(document)), -1) << title.ToUtf8();
        EXPECT_NE(image()->GetWindowText().Find(title), -1) << image()->GetWindowText().ToUtf8();
    }

    StudioProjects::CScratchFolder folder;
    CUnicodeString path;
    int copies = 0;
};

TEST_F(BatchChangesTest, DeletingPagesInEveryPatternLeavesTheListTheViewAndTheFileTrue)
{
    const struct {
        const char* Name;
        bool Matched;
        std::vector<int> Rows;   // rows deleted, of six
        int Shown;               // row shown in the image view before
        int ShownAfter;          // remaining row shown afterwards; -1 none
    } cases[] = {
        {"every page", false, {0, 1, 2, 3, 4, 5}, 2, -1},
        {"every matched page", true, {0, 1, 2, 3, 4, 5}, 4, -1},
        {"the first page", false, {0}, 0, 0},
        {"the last page", false, {5}, 5, 4},
        {"a middle run", true, {1, 2, 3}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenSampleCopy();
        if (c.Matched) matchAllPages();
        std::vector<std::string> left;
        const std::vector<std::string> before = batchSources();
        for (int i = 0; i < static_cast<int>(before.size()); i++)
            if (std::find(c.Rows.begin(), c.Rows.end(), i) == c.Rows.end()) left.push_back(before[static_cast<size_t>(i)]);
        image()->GoToPage(c.Shown + 1);
        selectRows(c.Rows);
        deleteSelectedRows();

        EXPECT_EQ(batchSources(), left);
        EXPECT_EQ(rows(), numbered(left));
        EXPECT_EQ(shownPages(), numbered(left));
        CPagePresentation* current = image()->GetCurrentPage();
        if (c.ShownAfter < 0) {
            EXPECT_EQ(current, nullptr);
            EXPECT_EQ(image()->GetWindowText().ToUtf8(), CMessage("MSG_SH_IMAGE_VIEW_CAPTION").UnicodeStr().ToUtf8());
        } else {
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(sourceOf(current->GetPage()->GetPageItem()), left[static_cast<size_t>(c.ShownAfter)]);
            EXPECT_EQ(current->GetPageNumber(), c.ShownAfter + 1);
            if (c.Matched) expectTitleOfTheShownPage();
        }
        saveAndReopen();
        EXPECT_EQ(batchSources(), left);
        EXPECT_EQ(rows(), numbered(left));
        frame->CloseProject(false);
    }
}

// The matching results of a page stay with it by its identity: dragged to the end, saved and
// reopened, then with pages before it deleted, its hypotheses lie on the number it has now, at its
// own resolution, and are drawn on it; no page needs matching again.
TEST_F(BatchChangesTest, MatchingResultsFollowTheirPageWhenPagesMoveOrGo)
{
    OpenSampleCopy();
    matchAllPages();
    const std::string moved = batchSources()[1];   // 300 dpi, between pages of 200 dpi after the move
    dragRowToTheEnd(1);
    ASSERT_EQ(batchSources().back(), moved);
    ASSERT_EQ(goToPageOf(moved), 6);
    expectHypothesesOnPageOf(moved, "moved to the end");
    expectTitleOfTheShownPage();

    saveAndReopen();
    ASSERT_EQ(image()->GetPageCount(), 6);
    image()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_MODE_MATCHED, 0));
    ASSERT_EQ(image()->GetViewMode(), 0);
    ASSERT_EQ(goToPageOf(moved), 6);
    expectHypothesesOnPageOf(moved, "saved and reopened");

    // The first two pages go while the first one is shown: the moved page is now page 4.
    image()->GoToPage(1);
    selectRows({0, 1});
    deleteSelectedRows();
    ASSERT_EQ(goToPageOf(moved), 4);
    expectHypothesesOnPageOf(moved, "pages before it deleted");
    expectTitleOfTheShownPage();
    // The page now first, with its own results.
    expectHypothesesOnPageOf(batchSources()[0], "the first page after the deletion");
    expectTitleOfTheShownPage();
}

// The document columns and rows of a page name its document, where the page's title names it
// too: pages joined two by two into reference documents, each page matched as a document of its
// own.
TEST_F(BatchChangesTest, PageRowsShowTheNumberOfThePagesDocument)
{
    OpenSampleCopy();
    MorvathStudio::CPageItems all;
    for (CPageItem* row : list()->GetRowsInViewOrder()) all.Add(CPtr<MorvathStudio::IPageItem>(row->GetEnginePageItem()));
    AssemblePages(*engineBatch(), all, true, 2, true, true);
    matchAllPages();
    list()->UpdateAllPageRows();
    for (CPageItem* row : list()->GetRowsInViewOrder()) {
        const int number = row->GetEnginePageItem()->GetPageNumber();
        SCOPED_TRACE(number);
        const std::string reference = std::to_string((number + 1) / 2), matched = std::to_string(number);
        EXPECT_EQ(row->GetColumnText(BC_EtalonDoc).ToUtf8(), reference);
        EXPECT_EQ(row->GetColumnText(BC_MatchedDoc).ToUtf8(), matched);
        CPropertyRowList rowList;
        row->FillPropertyList(rowList);
        EXPECT_EQ(rowValue(rowList, "MSG_SH_ETALON_DOC_NUM").ToUtf8(), reference);
        EXPECT_EQ(rowValue(rowList, "MSG_SH_MATCHED_DOC_NUM").ToUtf8(), matched);
        image()->GoToPage(number);
        expectTitleOfTheShownPage();
    }
}

} // namespace
