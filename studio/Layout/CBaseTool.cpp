/*
 * Turns mouse events into click, second click and drag operations through a small state machine.
 * While the tool is idle, each mouse move rebuilds the operations for the point under the mouse,
 * so cursor and status text can tell beforehand what a press would do. A press begins a click if
 * one is offered and otherwise a drag; moving far enough with a click pending cancels it and tries
 * the drag. Finishing or cancelling moves the operation out of the tool and returns to idle before
 * the operation runs.
 */
#include "Layout/CBaseTool.h"

#include <cstdlib>

#include "Shared/CShellSettings.h"

using TObj::CPoint;
using TObj::CUnicodeString;

CBaseTool::CBaseTool(IToolView* view, int commandId) : m_view(view), m_commandId(commandId) { TOBJ_PRESUME(view); }

CBaseTool::~CBaseTool()
{
    m_drag.reset();
    m_secondClick.reset();
    m_click.reset();
}

bool CBaseTool::IsEnabled()
{
    const int mode = m_view->GetViewMode();
    return m_view->GetPageCount() > 0 && (mode == 1 || mode == 4);
}

void CBaseTool::Activate()
{
    m_view->SetImageObjectMask(static_cast<unsigned>(GetShellSettings().SelectElementObjectsMode));
    m_activated = true;
}

void CBaseTool::Deactivate()
{
    // Without an Activate before it, this call must not overwrite the stored mask with whatever
    // the view holds; a repeated call does nothing either.
    if (!m_activated) return;
    GetShellSettings().SelectElementObjectsMode = m_view->GetImageObjectMask();
    m_activated = false;
}

void CBaseTool::SetOperations(std::unique_ptr<CClickOperation> click, std::unique_ptr<CClickOperation> secondClick,
    std::unique_ptr<CDragOperation> drag)
{
    // Operations replaced here are destroyed without a Cancel, so a running one has to be finished
    // or cancelled first.
    m_click = std::move(click);
    m_secondClick = std::move(secondClick);
    m_drag = std::move(drag);
}

// ---- The state machine ----

void CBaseTool::beginClick()
{
    TOBJ_PRESUME(m_state == TS_Idle && m_click);
    m_click->Begin();
    m_state = TS_ClickPending;
}

void CBaseTool::beginSecondClick()
{
    TOBJ_PRESUME(m_state == TS_Idle && m_secondClick);
    m_secondClick->Begin();
    m_state = TS_SecondClickPending;
}

bool CBaseTool::beginDrag()
{
    TOBJ_PRESUME(m_state == TS_Idle);
    // A missing or refused drag leaves the state idle, and the next mouse move hovers again.
    if (!m_drag || !m_drag->CanStart()) return false;
    m_drag->Begin();
    m_state = TS_Dragging;
    return true;
}

void CBaseTool::trackDrag(CPoint point, int keys)
{
    TOBJ_PRESUME(m_state == TS_Dragging && m_drag);
    m_drag->Track(point, keys);
}

// The operation leaves the tool before it runs: what it does may select another tool or cancel
// this one, and must not find itself half finished.
void CBaseTool::finishClick()
{
    TOBJ_PRESUME(m_state == TS_ClickPending || m_state == TS_SecondClickPending);
    // Just the pending operation is taken; the other click and the drag stay until the next hover
    // replaces them.
    std::unique_ptr<CClickOperation> op = std::move(m_state == TS_ClickPending ? m_click : m_secondClick);
    m_state = TS_Idle;
    if (op) op->Finish();
}

void CBaseTool::finishDrag()
{
    TOBJ_PRESUME(m_state == TS_Dragging && m_drag);
    std::unique_ptr<CDragOperation> op = std::move(m_drag);
    m_state = TS_Idle;
    op->Finish();
}

void CBaseTool::cancelClick()
{
    TOBJ_PRESUME(m_state == TS_ClickPending || m_state == TS_SecondClickPending);
    m_state = TS_Idle;
    // Both clicks are cancelled, including the one that was not begun, so Cancel has to work
    // without a Begin. The drag is left in place because OnMouseMove may start it next.
    std::unique_ptr<CClickOperation> click = std::move(m_click), second = std::move(m_secondClick);
    if (click) click->Cancel();
    if (second) second->Cancel();
}

void CBaseTool::cancelDrag()
{
    TOBJ_PRESUME(m_state == TS_Dragging && m_drag);
    std::unique_ptr<CDragOperation> op = std::move(m_drag);
    m_state = TS_Idle;
    op->Cancel();
}

void CBaseTool::startDragAt(CPoint point, int keys)
{
    // The first Track follows Begin at once, so the drag knows the mouse position before any
    // further move.
    if (beginDrag()) trackDrag(point, keys);
}

void CBaseTool::OnHover(CPoint point, int keys)
{
    TOBJ_PRESUME(m_state == TS_Idle);
    SetOperations(nullptr, nullptr, nullptr);
    CreateOperations(point, keys);
}

// ---- Mouse events ----

void CBaseTool::OnLButtonDown(CPoint point, int keys)
{
    // A press can arrive with an operation still open, for instance when the button's release
    // never reached the tool. OnHover presumes the idle state, so the old operation is cancelled
    // first.
    if (m_state != TS_Idle) CancelOperation();
    OnHover(point, keys);
    m_down = point;
    if (m_click) beginClick();
    else startDragAt(point, keys);
}

void CBaseTool::OnLButtonDblClk(CPoint point, int keys)
{
    if (m_state != TS_Idle) CancelOperation();
    OnHover(point, keys);
    m_down = point;
    // The double click follows a complete press and release, so the first click has normally run
    // already. Without a second click operation the press counts as an ordinary one.
    if (m_secondClick) beginSecondClick();
    else if (m_click) beginClick();
    else startDragAt(point, keys);
}

void CBaseTool::OnMouseMove(CPoint point, int keys)
{
    switch (m_state) {
    case TS_Idle:
        OnHover(point, keys);
        break;
    case TS_ClickPending:
    case TS_SecondClickPending:
        // Reaching the threshold on one axis is enough. If it were 4, an offset of (3,3) would
        // remain a click and (4,0) would become a drag.
        if (std::abs(point.x - m_down.x) < DRAG_THRESHOLD && std::abs(point.y - m_down.y) < DRAG_THRESHOLD) break;
        cancelClick();
        startDragAt(point, keys);
        break;
    case TS_Dragging:
        trackDrag(point, keys);
        break;
    }
}

void CBaseTool::OnLButtonUp(CPoint point, int keys)
{
    switch (m_state) {
    case TS_Idle:
        break;
    case TS_ClickPending:
    case TS_SecondClickPending:
        finishClick();
        break;
    case TS_Dragging:
        // The release point is tracked too, so the drag finishes where the button went up and not
        // at the last move.
        trackDrag(point, keys);
        finishDrag();
        break;
    }
    // Finishing may have started something else (another tool is selected by then).
    if (m_state == TS_Idle) OnHover(point, keys);
}

void CBaseTool::CancelOperation()
{
    if (m_state == TS_ClickPending || m_state == TS_SecondClickPending) cancelClick();
    else if (m_state == TS_Dragging) cancelDrag();
}

void CBaseTool::DropOperations()
{
    // Cancelling reaches just what has begun; operations merely offered by the last hover are
    // dropped by the next line.
    CancelOperation();
    SetOperations(nullptr, nullptr, nullptr);
}

// ---- Queries ----

int CBaseTool::GetCursor() const
{
    switch (m_state) {
    case TS_Idle:
        // A cursor of 0 means the operation has no wish of its own. The first other value wins, in
        // the order click, second click, drag.
        for (int cursor : {m_click ? m_click->GetCursor() : 0, m_secondClick ? m_secondClick->GetCursor() : 0,
                 m_drag ? m_drag->GetCursor() : 0})
            if (cursor != 0) return cursor;
        break;
    case TS_ClickPending:
    case TS_SecondClickPending: {
        const CClickOperation* pending = m_state == TS_ClickPending ? m_click.get() : m_secondClick.get();
        TOBJ_PRESUME(pending);
        if (const int cursor = pending->GetCursor()) return cursor;
        // A pending click without a cursor shows that of the drag it may still turn into.
        if (m_drag && m_drag->GetCursor() != 0) return m_drag->GetCursor();
        break;
    }
    case TS_Dragging:
        TOBJ_PRESUME(m_drag);
        if (const int cursor = m_drag->GetCursor()) return cursor;
        break;
    }
    return GetDefaultCursor();
}

CUnicodeString CBaseTool::GetStatusText() const
{
    // The drag's text appears just while dragging; an idle tool that offers nothing but a drag
    // answers an empty text.
    if (m_state == TS_Dragging) {
        TOBJ_PRESUME(m_drag);
        return m_drag->GetStatusText();
    }
    if (m_click) return m_click->GetStatusText();
    if (m_secondClick) return m_secondClick->GetStatusText();
    return {};
}

void CBaseTool::GetFeedback(CToolFeedback& feedback) const
{
    // A pending click draws no feedback: neither branch applies to it.
    if (m_state == TS_Idle) GetHoverFeedback(feedback);
    else if (m_state == TS_Dragging && m_drag) m_drag->GetFeedback(feedback);
}
