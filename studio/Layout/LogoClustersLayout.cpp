/*
 * Scales cluster pictures to screen size, places them in wrapping rows and finds which one lies
 * under a point. SetSizes comes first, as it drops the caption widths; SetCaptionWidths follows,
 * and then Arrange, which reads both. Until Arrange runs, the rectangles sit at the origin and the
 * bounds are empty. Drawing and hit testing read the same stored rectangles, so a change of sizes,
 * captions or window width needs another Arrange.
 */
#include "Layout/LogoClustersLayout.h"

#include <algorithm>
#include <cstdint>

using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {

// screenDpi × pixels ÷ imageDpi in 64 bits, halves away from zero, within 1..MaxSide.
int scaledSide(int pixels, int imageDpi, int screenDpi)
{
    const int64_t product = static_cast<int64_t>(std::max(pixels, 0)) * screenDpi;
    // Doubling both terms rounds in integers: 3 pixels at 192 dpi on a 96 dpi screen give (576 +
    // 192) / 384 = 2 for an exact 1.5.
    const int64_t rounded = (2 * product + imageDpi) / (2 * static_cast<int64_t>(imageDpi));
    // Clamped while still 64 bits wide, so the cast cannot cut off high bits.
    return static_cast<int>(std::clamp<int64_t>(rounded, 1, CLogoClustersLayout::MaxSide));
}

} // namespace

CSize CLogoClustersLayout::ThumbnailSize(CSize pixels, int imageDpi, int screenDpi)
{
    if (screenDpi <= 0) screenDpi = 96;
    // Unknown resolution: the picture is shown pixel for pixel.
    if (imageDpi <= 0) imageDpi = screenDpi;
    return CSize(scaledSide(pixels.cx, imageDpi, screenDpi), scaledSide(pixels.cy, imageDpi, screenDpi));
}

void CLogoClustersLayout::SetSizes(const std::vector<CSize>& sizes)
{
    m_rects.clear();
    m_captionWidths.clear();
    for (const CSize& size : sizes) m_rects.emplace_back(CPoint(0, 0), size);
    m_bounds.SetRectEmpty();
}

void CLogoClustersLayout::SetCaptionWidths(const std::vector<int>& widths) { m_captionWidths = widths; }

int CLogoClustersLayout::cellWidth(size_t index) const
{
    const int caption = index < m_captionWidths.size() ? m_captionWidths[index] : 0;
    // An overlong caption is capped at MaxSide; an index without a thumbnail makes at() throw.
    return std::max(m_rects.at(index).Width(), std::min(caption, MaxSide));
}

void CLogoClustersLayout::Clear()
{
    m_rects.clear();
    m_captionWidths.clear();
    m_bounds.SetRectEmpty();
}

void CLogoClustersLayout::Arrange(int width)
{
    int x = 0, y = 0, rowHeight = 0;
    CRect bounds;
    for (size_t i = 0; i < m_rects.size(); i++) {
        CRect& rect = m_rects[i];
        const CSize size = rect.Size();
        // With width 250 and cells of 100, the second needs 110 + 100 + 20 = 230 and stays; the
        // third needs 340 and wraps.
        const int cell = cellWidth(i);
        // A cell that would come closer than the margin to the right edge opens a row; the
        // first of a row stays however narrow the window.
        if (x > 0 && static_cast<int64_t>(width) < static_cast<int64_t>(x) + cell + 2 * Margin) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        // Only the position changes, so Arrange can be repeated for a new width.
        rect = CRect(CPoint(x + Margin, y + RowTop), size);
        x += cell + Margin;
        bounds |= CRect(rect.left, rect.top, rect.left + cell, rect.bottom);
        // Includes RowTop, so y moves on by the tallest picture plus its caption space.
        rowHeight = std::max(rowHeight, size.cy + RowTop);
    }
    // The first picture starts at (10, 25), so growing by these amounts brings the bounds' corner
    // back to (0, 0).
    bounds.InflateRect(Margin, RowTop, Margin, Margin);
    m_bounds = bounds;
}

CRect CLogoClustersLayout::GetCaption(int index) const
{
    const CRect& r = GetThumbnail(index);
    // The strip fills the lower 15 of the 25 pixels above the picture, leaving 10 free below the
    // previous row.
    return CRect(r.left, r.top - CaptionHeight, r.left + cellWidth(static_cast<size_t>(index)), r.top);
}

CRect CLogoClustersLayout::GetCell(int index) const
{
    CRect r = GetThumbnail(index);
    r.top -= CaptionHeight;
    r.right = r.left + cellWidth(static_cast<size_t>(index));
    return r;
}

int CLogoClustersLayout::HitThumbnail(CPoint point) const
{
    for (int i = 0; i < GetCount(); i++)
        if (GetThumbnail(i).PtInRect(point)) return i;
    return -1;
}

int CLogoClustersLayout::HitCaption(CPoint point) const
{
    for (int i = 0; i < GetCount(); i++)
        if (GetCaption(i).PtInRect(point)) return i;
    return -1;
}

int CLogoClustersLayout::Step(int selected, int count, bool forward)
{
    if (count <= 0) return -1;
    if (selected < 0) return 0;
    // The clamp also brings back a selection past the end: 7 among 3 clusters gives 2.
    return std::clamp(selected + (forward ? 1 : -1), 0, count - 1);
}
