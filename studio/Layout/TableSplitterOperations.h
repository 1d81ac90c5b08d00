#pragma once
// The tools and operations that edit a table block's reference box: adding a vertical or a
// horizontal splitter and deleting one by a click, selecting a part of the block by a click, and
// dragging a splitter or the block's outline. Operations hold their box and splitter by counted
// reference and write nothing when the box's layer went away meanwhile.
#include "Layout/BoxGeometryOperations.h"
#include "Layout/CAlterableTableBlockBox.h"
#include "Layout/CBaseTool.h"

enum TTableToolCommand { TOOL_ADD_VERTICAL_SPLITTER = 40265, TOOL_ADD_HORIZONTAL_SPLITTER = 40266, TOOL_DELETE_SPLITTER = 40267 };

// The table block's box under a document point, or null.
CAlterableTableBlockBox* TableBlockAt(IToolView* view, TObj::CPoint point);

// Base of the three splitter tools: only in the reference mode; hovering makes the table block
// under the mouse the only active box, and empty page deactivates every box.
class CTableBlockTool : public CBaseTool {
public:
    using CBaseTool::CBaseTool;
    bool IsEnabled() override;
    void OnHover(TObj::CPoint point, int keys) override;
    int GetDefaultCursor() const override { return 160; }
};

class CAddVerticalSplitterTool : public CTableBlockTool {
public:
    using CTableBlockTool::CTableBlockTool;
    void CreateOperations(TObj::CPoint point, int keys) override;
    void GetHoverFeedback(CToolFeedback& feedback) const override;
};

class CAddHorizontalSplitterTool : public CTableBlockTool {
public:
    using CTableBlockTool::CTableBlockTool;
    void CreateOperations(TObj::CPoint point, int keys) override;
    void GetHoverFeedback(CToolFeedback& feedback) const override;
};

class CDeleteSplitterTool : public CTableBlockTool {
public:
    using CTableBlockTool::CTableBlockTool;
    void CreateOperations(TObj::CPoint point, int keys) override;
};

class CAddSplitterOperation : public CClickOperation {
public:
    // A null box or an orientation other than 1 or 2 is an internal error.
    CAddSplitterOperation(IToolView* view, TObj::CPoint point, int keys, CAlterableTableBlockBox* box, int orientation);
    void Finish() override;
    int GetCursor() const override { return m_orientation == SO_Horizontal ? 447 : 448; }
    // A line through the press across the box.
    void GetFeedback(CToolFeedback& feedback) const;

private:
    TObj::CPtr<CAlterableTableBlockBox> m_box;
    int m_orientation;
};

class CDeleteSplitterOperation : public CClickOperation {
public:
    // No splitter under the press is an internal error.
    CDeleteSplitterOperation(IToolView* view, TObj::CPoint point, int keys, CAlterableTableBlockBox* box);
    void Finish() override;
    int GetCursor() const override { return m_orientation == SO_Horizontal ? 452 : 453; }

private:
    TObj::CPtr<CAlterableTableBlockBox> m_box;
    TObj::CPtr<CSplitterShape> m_splitter;
    int m_orientation;
};

class CSelectTableColumnOperation : public CClickOperation {
public:
    CSelectTableColumnOperation(IToolView* view, TObj::CPoint point, int keys, CAlterableTableBlockBox* box);
    void Finish() override;

private:
    TObj::CPtr<CAlterableTableBlockBox> m_box;
};

// Drags the splitter under the press; the release moves it, and with it the edges of the columns
// it bounds.
class CMoveSplitterOperation : public CBoxDragOperation {
public:
    // No splitter under the press is an internal error.
    CMoveSplitterOperation(IToolView* view, TObj::CPoint point, int keys, CAlterableTableBlockBox* box);
    void Finish() override;
    bool CanStart() override;
    int GetCursor() const override { return m_orientation == SO_Horizontal ? 138 : 141; }
    // The splitter where it is and where it would go, across the box.
    void GetFeedback(CToolFeedback& feedback) const override;
    // Only the splitter's own limits; the page's do not apply.
    void ClampImagePoint(TObj::CPoint& point) override;
    CSplitterShape* GetSplitter() const { return m_splitter; }

private:
    TObj::CPtr<CAlterableTableBlockBox> m_box;
    TObj::CPtr<CSplitterShape> m_splitter;
    int m_orientation;
};

// A resize of the block's outline whose edges stop 20 pixels before the inner splitters.
class CResizeTableOperation : public CResizeOperation {
public:
    // The box must be a table block's reference box (internal error otherwise).
    CResizeTableOperation(IToolView* view, TObj::CPoint point, int keys, CBoxPresentation* box);
    void ClampImagePoint(TObj::CPoint& point) override;
};
