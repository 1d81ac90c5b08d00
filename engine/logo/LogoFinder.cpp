// Finding a logo on a page image. The page and the logo's samples become maps of ink; a coarse
// pass correlates each cluster's sample, at a few scales and turned by the page's skew, with
// every place of the search area; the best places are placed again at three times the detail
// and then compared part by part at up to 150 dpi, where a mere look-alike falls short in the
// part it differs in. A place where another logo of the database fits better is that logo's,
// not this one's.
#include <algorithm>
#include <cmath>

#include "CLogoDatabase.h"
#include "InkMap.h"

namespace MorvathStudio::Logos {

namespace {

// Scale differences of up to a fifth either way are tried.
const double Scales[] = {0.8, 0.86, 0.93, 1.0, 1.07, 1.15, 1.23};
// Correlations a place needs in the coarse pass to be looked at again, and in the fine pass to
// count as the logo.
const double CoarseThreshold = 0.45;
const double AcceptThreshold = 0.6;
const int MaxCoarsePlaces = 16;

// A sample's ink at the size wanted, turned by the page's skew, in a frame of paper one cell
// wide (a logo stands on paper), softened as the page is.
struct CPattern {
    CInkMap Map;
    double Mean = 0, Norm = 0;
    static constexpr int Margin = 1;
    int InnerWidth() const { return Map.Width - 2 * Margin; }
    int InnerHeight() const { return Map.Height - 2 * Margin; }
};

CPattern patternOf(const CInkMap& sampleInk, int width, int height, double skewDegrees)
{
    CPattern p;
    p.Map = Soften(Pad(Rotate(Resample(sampleInk, std::max(width, 3), std::max(height, 3)), skewDegrees), CPattern::Margin));
    PatternMoments(p.Map, p.Mean, p.Norm);
    return p;
}

// The page pixels of a pattern placed at cell (x, y) of a map of `origin` at `perPixel`
// cells a pixel, without its paper frame.
TObj::CRect cellBox(const TObj::CRect& origin, double perPixel, int x, int y, const CPattern& p)
{
    const int left = x + CPattern::Margin, top = y + CPattern::Margin;
    return TObj::CRect(origin.left + int(std::lround(left / perPixel)), origin.top + int(std::lround(top / perPixel)),
        origin.left + int(std::lround((left + p.InnerWidth()) / perPixel)), origin.top + int(std::lround((top + p.InnerHeight()) / perPixel)));
}

struct CPlace {
    TObj::CRect Box;      // page pixels
    double Score = 0;
};

// Keeps the better of places that overlap by more than half of the smaller.
void keepSeparate(std::vector<CPlace>& places)
{
    std::stable_sort(places.begin(), places.end(), [](const CPlace& a, const CPlace& b) { return a.Score > b.Score; });
    std::vector<CPlace> kept;
    for (const CPlace& p : places) {
        bool clash = false;
        for (const CPlace& k : kept) {
            const TObj::CRect o = p.Box & k.Box;
            const long long overlap = o.IsRectEmpty() ? 0 : (long long)o.Width() * o.Height();
            const long long smaller = std::min((long long)p.Box.Width() * p.Box.Height(), (long long)k.Box.Width() * k.Box.Height());
            clash = clash || overlap * 2 > smaller;
        }
        if (!clash)
            kept.push_back(p);
    }
    places = std::move(kept);
}

struct CSampleInk {
    CInkMap Ink;
    double WidthInches = 0, HeightInches = 0;
};

std::vector<CSampleInk> inkOfClusters(const CLogo& logo)
{
    std::vector<CSampleInk> out;
    for (const TObj::CPtr<CLogoCluster>& cluster : logo.Clusters()) {
        const CLogoSample& s = cluster->Samples.front();
        CSampleInk ink;
        ink.Ink = InkOf(*s.Picture, TObj::CRect(0, 0, s.Picture->Width(), s.Picture->Height()));
        ink.WidthInches = double(s.Picture->Width()) / s.Resolution;
        ink.HeightInches = double(s.Picture->Height()) / s.Resolution;
        out.push_back(std::move(ink));
    }
    return out;
}

// The weakest correlation among the parts of a pattern placed at (x, y): squares of about a
// third of the pattern's height. A look-alike that differs in one letter or one part of its frame fits
// as a whole but fails in that part. Parts that are plain paper in the pattern are left out.
double weakestPart(const CInkMap& page, const CPattern& p, int x, int y)
{
    const int side = std::max(6, p.InnerHeight() / 3);
    const int across = std::max(1, int(std::lround(double(p.InnerWidth()) / side)));
    const int down = std::max(1, int(std::lround(double(p.InnerHeight()) / side)));
    double weakest = 1;
    for (int j = 0; j < down; j++)
        for (int i = 0; i < across; i++) {
            const int left = p.InnerWidth() * i / across, right = p.InnerWidth() * (i + 1) / across;
            const int top = p.InnerHeight() * j / down, bottom = p.InnerHeight() * (j + 1) / down;
            CInkMap a(right - left + 2, bottom - top + 2), b(a.Width, a.Height);
            for (int v = 0; v < a.Height; v++)
                for (int u = 0; u < a.Width; u++) {
                    const int px = left + u, py = top + v;   // the part with its border cells
                    a.At(u, v) = p.Map.At(px, py);
                    b.At(u, v) = page.At(x + px, y + py);
                }
            double mean, norm;
            PatternMoments(a, mean, norm);
            if (norm * norm < 0.02 * a.Ink.size())
                continue;
            weakest = std::min(weakest, Correlation(a, b));
        }
    return weakest;
}

// How well `logo`'s clusters fit the page around `box` (pixels) at `cells` per inch, the
// patterns sized near the box and shifted by up to `shift` cells: the correlation of the best
// placement as a whole, or of its weakest part when that is lower. `found` gets the box of the
// best placement.
double fineScore(const std::vector<CSampleInk>& clusters, const Image::CBitmap& page, int resolution, double skewDegrees,
    const TObj::CRect& box, double cells, int shift, bool parts, TObj::CRect* found)
{
    const double perPixel = cells / resolution;
    const int margin = int(std::ceil((shift + 2) / perPixel));
    const TObj::CRect around = TObj::CRect(box.left - margin, box.top - margin, box.right + margin, box.bottom + margin) &
        TObj::CRect(0, 0, page.Width(), page.Height());
    if (around.IsRectEmpty())
        return 0;
    const CCorrelationField field(Soften(InkOf(page, around, perPixel)));
    double best = 0, bestWhole = 0;
    for (const CSampleInk& cluster : clusters) {
        // The box gives the size; the cluster's own proportions are kept within a tenth.
        CPattern bestPattern;
        int bestX = 0, bestY = 0;
        double whole = -1;
        for (const double stretch : {0.96, 1.0, 1.04}) {
            const double aspect = cluster.WidthInches / cluster.HeightInches;
            double w = box.Width() * perPixel * stretch, h = box.Height() * perPixel * stretch;
            if (w / h > aspect * 1.1)
                w = h * aspect * 1.1;
            else if (w / h < aspect / 1.1)
                h = w / aspect / 1.1;
            const CPattern p = patternOf(cluster.Ink, int(std::lround(w)), int(std::lround(h)), skewDegrees);
            const int x0 = int((box.left - around.left) * perPixel + (box.Width() * perPixel - p.InnerWidth()) / 2) - CPattern::Margin;
            const int y0 = int((box.top - around.top) * perPixel + (box.Height() * perPixel - p.InnerHeight()) / 2) - CPattern::Margin;
            for (int y = y0 - shift; y <= y0 + shift; y++)
                for (int x = x0 - shift; x <= x0 + shift; x++) {
                    if (x < 0 || y < 0 || x + p.Map.Width > field.Page().Width || y + p.Map.Height > field.Page().Height)
                        continue;
                    const double score = field.At(p.Map, p.Mean, p.Norm, x, y);
                    if (score > whole) {
                        whole = score;
                        bestPattern = p;
                        bestX = x;
                        bestY = y;
                    }
                }
        }
        if (whole <= 0)
            continue;
        const double score = parts ? std::min(whole, weakestPart(field.Page(), bestPattern, bestX, bestY)) : whole;
        if (score > best || (score == best && whole > bestWhole)) {
            best = score;
            bestWhole = whole;
            if (found)
                *found = cellBox(around, perPixel, bestX, bestY, bestPattern);
        }
    }
    return best;
}

} // namespace

std::vector<CLogoFind> CLogoDatabase::FindLogo(const TObj::CUnicodeString& name, const Image::CBitmap& page, int resolution, double skewDegrees,
    const std::vector<TObj::CRect>& areas, int maxCount) const
{
    const CLogo* logo = FindByName(name);
    if (!logo || logo->Clusters().empty() || resolution <= 0 || page.IsEmpty() || maxCount <= 0)
        return {};
    const TObj::CRect pageRect(0, 0, page.Width(), page.Height());
    std::vector<TObj::CRect> within;
    for (const TObj::CRect& a : areas)
        if (TObj::CRect r = a & pageRect; !r.IsRectEmpty())
            within.push_back(r);
    if (areas.empty())
        within.push_back(pageRect);
    if (within.empty())
        return {};
    const std::vector<CSampleInk> clusters = inkOfClusters(*logo);

    // The coarse detail: a dozen cells across the smaller side of the smallest sample.
    double smallest = 1e9;
    for (const CSampleInk& c : clusters)
        smallest = std::min({smallest, c.WidthInches, c.HeightInches});
    const double coarse = std::clamp(12.0 / smallest, 15.0, 60.0);
    const double middle = std::min<double>(3 * coarse, resolution);
    const double perPixel = coarse / resolution;

    // The page around the areas, with room for a logo whose centre lies inside.
    double largest = 0;
    for (const CSampleInk& c : clusters)
        largest = std::max({largest, c.WidthInches, c.HeightInches});
    const int room = int(largest * Scales[std::size(Scales) - 1] * resolution / 2) + 1;
    TObj::CRect span;
    for (const TObj::CRect& r : within)
        span = span.IsRectEmpty() ? r : (span | r);
    span = TObj::CRect(span.left - room, span.top - room, span.right + room, span.bottom + room) & pageRect;
    const CCorrelationField field(Soften(InkOf(page, span, perPixel)));
    const CInkMap& map = field.Page();

    std::vector<CPlace> places;
    for (const CSampleInk& cluster : clusters)
        for (const double scale : Scales) {
            const CPattern p = patternOf(cluster.Ink, int(std::lround(cluster.WidthInches * scale * coarse)),
                int(std::lround(cluster.HeightInches * scale * coarse)), skewDegrees);
            if (p.Map.Width > map.Width || p.Map.Height > map.Height)
                continue;
            const double patternInk = p.Mean * double(p.Map.Ink.size());
            std::vector<CPlace> found;
            for (int y = 0; y + p.Map.Height <= map.Height; y++)
                for (int x = 0; x + p.Map.Width <= map.Width; x++) {
                    const TObj::CPoint centre = cellBox(span, perPixel, x, y, p).CenterPoint();
                    if (std::none_of(within.begin(), within.end(), [&](const TObj::CRect& r) { return r.PtInRect(centre); }))
                        continue;
                    // A place with less than half the logo's ink cannot correlate well.
                    if (field.Ink(x, y, p.Map.Width, p.Map.Height) < patternInk / 2)
                        continue;
                    const double score = field.At(p.Map, p.Mean, p.Norm, x, y);
                    if (score >= CoarseThreshold)
                        found.push_back({cellBox(span, perPixel, x, y, p), score});
                }
            keepSeparate(found);
            if (found.size() > MaxCoarsePlaces)
                found.resize(MaxCoarsePlaces);
            places.insert(places.end(), found.begin(), found.end());
        }
    keepSeparate(places);
    if (places.size() > MaxCoarsePlaces)
        places.resize(MaxCoarsePlaces);

    // Each place checked in detail: placed at three times the coarse detail, then compared part
    // by part at up to 150 dpi; and checked against the other logos of the database.
    const double fine = std::min<double>(150, resolution);
    const int midShift = int(std::ceil(middle / coarse)) + 1, fineShift = int(std::ceil(fine / middle)) + 1;
    auto score = [&](const std::vector<CSampleInk>& inks, const TObj::CRect& at, TObj::CRect* found) {
        TObj::CRect placed;
        if (fineScore(inks, page, resolution, skewDegrees, at, middle, midShift, false, &placed) <= 0)
            return 0.0;
        return fineScore(inks, page, resolution, skewDegrees, placed, fine, fineShift, true, found);
    };
    std::vector<CPlace> accepted;
    for (const CPlace& place : places) {
        TObj::CRect box;
        const double fit = score(clusters, place.Box, &box);
        if (fit < AcceptThreshold)
            continue;
        bool other = false;
        for (const TObj::CPtr<CLogo>& rival : m_logos) {
            if (rival.Ptr() == logo || rival->Clusters().empty())
                continue;
            if (score(inkOfClusters(*rival), box, nullptr) > fit) {
                other = true;
                break;
            }
        }
        if (!other)
            accepted.push_back({box, fit});
    }
    keepSeparate(accepted);
    std::vector<CLogoFind> out;
    for (const CPlace& p : accepted) {
        if (int(out.size()) >= maxCount)
            break;
        out.push_back({p.Box, std::clamp(p.Score, 0.0, 1.0)});
    }
    return out;
}

} // namespace MorvathStudio::Logos
