#pragma once
// A press on an active box and the drag that follows. On the moving edge of an edited relation's
// band the drag moves that edge, and the release gives the relation's new offset. On an editable
// box, inside the outline the drag moves the box, on an edge or a corner it drags that part of
// the outline, and the release writes the new outline into the engine box once. The dragged
// shape is kept in layout dots as the feedback to draw.
#include "Layout/CBoxPresentation.h"
#include "MorvathStudio/LayoutRecords.h"

class CBoxEditOperation {
public:
    enum TState { OS_Idle, OS_Pressed, OS_Dragging };
    enum TKind { EK_Move, EK_Outline, EK_Relation };

    // Starts on a press at a point in layout dots. False (and idle) when the box is read-only,
    // not active, or neither its outline nor its inside is under the point. The drag starts once
    // the mouse has gone further than the threshold.
    bool Press(CBoxPresentation* box, TObj::CPoint point, TObj::CSize tolerance, TObj::CSize threshold);
    // True when the feedback changed. The point is clamped to the page image.
    bool MoveTo(TObj::CPoint point);
    // Writes the edit into the engine box; false when no drag took place (a click).
    bool Release(TObj::CPoint point);
    void Cancel();

    TState GetState() const { return m_state; }
    TKind GetKind() const { return m_kind; }
    CBoxPresentation* GetBox() const { return m_box; }
    // The outline (or band) as it would be after the release, in layout dots.
    const CBoxRegion& GetFeedback() const { return m_feedback; }
    // After a release of a relation drag: the index of the relation in the view's edited list and
    // its new offset.
    int GetRelationIndex() const { return m_relationIndex; }
    int GetRelationOffset() const { return m_relationOffset; }

private:
    TObj::CPtr<CBoxPresentation> m_box;
    TState m_state = OS_Idle;
    TKind m_kind = EK_Move;
    TObj::CPoint m_start;
    TObj::CPoint m_last;
    TObj::CSize m_tolerance;
    TObj::CSize m_threshold;
    TObj::CRect m_pageDots;
    CBoxRegion m_feedback;
    int m_relationIndex = -1;
    int m_relationOffset = 0;
    TObj::CRect m_band;

    TObj::CPoint clamp(TObj::CPoint point) const;
    const CRelation& relation() const;
};

// The outline moved by an offset.
CBoxRegion OffsetRegion(const CBoxRegion& region, TObj::CSize offset);
