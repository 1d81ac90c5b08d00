#pragma once
// The pages the image view shows, without a window: the engine pages in strip order, their
// presentations (made when first needed), which of them are selected and current, and where
// each stands in the strip. Hit testing, the boxes of a band of the strip and the choice of the
// next page to build or drop work on this alone.
#include <functional>
#include <memory>
#include <vector>

#include "Image/IImageServices.h"
#include "Layout/CPagePresentation.h"
#include "Layout/PageLoading.h"
#include "Layout/PageSelection.h"
#include "Layout/PageStrip.h"
#include "MorvathStudio/IPage.h"

class CPageStrip {
public:
    // Pages report to `view`; the services render them and are given before pages are shown.
    explicit CPageStrip(IPageView& view) : m_view(view) {}
    ~CPageStrip();
    CPageStrip(const CPageStrip&) = delete;
    CPageStrip& operator=(const CPageStrip&) = delete;

    void SetServices(Image::IImageServices* services) { m_services = services; }
    Image::IImageServices* GetServices() const { return m_services; }
    // A non-empty list; `show` becomes current (the first page when it is not in the list).
    void SetPages(const TObj::CArray<TObj::CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show);
    // Every page leaves; their presentations stop reporting to the view.
    void Clear();
    // The index of the page of the item, found by identity; -1 when the strip does not hold it.
    int Find(const MorvathStudio::IPageItem* item) const;
    // The page leaves; the boxes of its presentation are deactivated first. The places of the
    // others stay until they are laid out again.
    void RemovePage(int index);

    bool IsEmpty() const { return m_pages.IsEmpty(); }
    int GetPageCount() const { return m_pages.Size(); }
    const TObj::CArray<TObj::CPtr<MorvathStudio::IPage>>& GetPages() const { return m_pages; }
    // The presentation of the page at the index, made when first needed.
    CPagePresentation* GetPresentation(int index);
    // The presentation if it was made; null otherwise.
    CPagePresentation* FindPresentation(int index) const { return m_presentations[static_cast<size_t>(index)].get(); }
    // The index of a presentation the strip holds; -1 for another.
    int IndexOf(const CPageLayers* page) const;
    // A page whose presentation failed goes out of service: it is made again when next needed.
    void DropPresentation(int index) { m_presentations[static_cast<size_t>(index)].reset(); }
    CPagePresentation* GetCurrent();
    // Every presentation made so far, in strip order.
    void ForEachPresentation(const std::function<void(CPagePresentation&)>& action);
    std::vector<CPagePresentation*> Presentations() const;

    CPageSelection& Selection() { return m_selection; }
    const CPageSelection& Selection() const { return m_selection; }

    // Places the pages as laid out at the zoom; presentations made later take their place too.
    void ApplyLayout(const PageStrip::CStripLayout& layout, const TObj::rational& zoom);
    const TObj::CArray<TObj::CRect>& GetPageRects() const { return m_pageRects; }
    const TObj::CRect& GetStripRect() const { return m_stripRect; }
    // Every page's rectangle together, with room for titles and handles around them.
    TObj::CRect GetBounds() const;

    // The page at a point in document pixels (its rectangle grown by the gap); -1 or null elsewhere.
    int PageIndexAtPoint(TObj::CPoint point) const;
    CPagePresentation* PageAtPoint(TObj::CPoint point);
    // The page that still shows a box: a box whose layer was dropped belongs to no page any more.
    CPagePresentation* PageOfBox(const CBoxPresentation* box);
    // The boxes of the layers of every page whose frame meets the rectangle.
    void CollectBoxesInRect(const TObj::CRect& rect, int layerFlags, TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes);

    // What idle time does next for the visible area: build a page's layers, drop one, or nothing.
    PageLoading::CStep ChooseIdleStep(const TObj::CRect& visible) const;
    int GetLoadedCount() const;

    // Called for every presentation right after it is made (the view checks its image there).
    std::function<void(int index)> OnPresentationMade;
    // The kinds of found image objects each page shows (new presentations take it too).
    void SetImageObjectMask(unsigned mask);
    unsigned GetImageObjectMask() const { return m_imageObjectMask; }

private:
    IPageView& m_view;
    TObj::CPtr<Image::IImageServices> m_services;
    TObj::CArray<TObj::CPtr<MorvathStudio::IPage>> m_pages;
    std::vector<std::unique_ptr<CPagePresentation>> m_presentations;
    CPageSelection m_selection;
    TObj::CArray<TObj::CRect> m_pageRects;
    TObj::CRect m_stripRect;
    TObj::rational m_zoom{1};
    unsigned m_imageObjectMask = 0;
};
