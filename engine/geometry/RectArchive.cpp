/*
 * Saves and restores rectangle lists; the two functions mirror each other, so a change in field
 * order or width must be made in both.
 */
#include "RectArchive.h"

#include <cstdint>

void WriteRects(TObj::CArchive& archive, std::span<const TObj::CRect> rects)
{
    archive.WriteSmallValue(static_cast<int>(rects.size()));
    for (const TObj::CRect& r : rects)
        archive << int32_t(r.left) << int32_t(r.top) << int32_t(r.right) << int32_t(r.bottom);
}

TObj::CArray<TObj::CRect> ReadRects(TObj::CArchive& archive)
{
    const int count = archive.ReadSmallValue();
    // 16 is the bytes of one rectangle, four 32-bit integers.
    archive.CheckCount(count, 16);
    TObj::CArray<TObj::CRect> rects;
    for (int i = 0; i < count; i++) {
        int32_t left, top, right, bottom;
        archive >> left >> top >> right >> bottom;
        rects.Add(TObj::CRect(left, top, right, bottom));
    }
    return rects;
}
