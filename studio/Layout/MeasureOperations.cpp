/*
 * Feeds the measure window from the mouse. A drag reports an empty rectangle at its start, then
 * the box after each move, and may copy the final one as text. A click reports a single point as
 * an empty rectangle.
 */
#include "Layout/MeasureOperations.h"

#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using TObj::CPoint;
using TObj::CRect;

CMeasureOperation::CMeasureOperation(IToolView* view, CPoint point, int keys, IMeasureWindow* window)
    : CBoxDragOperation(view, point, keys), m_window(window)
{
    // The pointer is kept and not deleted here, so the window must outlive the operation.
    TOBJ_PRESUME(window);
}

void CMeasureOperation::Begin()
{
    const CPoint p = ToLayout(m_start);
    m_window->SetMeasuredRect(CRect(p, p));
}

void CMeasureOperation::Track(CPoint point, int keys)
{
    // The base takes the new point first, since GetLayoutRect is read right after.
    CBoxDragOperation::Track(point, keys);
    m_window->SetMeasuredRect(GetLayoutRect());
}

void CMeasureOperation::Finish()
{
    if (!m_window->IsAutoCopy()) return;
    if (!m_view->CopyTextToClipboard(GetShellSettings().FormatUserUnitsRect(GetLayoutRect(), false)))
        TObj::GenerateCheck(TObj::CError("MSG_SH_CANT_COPY_TO_CLIPBOARD"));
}

CMeasureClickOperation::CMeasureClickOperation(IToolView* view, CPoint point, int keys, IMeasureWindow* window)
    : CClickOperation(view, point, keys), m_window(window)
{
    TOBJ_PRESUME(window);
}

void CMeasureClickOperation::Begin()
{
    CPageLayers* page = m_view->GetPageLayersAt(m_point);
    // A click beside the pages is measured in the current page's coordinates; with no page at all
    // the window is not called.
    if (!page) page = m_view->GetCurrentPageLayers();
    if (!page) return;
    const CPoint p = page->Coordinates().ViewToLayout(m_point);
    m_window->SetMeasuredRect(CRect(p, p));
}
