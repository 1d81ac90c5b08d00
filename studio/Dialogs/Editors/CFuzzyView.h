#pragma once
// The graph of the fuzzy-interval editor: draws the model of CFuzzyGraph and forwards the mouse
// to it. Every change of the interval by the mouse, the read-out under the pointer and the end
// of the zoom-rectangle mode are handed to the owner through its callbacks.
#include <functional>
#include <vector>

#include "Layout/CFuzzyGraph.h"
#include "ostra/CDoubleBuffer.h"
#include "ostra/CFont.h"
#include "ostra/CWindow.h"

class CFuzzyView : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CFuzzyView(bool integerMode);

    bool Create(const Ostra::CRect& rect, Ostra::CWindow* parent, Ostra::UINT id);

    void SetInterval(const CFuzzyInterval& interval, bool recentre);
    CFuzzyInterval GetInterval() const { return m_graph.GetInterval(); }
    void SetIntegerMode(bool integerMode);
    void CenterInterval();
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void ZoomIn();
    void ZoomOut();
    void SetZoomRectMode(bool on);
    const CFuzzyGraph& GetGraph() const { return m_graph; }
    // A text the last painting wrote, and the rectangle it took.
    struct CDrawnText {
        TObj::CUnicodeString Text;
        Ostra::CRect Rect;
    };
    const std::vector<CDrawnText>& GetDrawnTexts() const { return m_drawnTexts; }

    std::function<void()> OnIntervalChanged;
    std::function<void(double value, double quality)> OnReadOut;
    std::function<void(bool on)> OnZoomRectModeChanged;

    void OnPaint();
    Ostra::BOOL OnEraseBkgnd(Ostra::CDC* dc);
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonUp(Ostra::UINT flags, Ostra::CPoint point);
    void OnKillFocus(Ostra::CWindow* newWindow);
    // With Ctrl held the wheel zooms: away from the user in, towards the user out.
    Ostra::BOOL OnMouseWheel(Ostra::UINT flags, short delta, Ostra::CPoint point);
    Ostra::BOOL OnSetCursor(Ostra::CWindow* window, Ostra::UINT hitTest, Ostra::UINT message);

private:
    CFuzzyGraph m_graph;
    Ostra::CDoubleBuffer m_buffer;
    Ostra::CFont m_axisFont, m_messageFont;
    Ostra::CPoint m_lastPoint;
    std::vector<CDrawnText> m_drawnTexts;

    void changed();
    void endDrag();
    void updateUnitFactor();
    void draw(Ostra::CDC& dc);
    void textOut(Ostra::CDC& dc, int x, int y, const TObj::CUnicodeString& text);
    Ostra::HCURSOR cursorFor(int hit) const;
    TObj::CUnicodeString valueText(double value) const;
};
