#pragma once
// Drags that change the geometry of editable boxes: moving every active box, dragging an edge or
// a corner of an outline, a white gap's search area, an edited relation's band, adding or cutting
// a rectangle, and a corner inserted by a Shift-click. All work in image pixels of the press's
// page; the box is written once, on the release, and then reloads itself from the engine.
#include "Layout/CAlterableTemplateObjectBox.h"
#include "Layout/CClickOperation.h"

// Moves the active editable boxes of the page together; the offset is clamped once, for all of
// them, so that none (nor a white gap's search area) leaves the page image.
class CMoveOperation : public CBoxDragOperation {
public:
    using CBoxDragOperation::CBoxDragOperation;
    void Finish() override;
    int GetCursor() const override { return 136; }
    void GetFeedback(CToolFeedback& feedback) const override;
    void ClampImagePoint(TObj::CPoint& point) override;

private:
    void collectMoved(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) const;
};

// Drags the edge or corner of the outline under the press.
class CResizeOperation : public CBoxDragOperation {
public:
    // A null or read-only box is an internal error.
    CResizeOperation(IToolView* view, TObj::CPoint point, int keys, CBoxPresentation* box);
    void Track(TObj::CPoint point, int keys) override;
    void Finish() override;
    bool CanStart() override;
    int GetCursor() const override;
    TObj::CUnicodeString GetStatusText() const override;
    void GetFeedback(CToolFeedback& feedback) const override;
    TObj::CRect GetBounds() override;
    const CBoxRegion& GetWorkingOutline() const { return m_outline; }

protected:
    TObj::CPtr<CBoxPresentation> m_box;
    CBoxRegion m_outline;
    mutable int m_cursor = 0;
};

// Drags the top or bottom edge of a horizontal white gap's search area (left or right of a
// vertical one); the area never shrinks inside the gap.
class CSearchAreaResizeOperation : public CBoxDragOperation {
public:
    CSearchAreaResizeOperation(IToolView* view, TObj::CPoint point, int keys, CAlterableWhiteGapBox* box);
    void Begin() override;
    void Track(TObj::CPoint point, int keys) override;
    void Finish() override;
    bool CanStart() override;
    int GetCursor() const override { return m_cursor; }
    TObj::CUnicodeString GetStatusText() const override;
    void GetFeedback(CToolFeedback& feedback) const override;
    TObj::CRect GetBounds() override;
    void ClampImagePoint(TObj::CPoint& point) override;
    const TObj::CRect& GetRect() const { return m_rect; }

private:
    TObj::CPtr<CAlterableWhiteGapBox> m_box;
    TObj::CRect m_rect;
    int m_cursor;
    int m_edge;
};

// Drags the moving edge of an edited relation's band; the release hands the new offset to
// whoever edits the relation.
class CRelationResizeOperation : public CBoxDragOperation {
public:
    // `relation` indexes the view's edited relations; it must target the box, in the reference
    // mode (internal errors otherwise).
    CRelationResizeOperation(IToolView* view, TObj::CPoint point, int keys, CTemplateObjectBox* box, int relation);
    void Begin() override;
    void Track(TObj::CPoint point, int keys) override;
    void Finish() override;
    bool CanStart() override;
    int GetCursor() const override { return m_cursor; }
    TObj::CUnicodeString GetStatusText() const override;
    void GetFeedback(CToolFeedback& feedback) const override;
    TObj::CRect GetBounds() override;

private:
    TObj::CPtr<CTemplateObjectBox> m_box;
    int m_relation;
    TObj::CRect m_rect;
    int m_cursor;

    const CRelation& relation() const;
    int newOffset() const;
};

// Adds the dragged rectangle to the box's outline (kind 0) or cuts it out (kind 1; a rectangle
// covering the whole box deletes it). A rectangle that misses the box changes nothing.
class CPartChangeOperation : public CBoxDragOperation {
public:
    enum TKind { PK_Add = 0, PK_Remove = 1 };
    CPartChangeOperation(IToolView* view, TObj::CPoint point, int keys, int kind, CBoxPresentation* box);
    void Begin() override;
    void Finish() override;
    int GetCursor() const override;
    void GetFeedback(CToolFeedback& feedback) const override;

private:
    int m_kind;
    TObj::CPtr<CBoxPresentation> m_box;
};

// Shift-click on an outline: a corner is inserted where the press is.
class CBoxDivideOperation : public CClickOperation {
public:
    using CClickOperation::CClickOperation;
    void Begin() override;
    int GetCursor() const override { return 158; }
};

// The cursor for a part code of CBoxRegion::HitTest and DragOutline.
int GetOutlinePartCursor(int part);
