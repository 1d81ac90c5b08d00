#include "Views/CImageView.h"

#include "Layout/PageLoading.h"
#include "Layout/PageStrip.h"
#include "Project/CBatch.h"
#include "MorvathStudio/ObjectNames.h"
#include "Frame/CMainFrame.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDC.h"
#include "ostra/CMessageLoop.h"
#include "ostra/CPen.h"
#include "teppaobj/ObjectFactory.h"

using namespace Ostra;
using namespace ImageViewZoom;
using TObj::CArray;
using TObj::CPtr;
using TObj::rational;

BEGIN_MESSAGE_MAP(CImageView, CPaneView)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_REGISTERED_MESSAGE("ImageViewBeginUpdate", &CImageView::OnBeginUpdate)
END_MESSAGE_MAP()

namespace {
enum { FIT_NORMAL = 0 };
UINT BeginUpdateMessage() { return RegisterWindowMessage("ImageViewBeginUpdate"); }
} // namespace

CImageView::CImageView() : CPaneView("MSG_SH_IMAGE_VIEW_CAPTION", true) {}

CImageView::~CImageView()
{
    CImageViewUpdateLock::SetWakeUp(nullptr, nullptr);
    Clear();
}

bool CImageView::Create(CWindow* parent, const CRect& rect, UINT id)
{
    static const char* windowClass = RegisterWindowClass(CS_DBLCLKS, LoadStandardCursor(IDC_ARROW));
    const TObj::CUnicodeString caption = TObj::CMessage("MSG_SH_IMAGE_VIEW_CAPTION").UnicodeStr();
    if (!CreateEx(0, windowClass, caption, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, rect, parent, id))
        return false;
    const CShellSettings& settings = GetShellSettings();
    m_fitType = settings.LayoutScaleType;
    m_showMode = static_cast<unsigned>(settings.LayoutShowMode);
    // The count of update locks is global: whatever began or ended while the view was hidden,
    // the last one to end wakes the view up.
    CImageViewUpdateLock::SetWakeUp(&CImageView::wakeUp, this);
    return true;
}

void CImageView::wakeUp(void* view) { static_cast<CImageView*>(view)->PostMessage(0); }

void CImageView::computeScreenFactor() { m_screenFactor = ScreenFactor(GetScreenDpi()); }

void CImageView::SetPages(const CArray<CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show)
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
    // The image services load with the engine's image module, the first time pages are shown.
    if (!m_services) m_services = TObj::CreateObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
    m_pages = pages;
    m_presentations.resize(static_cast<size_t>(pages.Size()));
    m_pictures.resize(m_presentations.size());
    m_pictureSources.assign(m_presentations.size(), nullptr);
    m_selection.SetPages(numbers, showNumber);
    try {
        computeScreenFactor();
        CPagePresentation* current = GetCurrentPage();
        const TObj::CSize imageSize = current->GetImageRect().Size();
        m_maxZoom = ComputeMaxZoom(m_screenFactor, &imageSize);
        m_zoom = NormalZoom(m_screenFactor, m_maxZoom, GetShellSettings().LayoutScale);
        current->SetSelected(true);
    } catch (...) {
        Clear();
        throw;
    }
    ApplyFit(true);
}

void CImageView::Clear()
{
    for (auto& page : m_presentations)
        if (page) page->DetachView();
    m_presentations.clear();
    m_pictures.clear();
    m_pictureSources.clear();
    m_pages.DeleteAll();
    m_selection.Clear();
    m_pageRects.DeleteAll();
    m_stripRect = CRect();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::ShowBatch(CBatch& batch)
{
    CArray<CPtr<MorvathStudio::IPage>> pages;
    for (int i = 0; i < batch.GetPageItemCount(); i++)
        pages.Add(CPtr<MorvathStudio::IPage>(batch.GetPageObject(batch.GetPageItem(i)->GetEnginePageItem())->GetEnginePage()));
    if (pages.IsEmpty()) Clear();
    else SetPages(pages, pages[0]);
}

void CImageView::RemovePage(int pageNumber)
{
    const int index = m_selection.IndexOf(pageNumber);
    const bool wasCurrent = m_selection.GetCurrent() == index;
    if (m_presentations[static_cast<size_t>(index)]) m_presentations[static_cast<size_t>(index)]->ActivateAll(false);
    m_selection.RemovePage(pageNumber);
    m_presentations.erase(m_presentations.begin() + index);
    m_pictures.erase(m_pictures.begin() + index);
    m_pictureSources.erase(m_pictureSources.begin() + index);
    m_pages.DeleteAt(index);
    if (m_pages.IsEmpty()) {
        Clear();
        return;
    }
    if (wasCurrent) GetCurrentPage()->SetSelected(true);
    ApplyFit(true);
}

CPagePresentation* CImageView::GetPagePresentation(int index)
{
    TOBJ_PRESUME(index >= 0 && index < m_pages.Size());
    std::unique_ptr<CPagePresentation>& slot = m_presentations[static_cast<size_t>(index)];
    if (!slot) {
        slot = std::make_unique<CPagePresentation>(m_pages[index], m_services);
        slot->AttachView(this);
        if (!m_pageRects.IsEmpty()) {
            TOBJ_PRESUME(m_pageRects.Size() == m_pages.Size());
            slot->SetViewScale(m_zoom);
            slot->SetPageRect(m_pageRects[index]);
        }
        slot->SetSelected(m_selection.IsSelected(index));
    }
    return slot.get();
}

CPagePresentation* CImageView::GetCurrentPage()
{
    return m_selection.GetCurrent() >= 0 ? GetPagePresentation(m_selection.GetCurrent()) : nullptr;
}

void CImageView::SetViewMode(int mode)
{
    TOBJ_PRESUME(mode >= 0 && mode <= 4);
    if (mode == m_viewMode) return;
    m_viewMode = mode;
    for (auto& page : m_presentations)
        if (page) page->DropLayers(LF_All);
    Invalidate();
}

// ---- Geometry ----

CRect CImageView::visibleArea() const
{
    CRect r = GetClientRect();
    r.OffsetRect(GetScrollPosition());
    return r;
}

void CImageView::layoutPages()
{
    CArray<PageStrip::CPageSource> sources;
    for (const CPtr<MorvathStudio::IPage>& page : m_pages) {
        Image::IImageInfo* info = CPagePresentation::GetImage(page)->GetInfo();
        sources.Add({CRect(0, 0, info->GetWidth(), info->GetHeight()), info->GetXResolution(), false});
    }
    PageStrip::CStripLayout layout = PageStrip::LayoutPages(sources, m_zoom, GetClientRect().Width());
    m_pageRects = layout.PageRects;
    m_stripRect = layout.StripRect;
    for (size_t i = 0; i < m_presentations.size(); i++) {
        if (!m_presentations[i]) continue;
        m_presentations[i]->SetViewScale(m_zoom);
        m_presentations[i]->SetPageRect(m_pageRects[static_cast<int>(i)]);
    }
}

void CImageView::setScrollSizes()
{
    const CRect client = GetClientRect();
    if (client.IsRectEmpty()) return;
    SetScrollSizes(m_stripRect.Size(), CSize(1, 1), CSize(std::max(client.Width() / 10, 1), std::max(client.Height() / 10, 1)));
}

void CImageView::scrollBy(const CSize& offset)
{
    if (offset.cx || offset.cy) OnScrollBy(offset, false);
}

void CImageView::InvalidateDocumentRect(const CRect& rect)
{
    if (!GetSafeHwnd()) return;
    CRect r = rect;
    r.OffsetRect(-GetScrollPosition().x, -GetScrollPosition().y);
    InvalidateRect(&r);
}

// ---- Zoom ----

int CImageView::GetZoomPercent() const { return ImageViewZoom::GetZoomPercent(m_zoom, m_screenFactor); }
TObj::CUnicodeString CImageView::GetZoomText() const { return ImageViewZoom::GetZoomText(m_fitType, GetZoomPercent()); }
bool CImageView::CanZoomIn() const { return m_zoom < m_maxZoom; }
bool CImageView::CanZoomOut() const { return m_zoom > PercentToZoom(m_screenFactor, MIN_PERCENT); }

void CImageView::reportZoom()
{
    m_lastZoomText = GetZoomText();
    // The scale combo of the main frame shows the zoom; a view on its own has none.
    if (CMainFrame* frame = GetMainFrame()) frame->GetBars().SetScaleText(m_lastZoomText);
}

void CImageView::onZoomChanged()
{
    reportZoom();
    layoutPages();
    setScrollSizes();
    if (CPagePresentation* page = GetCurrentPage()) scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), page->GetFrameRect()));
    Invalidate();
}

void CImageView::ApplyFit(bool force)
{
    if (m_fitType == FIT_NORMAL) {
        onZoomChanged();
        return;
    }
    if (m_fitting) return;
    m_fitting = true;
    struct CGuard {
        bool& flag;
        ~CGuard() { flag = false; }
    } guard{m_fitting};
    CPagePresentation* page = GetCurrentPage();
    TOBJ_PRESUME(page);
    const CRect dots = page->Coordinates().ImageRectToLayout(page->GetImageRect());
    rational zoom = m_zoom;
    ComputeFitZoom(m_fitType, GetClientRect(), dots.Size(), m_maxZoom, zoom);
    if (zoom != m_zoom || force) {
        m_zoom = zoom;
        onZoomChanged();
    }
}

void CImageView::zoomTo(const rational& zoom, TZoomChange change, bool zoomGrew)
{
    CPagePresentation* page = GetCurrentPage();
    TOBJ_PRESUME(page);
    const CRect oldRect = page->GetRect();
    CRect common;
    const bool wasVisible = common.IntersectRect(oldRect, visibleArea());
    const TObj::CPoint remembered = page->Coordinates().ViewToLayout(visibleArea().CenterPoint());
    m_zoom = zoom;
    onZoomChanged();
    const CRect visible = visibleArea();
    switch (ChooseZoomMove(change, zoomGrew, oldRect.Width(), page->GetRect().Width(), visible.Width(), wasVisible)) {
    case ZM_Centre: scrollBy(CentreScroll(page->Coordinates().LayoutToView(remembered), visible)); break;
    case ZM_Align: scrollBy(AlignScroll(page->GetFrameRect(), visible)); break;
    case ZM_AlignAndShow:
        scrollBy(AlignScroll(page->GetFrameRect(), visible));
        scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), page->GetFrameRect()));
        break;
    }
    Invalidate();
}

void CImageView::ZoomIn(int steps)
{
    TOBJ_PRESUME(steps > 0 && GetCurrentPage());
    m_fitType = FIT_NORMAL;
    zoomTo(StepZoom(m_zoom, m_screenFactor, m_maxZoom, steps), ZC_StepIn, true);
}

void CImageView::ZoomOut(int steps)
{
    TOBJ_PRESUME(steps > 0 && GetCurrentPage());
    m_fitType = FIT_NORMAL;
    zoomTo(StepZoom(m_zoom, m_screenFactor, m_maxZoom, -steps), ZC_StepOut, false);
}

void CImageView::ApplyScale(int fitType, int percent)
{
    CPagePresentation* page = GetCurrentPage();
    TOBJ_PRESUME(page);
    const int oldFit = m_fitType;
    m_fitType = fitType;
    rational zoom = m_zoom;
    if (fitType == FIT_NORMAL) {
        zoom = std::min(PercentToZoom(m_screenFactor, percent), m_maxZoom);
        if (zoom == m_zoom) return;
    } else {
        if (fitType == oldFit) return;
        const CRect dots = page->Coordinates().ImageRectToLayout(page->GetImageRect());
        if (!ComputeFitZoom(fitType, GetClientRect(), dots.Size(), m_maxZoom, zoom)) return;
    }
    zoomTo(zoom, ZC_Preset, zoom > m_zoom);
}

bool CImageView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!(flags & MK_CONTROL) || delta == 0 || !GetCurrentPage()) {
        HandleScrollMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<unsigned short>(delta)), MAKELPARAM(point.x, point.y));
        return true;
    }
    const int steps = WheelZoomSteps(delta);
    if (steps > 0) ZoomIn(steps);
    else ZoomOut(-steps);
    GetShellSettings().LayoutScale = GetZoomPercent();
    return true;
}

void CImageView::OnSize(UINT, int, int)
{
    if (m_pages.IsEmpty()) return;
    const TObj::CPoint before = GetScrollPosition();
    ApplyFit(false);
    const TObj::CPoint after = GetScrollPosition();
    scrollBy(before - after);
}

// ---- Painting ----

void CImageView::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid() || m_painting) return;
    m_painting = true;
    struct CGuard {
        bool& flag;
        Ostra::CDC*& dc;
        ~CGuard() { flag = false, dc = nullptr; }
    } guard{m_painting, m_paintDC};
    if (!m_pages.IsEmpty() && m_stripRect.Size() != GetTotalSize()) setScrollSizes();
    PrepareDC(&dc);
    const CRect visible = visibleArea();
    dc.FillSolidRect(visible, GetSysColor(COLOR_BTNFACE));
    CRect clip;
    dc.GetClipBox(&clip);
    try {
        for (int i = 0; i < m_pageRects.Size(); i++) {
            CRect frame = m_pageRects[i];
            frame.InflateRect(17, 19, 1, 24);
            CRect common;
            if (common.IntersectRect(frame, clip)) paintPage(dc, i);
        }
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
    }
    if (GetLoadedCount() > LOADED_PAGE_LIMIT) DoIdleStep();
}

void CImageView::DrawPiece(const TObj::CPoint& at, const Image::CBitmap& piece)
{
    if (!m_paintDC) return;
    Ostra::CBitmap picture;
    if (picture.CreateFromPixels(piece.Width(), piece.Height(), piece.BitsPerPixel(), piece.Bits(), piece.Stride()))
        m_paintDC->DrawBitmap(picture, CRect(at, CSize(piece.Width(), piece.Height())));
}

void CImageView::paintPage(Ostra::CDC& dc, int index)
{
    CPagePresentation* page = GetPagePresentation(index);
    const CRect r = page->GetRect();
    const bool selected = page->IsSelected();
    CRect frame = r;
    frame.InflateRect(2, 2);
    dc.FillSolidRect(frame, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_3DSHADOW));

    m_paintDC = &dc;
    page->Renderer().EnsureRendered(this, page->Coordinates());
    Image::CBitmap* source = page->Renderer().GetBitmap();
    const size_t slot = static_cast<size_t>(index);
    if (source) {
        if (m_pictureSources[slot] != source || !m_pictures[slot]) {
            m_pictures[slot] = std::make_unique<Ostra::CBitmap>();
            m_pictures[slot]->CreateFromPixels(source->Width(), source->Height(), source->BitsPerPixel(), source->Bits(), source->Stride());
            m_pictureSources[slot] = source;
        }
        dc.DrawBitmap(*m_pictures[slot], CRect(r.TopLeft(), CSize(source->Width(), source->Height())));
    } else {
        dc.FillSolidRect(r, RGB(255, 255, 255));
    }
    if (!page->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked()) page->BuildLayers(m_viewMode, m_showMode);
    drawBoxes(dc, *page);
}

void CImageView::drawBoxes(Ostra::CDC& dc, CPagePresentation& page)
{
    CRect clip;
    dc.GetClipBox(&clip);
    dc.SelectStockObject(NULL_BRUSH);
    for (CPageLayers::TSlot slot : {CPageLayers::LS_Blocks, CPageLayers::LS_Elements}) {
        CLayoutPresentation* layer = page.GetLayer(slot);
        if (!layer) continue;
        // The first box ends up on top.
        for (int i = layer->GetCount() - 1; i >= 0; i--) {
            CBoxPresentation* box = layer->GetAt(i);
            CRect common;
            if (!box->IsVisible() || box->GetViewRegion().IsEmpty() || !common.IntersectRect(box->GetBoundingRect(), clip)) continue;
            CArray<TObj::CPoint> points;
            box->GetOutlinePoints(points);
            points.Add(points[0]);
            CPen pen(PS_INSIDEFRAME, box->GetPenWidth(), box->GetColor());
            CPen* old = dc.SelectObject(&pen);
            dc.Polyline(points.GetPtr(), points.Size());
            dc.SelectObject(old);
        }
    }
}

// ---- Idle loading ----

int CImageView::GetLoadedCount() const
{
    int count = 0;
    for (const auto& page : m_presentations) count += page && page->IsLoaded() ? 1 : 0;
    return count;
}

PageLoading::CStep CImageView::chooseIdleStep() const
{
    if (m_pages.IsEmpty() || m_pageRects.Size() != m_pages.Size()) return {};
    CArray<CPageLoadState> states;
    for (int i = 0; i < m_pages.Size(); i++) {
        const CPagePresentation* page = m_presentations[static_cast<size_t>(i)].get();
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
    const CRect visible = visibleArea();
    return PageLoading::ChooseIdleStep(PageLoading::CountLoaded(states), PageLoading::NextPageToLoad(states, visible),
        PageLoading::PageToUnload(states, visible, {}));
}

bool CImageView::DoIdleStep()
{
    const PageLoading::CStep step = chooseIdleStep();
    if (step.Kind == PageLoading::SK_None) return false;
    CPagePresentation* page = GetPagePresentation(step.Index);
    if (step.Kind == PageLoading::SK_Unload) {
        // The screen picture goes with the page's rendering: pages out of view hold no bitmaps.
        page->Unload();
        m_pictures[static_cast<size_t>(step.Index)].reset();
        m_pictureSources[static_cast<size_t>(step.Index)] = nullptr;
        return true;
    }
    try {
        page->BuildLayers(m_viewMode, m_showMode);
    } catch (const TObj::CException& e) {
        // The page has dropped what it built; it goes out of service and is not touched again.
        m_presentations[static_cast<size_t>(step.Index)].reset();
        TObj::Warning(e);
    }
    InvalidateDocumentRect(m_pageRects[step.Index]);
    return true;
}

void CImageView::OnIdleUpdate()
{
    if (!CImageViewUpdateLock::IsLocked() && chooseIdleStep().Kind != PageLoading::SK_None) PostMessage(BeginUpdateMessage());
}

LRESULT CImageView::OnBeginUpdate(WPARAM, LPARAM)
{
    while (!CImageViewUpdateLock::IsLocked() && !CMessageLoop::IsMessageWaiting()) {
        if (!DoIdleStep()) break;
        UpdateWindow();
    }
    return 0;
}
