/*
 * Keeps the pages, their presentation slots, the selection and the laid-out rectangles in step
 * under one strip index. SetPages fills the first three and leaves the rectangles empty until
 * ApplyLayout brings them, so the services come first, then the pages, then the layout.
 * GetPresentation fills a slot on demand and gives a late presentation the zoom, place, selection
 * state and mask held at that moment. Box collection and the idle choice go through
 * FindPresentation instead, so they create nothing.
 */
#include "Layout/CPageStrip.h"

using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

CPageStrip::~CPageStrip() { Clear(); }

void CPageStrip::SetPages(const CArray<CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show)
{
    Clear();
    TOBJ_PRESUME(!pages.IsEmpty());
    CArray<int> numbers;
    int showNumber = -1;
    for (const CPtr<MorvathStudio::IPage>& page : pages) {
        TOBJ_PRESUME(page && page->GetPageItem());
        numbers.Add(page->GetPageItem()->GetPageNumber());
        if (page == show) showNumber = numbers.Last();
    }
    m_pages = pages;
    m_presentations.resize(static_cast<size_t>(pages.Size()));
    m_selection.SetPages(numbers, showNumber);
}

// Zoom, services and image-object mask survive, so the next pages start with the same mask.
void CPageStrip::Clear()
{
    for (auto& page : m_presentations)
        if (page) page->DetachView();
    m_presentations.clear();
    m_pages.DeleteAll();
    m_selection.Clear();
    m_pageRects.DeleteAll();
    m_stripRect = CRect();
}

// Searches from the end, so running off the front leaves -1, also for an empty strip.
int CPageStrip::Find(const MorvathStudio::IPageItem* item) const
{
    // By identity: while the engine deletes pages it numbers the others anew, and the strip
    // still knows them by their old numbers.
    int index = m_pages.Size() - 1;
    while (index >= 0 && m_pages[index]->GetPageItem() != item) index--;
    return index;
}

void CPageStrip::RemovePage(int index)
{
    TOBJ_PRESUME(index >= 0 && index < m_pages.Size());
    if (CPagePresentation* page = FindPresentation(index)) {
        // The boxes of the page go with it: none may stay among the active ones.
        page->ActivateAll(false);
        page->DetachView();
    }
    // The selection is asked for the number it holds itself, since the engine may have renumbered
    // the page by now.
    m_selection.RemovePage(m_selection.GetPageNumber(index));
    m_presentations.erase(m_presentations.begin() + index);
    m_pages.DeleteAt(index);
    // Before the first layout there is no rectangle to remove; afterwards the lists must shrink
    // together, or the size check in GetPresentation fails.
    if (index < m_pageRects.Size()) m_pageRects.DeleteAt(index);
}

CPagePresentation* CPageStrip::GetPresentation(int index)
{
    TOBJ_PRESUME(index >= 0 && index < m_pages.Size());
    std::unique_ptr<CPagePresentation>& slot = m_presentations[static_cast<size_t>(index)];
    if (!slot) {
        slot = std::make_unique<CPagePresentation>(m_pages[index], m_services);
        slot->AttachView(&m_view);
        // Without a layout yet, zoom and place arrive later through ApplyLayout.
        if (!m_pageRects.IsEmpty()) {
            TOBJ_PRESUME(m_pageRects.Size() == m_pages.Size());
            slot->SetViewScale(m_zoom);
            slot->SetPageRect(m_pageRects[index]);
        }
        slot->SetSelected(m_selection.IsSelected(index));
        slot->SetImageObjectMask(m_imageObjectMask);
        // The slot is already filled, so a callback asking for this index gets the same
        // presentation, not a second one. If the callback drops it, null is returned.
        if (OnPresentationMade) OnPresentationMade(index);
    }
    return slot.get();
}

int CPageStrip::IndexOf(const CPageLayers* page) const
{
    // Without the null test a null page would match the first empty slot.
    for (size_t i = 0; i < m_presentations.size(); i++)
        if (page && m_presentations[i].get() == page) return static_cast<int>(i);
    return -1;
}

CPagePresentation* CPageStrip::GetCurrent() { return m_selection.GetCurrent() >= 0 ? GetPresentation(m_selection.GetCurrent()) : nullptr; }

void CPageStrip::ForEachPresentation(const std::function<void(CPagePresentation&)>& action)
{
    for (auto& page : m_presentations)
        if (page) action(*page);
}

std::vector<CPagePresentation*> CPageStrip::Presentations() const
{
    std::vector<CPagePresentation*> made;
    for (const auto& page : m_presentations)
        if (page) made.push_back(page.get());
    return made;
}

// The layout must hold one rectangle per page in strip order, because the slots index into it
// directly.
void CPageStrip::ApplyLayout(const PageStrip::CStripLayout& layout, const TObj::rational& zoom)
{
    m_pageRects = layout.PageRects;
    m_stripRect = layout.StripRect;
    m_zoom = zoom;
    for (size_t i = 0; i < m_presentations.size(); i++) {
        if (!m_presentations[i]) continue;
        m_presentations[i]->SetViewScale(m_zoom);
        m_presentations[i]->SetPageRect(m_pageRects[static_cast<int>(i)]);
    }
}

CRect CPageStrip::GetBounds() const
{
    CRect all;
    for (const CRect& r : m_pageRects) all |= r;
    // A single page at (0, 0, 100, 200) gives (-20, -20, 120, 220).
    all.InflateRect(20, 20);
    return all;
}

int CPageStrip::PageIndexAtPoint(TObj::CPoint point) const
{
    if (!m_stripRect.PtInRect(point)) return -1;
    // Where grown rectangles overlap, the lower index wins.
    for (int i = 0; i < m_pageRects.Size(); i++) {
        CRect r = m_pageRects[i];
        r.InflateRect(PageStrip::PAGE_GAP, PageStrip::PAGE_GAP);
        if (r.PtInRect(point)) return i;
    }
    return -1;
}

CPagePresentation* CPageStrip::PageAtPoint(TObj::CPoint point)
{
    const int index = PageIndexAtPoint(point);
    return index < 0 ? nullptr : GetPresentation(index);
}

CPagePresentation* CPageStrip::PageOfBox(const CBoxPresentation* box)
{
    // The box's page pointer is only compared here, so a page the strip has dropped just yields
    // -1.
    const int index = box ? IndexOf(box->GetPage()) : -1;
    if (index < 0) return nullptr;
    CPagePresentation* page = FindPresentation(index);
    CArray<CPtr<CBoxPresentation>> boxes;
    page->CollectBoxes(boxes, LF_All);
    for (CBoxPresentation* shown : boxes)
        if (shown == box) return page;
    return nullptr;
}

void CPageStrip::CollectBoxesInRect(const CRect& rect, int layerFlags, CArray<CPtr<CBoxPresentation>>& boxes)
{
    boxes.DeleteAll();
    CRect band = rect;
    // A rectangle without area meets nothing: a click at (50, 50, 50, 50) becomes (50, 50, 51, 51)
    // and can hit a page.
    band.right++, band.bottom++;
    for (int i = 0; i < m_pageRects.Size(); i++) {
        CPagePresentation* page = FindPresentation(i);
        CRect common;
        // The test is on the page's frame, not on its boxes, so boxes outside the band are
        // returned too.
        if (!page || !common.IntersectRect(page->GetFrameRect(), band)) continue;
        CArray<CPtr<CBoxPresentation>> some;
        page->CollectBoxes(some, layerFlags);
        boxes.Add(some);
    }
}

PageLoading::CStep CPageStrip::ChooseIdleStep(const CRect& visible) const
{
    // Right after SetPages the rectangles are missing, and nothing is chosen until a layout
    // arrives.
    if (m_pages.IsEmpty() || m_pageRects.Size() != m_pages.Size()) return {};
    CArray<CPageLoadState> states;
    for (int i = 0; i < m_pages.Size(); i++) {
        const CPagePresentation* page = FindPresentation(i);
        CPageLoadState s;
        s.Rect = m_pageRects[i];
        s.PageNumber = m_selection.GetPageNumber(i);
        s.HasPresentation = page != nullptr;
        s.Loaded = page && page->IsLoaded();
        s.LayersBuilt = page && page->AreLayersBuilt();
        s.Busy = page && page->IsBusy();
        s.Current = i == m_selection.GetCurrent();
        states.Add(s);
    }
    return PageLoading::ChooseIdleStep(PageLoading::CountLoaded(states), PageLoading::NextPageToLoad(states, visible),
        PageLoading::PageToUnload(states, visible, {}));
}

int CPageStrip::GetLoadedCount() const
{
    int count = 0;
    for (const auto& page : m_presentations) count += page && page->IsLoaded() ? 1 : 0;
    return count;
}

void CPageStrip::SetImageObjectMask(unsigned mask)
{
    m_imageObjectMask = mask;
    for (auto& page : m_presentations)
        if (page) page->SetImageObjectMask(mask);
}
