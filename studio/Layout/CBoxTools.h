#pragma once
// The image view's tools. A box tool chooses its operations by what lies under the mouse: on an
// active editable box a drag edits it (its edge, a white gap's search area, a relation band) or
// moves the active boxes; elsewhere the drag is the tool's own (rubber band, new box, new
// element, part change), and a click selects.
#include "Layout/CBaseTool.h"

class CBoxGeneralTool : public CBaseTool {
public:
    // Capability bits of GetCapabilities.
    enum TCapabilities { TC_EdgeHandles = 1, TC_TableHandles = 2, TC_CtrlDragMoves = 4, TC_DragMoves = 8, TC_All = 15 };
    using CBaseTool::CBaseTool;

    void CreateOperations(TObj::CPoint point, int keys) override;
    virtual int GetCapabilities() const { return TC_All; }
    // The drag used where no box handle applies; none in the base.
    virtual std::unique_ptr<CDragOperation> CreateDragOperation(TObj::CPoint point, int keys, CBoxPresentation* box);
    // Base: selects the box under the press.
    virtual std::unique_ptr<CClickOperation> CreateClickOperation(TObj::CPoint point, int keys, CBoxPresentation* box);
    // A double click's operation; none in the base.
    virtual std::unique_ptr<CClickOperation> CreateSecondClickOperation(TObj::CPoint) { return nullptr; }

protected:
    // The edit of an active editable box that a drag from the point would make; null when the
    // point is on no handle and the box is not moved from there.
    std::unique_ptr<CDragOperation> createBoxDrag(TObj::CPoint point, int keys, CBoxPresentation* box);
    // The drag of the edited relation band's edge under the point; null when there is none.
    std::unique_ptr<CDragOperation> createRelationDrag(TObj::CPoint point, int keys, CBoxPresentation* box);
};

class CBoxSelectTool : public CBoxGeneralTool {
public:
    using CBoxGeneralTool::CBoxGeneralTool;
    bool IsEnabled() override;
    std::unique_ptr<CDragOperation> CreateDragOperation(TObj::CPoint point, int keys, CBoxPresentation* box) override;
};

// Adds a dragged rectangle to the one active box's outline, or cuts it out.
class CBoxPartChangeTool : public CBoxGeneralTool {
public:
    CBoxPartChangeTool(IToolView* view, int commandId, int kind) : CBoxGeneralTool(view, commandId), m_kind(kind) {}
    int GetCapabilities() const override { return TC_EdgeHandles | TC_TableHandles | TC_CtrlDragMoves; }
    std::unique_ptr<CDragOperation> CreateDragOperation(TObj::CPoint point, int keys, CBoxPresentation* box) override;

private:
    int m_kind;
};

// Draws a reference box for the object selected in the objects tree.
class CBoxCreateTool : public CBoxGeneralTool {
public:
    using CBoxGeneralTool::CBoxGeneralTool;
    // The reference or draft mode, and a selected object that can have a box of its own.
    bool IsEnabled() override;
    std::unique_ptr<CDragOperation> CreateDragOperation(TObj::CPoint point, int keys, CBoxPresentation* box) override;
    std::unique_ptr<CClickOperation> CreateSecondClickOperation(TObj::CPoint point) override;
};

// Draws a rectangle of which the template adjuster makes a new element or block. It shows its own
// choice of image objects, kept in "CreateElementObjectsMode".
class CCreateElementTool : public CBoxGeneralTool {
public:
    using CBoxGeneralTool::CBoxGeneralTool;
    // Pages are shown and the project has a template adjuster.
    bool IsEnabled() override;
    void Activate() override;
    void Deactivate() override;
    std::unique_ptr<CDragOperation> CreateDragOperation(TObj::CPoint point, int keys, CBoxPresentation* box) override;
    std::unique_ptr<CClickOperation> CreateSecondClickOperation(TObj::CPoint point) override;
};

// A click deletes the box under the mouse, which hovering has made the only active one; a drag
// deletes the boxes under its band.
class CBoxDeleteTool : public CBaseTool {
public:
    using CBaseTool::CBaseTool;
    void CreateOperations(TObj::CPoint point, int keys) override;
    void OnHover(TObj::CPoint point, int keys) override;
    int GetDefaultCursor() const override { return 160; }
};

// Measures rectangles and points into the measure window, open while the tool is.
class CBoxMeasureTool : public CBaseTool {
public:
    using CBaseTool::CBaseTool;
    bool IsEnabled() override { return GetView()->GetPageCount() > 0; }
    void Activate() override;
    void Deactivate() override;
    void CreateOperations(TObj::CPoint point, int keys) override;

private:
    IMeasureWindow* m_window = nullptr;
};

// Scrolls the view with the mouse.
class CHandTool : public CBaseTool {
public:
    using CBaseTool::CBaseTool;
    bool IsEnabled() override { return GetView()->GetPageCount() > 0; }
    int GetCursor() const override { return GetState() == TS_Dragging ? 456 : 455; }
    void GetFeedback(CToolFeedback&) const override {}
    // The mouse position in user units of the current page.
    TObj::CUnicodeString GetStatusText() const override;
    void CreateOperations(TObj::CPoint point, int keys) override;
};

// Cuts a logo sample for the view's requester; it has no name and stores no image objects.
class CLogoSampleTool : public CBaseTool {
public:
    using CBaseTool::CBaseTool;
    bool IsEnabled() override { return GetView()->GetPageCount() > 0; }
    // Leaving the tool ends the request.
    void Deactivate() override
    {
        SetActivated(false);
        GetView()->EndLogoSampleRequest();
    }
    void CreateOperations(TObj::CPoint point, int keys) override;
};
