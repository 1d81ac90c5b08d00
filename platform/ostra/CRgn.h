#pragma once
// A region: a set of pixels built from rectangles, ellipses and polygons and their combinations.
#include <memory>

#include "ostra/DrawingDefs.h"

namespace Ostra {

struct CRgnState;

class CRgn {
public:
    CRgn();
    ~CRgn();
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;

    bool CreateRectRgn(int left, int top, int right, int bottom);
    bool CreateRectRgnIndirect(const CRect& rect) { return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom); }
    bool CreateEllipticRgn(int left, int top, int right, int bottom);
    bool CreatePolygonRgn(const CPoint* points, int count);
    // This region becomes a combination (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY) of the two
    // (the second is ignored for RGN_COPY). Returns the kind of the result or RGN_ERROR.
    int CombineRgn(const CRgn* first, const CRgn* second, int mode);
    void OffsetRgn(int dx, int dy);
    bool PtInRegion(int x, int y) const;
    bool PtInRegion(CPoint point) const { return PtInRegion(point.x, point.y); }
    int GetRgnBox(CRect* rect) const;
    bool IsValid() const;
    bool IsEmpty() const;

    CRgnState& State() const { return *m_state; }

private:
    std::unique_ptr<CRgnState> m_state;
};

} // namespace Ostra
