#pragma once
// The bases of every mouse operation of the image view's tools. A tool prepares at most one
// click, one second-click and one drag operation for the point under the idle mouse; the tool
// base then begins, tracks, finishes or cancels them (CBaseTool). Operations never paint: the
// drag feedback is a list of closed outlines in document pixels that the view draws over the
// page picture, so a cancel leaves nothing behind.
#include <memory>

#include "Layout/IToolView.h"

// Closed outlines in document pixels, drawn with a dotted black pen.
using CToolFeedback = TObj::CArray<TObj::CArray<TObj::CPoint>>;
// A rectangle from one corner to the other, normalized, as a closed outline.
void AddFeedbackRect(CToolFeedback& feedback, const TObj::CRect& rect);
TObj::CRect GetFeedbackBounds(const CToolFeedback& feedback);

class CClickOperation {
public:
    // A null view is an internal error.
    CClickOperation(IToolView* view, TObj::CPoint point, int keys);
    virtual ~CClickOperation() = default;
    CClickOperation(const CClickOperation&) = delete;
    CClickOperation& operator=(const CClickOperation&) = delete;

    // On the press.
    virtual void Begin() {}
    // On the release.
    virtual void Finish() {}
    // The press turned into a drag, or the tool was left.
    virtual void Cancel() {}
    // A cursor resource id; 0 leaves the choice to the next candidate.
    virtual int GetCursor() const { return 0; }
    // The press point in user units of its page, "[x, y]".
    virtual TObj::CUnicodeString GetStatusText() const;

    IToolView* GetView() const { return m_view; }
    TObj::CPoint GetPoint() const { return m_point; }
    int GetKeys() const { return m_keys; }

protected:
    IToolView* m_view;
    TObj::CPoint m_point;
    int m_keys;
};

class CDragOperation {
public:
    // A null view is an internal error. The page under the press is the page of the whole drag:
    // the press may have switched the current page, and points of two pages never mix.
    CDragOperation(IToolView* view, TObj::CPoint point, int keys);
    virtual ~CDragOperation() = default;
    CDragOperation(const CDragOperation&) = delete;
    CDragOperation& operator=(const CDragOperation&) = delete;

    virtual void Begin() {}
    // Base: the point clamped by ClampPoint becomes the current point.
    virtual void Track(TObj::CPoint point, int keys);
    virtual void Finish() {}
    virtual void Cancel() {}
    // Base: the start point lies in GetBounds (right and bottom excluded).
    virtual bool CanStart();
    virtual int GetCursor() const { return 0; }
    // The dragged rectangle in user units of its page, "width x height".
    virtual TObj::CUnicodeString GetStatusText() const;
    // Base: the rubber band from the start to the current point.
    virtual void GetFeedback(CToolFeedback& feedback) const;
    virtual void ClampPoint(TObj::CPoint& point);
    // Base: the page strip.
    virtual TObj::CRect GetBounds();

    TObj::CPoint GetStartPoint() const { return m_start; }
    TObj::CPoint GetCurrentPoint() const { return m_current; }
    int GetKeys() const { return m_keys; }
    // The page under the press (the current page when the press is on none); null without pages.
    CPageLayers* GetPage() const { return m_page; }
    // The rectangle from the start to the current point, normalized, in layout dots of the page.
    TObj::CRect GetLayoutRect() const;
    TObj::CPoint ToLayout(TObj::CPoint point) const;

protected:
    IToolView* m_view;
    CPageLayers* m_page;
    TObj::CPoint m_start;
    TObj::CPoint m_current;
    int m_keys;
};

// A drag over a page image: the press and the mouse kept in image pixels of the press's page.
class CBoxDragOperation : public CDragOperation {
public:
    CBoxDragOperation(IToolView* view, TObj::CPoint point, int keys);

    // Base track, then the point received (not the clamped one) in image pixels, clamped by
    // ClampImagePoint.
    void Track(TObj::CPoint point, int keys) override;
    // Also the start lies in the image (right and bottom excluded).
    bool CanStart() override;
    virtual void ClampImagePoint(TObj::CPoint& point);
    // (0, 0, width, height) of the page image.
    virtual TObj::CRect GetImageBounds();

    TObj::CPoint GetStartImagePoint() const { return m_startImage; }
    TObj::CPoint GetCurrentImagePoint() const { return m_currentImage; }
    // From the start to the current image point, normalized.
    TObj::CRect GetImageRect() const;
    TObj::CPoint ToImage(TObj::CPoint point) const;
    // Image pixels of the page as document pixels.
    TObj::CPoint ImageToView(TObj::CPoint point) const;

protected:
    TObj::CPoint m_startImage;
    TObj::CPoint m_currentImage;
};
