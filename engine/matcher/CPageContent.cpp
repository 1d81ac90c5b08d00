/*
 * Groups a page's words into text lines and converts rectangles between dots, 300 to the inch, and
 * image pixels. BuildLines sweeps the words from left to right, adds each to the best fitting line
 * so far or starts a new one, then sorts the lines from the top down. Lines hold indices into
 * Words, so Words must not be reordered once they are built.
 */
#include "CPageContent.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace MorvathStudio::Matching {

namespace {

int scale(int value, int from, int to)
{
    // Rounded to nearest, halves away from zero, in 64 bits.
    const int64_t product = int64_t(value) * to;
    return static_cast<int>(product >= 0 ? (product + from / 2) / from : -((-product + from / 2) / from));
}

} // namespace

void CPageContent::BuildLines()
{
    if (!Lines.empty() || Words.empty())
        return;
    // Words are taken left to right; each joins the line whose last word it overlaps most in
    // height (with the known skew taken out), so a line may drift up or down across the page.
    const double slope = std::tan(SkewDegrees * M_PI / 180.0);
    std::vector<int> order(Words.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Words[a].Box.left != Words[b].Box.left ? Words[a].Box.left < Words[b].Box.left : Words[a].Box.top < Words[b].Box.top;
    });
    std::vector<CTextLine> lines;
    for (int index : order) {
        const TObj::CRect& w = Words[index].Box;
        const int h = std::max(1, w.Height());
        int best = -1;
        double bestOverlap = 0;
        int bestGap = 0;
        for (size_t l = 0; l < lines.size(); l++) {
            const TObj::CRect& last = Words[lines[l].Words.back()].Box;
            const int gap = w.left - last.right;
            // For two words 40 dots high the gap may run from -20 to 320: boxes may overlap a
            // little, while a far column starts its own line.
            if (gap < -h / 2 || gap > 8 * std::max(h, last.Height()))
                continue;
            // Moves the last word to where the skew would carry it: a slope of 0.01 over 500 dots
            // shifts it down by 5.
            const double shift = slope * (w.CenterPoint().x - last.CenterPoint().x);
            const double top = std::max<double>(w.top, last.top + shift), bottom = std::min<double>(w.bottom, last.bottom + shift);
            // Measured against the lower of the two heights, so a small word beside a tall one can
            // still reach 1.
            const double overlap = (bottom - top) / std::min(h, std::max(1, last.Height()));
            if (overlap >= 0.5 && (best < 0 || overlap > bestOverlap || (overlap == bestOverlap && gap < bestGap))) {
                best = int(l);
                bestOverlap = overlap;
                bestGap = gap;
            }
        }
        if (best < 0) {
            lines.push_back(CTextLine{{index}, w});
        } else {
            lines[best].Words.push_back(index);
            lines[best].Box |= w;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const CTextLine& a, const CTextLine& b) {
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
    Lines = std::move(lines);
}

TObj::CRect CPageContent::ToPixels(const TObj::CRect& dots) const
{
    return {scale(dots.left, 300, Resolution), scale(dots.top, 300, Resolution), scale(dots.right, 300, Resolution),
        scale(dots.bottom, 300, Resolution)};
}

TObj::CRect CPageContent::ToDots(const TObj::CRect& pixels) const
{
    return {scale(pixels.left, Resolution, 300), scale(pixels.top, Resolution, 300), scale(pixels.right, Resolution, 300),
        scale(pixels.bottom, Resolution, 300)};
}

} // namespace MorvathStudio::Matching
