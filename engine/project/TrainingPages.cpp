/*
 * Connects the learning code with the batch and the layout matcher: it has pages analysed,
 * converts boxes between dots and image pixels, and runs one element by itself on one page. Page
 * items are cast to the engine's own class, which leads to their batch and project and holds the
 * resolutions the conversions use. A page analysed once carries its analysis with it, so
 * MatchAlone can be called on it for many elements.
 */
#include "TrainingPages.h"

#include "CEngineBatch.h"
#include "CEnginePageItem.h"
#include "CEngineProject.h"
#include "MorvathStudio/ILayoutMatcher.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// Passes cancel on and keeps a side search's messages and page reports to itself.
class CQuietProgress : public IProgressCallback {
public:
    explicit CQuietProgress(IProgressCallback* progress) : m_progress(progress) {}
    // Without a callback the search simply goes on. The counts passed to the two methods below are
    // dropped, so a side search cannot move the caller's progress bar, yet each report still asks
    // whether to stop.
    bool Continue() override { return !m_progress || m_progress->Continue(); }
    bool SetPercent(int) override { return Continue(); }
    bool SetProgress(int, int) override { return Continue(); }
    void OnPageProcessed(IPageItem*) override {}
    void ReportPagesError(const TObj::CArray<TObj::CPtr<IPageItem>>&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const TObj::CArray<TObj::CPtr<IPageItem>>&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(IPageItem*) override {}
    void OnPageDeleted(IPageItem*) override {}

private:
    IProgressCallback* m_progress;
};

} // namespace

// The item must be of the engine's class and belong to a batch.
CAnalysedPage AnalysedPageOf(IPageItem* pageItem, IProgressCallback*)
{
    auto* item = dynamic_cast<CEnginePageItem*>(pageItem);
    TOBJ_PRESUME(item != nullptr && item->Batch() != nullptr);
    CEngineBatch* batch = item->Batch();
    TObj::CPtr<ILayoutMatcher> matcher = TObj::CreateObject<ILayoutMatcher>(ON_LayoutMatcher);
    FormLayout::CPageAnalysisRequest request;
    // The current layout, if there is one, decides what the analysis is asked for; without one the
    // default request is used.
    if (ITemplate* layout = batch->Project()->GetCurrentTemplate())
        request = matcher->AnalysisRequest(layout);
    CAnalysedPage page;
    page.Item = item;
    page.Content = std::make_shared<const Training::CTrainingPage>(batch->AnalysePage(item, request));
    return page;
}

CAnalysedPage AnalysedPageOf(IPage* page, IProgressCallback* progress)
{
    TOBJ_PRESUME(page != nullptr);
    return AnalysedPageOf(page->GetPageItem(), progress);
}

// Null when the item is of another class or belongs to no batch, so callers test the result.
CEnginePage* TrainingPageOf(IPageItem* item)
{
    auto* engineItem = dynamic_cast<CEnginePageItem*>(item);
    return engineItem && engineItem->Batch() ? engineItem->Batch()->PageOf(engineItem) : nullptr;
}

// Horizontal and vertical edges use their own resolutions, as a page may have a different one in
// each direction.
TObj::CRect DotsToImage(const CEnginePageItem& item, const TObj::CRect& dots)
{
    return TObj::CRect(FormLayout::DotsToPixels(dots.left, item.XResolution), FormLayout::DotsToPixels(dots.top, item.YResolution),
        FormLayout::DotsToPixels(dots.right, item.XResolution), FormLayout::DotsToPixels(dots.bottom, item.YResolution));
}

TObj::CRect ImageToDots(const CEnginePageItem& item, const TObj::CRect& pixels)
{
    return TObj::CRect(FormLayout::PixelsToDots(pixels.left, item.XResolution), FormLayout::PixelsToDots(pixels.top, item.YResolution),
        FormLayout::PixelsToDots(pixels.right, item.XResolution), FormLayout::PixelsToDots(pixels.bottom, item.YResolution));
}

// Gives the element one search area of one rectangle and switches its use on; without the switch
// the area would be set but not marked as used.
void SearchOnlyIn(IElement* element, const TObj::CRect& area)
{
    CAbsoluteSearchArea search;
    search.Rects.Add(area);
    TObj::CArray<CAbsoluteSearchArea> areas;
    areas.Add(search);
    element->SetAbsoluteSearchAreas(areas);
    element->SetUseAbsoluteSearchArea(true);
}

// Returns the first box found for the element, in dots, or an empty rectangle when it is not
// found. In that case the value keeps whatever the caller had in it.
TObj::CRect MatchAlone(ITemplate* layout, IElement* element, const CAnalysedPage& page, IProgressCallback* progress,
    TObj::CUnicodeString* value)
{
    TObj::CPtr<ILayoutMatcher> matcher = TObj::CreateObject<ILayoutMatcher>(ON_LayoutMatcher);
    if (CEngineBatch* batch = page.Item->Batch())
        matcher->SetBaseFolder(batch->Project()->GetProjectFolder());
    std::vector<CMatchPage> pages(1);
    pages[0].Item = page.Item.Ptr();
    pages[0].PageNumber = page.Item->Number;
    // The stored analysis is handed over with the page, and the box found is compared with others
    // made from the same one.
    pages[0].Analysis = page.Content->Analysis();
    std::vector<CMatchedPage> results;
    CQuietProgress quiet(progress);
    matcher->Match(pages, layout, -1, element, nullptr, &quiet, results);
    const auto* object = dynamic_cast<const ITemplateObject*>(element);
    for (const CMatchedPage& result : results)
        for (const CMatchedLayoutBox& box : result.Boxes)
            if (box.Object.Ptr() == object && !box.Block) {
                if (value) {
                    // Emptied first, so that a box without a "Value" property gives an empty text
                    // and not an old one.
                    value->Empty();
                    for (const CBoxProperty& p : box.Properties)
                        if (p.Name == u"Value")
                            *value = p.Value;
                }
                return ImageToDots(*page.Item, box.Box);
            }
    return {};
}

} // namespace MorvathStudio
