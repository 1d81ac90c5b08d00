#pragma once
// Selecting boxes by click and by rubber band, deleting them, and scrolling the view by hand.
// The selection is the boxes' active flag; a rubber band changes it live while it is dragged.
#include <map>

#include "Layout/CClickOperation.h"

// A plain click makes the box under it the only active one (nothing under it: none is);
// with Shift or Ctrl the box's active flag flips on the release. A press on one of several
// active boxes waits for the release, so that a drag from it moves them all.
class CBoxActivateOperation : public CClickOperation {
public:
    CBoxActivateOperation(IToolView* view, TObj::CPoint point, int keys);
    void Begin() override;
    void Finish() override;

private:
    bool m_toggle;
    bool m_deferred = false;
};

// Deletes the active boxes on the press (the delete tool has made the box under the mouse the
// only active one).
class CBoxDeleteOperation : public CClickOperation {
public:
    using CClickOperation::CClickOperation;
    void Begin() override;
    int GetCursor() const override { return 135; }
};

// The rubber band: plain replaces the selection with the boxes under the band, Shift adds them
// (and gives them back when the band leaves them), Ctrl toggles each box once.
class CSelectOperation : public CBoxDragOperation {
public:
    enum TMode { SM_Replace = 0, SM_Add = 1, SM_Toggle = 2 };
    CSelectOperation(IToolView* view, TObj::CPoint point, int keys);
    void Track(TObj::CPoint point, int keys) override;
    bool CanStart() override { return true; }
    int GetCursor() const override { return 157; }
    void ClampPoint(TObj::CPoint&) override {}
    void ClampImagePoint(TObj::CPoint&) override {}

private:
    int m_mode;
    // The boxes this drag took in, held so that a dropped layer cannot free them under it.
    std::map<const CBoxPresentation*, TObj::CPtr<CBoxPresentation>> m_taken;
};

// The same band; the release deletes the active boxes.
class CDragDeleteOperation : public CSelectOperation {
public:
    using CSelectOperation::CSelectOperation;
    void Finish() override;
    int GetCursor() const override { return 451; }
};

// Scrolls so that the document point pressed stays under the mouse.
class CHandDragOperation : public CDragOperation {
public:
    using CDragOperation::CDragOperation;
    void Track(TObj::CPoint point, int keys) override;
    bool CanStart() override { return true; }
    TObj::CUnicodeString GetStatusText() const override { return {}; }
    void GetFeedback(CToolFeedback&) const override {}
    void ClampPoint(TObj::CPoint&) override {}
};

// A rectangle of the page image for the view's logo sample requester; an empty one sends nothing.
class CLogoSampleOperation : public CBoxDragOperation {
public:
    // Without a requester the operation is an internal error.
    CLogoSampleOperation(IToolView* view, TObj::CPoint point, int keys);
    void Finish() override;
};

// The active boxes deleted, editable ones only: a read-only box among them stays as it is.
void DeleteEditableBoxes(const TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes);
