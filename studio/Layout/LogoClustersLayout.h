#pragma once
// Where the logo clusters view puts its thumbnails: each cluster's picture at its physical size
// on the screen, in rows that wrap at the window's width, with a caption strip above each that
// is as wide as its caption when that is wider than the picture. The view draws these rectangles and asks them what lies under the mouse (document coordinates:
// the client point plus the scroll position).
#include <vector>

#include "teppaobj/CRect.h"

class CLogoClustersLayout {
public:
    static constexpr int Margin = 10;        // left of the first thumbnail, between, right and bottom
    static constexpr int RowTop = 25;        // from a row's top to its thumbnails
    static constexpr int CaptionHeight = 15; // the caption strip directly above a thumbnail
    // No thumbnail side grows beyond this, whatever an image's size and resolution claim.
    static constexpr int MaxSide = 32767;

    // The thumbnail of an image `pixels` large at `imageDpi` on a screen of `screenDpi`, rounded
    // to the nearest pixel (halves away from zero). An image resolution of 0 or less is taken as
    // the screen's; each side is kept within 1..MaxSide.
    static TObj::CSize ThumbnailSize(TObj::CSize pixels, int imageDpi, int screenDpi);

    // Replaces the thumbnails by ones of the sizes given, their captions as narrow as they are;
    // Arrange places them.
    void SetSizes(const std::vector<TObj::CSize>& sizes);
    // The widths the captions need, one for each thumbnail in order (others are taken as 0): a
    // thumbnail's cell takes the wider of its picture and its caption, so no caption is cut.
    void SetCaptionWidths(const std::vector<int>& widths);
    void Clear();
    int GetCount() const { return static_cast<int>(m_rects.size()); }

    // Places the thumbnails in rows for a client `width` and gives the bounds their margins: the
    // document's extent (20 x 35 without thumbnails).
    void Arrange(int width);
    const TObj::CRect& GetThumbnail(int index) const { return m_rects.at(static_cast<size_t>(index)); }
    // The thumbnail with its caption strip (the strip may be the wider).
    TObj::CRect GetCell(int index) const;
    // The strip above a thumbnail, from its left edge over the cell's width.
    TObj::CRect GetCaption(int index) const;
    // Empty after Clear.
    const TObj::CRect& GetBounds() const { return m_bounds; }

    // The index whose thumbnail (caption strip left out) or whose caption strip holds the
    // document point; -1 for none.
    int HitThumbnail(TObj::CPoint point) const;
    int HitCaption(TObj::CPoint point) const;

    // The selection after an arrow key among `count` clusters: back (left, up) or forward
    // (right, down), kept on the first and last; with none selected either way gives the first.
    static int Step(int selected, int count, bool forward);

private:
    std::vector<TObj::CRect> m_rects;
    std::vector<int> m_captionWidths;
    int cellWidth(size_t index) const;
    TObj::CRect m_bounds;
};
