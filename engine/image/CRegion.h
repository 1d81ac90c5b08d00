#pragma once
// "Image.Region": an exact set of pixels kept as horizontal bands, top to bottom. Each band is a
// run of rows that share the same column intervals; touching bands with equal intervals are
// merged, so the form of a set is unique.
#include <vector>

#include "Image/IRegion.h"

namespace Image {

class CRegion : public IRegion {
public:
    struct CBand {
        int top;
        int bottom;
        std::vector<int> xs; // interval bounds: left0, right0, left1, right1, ... increasing
        bool operator==(const CBand&) const = default;
    };
    using CBands = std::vector<CBand>;

    void SetRect(const TObj::CRect& rect) override;
    void SetRects(const TObj::CArray<TObj::CRect>& rects) override;
    void Assign(const IRegion* source) override;
    void AddRect(const TObj::CRect& rect) override;
    TObj::CPtr<IRegion> Clone() const override;
    void GetRects(TObj::CArray<TObj::CRect>& rects) const override;
    TObj::CRect GetBoundingRect() const override;
    bool IsEmpty() const override { return m_bands.empty(); }
    void Offset(int dx, int dy) override;
    void Scale(int xNumerator, int xDenominator, int yNumerator, int yDenominator) override;
    void Unite(const IRegion* other) override;
    void Subtract(const IRegion* other) override;

    const CBands& Bands() const { return m_bands; }

    enum TOperation { OP_Union, OP_Difference };
    // The most rectangles (band intervals) a region may take. Rectangles laid as a staircase
    // make about n*n/2 of them; past this bound a region is refused (and keeps what it held)
    // rather than built for seconds in gigabytes. Real content of a page stays far below it.
    static constexpr size_t MaxIntervals = size_t(1) << 20;
    // The bands of a OP b; a result of more than MaxIntervals intervals raises ERR_IMG_REGION_TOO_COMPLEX.
    static CBands Combine(const CBands& a, const CBands& b, TOperation operation);

private:
    CBands m_bands;

    static CBands bandsOf(const IRegion* region);
};

} // namespace Image
