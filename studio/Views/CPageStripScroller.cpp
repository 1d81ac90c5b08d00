#include "Views/CPageStripScroller.h"

#include <algorithm>

#include "Layout/CPageStrip.h"
#include "Layout/PageStrip.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioShell.h"

using namespace Ostra;
using namespace ImageViewZoom;
using TObj::CArray;
using TObj::CPtr;
using TObj::rational;

void CPageStripScroller::StartZoom(const TObj::CSize& imageSize)
{
    m_screenFactor = ScreenFactor(GetScreenDpi());
    m_maxZoom = ComputeMaxZoom(m_screenFactor, &imageSize);
    m_zoom = NormalZoom(m_screenFactor, m_maxZoom, GetShellSettings().LayoutScale);
}

void CPageStripScroller::OnIdle()
{
    // The toolkit may take a scroll bar's room from the client area, or give it back, without a
    // size message: the fit and the rows would then be those of a width the view no longer has,
    // and a page fitted to the width could be scrolled sideways.
    const bool clientChanged = !m_host.GetStrip().IsEmpty() && m_host.GetClientArea().Size() != m_laidOutClient;
    if ((m_refitPending || clientChanged) && GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0) RefitZoom();
}

void CPageStripScroller::LayoutPages()
{
    CArray<PageStrip::CPageSource> sources;
    for (const CPtr<MorvathStudio::IPage>& page : m_host.GetStrip().GetPages()) {
        // The batch records each page's size, so laying out opens no image; a page it has no
        // record of yet is measured.
        MorvathStudio::IPageItem* item = page->GetPageItem();
        MorvathStudio::IBatch* batch = item ? item->GetBatch() : nullptr;
        CRect rect = batch ? batch->GetPageImageRect(item->GetPageNumber()) : CRect();
        int dpi = batch ? batch->GetPageResolution(item->GetPageNumber()) : 0;
        if (rect.IsRectEmpty() || dpi <= 0) {
            Image::IImageInfo* info = CPagePresentation::GetImage(page)->GetInfo();
            rect = CRect(0, 0, info->GetWidth(), info->GetHeight());
            dpi = info->GetXResolution();
        }
        sources.Add({rect, dpi, startsRow(item)});
    }
    m_laidOutClient = m_host.GetClientArea().Size();
    PageStrip::CStripLayout layout = PageStrip::LayoutPages(sources, m_zoom, m_laidOutClient.cx);
    m_host.GetStrip().ApplyLayout(layout, m_zoom);
}

void CPageStripScroller::SetScrollSizes()
{
    const CRect client = m_host.GetClientArea();
    if (client.IsRectEmpty()) return;
    m_host.SetScrollExtent(m_host.GetStrip().GetStripRect().Size(), CSize(1, 1), CSize(std::max(client.Width() / 10, 1), std::max(client.Height() / 10, 1)));
}

int CPageStripScroller::GetZoomPercent() const { return ImageViewZoom::GetZoomPercent(m_zoom, m_screenFactor); }

TObj::CUnicodeString CPageStripScroller::GetZoomText() const { return ImageViewZoom::GetZoomText(m_fitType, GetZoomPercent()); }

bool CPageStripScroller::CanZoomIn() const { return m_zoom < m_maxZoom; }

bool CPageStripScroller::CanZoomOut() const { return m_zoom > PercentToZoom(m_screenFactor, MIN_PERCENT); }

void CPageStripScroller::reportZoom()
{
    m_lastZoomText = GetZoomText();
    // The scale combo of the main frame shows the zoom; a view on its own has none.
    if (IStudioShell* shell = GetStudioShell()) shell->SetScaleText(m_lastZoomText);
}

void CPageStripScroller::OnZoomChanged()
{
    m_host.OnZoomPercentChanged(GetZoomPercent());
    reportZoom();
    LayoutPages();
    SetScrollSizes();
    if (CPagePresentation* page = m_host.GetStrip().GetCurrent()) m_host.ScrollBy(PageStrip::ScrollIntoViewOffset(m_host.GetVisibleArea(), page->GetFrameRect()));
    m_host.InvalidateView();
}

void CPageStripScroller::ApplyFit(bool force)
{
    if (m_fitType == FIT_NORMAL) {
        OnZoomChanged();
        return;
    }
    if (m_fitting) return;
    m_fitting = true;
    struct CGuard {
        bool& flag;
        ~CGuard() { flag = false; }
    } guard{m_fitting};
    CPagePresentation* page = m_host.GetStrip().GetCurrent();
    TOBJ_PRESUME(page);
    const CRect dots = page->Coordinates().ImageRectToLayout(page->GetImageRect());
    rational zoom = m_zoom;
    ComputeFitZoom(m_fitType, m_host.GetClientArea(), dots.Size(), m_maxZoom, zoom);
    if (zoom != m_zoom || force) {
        m_zoom = zoom;
        OnZoomChanged();
    }
}

void CPageStripScroller::zoomTo(const rational& zoom, TZoomChange change, bool zoomGrew)
{
    CPagePresentation* page = m_host.GetStrip().GetCurrent();
    TOBJ_PRESUME(page);
    const CRect oldRect = page->GetRect();
    CRect common;
    const bool wasVisible = common.IntersectRect(oldRect, m_host.GetVisibleArea());
    const TObj::CPoint remembered = page->Coordinates().ViewToLayout(m_host.GetVisibleArea().CenterPoint());
    m_zoom = zoom;
    OnZoomChanged();
    const CRect visible = m_host.GetVisibleArea();
    switch (ChooseZoomMove(change, zoomGrew, oldRect.Width(), page->GetRect().Width(), visible.Width(), wasVisible)) {
    case ZM_Centre: m_host.ScrollBy(CentreScroll(page->Coordinates().LayoutToView(remembered), visible)); break;
    case ZM_Align: m_host.ScrollBy(AlignScroll(page->GetFrameRect(), visible)); break;
    case ZM_AlignAndShow:
        m_host.ScrollBy(AlignScroll(page->GetFrameRect(), visible));
        m_host.ScrollBy(PageStrip::ScrollIntoViewOffset(m_host.GetVisibleArea(), page->GetFrameRect()));
        break;
    }
    m_host.InvalidateView();
}

void CPageStripScroller::ZoomIn(int steps)
{
    TOBJ_PRESUME(steps > 0 && m_host.GetStrip().GetCurrent());
    m_fitType = FIT_NORMAL;
    zoomTo(StepZoom(m_zoom, m_screenFactor, m_maxZoom, steps), ZC_StepIn, true);
}

void CPageStripScroller::ZoomOut(int steps)
{
    TOBJ_PRESUME(steps > 0 && m_host.GetStrip().GetCurrent());
    m_fitType = FIT_NORMAL;
    zoomTo(StepZoom(m_zoom, m_screenFactor, m_maxZoom, -steps), ZC_StepOut, false);
}

void CPageStripScroller::ApplyScale(int fitType, int percent)
{
    CPagePresentation* page = m_host.GetStrip().GetCurrent();
    TOBJ_PRESUME(page);
    const int oldFit = m_fitType;
    m_fitType = fitType;
    rational zoom = m_zoom;
    if (fitType == FIT_NORMAL) {
        zoom = std::min(PercentToZoom(m_screenFactor, percent), m_maxZoom);
        if (zoom == m_zoom) return;
    } else {
        // The same fit again changes nothing, but the combo shows the zoom it gives again.
        if (fitType == oldFit) return reportZoom();
        const CRect dots = page->Coordinates().ImageRectToLayout(page->GetImageRect());
        if (!ComputeFitZoom(fitType, m_host.GetClientArea(), dots.Size(), m_maxZoom, zoom)) return;
    }
    zoomTo(zoom, ZC_Preset, zoom > m_zoom);
}

bool CPageStripScroller::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!(flags & MK_CONTROL) || delta == 0 || !m_host.GetStrip().GetCurrent()) {
        m_host.ScrollWithWheel(flags, delta, point);
        return true;
    }
    const int steps = WheelZoomSteps(delta);
    if (steps > 0) ZoomIn(steps);
    else ZoomOut(-steps);
    GetShellSettings().LayoutScale = GetZoomPercent();
    return true;
}

void CPageStripScroller::OnSize()
{
    // While a splitter or the frame is dragged the view is resized on every step; the fit
    // follows the size the drag ends with, not each one on the way.
    if (GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0) {
        m_refitPending = true;
        return;
    }
    RefitZoom();
}

void CPageStripScroller::RefitZoom()
{
    m_refitPending = false;
    if (m_host.GetStrip().IsEmpty()) return;
    const TObj::CPoint before = m_host.GetScrollOrigin();
    // Rows break by the client width, so a new width lays the pages out again even at the same zoom.
    ApplyFit(m_host.GetClientArea().Size() != m_laidOutClient);
    const TObj::CPoint after = m_host.GetScrollOrigin();
    m_host.ScrollBy(before - after);
}

bool CPageStripScroller::startsRow(MorvathStudio::IPageItem* item) const
{
    // Documents start rows in a layout project whose batch stands in page-number order.
    CProject* project = GetCurrentProject();
    if (!item || !project || !project->GetEngineProject() || project->GetEngineProject()->GetProjectType() != MorvathStudio::PT_Layout)
        return false;
    if (GetShellSettings().BatchColumns.GetSortColumn() != 0) return false;
    int type = -1;
    switch (m_host.GetViewMode()) {
    case 0:
    case 3: type = item->GetMatchedPageType(); break;
    case 2: type = std::min(item->GetMatchedPageType(), item->GetReferencePageType()); break;
    default: type = item->GetReferencePageType(); break;
    }
    return type == 1 || type == -1;
}
