#pragma once
// Transient feedback of mouse tools (rubber bands, drop lines, drop marks on items) kept as state
// and drawn over the picture at the end of painting, instead of being XOR-ed onto the screen.
// Changing it reports the area to repaint; the picture below comes from a CDoubleBuffer.
#include <optional>

#include "ostra/CPen.h"

namespace Ostra {

class CDC;

class CFeedbackOverlay {
public:
    // Each setter returns the area to repaint (old and new feedback); empty when nothing changed.
    CRect SetRubberBand(const CRect& rect, COLORREF color = RGB(0, 0, 0));
    CRect SetDropLine(CPoint from, CPoint to, const CPen& pen = CPen(PS_DOT, 1, RGB(0, 128, 128)));
    CRect SetDropMark(const CRect& rect, COLORREF color = RGB(0, 0, 128));
    CRect Clear();

    bool IsEmpty() const { return !m_band && !m_line && !m_mark; }
    // The area the feedback covers now.
    CRect GetBounds() const;
    // Draws the feedback over what `dc` already shows.
    void Draw(CDC& dc) const;

private:
    struct CBand { CRect rect; COLORREF color; };
    struct CLine { CPoint from, to; CPen pen; };
    std::optional<CBand> m_band;
    std::optional<CLine> m_line;
    std::optional<CBand> m_mark;
};

} // namespace Ostra
