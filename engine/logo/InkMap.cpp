/*
 * Turns parts of page images into maps of ink between 0 and 1, and gives the operations needed to
 * compare such maps. InkOf leads from a bitmap to a map; resizing, turning, softening and padding
 * each give a new map and leave their input alone. Two maps of one size are compared with
 * Correlation. To try a pattern at many places of a page, a CCorrelationField is built once for
 * the page and PatternMoments is called once for the pattern, and At then gives the score of one
 * place. The scores ignore overall lightness and contrast, so a faint print can match a dark one.
 */
#include "InkMap.h"

#include <algorithm>
#include <cmath>

#include "Image/CBitmap.h"

namespace MorvathStudio::Logos {

namespace {

// Ink of one pixel, 0..1.
float pixelInk(const Image::CBitmap& bitmap, const uint8_t* row, int x)
{
    switch (bitmap.BitsPerPixel()) {
    // A set bit is ink, and the highest bit is the leftmost pixel: x = 10 is bit 0x20 of byte 1.
    case 1:
        return (row[x >> 3] & (0x80 >> (x & 7))) ? 1.0f : 0.0f;
    case 8:
        return float(255 - row[x]) / 255.0f;
    // Ink is the lack of brightness. The weights add up to 1000, so white gives exactly 0 and
    // black 1; the first byte is weighted as red.
    case 24: {
        const uint8_t* p = row + x * 3;
        return float(255 * 1000 - (299 * p[0] + 587 * p[1] + 114 * p[2])) / (255.0f * 1000.0f);
    }
    // Four bytes per pixel, of which the last is ignored.
    default: {
        const uint8_t* p = row + x * 4;
        return float(255 * 1000 - (299 * p[0] + 587 * p[1] + 114 * p[2])) / (255.0f * 1000.0f);
    }
    }
}

TObj::CRect clipped(const Image::CBitmap& bitmap, const TObj::CRect& rect)
{
    TObj::CRect r = rect & TObj::CRect(0, 0, bitmap.Width(), bitmap.Height());
    return r.IsRectEmpty() ? TObj::CRect() : r;
}

// One line of `from` values resampled to `to` values.
void resampleLine(const float* in, int from, int inStep, float* out, int to, int outStep)
{
    // Source cells per output cell: 1 or more means shrinking, less means enlarging.
    const double f = double(from) / double(to);
    for (int i = 0; i < to; i++) {
        double v = 0;
        if (f >= 1.0) {
            // The source span [i f, (i + 1) f) averaged, partial cells weighted.
            const double a = i * f, b = (i + 1) * f;
            // From 5 cells to 2, f is 2.5: the first output takes cells 0 and 1 and half of cell
            // 2, the second the other half and cells 3 and 4. The test against `from` guards the
            // last span, whose end may round to just past the line.
            for (int k = int(a); k < from && k < b; k++) {
                const double w = std::min<double>(k + 1, b) - std::max<double>(k, a);
                v += w * in[k * inStep];
            }
            v /= f;
        } else {
            // Lines up cell centres and blends the two nearest cells. From 2 cells to 4 the
            // positions are 0, 0.25, 0.75 and 1, the outer two being clamped from -0.25 and 1.25.
            const double c = std::clamp((i + 0.5) * f - 0.5, 0.0, double(from - 1));
            const int k = int(c);
            const double t = c - k;
            v = in[k * inStep] * (1 - t) + (k + 1 < from ? in[(k + 1) * inStep] : in[k * inStep]) * t;
        }
        out[i * outStep] = float(v);
    }
}

} // namespace

CInkMap InkOf(const Image::CBitmap& bitmap, const TObj::CRect& rect, double cellsPerPixel)
{
    const TObj::CRect r = clipped(bitmap, rect);
    if (r.IsRectEmpty() || cellsPerPixel <= 0)
        return {};
    // Pixels are averaged only down to the wanted scale; a scale above 1 is first read at one cell
    // per pixel and enlarged at the end.
    const double c = std::min(cellsPerPixel, 1.0);
    // Rounded up, so the last cell may cover fewer pixels: 25 pixels at 0.1 give 3 cells, the last
    // with 5 pixels. The small term keeps a rounding error from adding a cell.
    const int width = std::max(1, int(std::ceil(r.Width() * c - 1e-9)));
    const int height = std::max(1, int(std::ceil(r.Height() * c - 1e-9)));
    CInkMap map(width, height);
    std::vector<float> count(map.Ink.size(), 0.0f);
    std::vector<int> cellOfX(size_t(r.Width()));
    // The cell of each column is worked out once, not again for every row. The limit keeps the
    // last pixels inside the map.
    for (int x = 0; x < r.Width(); x++)
        cellOfX[size_t(x)] = std::min(width - 1, int(x * c + 1e-7));
    for (int y = r.top; y < r.bottom; y++) {
        const uint8_t* row = bitmap.Row(y);
        const int cy = std::min(height - 1, int((y - r.top) * c + 1e-7));
        float* ink = &map.Ink[size_t(cy) * size_t(width)];
        float* n = &count[size_t(cy) * size_t(width)];
        for (int x = r.left; x < r.right; x++) {
            const int cx = cellOfX[size_t(x - r.left)];
            ink[cx] += pixelInk(bitmap, row, x);
            n[cx] += 1.0f;
        }
    }
    // Dividing by the pixels really counted keeps partly covered cells at the edge from looking
    // fainter than the rest.
    for (size_t i = 0; i < map.Ink.size(); i++)
        if (count[i] > 0)
            map.Ink[i] /= count[i];
    if (cellsPerPixel > 1.0)
        return Resample(map, std::max(1, int(std::lround(r.Width() * cellsPerPixel))), std::max(1, int(std::lround(r.Height() * cellsPerPixel))));
    return map;
}

TObj::CRect InkBounds(const Image::CBitmap& bitmap, const TObj::CRect& rect, int resolution)
{
    // Ink counts in blocks of 8 x 8 pixels at 300 dpi: a block with a fifth of it inked and an
    // inked neighbour holds part of a stroke; a speck of scanner noise fills one block at most.
    const TObj::CRect r = clipped(bitmap, rect);
    if (r.IsRectEmpty())
        return {};
    // At 300 dpi a block is 8 pixels wide and needs 12 inked ones; at 200 dpi it is 5 wide and
    // needs 4. Below that the side stops at 4 pixels, which need 3, so that the threshold never
    // falls to nothing.
    const int block = std::max(4, (8 * resolution + 150) / 300), minInk = block * block * 12 / 64;
    const int bw = (r.Width() + block - 1) / block, bh = (r.Height() + block - 1) / block;
    std::vector<int> count(size_t(bw) * size_t(bh), 0);
    for (int y = r.top; y < r.bottom; y++) {
        const uint8_t* row = bitmap.Row(y);
        for (int x = r.left; x < r.right; x++)
            if (pixelInk(bitmap, row, x) > 0.5f)
                count[size_t((y - r.top) / block) * size_t(bw) + size_t((x - r.left) / block)]++;
    }
    // Blocks outside the grid count as blank, so the neighbour test needs no special case at the
    // edges.
    auto inked = [&](int bx, int by) { return bx >= 0 && by >= 0 && bx < bw && by < bh && count[size_t(by) * size_t(bw) + size_t(bx)] >= minInk; };
    // The bounds start inside out, so the first inked pixel sets all four; if no block qualifies,
    // right stays at or below left and the result is empty.
    int left = r.right, top = r.bottom, right = r.left, bottom = r.top;
    for (int by = 0; by < bh; by++)
        for (int bx = 0; bx < bw; bx++) {
            if (!inked(bx, by))
                continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    neighbour = neighbour || ((dx || dy) && inked(bx + dx, by + dy));
            if (!neighbour)
                continue;
            // The inked pixels of the block set the bounds exactly.
            for (int y = r.top + by * block; y < std::min(r.bottom, r.top + (by + 1) * block); y++) {
                const uint8_t* row = bitmap.Row(y);
                for (int x = r.left + bx * block; x < std::min(r.right, r.left + (bx + 1) * block); x++)
                    if (pixelInk(bitmap, row, x) > 0.5f) {
                        left = std::min(left, x);
                        right = std::max(right, x + 1);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y + 1);
                    }
            }
        }
    // Right and bottom lie one past the last inked pixel, so Width() and Height() are the true
    // size.
    return right > left ? TObj::CRect(left, top, right, bottom) : TObj::CRect();
}

CInkMap Resample(const CInkMap& map, int width, int height)
{
    if (map.IsEmpty() || width <= 0 || height <= 0)
        return {};
    // Rows are resized first and columns second. In the second pass the step is `width`, because
    // neighbours in a column lie a whole row apart in the array.
    CInkMap across(width, map.Height);
    for (int y = 0; y < map.Height; y++)
        resampleLine(&map.Ink[size_t(y) * size_t(map.Width)], map.Width, 1, &across.Ink[size_t(y) * size_t(width)], width, 1);
    CInkMap out(width, height);
    for (int x = 0; x < width; x++)
        resampleLine(&across.Ink[size_t(x)], map.Height, width, &out.Ink[size_t(x)], height, width);
    return out;
}

// Turns about the centre and keeps the size, so corners that swing outside are lost. A positive
// angle turns clockwise when rows run downward: at 90 degrees the cell right of the centre takes
// the value of the one above it.
CInkMap Rotate(const CInkMap& map, double degrees)
{
    if (map.IsEmpty() || degrees == 0)
        return map;
    const double a = degrees * M_PI / 180.0, cs = std::cos(a), sn = std::sin(a);
    const double cx = (map.Width - 1) / 2.0, cy = (map.Height - 1) / 2.0;
    CInkMap out(map.Width, map.Height);
    for (int y = 0; y < map.Height; y++)
        for (int x = 0; x < map.Width; x++) {
            // The source of a cell is found by turning it back.
            const double sx = cx + (x - cx) * cs + (y - cy) * sn;
            const double sy = cy - (x - cx) * sn + (y - cy) * cs;
            // Floor and not a plain cast, which would round -0.3 to 0 and make the blending weight
            // negative.
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double tx = sx - x0, ty = sy - y0;
            double v = 0;
            // Blends the four cells around the source point; those outside the map add nothing, so
            // ink fades out at the border.
            for (int dy = 0; dy < 2; dy++)
                for (int dx = 0; dx < 2; dx++) {
                    const int px = x0 + dx, py = y0 + dy;
                    if (px >= 0 && py >= 0 && px < map.Width && py < map.Height)
                        v += map.At(px, py) * (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
                }
            out.At(x, y) = float(v);
        }
    return out;
}

CInkMap Soften(const CInkMap& map)
{
    CInkMap out(map.Width, map.Height);
    for (int y = 0; y < map.Height; y++)
        for (int x = 0; x < map.Width; x++) {
            float sum = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int px = x + dx, py = y + dy;
                    if (px >= 0 && py >= 0 && px < map.Width && py < map.Height)
                        sum += map.At(px, py);
                }
            // Divided by 9 at the border too, as if the map lay on blank paper: a corner cell of a
            // fully inked map gets 4/9.
            out.At(x, y) = sum / 9.0f;
        }
    return out;
}

// The map moves right and down by `cells`, which must not be negative: 10 x 4 padded by 3 becomes
// 16 x 10.
CInkMap Pad(const CInkMap& map, int cells)
{
    CInkMap out(map.Width + 2 * cells, map.Height + 2 * cells);
    for (int y = 0; y < map.Height; y++)
        std::copy_n(&map.Ink[size_t(y) * size_t(map.Width)], map.Width, &out.At(cells, y + cells));
    return out;
}

// Gives a value from -1 to 1, where 1 means the same pattern up to lightness and contrast. Maps of
// different sizes, empty maps and even ones without any pattern give 0, which callers see as no
// likeness.
double Correlation(const CInkMap& a, const CInkMap& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.IsEmpty())
        return 0;
    const size_t n = a.Ink.size();
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; i++) {
        ma += a.Ink[i];
        mb += b.Ink[i];
    }
    ma /= double(n);
    mb /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; i++) {
        const double da = a.Ink[i] - ma, db = b.Ink[i] - mb;
        ab += da * db;
        aa += da * da;
        bb += db * db;
    }
    return aa <= 1e-12 || bb <= 1e-12 ? 0 : ab / std::sqrt(aa * bb);
}

// The norm is the root of the summed squares, not divided by the number of cells, because At
// divides by a window sum of the same kind.
void PatternMoments(const CInkMap& pattern, double& mean, double& norm)
{
    mean = 0;
    for (float v : pattern.Ink)
        mean += v;
    mean /= std::max<double>(1, double(pattern.Ink.size()));
    double squares = 0;
    for (float v : pattern.Ink)
        squares += (v - mean) * (v - mean);
    norm = std::sqrt(squares);
}

// Builds tables in which an entry holds the sum of all cells above and to the left of it, with an
// extra first row and column of zeros. For a page with rows 1 2 and 3 4 the last entry is 10.
CCorrelationField::CCorrelationField(const CInkMap& page) : m_page(page)
{
    const size_t w = size_t(page.Width) + 1, h = size_t(page.Height) + 1;
    m_sum.assign(w * h, 0.0);
    m_square.assign(w * h, 0.0);
    for (int y = 0; y < page.Height; y++) {
        double row = 0, rowSquare = 0;
        for (int x = 0; x < page.Width; x++) {
            const double v = page.At(x, y);
            row += v;
            rowSquare += v * v;
            m_sum[(y + 1) * w + x + 1] = m_sum[y * w + x + 1] + row;
            m_square[(y + 1) * w + x + 1] = m_square[y * w + x + 1] + rowSquare;
        }
    }
}

// Takes the window from four corners, whatever its size. For the cell with 4 in a page with rows 1
// 2 and 3 4 that is 10 - 3 - 4 + 1 = 4.
double CCorrelationField::windowSum(const std::vector<double>& sums, int x, int y, int w, int h) const
{
    const size_t stride = size_t(m_page.Width) + 1;
    return sums[(y + h) * stride + x + w] - sums[y * stride + x + w] - sums[(y + h) * stride + x] + sums[y * stride + x];
}

// The window must lie wholly on the page; nothing here checks x and y. The mean and norm must come
// from PatternMoments for this same pattern.
double CCorrelationField::At(const CInkMap& pattern, double patternMean, double patternNorm, int x, int y) const
{
    const int w = pattern.Width, h = pattern.Height;
    const double n = double(w) * h;
    const double sum = windowSum(m_sum, x, y, w, h);
    // The summed squared deviations of the window: cells 0, 0, 1, 1 give 2 - 2 * 2 / 4 = 1. An
    // evenly filled window gives about 0 and could not be divided by.
    const double variance = windowSum(m_square, x, y, w, h) - sum * sum / n;
    if (variance <= 1e-9 || patternNorm <= 1e-9)
        return 0;
    // The window's own mean need not be taken off, since the pattern's deviations add up to 0 and
    // it would cancel out.
    double cross = 0;
    for (int j = 0; j < h; j++) {
        const float* p = &pattern.Ink[size_t(j) * size_t(w)];
        const float* q = &m_page.Ink[size_t(y + j) * size_t(m_page.Width) + size_t(x)];
        for (int i = 0; i < w; i++)
            cross += (p[i] - patternMean) * q[i];
    }
    return cross / (patternNorm * std::sqrt(variance));
}

} // namespace MorvathStudio::Logos
