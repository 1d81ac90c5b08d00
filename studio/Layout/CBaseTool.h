#pragma once
// A mouse tool of the image view: a state machine over the three operations it prepares for the
// point under the idle mouse (a click, a second click, a drag). The view hands it plain events
// in document pixels with the key state (CK_Shift, CK_Ctrl, CK_Alt); the tool answers with its
// cursor, its status text and the feedback to draw. Finished and cancelled operations are
// deleted at once, and only an idle hover replaces the prepared ones.
#include <memory>

#include "Layout/CClickOperation.h"

// The cursor of the view when no tool or operation asks for another.
constexpr int DEFAULT_TOOL_CURSOR = 157;
// A press turns into a drag once the mouse is this many view pixels away on either axis.
constexpr int DRAG_THRESHOLD = 4;

class CBaseTool {
public:
    enum TState { TS_Idle = 0, TS_ClickPending = 1, TS_SecondClickPending = 2, TS_Dragging = 3 };

    // A null view is an internal error.
    CBaseTool(IToolView* view, int commandId);
    virtual ~CBaseTool();
    CBaseTool(const CBaseTool&) = delete;
    CBaseTool& operator=(const CBaseTool&) = delete;

    // Base: pages are shown and the view is in the reference (1) or draft (4) mode.
    virtual bool IsEnabled();
    virtual int GetCursor() const;
    // Idle: the hover feedback; dragging: the drag's feedback; nothing while a click is pending.
    virtual void GetFeedback(CToolFeedback& feedback) const;
    // Base: the view shows the image objects of the setting "SelectElementObjectsMode".
    virtual void Activate();
    // Base: the view's image objects go back into "SelectElementObjectsMode"; only once.
    virtual void Deactivate();
    virtual TObj::CUnicodeString GetStatusText() const;
    // The operations a press at the point would run.
    virtual void CreateOperations(TObj::CPoint point, int keys) = 0;
    // Idle only: the operations are made anew for the point.
    virtual void OnHover(TObj::CPoint point, int keys);
    virtual void GetHoverFeedback(CToolFeedback&) const {}
    virtual int GetDefaultCursor() const { return DEFAULT_TOOL_CURSOR; }

    void OnLButtonDown(TObj::CPoint point, int keys);
    void OnLButtonUp(TObj::CPoint point, int keys);
    void OnLButtonDblClk(TObj::CPoint point, int keys);
    void OnMouseMove(TObj::CPoint point, int keys);
    // A pending click or a drag is cancelled; nothing when idle.
    void CancelOperation();
    // All three operations deleted (a running one is cancelled first).
    void DropOperations();
    bool IsBusy() const { return m_state != TS_Idle; }
    // Between Activate and Deactivate.
    bool IsActivated() const { return m_activated; }
    TState GetState() const { return m_state; }
    int GetCommandId() const { return m_commandId; }
    IToolView* GetView() const { return m_view; }
    CClickOperation* GetClickOperation() const { return m_click.get(); }
    CClickOperation* GetSecondClickOperation() const { return m_secondClick.get(); }
    CDragOperation* GetDragOperation() const { return m_drag.get(); }

protected:
    void SetOperations(std::unique_ptr<CClickOperation> click, std::unique_ptr<CClickOperation> secondClick,
        std::unique_ptr<CDragOperation> drag);
    void SetActivated(bool activated) { m_activated = activated; }

private:
    std::unique_ptr<CClickOperation> m_click;
    std::unique_ptr<CClickOperation> m_secondClick;
    std::unique_ptr<CDragOperation> m_drag;
    IToolView* m_view;
    TState m_state = TS_Idle;
    int m_commandId;
    TObj::CPoint m_down;
    bool m_activated = false;

    void beginClick();
    void beginSecondClick();
    bool beginDrag();
    void trackDrag(TObj::CPoint point, int keys);
    void finishClick();
    void finishDrag();
    void cancelClick();
    void cancelDrag();
    // A press with no click operation starts the drag at once.
    void startDragAt(TObj::CPoint point, int keys);
};
