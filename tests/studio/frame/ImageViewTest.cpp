// The image view in the main frame, over the sample project: pages at fit width with reference
// boxes drawn, the zoom combo and Ctrl+wheel.
#include "../StudioProjectSupport.h"
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"

#include "CommandIds.h"
#include "Dialogs/Program/CProcessDialog.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Shared/DelayLoad.h"
#include "Layout/CTemplateObjectBox.h"
#include "MorvathStudio/ICollections.h"
#include "Views/CImageView.h"
#include "ostra/CDC.h"
#include "ostra/CStatusBar.h"
#include "ostra/CWinApp.h"
#include "teppaobj/ObjectFactory.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

namespace {

// The sample is shared: nothing the tests add to it is ever saved, the fixture closing the
// project without questions after each test.
class ImageViewTest : public ProjectFrameFixture {
protected:
    CImageView* view = nullptr;
    MorvathStudio::ICompoundElement* alternative = nullptr;

    // The sample opened as the user opens it, so the batch pane lists its pages.
    void OpenSample()
    {
        frame->OpenProject(TObj::CUnicodeString(SAMPLE_PROJECT), false, true);
        OstraTest::ProcessEvents();
        ASSERT_NE(frame->GetProject(), nullptr);
        view = frame->GetImageView();
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->GetPageCount(), 1);
        // The pages open in the matched layout; the boxes drawn by hand are the reference layout's.
        OstraTest::ChooseMenuCommand(frame, ID_VIEW_MODE_ETALON);
        OstraTest::ProcessEvents();
        ASSERT_EQ(view->GetViewMode(), 1);
        alternative = dynamic_cast<MorvathStudio::ICompoundElement*>(
            frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0));
        ASSERT_NE(alternative, nullptr);
    }
    MorvathStudio::IPage* Page(int index)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        return batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
    }
    // An element marked by hand at the same place on every page.
    MorvathStudio::ITemplateObject* MarkOnEveryPage(const TObj::CUnicodeString& name, int type, const TObj::CRect& rect)
    {
        auto* element = dynamic_cast<MorvathStudio::ITemplateObject*>(alternative->CreateSubElement(type, false, name, -1));
        for (int i = 0; i < view->GetPageCount(); i++) {
            auto* boxes = TObj::CheckedCast<MorvathStudio::ITemplateObjectBoxes>(Page(i)->GetReferenceLayout()->GetElementBoxes());
            CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
            region->SetRect(rect);
            boxes->AddBox(element, region, {}, 0);
        }
        view->RefreshAllPages(LF_All);
        return element;
    }
    void Settle()
    {
        OstraTest::ProcessEvents();
        for (int i = 0; i < 20 && view->DoIdleStep(); i++) {}
        view->Invalidate();
        view->UpdateWindow();
        OstraTest::ProcessEvents();
    }
    CBoxPresentation* ElementBox(int page, int index = 0)
    {
        CLayoutPresentation* layer = view->GetPagePresentation(page)->GetLayer(CPageLayers::LS_Elements);
        return layer && index < layer->GetCount() ? layer->GetAt(index) : nullptr;
    }
    TObj::CPoint ClientPoint(TObj::CPoint document) const
    {
        return {document.x - view->GetScrollPosition().x, document.y - view->GetScrollPosition().y};
    }
};

TEST_F(ImageViewTest, SamplePagesAtFitWidthWithTheirBoxesAndZoom)
{
    settings.LayoutShowMode = 3;
    settings.ShouldShowImageInBW = true;
    settings.LayoutScaleType = LST_Width;
    OpenSample();
    MarkOnEveryPage(u"InvoiceNumber", MorvathStudio::ET_StaticText, TObj::CRect(1880, 585, 2130, 660));
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SCALE_FIT_WIDTH, 0));
    Settle();

    // Fit width: the current page fills the client width but for its margins.
    const TObj::CRect client = view->GetClientRect();
    const TObj::CRect first = view->GetPageRects()[0];
    EXPECT_EQ(view->GetFitType(), 1);
    EXPECT_NEAR(first.Width(), client.Width() - 40, 1);
    // Nothing to scroll sideways, though a scroll bar took its room without a size message.
    EXPECT_LE(view->GetTotalSize().cx, client.Width());
    EXPECT_EQ(view->GetReportedZoomText().ToUtf8().substr(0, 2), "W ");

    // The element's reference box is built and drawn in the elements colour.
    CPagePresentation* page = view->GetPagePresentation(0);
    EXPECT_TRUE(page->AreLayersBuilt());
    ASSERT_NE(page->GetLayer(CPageLayers::LS_Elements), nullptr);
    ASSERT_EQ(page->GetLayer(CPageLayers::LS_Elements)->GetCount(), 1);
    CBoxPresentation* box = page->GetLayer(CPageLayers::LS_Elements)->GetAt(0);
    EXPECT_TRUE(box->IsVisible());
    const TObj::CRect outline = box->GetViewRegion().GetBoundingRect();
    EXPECT_EQ(box->GetColor(), settings.ElementsColor);
    EXPECT_TRUE(client.PtInRect(outline.TopLeft() - (view->GetScrollPosition() - TObj::CPoint())));
    // The page image was rendered, and painting reported nothing.
    EXPECT_NE(page->Renderer().GetBitmap(), nullptr);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_FALSE(OstraTest::SaveScreenshot("image-view-fit").empty());

    // Ctrl and one wheel notch: one zoom step up from the fitted percent; the fit is given up.
    const int fitted = view->GetZoomPercent();
    OstraTest::SendMouse(view, WM_MOUSEWHEEL, client.CenterPoint(), MK_CONTROL, 120);
    OstraTest::ProcessEvents();
    EXPECT_GT(view->GetZoomPercent(), fitted);
    EXPECT_EQ(view->GetFitType(), 0);
    EXPECT_EQ(settings.LayoutScale, view->GetZoomPercent());
    EXPECT_GT(view->GetPageRects()[0].Width(), first.Width());

    // The combo's 100 % preset.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SCALE_100, 0));
    OstraTest::ProcessEvents();
    EXPECT_EQ(view->GetZoomPercent(), 100);
    view->ZoomIn(1);
    EXPECT_EQ(view->GetZoomPercent(), 125);
    view->UpdateWindow();
    OstraTest::ProcessEvents();
    const TObj::CRect zoomedOutline = box->GetViewRegion().GetBoundingRect();
    EXPECT_GT(zoomedOutline.Width(), outline.Width());
    EXPECT_FALSE(OstraTest::SaveScreenshot("image-view-zoomed").empty());

    // Without Ctrl the wheel scrolls.
    const TObj::CPoint before = view->GetScrollPosition();
    OstraTest::SendMouse(view, WM_MOUSEWHEEL, client.CenterPoint(), 0, -120);
    EXPECT_EQ(view->GetZoomPercent(), 125);
    EXPECT_GT(view->GetScrollPosition().y, before.y);

    // The real wheel over the view: alone it scrolls, with Ctrl it zooms one step up.
    CPoint over = client.CenterPoint();
    view->ClientToScreen(&over);
    const TObj::CPoint scrolled = view->GetScrollPosition();
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(over.x), std::to_string(over.y), "sleep", "0.1", "click", "5", "sleep", "0.2"}));
    Settle();
    EXPECT_EQ(view->GetZoomPercent(), 125);
    EXPECT_GT(view->GetScrollPosition().y, scrolled.y);
    ASSERT_TRUE(runXdotool({"keydown", "ctrl", "click", "4", "keyup", "ctrl", "sleep", "0.2"}));
    Settle();
    EXPECT_GT(view->GetZoomPercent(), 125);
}

// Clicks select pages, keys scroll, and a reference box dragged with the mouse lands in the
// page's reference layout.
TEST_F(ImageViewTest, MouseSelectsPagesAndMovesReferenceBoxes)
{
    settings.LayoutShowMode = 3;
    settings.LayoutScaleType = LST_Width;
    OpenSample();
    MarkOnEveryPage(u"InvoiceNumber", MorvathStudio::ET_StaticText, TObj::CRect(1880, 585, 2130, 660));
    Settle();
    EXPECT_NE(view->GetCaption().ToUtf8().find("Page 1"), std::string::npos);

    // Ctrl+click adds the second page; a plain click on it selects it alone.
    const TObj::CRect second = view->GetPageRects()[1];
    view->GoToPage(Page(1)->GetPageItem()->GetPageNumber());
    Settle();
    EXPECT_EQ(view->GetSelection().GetCurrent(), 1);
    view->GoToPage(Page(0)->GetPageItem()->GetPageNumber());
    Settle();
    view->SelectPage(1, CK_Ctrl);
    EXPECT_EQ(view->GetSelection().GetSelected().Size(), 2);
    MorvathStudio::CPageItems selected;
    view->GetSelectedPages(selected);
    ASSERT_EQ(selected.Size(), 2);
    EXPECT_LT(selected[0]->GetPageNumber(), selected[1]->GetPageNumber());
    EXPECT_EQ(frame->GetProject()->GetBatch()->GetCurrentPage()->GetEnginePage(), Page(1));
    view->GoToPage(Page(1)->GetPageItem()->GetPageNumber());
    Settle();
    const TObj::CPoint onSecond = ClientPoint({second.left + 5, second.top + 5});
    OstraTest::SendMouse(view, WM_LBUTTONDOWN, onSecond, MK_LBUTTON);
    OstraTest::SendMouse(view, WM_LBUTTONUP, onSecond, 0);
    EXPECT_EQ(view->GetSelection().GetSelected().Size(), 1);
    EXPECT_EQ(view->GetSelection().GetCurrent(), 1);

    // Page Down scrolls by a client height.
    const TObj::CPoint top = view->GetScrollPosition();
    view->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_GT(view->GetScrollPosition().y, top.y);
    // And so does the key pressed on the keyboard, the view having it.
    view->SetFocus();
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return CWindow::GetFocus() == view; }, 3000));
    const TObj::CPoint before = view->GetScrollPosition();
    ASSERT_TRUE(runXdotool({"key", "Next", "sleep", "0.2"}));
    EXPECT_GT(view->GetScrollPosition().y, before.y);
    EXPECT_EQ(CWindow::GetFocus(), view);
    view->GoToPage(Page(1)->GetPageItem()->GetPageNumber());
    Settle();

    // A click inside the box activates it; a drag from inside the active box moves it, and the
    // release writes the engine's box.
    CBoxPresentation* box = ElementBox(1);
    ASSERT_NE(box, nullptr);
    const TObj::CRect outline = box->GetViewRegion().GetBoundingRect();
    const TObj::CPoint inside = ClientPoint(outline.CenterPoint());
    OstraTest::SendMouse(view, WM_LBUTTONDOWN, inside, MK_LBUTTON);
    OstraTest::SendMouse(view, WM_LBUTTONUP, inside, 0);
    EXPECT_TRUE(box->IsActive());
    OstraTest::SendMouse(view, WM_MOUSEMOVE, inside, 0);
    OstraTest::SendMouse(view, WM_LBUTTONDOWN, inside, MK_LBUTTON);
    OstraTest::SendMouse(view, WM_MOUSEMOVE, {inside.x + 20, inside.y + 10}, MK_LBUTTON);
    OstraTest::SendMouse(view, WM_MOUSEMOVE, {inside.x + 60, inside.y + 30}, MK_LBUTTON);
    EXPECT_EQ(view->GetTools().GetCurrentTool()->GetState(), CBaseTool::TS_Dragging);
    // The moved outline is drawn over the page while the drag runs.
    EXPECT_FALSE(view->GetPaintedFeedback().IsEmpty());
    OstraTest::SendMouse(view, WM_LBUTTONUP, {inside.x + 60, inside.y + 30}, 0);
    Settle();
    const TObj::CRect moved = Page(1)->GetReferenceLayout()->GetElementBoxes()->GetAt(0)->GetRegion()->GetBoundingRect();
    EXPECT_GT(moved.left, 1880 + 40);
    EXPECT_GT(moved.top, 585 + 20);
    EXPECT_EQ(moved.Size(), TObj::CSize(250, 75));
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // A new reference box comes up active; a second one of the same element is refused.
    auto* date = dynamic_cast<MorvathStudio::ITemplateObject*>(alternative->CreateSubElement(MorvathStudio::ET_Date, false, u"Date", -1));
    view->AddBoxToCurrentPage(CElementReference(date), TObj::CRect(1880, 672, 2190, 740), 0);
    ASSERT_NE(ElementBox(1, 1), nullptr);
    EXPECT_TRUE(ElementBox(1, 1)->IsActive());
    EXPECT_FALSE(box->IsActive());
    TObj::CUnicodeString text;
    OstraTest::AnswerNextMessageBox(u"OK", &text);
    view->AddBoxToCurrentPage(CElementReference(date), TObj::CRect(100, 100, 200, 200), 0);
    OstraTest::ProcessEvents();
    EXPECT_NE(text.ToUtf8().find("reference box of this object"), std::string::npos);
    EXPECT_EQ(Page(1)->GetReferenceLayout()->GetElementBoxes()->GetSize(), 2);
    // A duplicate that reached the engine some other way is dropped when the layers are built.
    auto* boxes = TObj::CheckedCast<MorvathStudio::ITemplateObjectBoxes>(Page(1)->GetReferenceLayout()->GetElementBoxes());
    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    region->SetRect(TObj::CRect(10, 10, 50, 50));
    boxes->AddBox(date, region, {}, 0);
    view->RefreshAllPages(LF_All);
    EXPECT_EQ(Page(1)->GetReferenceLayout()->GetElementBoxes()->GetSize(), 2);
    EXPECT_EQ(Page(1)->GetReferenceLayout()->GetElementBoxes()->GetAt(1)->GetRegion()->GetBoundingRect(), TObj::CRect(1880, 672, 2190, 740));
}

} // namespace

namespace {

TEST_F(ImageViewTest, OpeningTheSampleShowsItsPagesAtFitWidth)
{
    settings.LayoutScaleType = LST_Width;
    frame->OpenProject(TObj::CUnicodeString(SAMPLE_PROJECT), false, true);
    OstraTest::ProcessEvents();
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_GT(view->GetPageCount(), 1);
    EXPECT_EQ(view->GetSelection().GetCurrent(), 0);
    EXPECT_EQ(view->GetFitType(), 1);
    EXPECT_NEAR(view->GetPageRects()[0].Width(), view->GetClientRect().Width() - 40, 1);
    frame->CloseProject(false);
    EXPECT_EQ(view = frame->GetImageView(), nullptr);
}

} // namespace

namespace {

// After matching, the selected element's search area lies below the rule it is related to, and
// the relation being edited shows as a band beside the rule's box.
// The box filter on Blocks (its default) hides element boxes, but never the box of the object
// selected in the tree: drawing would say it has one the user cannot see. Selecting another
// object hides it again.
TEST_F(ImageViewTest, TheSelectedElementsBoxShowsWhateverTheBoxFilter)
{
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_MODE_BLOCKS, 0));
    settings.LayoutScaleType = LST_Width;
    OpenSample();
    ASSERT_EQ(view->GetShowMode(), 1u);
    MorvathStudio::ITemplateObject* number = MarkOnEveryPage(u"InvoiceNumber", MorvathStudio::ET_StaticText, TObj::CRect(1880, 585, 2130, 660));
    MorvathStudio::ITemplateObject* date = MarkOnEveryPage(u"InvoiceDate", MorvathStudio::ET_Date, TObj::CRect(1880, 700, 2130, 760));
    Settle();
    CBoxPresentation* numberBox = ElementBox(0, 0);
    CBoxPresentation* dateBox = ElementBox(0, 1);
    ASSERT_TRUE(numberBox && dateBox);
    EXPECT_FALSE(numberBox->IsVisible());

    view->SelectTemplateObject(number, false);
    Settle();
    EXPECT_TRUE(numberBox->IsVisible());
    EXPECT_TRUE(numberBox->IsActive());
    EXPECT_FALSE(dateBox->IsVisible());
    view->SelectTemplateObject(date, false);
    Settle();
    EXPECT_FALSE(numberBox->IsVisible());
    EXPECT_TRUE(dateBox->IsVisible());
    // Elements shown by the filter stay shown when the selection moves on.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_MODE_ALL_BOXES, 0));
    view->SelectTemplateObject(number, false);
    Settle();
    EXPECT_TRUE(numberBox->IsVisible());
    EXPECT_TRUE(dateBox->IsVisible());
}

TEST_F(ImageViewTest, SearchAreaAndRelationBandsOfTheSelectedElement)
{
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_MODE_ALL_BOXES, 0));
    settings.ShouldShowImageInBW = true;
    settings.ShouldShowSearchArea = true;
    settings.LayoutScaleType = LST_Width;
    OpenSample();
    auto* rule = dynamic_cast<MorvathStudio::ITemplateObject*>(alternative->CreateSubElement(MorvathStudio::ET_Separator, false, u"Rule", -1));
    auto* recipient = dynamic_cast<MorvathStudio::IElement*>(alternative->CreateSubElement(MorvathStudio::ET_Area, false, u"Recipient", -1));
    ASSERT_TRUE(rule && recipient);
    CRelation below;
    below.Type = RT_Below;
    below.Reference = CElementReference(rule);
    below.Offset = 40;
    recipient->GetRelations()->InsertAt(0, below);
    CRelation left;
    left.Type = RT_LeftOf;
    left.Reference = CElementReference(rule);
    left.Part = RP_XCenter;
    recipient->GetRelations()->InsertAt(1, left);

    MorvathStudio::CPageItems pages;
    for (int i = 0; i < view->GetPageCount(); i++) pages.Add(CPtr<MorvathStudio::IPageItem>(Page(i)->GetPageItem()));
    frame->GetProject()->GetBatch()->GetEngineBatch()->Match(pages, frame->GetProject()->GetEngineProject()->GetTemplate(), -1, nullptr);
    ASSERT_TRUE(Page(0)->GetPageItem()->HasPageData(MorvathStudio::PDK_MatchingResult));
    ASSERT_NE(Page(0)->GetMatchedLayout(), nullptr);
    view->SetViewMode(0);
    view->OnPagesChanged(pages);
    view->GoToPage(Page(0)->GetPageItem()->GetPageNumber());
    Settle();

    // The recipient's matched box, made the selection.
    CPagePresentation* page = view->GetPagePresentation(0);
    CLayoutPresentation* elements = page->GetLayer(CPageLayers::LS_Elements);
    ASSERT_NE(elements, nullptr);
    CTemplateObjectBox* recipientBox = nullptr;
    CTemplateObjectBox* ruleBox = nullptr;
    for (int i = 0; i < elements->GetCount(); i++) {
        auto* box = dynamic_cast<CTemplateObjectBox*>(elements->GetAt(i));
        if (box && box->GetEngineBox()->GetTemplateObject() == dynamic_cast<MorvathStudio::ITemplateObject*>(recipient)) recipientBox = box;
        if (box && box->GetEngineBox()->GetTemplateObject() == rule) ruleBox = box;
    }
    ASSERT_NE(recipientBox, nullptr);
    ASSERT_NE(ruleBox, nullptr);
    view->ActivateBox(recipientBox);
    ASSERT_TRUE(recipientBox->IsSearchAreaShown());
    // The status bar names the object of the one active box.
    view->SetFocus();
    OstraTest::ProcessEvents();
    CStatusBar& bar = frame->GetStatusBarControl();
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(ID_INDICATOR_WIDE)),
        dynamic_cast<MorvathStudio::ITemplateObject*>(recipient)->GetName());
    // The area lies below the rule and left of its centre.
    const TObj::CRect area = recipientBox->GetSearchArea()->GetBoundingRect();
    const TObj::CRect ruleRect = ruleBox->GetViewRegion().GetBoundingRect();
    EXPECT_GE(area.top, ruleRect.bottom);
    EXPECT_LE(area.right, ruleRect.CenterPoint().x + 1);

    CArray<CRelation> edited;
    edited.Add(*recipient->GetRelations()->GetAt(0));
    edited.Add(*recipient->GetRelations()->GetAt(1));
    view->SetHighlightedRelations(edited, nullptr);
    CArray<const CRelation*> shown;
    ruleBox->GetShownRelations(shown);
    EXPECT_EQ(shown.Size(), 2);
    // The below band starts 40 dots under the rule; dragging its top edge 10 dots lower adds 10.
    const TObj::CRect band = ruleBox->GetRelationBand(edited[0]);
    EXPECT_EQ(band.top, ruleBox->GetLayoutRegion().GetBoundingRect().bottom + 40);
    TObj::CRect dragged = band;
    dragged.top += 10;
    EXPECT_EQ(ruleBox->ApplyRelationRect(edited[0], dragged), 50);
    Settle();
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    // The band of the one relation left in the editor.
    edited.DeleteAt(1);
    view->SetHighlightedRelations(edited, nullptr);
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("image-view-search-areas").empty());

    // The relations layer: two relations to the rule make one item, drawn once the recipient is
    // the selection.
    CRelationsLayer* relations = page->GetRelationsLayer();
    ASSERT_NE(relations, nullptr);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_RELATIONS, 0));
    ASSERT_TRUE(relations->IsShown());
    // (The sample's own elements may bring relations of their own.)
    const CRelationsLayer::CItem* item = nullptr;
    int count = 0;
    for (const CRelationsLayer::CItem& i : relations->GetItems())
        if (i.Element.Ptr() == dynamic_cast<MorvathStudio::ITemplateObject*>(recipient)) item = &i, count++;
    ASSERT_EQ(count, 1);
    EXPECT_FALSE(relations->IsDrawn(*item));  // nothing is highlighted yet
    view->ActivateBox(ruleBox);
    EXPECT_FALSE(relations->IsDrawn(*item));
    view->ActivateBox(recipientBox);
    EXPECT_TRUE(relations->IsDrawn(*item));
    EXPECT_EQ(item->RelatedRect, ruleBox->GetLayoutRegion().GetBoundingRect());
    Settle();
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}

TEST_F(ImageViewTest, ThePageSheetAndAnActiveBoxFittedToThePrint)
{
    settings.LayoutScaleType = LST_Width;
    OpenSample();
    // Loosely around the sender's company name, printed at (600, 240) in 18 points.
    const TObj::CRect loose(560, 170, 1700, 330);
    MarkOnEveryPage(u"Company", MorvathStudio::ET_StaticText, loose);
    Settle();
    // Nothing to fit without an active box.
    EXPECT_EQ(view->GetFittableBox(), nullptr);
    CBoxPresentation* box = ElementBox(0);
    ASSERT_NE(box, nullptr);
    view->ActivateBox(box);
    ASSERT_EQ(view->GetFittableBox(), box);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(41271, 0));
    Settle();
    auto* boxes = Page(0)->GetReferenceLayout()->GetElementBoxes();
    ASSERT_EQ(boxes->GetSize(), 1);
    const TObj::CRect fitted = boxes->GetAt(0)->GetRegion()->GetBoundingRect();
    EXPECT_FALSE(fitted.IsRectEmpty());
    EXPECT_NE(fitted, loose);
    // The name's words, within what was marked.
    EXPECT_EQ(fitted & loose, fitted);
    EXPECT_LT(fitted.Height(), loose.Height());
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // The page the batch has open gets its property sheet.
    const int sheets = frame->GetOpenPropertySheetCount();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(40235, 0));
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetOpenPropertySheetCount(), sheets + 1);
    EXPECT_NE(frame->FindPropertySheet(frame->GetProject()->GetBatch()->GetCurrentPage()), nullptr);
    frame->CloseAllPropertySheets();
}

// Keys typed after a long operation reach the view they were typed in before it, typed on the real
// keyboard: the operation's progress window holds the main window off while it runs, which took
// the focus out of the view (to the tool bar, or nowhere), and a window manager decides where the
// keyboard goes once that window has gone.
TEST_F(ImageViewTest, TheKeyboardComesBackToTheViewAfterALongOperation)
{
    settings.LayoutShowMode = 3;
    OpenSample();
    MarkOnEveryPage(u"Company", MorvathStudio::ET_StaticText, TObj::CRect(560, 170, 1700, 330));
    Settle();
    // Long operations show their progress window over the main window, as in the studio.
    struct CStudioWindows {
        CBatchProcessWindows Windows;
        explicit CStudioWindows(CWindow* main)
        {
            SetBatchProcessWindows(&Windows);
            Ostra::SetMainWindow(main);
        }
        ~CStudioWindows()
        {
            Ostra::SetMainWindow(nullptr);
            SetBatchProcessWindows(nullptr);
        }
    } windows(frame);
    const TObj::CRect screen = view->GetWindowRect();
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(screen.CenterPoint().x), std::to_string(screen.CenterPoint().y), "click", "1"}));
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return CWindow::GetFocus() == view; }, 5000));
    const auto activeBoxes = [&] {
        TObj::CArray<CPtr<CBoxPresentation>> boxes;
        view->GetActiveBoxes(boxes);
        return boxes.Size();
    };
    const struct {
        const char* Name;
        std::function<void()> Run;
    } operations[] = {
        {"extract image objects", [&] { OstraTest::ChooseMenuCommand(frame, 40194); }},
        {"fit to the page content",
            [&] {
                view->ActivateBox(ElementBox(0));
                view->SendMessage(WM_COMMAND, MAKEWPARAM(41271, 0));
            }},
    };
    // Before any operation.
    EXPECT_TRUE(runXdotool({"key", "Tab"}));
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return activeBoxes() == 1; }, 3000));
    view->DeactivateAllBoxes();
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.Name);
        operation.Run();
        Settle();
        view->DeactivateAllBoxes();
        ASSERT_EQ(activeBoxes(), 0);
        // Tab walks the boxes of the page: only the view takes it.
        EXPECT_TRUE(runXdotool({"key", "Tab"}));
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return activeBoxes() == 1; }, 3000)) << "Tab did not reach the view";
    }
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}

TEST_F(ImageViewTest, TheMeasureWindowGoesAndComesBackWithThePane)
{
    OpenSample();
    Settle();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_MEASURE, 0));
    OstraTest::ProcessEvents();
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_MEASURE));
    ASSERT_NE(view->GetMeasureWindow(), nullptr);
    view->ShowWindow(SW_HIDE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(view->GetMeasureWindow(), nullptr);
    view->ShowWindow(SW_SHOW);
    OstraTest::ProcessEvents();
    EXPECT_NE(view->GetMeasureWindow(), nullptr);
    EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_MEASURE));
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOL_SELECT, 0));
    OstraTest::ProcessEvents();
    EXPECT_EQ(view->GetMeasureWindow(), nullptr);
}

} // namespace
