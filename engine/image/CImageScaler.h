#pragma once
// Scales a page image by an exact fraction, row band by row band, so that a rendering can be
// handed out in pieces as it goes. Each output pixel is either the average of the source area
// it covers, weighted by exact overlap (smooth), or the source pixel under its centre (fast).
// Black and white and grey come out as 8-bit grey, colour as 24-bit.
#include <cstdint>
#include <vector>

#include "Image/CBitmap.h"
#include "teppaobj/CRect.h"

struct Pix;

namespace Image {

class CImageScaler {
public:
    CImageScaler(Pix* source, int64_t numerator, int64_t denominator, bool smooth);

    int OutputWidth() const { return m_outWidth; }
    int OutputHeight() const { return m_outHeight; }
    int OutputBitsPerPixel() const { return m_channels == 1 ? 8 : 24; }

    // Renders the output columns left..right-1 of the output rows top..bottom-1 into the
    // target, starting at its row targetRow.
    void RenderRows(int left, int right, int top, int bottom, CBitmap& target, int targetRow);

private:
    // The source pixels one output pixel takes along one axis.
    struct CSpan {
        int first = 0;
        int count = 0;
        int weightIndex = 0; // into the axis' weights
        uint32_t total = 0;  // sum of the weights
    };

    Pix* m_source;
    int m_srcWidth;
    int m_srcHeight;
    int m_depth;
    int m_channels;
    int64_t m_num;
    int64_t m_den;
    bool m_smooth;
    int m_outWidth;
    int m_outHeight;

    // Column spans of the current column range.
    int m_left = 0;
    int m_right = 0;
    std::vector<CSpan> m_columns;
    std::vector<uint32_t> m_columnWeights;
    int m_srcLeft = 0;
    int m_srcRight = 0;

    // Horizontal sums of recently used source rows, reused by neighbouring output rows.
    struct CCachedRow {
        int sourceRow = -1;
        std::vector<uint32_t> sums;
    };
    std::vector<CCachedRow> m_cache;
    std::vector<uint8_t> m_unpacked;

    CSpan span(int64_t index, int length, std::vector<uint32_t>& weights) const;
    void prepareColumns(int left, int right);
    const std::vector<uint32_t>& rowSums(int sourceRow);
    void unpackRow(int sourceRow);
};

} // namespace Image
