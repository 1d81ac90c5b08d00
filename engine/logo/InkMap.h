#pragma once
// Pictures as maps of ink coverage (0 paper .. 1 full ink per cell), whatever the pixel format
// of the image they come from, and the few operations logo comparison needs: resampling to
// another size, a slight turn, softening, and the normalised correlation of two maps.
#include <vector>

#include "teppaobj/CRect.h"

namespace Image {
class CBitmap;
}

namespace MorvathStudio::Logos {

struct CInkMap {
    int Width = 0;
    int Height = 0;
    std::vector<float> Ink;   // rows top to bottom

    CInkMap() = default;
    CInkMap(int width, int height) : Width(width), Height(height), Ink(size_t(width) * size_t(height), 0.0f) {}
    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    float At(int x, int y) const { return Ink[size_t(y) * size_t(Width) + size_t(x)]; }
    float& At(int x, int y) { return Ink[size_t(y) * size_t(Width) + size_t(x)]; }
};

// The ink of `bitmap` inside `rect` (pixels, clipped to the bitmap), `cellsPerPixel` cells to a
// pixel (at most 1: each cell averages the pixels it covers; above 1 the map is enlarged).
CInkMap InkOf(const Image::CBitmap& bitmap, const TObj::CRect& rect, double cellsPerPixel = 1.0);
// The smallest rectangle of `bitmap` inside `rect` that holds its strokes: pixels darker than
// half, specks of noise left out (`resolution`: of the bitmap, dots per inch).
TObj::CRect InkBounds(const Image::CBitmap& bitmap, const TObj::CRect& rect, int resolution);
// The map resized to `width` x `height`: areas averaged when shrinking, interpolated when growing.
CInkMap Resample(const CInkMap& map, int width, int height);
// The map turned by `degrees` (clockwise) about its centre, same size; what comes in is paper.
CInkMap Rotate(const CInkMap& map, double degrees);
// Each cell averaged with its eight neighbours (paper beyond the edges): small shifts of a
// stroke cost little.
CInkMap Soften(const CInkMap& map);
// The map inside a frame of `cells` cells of paper.
CInkMap Pad(const CInkMap& map, int cells);
// Normalised correlation of two maps of the same size, -1..1; 0 when either is flat.
double Correlation(const CInkMap& a, const CInkMap& b);

// Correlation of a small map at every place of a large one, computed with running sums.
class CCorrelationField {
public:
    explicit CCorrelationField(const CInkMap& page);
    const CInkMap& Page() const { return m_page; }
    // The correlation of `pattern` placed with its top left corner at (x, y); the pattern must
    // lie inside the page.
    double At(const CInkMap& pattern, double patternMean, double patternNorm, int x, int y) const;
    // The ink of the page in the window of `width` x `height` cells at (x, y).
    double Ink(int x, int y, int width, int height) const { return windowSum(m_sum, x, y, width, height); }

private:
    CInkMap m_page;
    std::vector<double> m_sum;     // running sums with a zero row and column in front
    std::vector<double> m_square;
    double windowSum(const std::vector<double>& sums, int x, int y, int w, int h) const;
};

// Mean and the root of the summed squared deviations of a map, as CCorrelationField::At wants.
void PatternMoments(const CInkMap& pattern, double& mean, double& norm);

} // namespace MorvathStudio::Logos
