#pragma once
// The measure tool's drag and click: the measured rectangle (or point) goes to the measure
// window in layout dots; nothing is clamped, and no layout data changes.
#include "Layout/CClickOperation.h"

class CMeasureOperation : public CBoxDragOperation {
public:
    // A null window is an internal error.
    CMeasureOperation(IToolView* view, TObj::CPoint point, int keys, IMeasureWindow* window);
    void Begin() override;
    void Track(TObj::CPoint point, int keys) override;
    // With auto copy the rectangle's text goes to the clipboard; a refused copy is reported.
    void Finish() override;
    bool CanStart() override { return true; }
    int GetCursor() const override { return 302; }
    void ClampPoint(TObj::CPoint&) override {}
    void ClampImagePoint(TObj::CPoint&) override {}

private:
    IMeasureWindow* m_window;
};

class CMeasureClickOperation : public CClickOperation {
public:
    CMeasureClickOperation(IToolView* view, TObj::CPoint point, int keys, IMeasureWindow* window);
    void Begin() override;
    int GetCursor() const override { return 302; }

private:
    IMeasureWindow* m_window;
};
