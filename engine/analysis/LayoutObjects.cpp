#include "LayoutObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <future>
#include <tuple>

#include "AnalysisCancel.h"
#include "FormLayout/AnalysisThreads.h"
#include "Median.h"
#include "PixelLoops.h"

namespace FormLayout {

namespace {

// Pixels of a length in dots at `resolution`, at least one.
int px(int dots, int resolution)
{
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(dots) * resolution / AnalysisDotsPerInch)));
}

int dots(int pixels, int resolution)
{
    return static_cast<int>(std::lround(static_cast<double>(pixels) * AnalysisDotsPerInch / resolution));
}

int countInk(PIX* binary, const TObj::CRect& r)
{
    const int width = pixGetWidth(binary), height = pixGetHeight(binary);
    const int left = std::max(0, r.left), right = std::min(width, r.right);
    const int top = std::max(0, r.top), bottom = std::min(height, r.bottom);
    const l_uint32* data = pixGetData(binary);
    const int wpl = pixGetWpl(binary);
    int count = 0;
    for (int y = top; y < bottom; y++) {
        const l_uint32* line = data + static_cast<size_t>(y) * wpl;
        for (int x = left; x < right; x++)
            count += GET_DATA_BIT(line, x);
    }
    return count;
}

// The box of what is left of `box` of `binary` opened by a square `brick` pixels wide: a solid
// area without the strokes and rules that run off it; empty where none is left.
TObj::CRect solidCore(PIX* binary, const TObj::CRect& box, int brick)
{
    BOX* b = boxCreate(box.left, box.top, box.Width(), box.Height());
    CPix part(pixClipRectangle(binary, b, nullptr));
    boxDestroy(&b);
    if (!part)
        return {};
    CPix opened(Checked(pixOpenBrick(nullptr, part.get(), brick, brick)));
    BOX* core = nullptr;
    if (pixClipToForeground(opened.get(), nullptr, &core) != 0 || !core)
        return {};
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxGetGeometry(core, &x, &y, &w, &h);
    boxDestroy(&core);
    return TObj::CRect(box.left + x, box.top + y, box.left + x + w, box.top + y + h);
}

// Whether `box` of `binary` holds a dark ground of inverted print, with rules running off its
// sides (a receipt's banner between two rules): counted over the rules' box its ink is a
// picture's, but without strokes thinner than a quarter of a letter (`letterHeight`), what is left
// is as dense as a ground whose letters are paper, one to four letters tall, as tall as the box,
// and beside it lie only such strokes.
bool invertedGround(PIX* binary, const TObj::CRect& box, int letterHeight)
{
    if (letterHeight <= 0)
        return false;
    const int thin = std::max(3, letterHeight / 4);
    const TObj::CRect core = solidCore(binary, box, thin);
    // A ground holds a line or a few of letters: a dark band less than a letter tall (the torn
    // edge of a sheet on a dark bed) holds none.
    if (core.IsRectEmpty() || core.Height() < letterHeight || core.Height() > 4 * letterHeight)
        return false;
    // The rules run off its sides only, each no thicker than a stroke: above and below it lies
    // nothing, and beside it no more ink than such a rule a column.
    const int sides = box.Width() - core.Width();
    if (core.top - box.top > thin || box.bottom - core.bottom > thin || sides <= 0
        || countInk(binary, TObj::CRect(box.left, box.top, core.left, box.bottom))
                + countInk(binary, TObj::CRect(core.right, box.top, box.right, box.bottom))
            > sides * thin)
        return false;
    const double density = static_cast<double>(countInk(binary, core)) / (static_cast<double>(core.Width()) * core.Height());
    return density > 0.55 && density < 0.97;
}

TObj::CRect rectOf(BOXA* boxa, int i)
{
    l_int32 x, y, w, h;
    boxaGetBoxGeometry(boxa, i, &x, &y, &w, &h);
    return TObj::CRect(x, y, x + w, y + h);
}

// How much of a run's length has ink across it: all of a rule, two thirds of a dashed one.
int coveredLength(PIX* binary, const TObj::CRect& run, bool vertical)
{
    const l_uint32* data = pixGetData(binary);
    const int wpl = pixGetWpl(binary);
    int covered = 0;
    for (int a = vertical ? run.top : run.left; a < (vertical ? run.bottom : run.right); a++) {
        bool ink = false;
        for (int c = vertical ? run.left : run.top; c < (vertical ? run.right : run.bottom) && !ink; c++)
            ink = GET_DATA_BIT(data + static_cast<size_t>(vertical ? a : c) * wpl, vertical ? c : a) != 0;
        covered += ink;
    }
    return covered;
}

// Across each position along a run: no ink (-1), ink as thin as the run (1), or thicker (0).
std::vector<signed char> acrossProfile(PIX* binary, const TObj::CRect& run, bool vertical, int slack)
{
    const int width = pixGetWidth(binary), height = pixGetHeight(binary);
    const l_uint32* data = pixGetData(binary);
    const int wpl = pixGetWpl(binary);
    auto ink = [&](int along, int across) {
        const int x = vertical ? across : along, y = vertical ? along : across;
        return x >= 0 && y >= 0 && x < width && y < height && GET_DATA_BIT(data + static_cast<size_t>(y) * wpl, x) != 0;
    };
    const int from = vertical ? run.top : run.left, to = vertical ? run.bottom : run.right;
    const int low = vertical ? run.left : run.top, high = vertical ? run.right : run.bottom;
    const int limit = (high - low) + slack;
    std::vector<signed char> profile;
    profile.reserve(static_cast<size_t>(std::max(0, to - from)));
    for (int a = from; a < to; a++) {
        int first = -1;
        for (int c = low; c < high && first < 0; c++)
            if (ink(a, c))
                first = c;
        if (first < 0) {
            profile.push_back(-1);
            continue;
        }
        int start = first, end = first;
        while (start > low - limit && ink(a, start - 1)) start--;
        while (end < high + limit && ink(a, end + 1)) end++;
        profile.push_back(end - start + 1 <= limit ? 1 : 0);
    }
    return profile;
}

// Whether ink across a run stays as thin as the run along most of its length. A rule is crossed
// only here and there (by a border, a letter touching it); the top of a bold word, or a column
// of ink between white letters in a dark band, is met by ink all along.
bool isThinAcross(PIX* binary, const TObj::CRect& run, bool vertical, int slack)
{
    int inked = 0, thin = 0;
    for (signed char p : acrossProfile(binary, run, vertical, slack)) {
        inked += p >= 0;
        thin += p == 1;
    }
    return inked > 0 && thin >= inked * 0.9;
}

// The longest part of a run between stretches where thicker ink meets it all along: a rule of a
// table's grid runs on into the dark ground of an inverted header, and is a rule only outside it.
// Short stretches (rules crossing it, letters touching it) stay inside the part.
TObj::CRect thinPart(PIX* binary, const TObj::CRect& run, bool vertical, int slack, int ground)
{
    const std::vector<signed char> profile = acrossProfile(binary, run, vertical, slack);
    const int n = static_cast<int>(profile.size());
    int bestFrom = 0, bestLength = 0, from = 0;
    for (int i = 0; i <= n;) {
        int thick = 0;
        while (i + thick < n && profile[i + thick] == 0)
            thick++;
        if (i == n || thick >= ground) {
            if (i - from > bestLength)
                bestFrom = from, bestLength = i - from;
            from = i + thick;
        }
        i += std::max(1, thick);
    }
    TObj::CRect part = run;
    const int start = (vertical ? run.top : run.left) + bestFrom;
    (vertical ? part.top : part.left) = start;
    (vertical ? part.bottom : part.right) = start + bestLength;
    return part;
}

// Lengths of the morphology that finds runs: pieces of ink at least `Piece` long, bridged over
// gaps shorter than `Bridge`, are a run when they reach `MinLength`.
struct CRunSizes {
    int Piece, Bridge, MinLength;
};

// The pixels of `binary` that lie in long runs of one direction. A pixel's answer depends only on
// its own row (column): a strip of rows gives the same answer as the whole page.
CPix longRuns(PIX* binary, bool vertical, const CRunSizes& sizes)
{
    return CPix(Checked(LongRuns(binary, vertical, sizes.Piece, sizes.Bridge, sizes.MinLength)));
}

void addBoxes(PIX* runs, int offsetX, int offsetY, std::vector<TObj::CRect>& boxes)
{
    CBoxa found(ShapeBoxes(runs, 8));
    for (int i = 0; found && i < boxaGetCount(found.get()); i++) {
        TObj::CRect box = rectOf(found.get(), i);
        box.OffsetRect(offsetX, offsetY);
        boxes.push_back(box);
    }
}

void narrowedRunBoxes(PIX* binary, bool vertical, const CRunSizes& sizes, std::vector<TObj::CRect>& boxes);

// Boxes of the long runs of one direction. The narrowed search looks for them on the page
// halved first (each halved pixel inked when any of its four is, so a one-pixel rule stays),
// with lengths that find at least every run the page has; the full page is then searched only
// around what was found there, which gives the same runs as a search of the whole page at a
// fraction of its cost.
std::vector<TObj::CRect> findRunBoxes(PIX* binary, bool vertical, const CRunSizes& sizes, TSeparatorSearch search)
{
    std::vector<TObj::CRect> boxes;
    const int width = pixGetWidth(binary), height = pixGetHeight(binary);
    if (search == TSeparatorSearch::WholePage || width < 64 || height < 64) {
        CPix runs = longRuns(binary, vertical, sizes);
        addBoxes(runs.get(), 0, 0, boxes);
    } else {
        narrowedRunBoxes(binary, vertical, sizes, boxes);
    }
    // Both searches give their boxes in one order.
    std::sort(boxes.begin(), boxes.end(), [vertical](const TObj::CRect& a, const TObj::CRect& b) {
        return vertical ? std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom)
                        : std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    });
    return boxes;
}

void narrowedRunBoxes(PIX* binary, bool vertical, const CRunSizes& sizes, std::vector<TObj::CRect>& boxes)
{
    const int width = pixGetWidth(binary), height = pixGetHeight(binary);
    CPix halved(Checked(pixReduceRankBinary2(binary, 1, nullptr)));
    const CRunSizes coarseSizes{std::max(1, sizes.Piece / 2 - 1), sizes.Bridge / 2 + 2, std::max(1, sizes.MinLength / 2 - 2)};
    CPix coarse = longRuns(halved.get(), vertical, coarseSizes);
    std::vector<TObj::CRect> coarseBoxes;
    addBoxes(coarse.get(), 0, 0, coarseBoxes);
    // Each run of the page lies inside the doubled box of a run found on the halved page. It is
    // searched for in that box, two pixels wider across and `reach` longer at both ends: there the
    // ink outside can neither lengthen a run nor bridge it to another. Clipping across changes no
    // run (the bricks are a pixel across); clipping along makes ink cut by the clip's end look
    // like a piece, so what comes within a piece of an end inside the page is no run of the page
    // and is dropped: every true run lies farther in.
    const int reach = sizes.Piece + sizes.Bridge + 8;
    const int edge = sizes.Piece + 2;
    std::vector<TObj::CRect> areas;
    for (const TObj::CRect& box : coarseBoxes) {
        TObj::CRect area(2 * box.left, 2 * box.top, 2 * box.right, 2 * box.bottom);
        area.InflateRect(vertical ? 2 : reach, vertical ? reach : 2);
        area &= TObj::CRect(0, 0, width, height);
        if (!area.IsRectEmpty())
            areas.push_back(area);
    }
    // Areas that overlap are searched as one, so that no run is cut by another's end.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size() && !joined; i++)
            for (size_t j = i + 1; j < areas.size(); j++) {
                TObj::CRect overlap;
                if (overlap.IntersectRect(areas[i], areas[j])) {
                    areas[i] |= areas[j];
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
    }
    const int pageLength = vertical ? height : width;
    // The areas are searched together, side by side across the runs with a blank line between
    // them, each where it lies along them: a pixel's answer depends only on its own line, and the
    // library's borders would otherwise cost more than many a thin area itself.
    std::vector<int> places;
    int across = 0;
    for (const TObj::CRect& area : areas) {
        places.push_back(across);
        across += (vertical ? area.Width() : area.Height()) + 1;
    }
    if (areas.empty())
        return;
    CPix stacked(Checked(vertical ? pixCreate(across, height, 1) : pixCreate(width, across, 1)));
    for (size_t i = 0; i < areas.size(); i++) {
        const TObj::CRect& area = areas[i];
        if (vertical)
            pixRasterop(stacked.get(), places[i], area.top, area.Width(), area.Height(), PIX_SRC, binary, area.left, area.top);
        else
            pixRasterop(stacked.get(), area.left, places[i], area.Width(), area.Height(), PIX_SRC, binary, area.left, area.top);
    }
    CheckAnalysisCancel();
    CPix runs = longRuns(stacked.get(), vertical, sizes);
    std::vector<TObj::CRect> found;
    addBoxes(runs.get(), 0, 0, found);
    for (TObj::CRect run : found) {
        // The area the run lies in, by where it lies across.
        const int at = vertical ? run.left : run.top;
        const size_t i = static_cast<size_t>(std::upper_bound(places.begin(), places.end(), at) - places.begin()) - 1;
        const TObj::CRect& area = areas[i];
        if (vertical)
            run.OffsetRect(area.left - places[i], 0);
        else
            run.OffsetRect(0, area.top - places[i]);
        const int start = vertical ? area.top : area.left, end = vertical ? area.bottom : area.right;
        const int from = vertical ? run.top : run.left, to = vertical ? run.bottom : run.right;
        if ((start > 0 && from < start + edge) || (end < pageLength && to > end - edge))
            continue;
        boxes.push_back(run);
    }
}

// Separators of one direction: runs of ink at least a dot or so long are bridged over small
// gaps (dashes, breaks of a worn rule), and what is then long enough and solid enough stays.
void findRuns(PIX* binary, int resolution, bool vertical, TSeparatorSearch search, std::vector<CAnalysisSeparator>& found)
{
    const CRunSizes sizes{px(12, resolution), px(30, resolution), px(150, resolution)};
    const int minLength = sizes.MinLength;
    const int maxThickness = px(40, resolution);
    const std::vector<TObj::CRect> boxes = findRunBoxes(binary, vertical, sizes, search);
    std::vector<CAnalysisSeparator> candidates;
    const int slack = px(3, resolution);
    for (TObj::CRect box : boxes) {
        CheckAnalysisCancel();
        int length = vertical ? box.Height() : box.Width();
        const int across = vertical ? box.Width() : box.Height();
        if (length < minLength || across > maxThickness)
            continue;
        // Bridged text (serifs on a baseline, letters of a bold word) is not solid; a rule is,
        // and a dashed rule is at least half ink.
        if (!isThinAcross(binary, box, vertical, slack)) {
            box = thinPart(binary, box, vertical, slack, sizes.Piece);
            length = vertical ? box.Height() : box.Width();
            if (length < minLength || !isThinAcross(binary, box, vertical, slack))
                continue;
        }
        if (coveredLength(binary, box, vertical) < length * 0.55)
            continue;
        const int ink = countInk(binary, box);
        CAnalysisSeparator separator;
        separator.Box = box;
        separator.Vertical = vertical;
        separator.Thickness = std::max(1, static_cast<int>(std::lround(static_cast<double>(ink) / length)));
        candidates.push_back(separator);
    }
    // Bars of a barcode are long, thin and close together: a comb of runs is no separator.
    const int comb = px(30, resolution);
    for (size_t i = 0; i < candidates.size(); i++) {
        CheckAnalysisCancel();
        const TObj::CRect& a = candidates[i].Box;
        int neighbours = 0;
        for (size_t j = 0; j < candidates.size(); j++) {
            if (i == j)
                continue;
            const TObj::CRect& b = candidates[j].Box;
            const int gap = vertical ? std::max(a.left, b.left) - std::min(a.right, b.right)
                                     : std::max(a.top, b.top) - std::min(a.bottom, b.bottom);
            const int overlap = vertical ? std::min(a.bottom, b.bottom) - std::max(a.top, b.top)
                                         : std::min(a.right, b.right) - std::max(a.left, b.left);
            const int shorter = vertical ? std::min(a.Height(), b.Height()) : std::min(a.Width(), b.Width());
            if (gap < comb && overlap > shorter / 2)
                neighbours++;
        }
        if (neighbours < 2)
            found.push_back(candidates[i]);
    }
}

// Whether the ink in `r` is a box drawn as a frame: ink along all four sides, little inside.
bool isFramedBox(PIX* page, const TObj::CRect& r)
{
    BOX* box = boxCreate(r.left, r.top, r.Width(), r.Height());
    CPix clipped(pixClipRectangle(page, box, nullptr));
    boxDestroy(&box);
    if (!clipped)
        return false;
    PIX* component = clipped.get();
    const int w = pixGetWidth(component), h = pixGetHeight(component);
    const int band = std::max(2, std::min(w, h) / 8);
    const l_uint32* data = pixGetData(component);
    const int wpl = pixGetWpl(component);
    auto bit = [&](int x, int y) { return GET_DATA_BIT(data + static_cast<size_t>(y) * wpl, x) != 0; };
    // A side is inked when most lines across its band meet ink.
    auto sideCovered = [&](bool rows, int from, int to) {
        int covered = 0;
        const int span = rows ? w : h;
        for (int i = 0; i < span; i++) {
            bool ink = false;
            for (int k = from; k < to && !ink; k++)
                ink = rows ? bit(i, k) : bit(k, i);
            covered += ink;
        }
        return covered > span * 0.8;
    };
    if (!sideCovered(true, 0, band) || !sideCovered(true, h - band, h) || !sideCovered(false, 0, band)
        || !sideCovered(false, w - band, w))
        return false;
    int inside = 0;
    for (int y = band; y < h - band; y++)
        for (int x = band; x < w - band; x++)
            inside += bit(x, y);
    const int area = std::max(1, (w - 2 * band) * (h - 2 * band));
    return inside < area * 0.5;
}

// Where a horizontal rule runs inside its box: the middle of its ink along the columns that
// hold nothing else (no letter touching or crossing it), as a straight line, and its thickness
// there. False when too few columns show the rule alone.
bool ruleCourse(PIX* binary, const TObj::CRect& box, double& slope, double& offset, int& thickness)
{
    const int width = pixGetWidth(binary), height = pixGetHeight(binary);
    const l_uint32* data = pixGetData(binary);
    const int wpl = pixGetWpl(binary);
    const int top = std::max(0, box.top), bottom = std::min(height, box.bottom);
    std::vector<std::pair<double, double>> middles;
    std::vector<int> runs;
    const int step = std::max(1, box.Width() / 200);
    for (int x = std::max(0, box.left); x < std::min(width, box.right); x += step) {
        int first = -1, last = -1, inked = 0;
        for (int y = top; y < bottom; y++)
            if (GET_DATA_BIT(data + static_cast<size_t>(y) * wpl, x)) {
                first = first < 0 ? y : first;
                last = y;
                inked++;
            }
        // One unbroken run: the rule alone.
        if (first >= 0 && inked == last - first + 1) {
            middles.emplace_back(x, (first + last) / 2.0);
            runs.push_back(inked);
        }
    }
    if (middles.size() < 8)
        return false;
    thickness = MedianOf(runs);
    // Columns where a letter rests on the rule are thicker than the rule: they are left out.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < middles.size(); i++) {
        if (runs[i] > thickness + 1)
            continue;
        const auto [x, y] = middles[i];
        n++, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    slope = d > 0 ? (n * sxy - sx * sy) / d : 0.0;
    offset = (sy - slope * sx) / n;
    return true;
}

// Sets in `mask` the pixels of the horizontal rule in `box` along its course, with the grey
// fringe that binarising leaves along it. Where a letter touches the rule (a value written on
// its underline) its bottom lies in the rule's rows, where its ink and the rule's are one: the
// half of the rule next to the letter stays with it, so that a 6 keeps its bowl closed, a 2 and
// an L their feet.
void maskRuleCourse(PIX* binary, const TObj::CRect& box, int margin, int reach, int serif, const std::vector<TObj::CRect>& crossing,
    PIX* mask)
{
    const int width = pixGetWidth(binary), height = pixGetHeight(binary);
    const l_uint32* data = pixGetData(binary);
    const int wpl = pixGetWpl(binary);
    auto ink = [&](int x, int y) { return y >= 0 && y < height && GET_DATA_BIT(data + static_cast<size_t>(y) * wpl, x) != 0; };
    double slope = 0, offset = 0;
    int thickness = 0;
    if (!ruleCourse(binary, box, slope, offset, thickness)) {
        pixRasterop(mask, box.left - margin, box.top - margin, box.Width() + 2 * margin, box.Height() + 2 * margin, PIX_SET, nullptr,
            0, 0);
        return;
    }
    // Per column: the rule's rows, and the run of ink through them.
    const int first = std::max(0, box.left - margin), last = std::min(width, box.right + margin);
    const int columns = std::max(0, last - first);
    std::vector<int> ruleTop(columns), from(columns, 0), to(columns, 0);
    for (int i = 0; i < columns; i++) {
        const int x = first + i;
        const double middle = offset + slope * std::clamp(x, box.left, box.right - 1);
        ruleTop[i] = static_cast<int>(std::lround(middle - (thickness - 1) / 2.0));
        int f = static_cast<int>(std::lround(middle)), t = f + 1;
        if (!ink(x, f))
            continue;
        while (ink(x, f - 1) && f > ruleTop[i] - 4 * margin)
            f--;
        while (ink(x, t) && t < ruleTop[i] + thickness + 4 * margin)
            t++;
        from[i] = f, to[i] = t;
    }
    // Frame sides and crossing rules are no letters: they go out on their own.
    std::vector<char> crossed(columns, 0);
    for (const TObj::CRect& r : crossing)
        for (int x = std::max(first, r.left - margin); x < std::min(last, r.right + margin); x++)
            crossed[x - first] = 1;
    // Ink that stands clearly beyond the rule is a letter. Under one letter the half of the rule
    // stays (feet and serifs join there, and a bowl sinking into the rule stays closed); between
    // two letters it goes, or it would join them into one shape ("9894 83" read as one word). Outward from a letter it
    // stays only as far as the ink there is thicker than the rule (the foot of an L or a 2 lies
    // on the rule and adds to it), and a serif's width further: a rule that merely runs on past
    // the last letter, as underlines do, is no foot, though the scan roughens its edge.
    auto footed = [&](int i) { return to[i] > from[i] && !crossed[i] && to[i] - from[i] >= thickness + 2; };
    // Whether every column between `a` and `b` has ink over it within the height of a large
    // letter (twice `reach`): the bottom of one letter rather than the blank between two.
    auto underOneLetter = [&](int a, int b, bool above) {
        for (int j = a + 1; j < b; j++) {
            if (crossed[j])
                return false;
            const int x = first + j;
            bool inked = false;
            for (int d = 1; d <= 2 * reach && !inked; d++)
                inked = above ? ink(x, std::min(from[j], ruleTop[j]) - d) : ink(x, std::max(to[j], ruleTop[j] + thickness) - 1 + d);
            if (!inked)
                return false;
        }
        return true;
    };
    auto letterSide = [&](bool above) {
        std::vector<char> letter(columns, 0);
        auto beyond = [&](int i) {
            return to[i] > from[i] && !crossed[i] ? (above ? ruleTop[i] - from[i] : to[i] - ruleTop[i] - thickness) : 0;
        };
        auto outward = [&](int k, int end, int step) {
            for (int j = k + step, lastFoot = k; j != end && std::abs(j - k) <= reach && std::abs(j - lastFoot) <= serif; j += step) {
                letter[j] = 1;
                if (footed(j))
                    lastFoot = j;
            }
        };
        for (int i = 0; i < columns;) {
            if (beyond(i) <= 0) {
                i++;
                continue;
            }
            const int start = i;
            while (i < columns && beyond(i) > 0)
                i++;
            int previous = -1;
            for (int k = start; k < i; k++) {
                if (beyond(k) <= margin + 1)
                    continue;
                letter[k] = 1;
                if (previous >= 0 && k - previous <= 2 * reach + 1 && underOneLetter(previous, k, above)) {
                    std::fill(letter.begin() + previous, letter.begin() + k, 1);
                } else {
                    if (previous >= 0)
                        outward(previous, i, 1);
                    outward(k, start - 1, -1);
                }
                previous = k;
            }
            if (previous >= 0)
                outward(previous, i, 1);
        }
        // A letter's bottom sinking into the rule's rows parts its ink above the rule in two;
        // the rule under it stays with it.
        for (int i = 0, last = -1; i < columns; i++) {
            if (!letter[i])
                continue;
            if (last >= 0 && i - last > 1 && i - last <= 2 * reach + 1 && underOneLetter(last, i, above))
                std::fill(letter.begin() + last, letter.begin() + i, 1);
            last = i;
        }
        return letter;
    };
    const std::vector<char> letterAbove = letterSide(true), letterBelow = letterSide(false);
    const int kept = (thickness + 1) / 2;
    l_uint32* bits = pixGetData(mask);
    const int maskWpl = pixGetWpl(mask);
    for (int i = 0; i < columns; i++) {
        if (to[i] <= from[i])
            continue;
        const int top = std::max(0, letterAbove[i] ? ruleTop[i] + kept : from[i]);
        const int bottom = std::min(height, letterBelow[i] ? ruleTop[i] + thickness - kept : to[i]);
        for (int y = top; y < bottom; y++)
            SET_DATA_BIT(bits + static_cast<size_t>(y) * maskWpl, first + i);
    }
}

} // namespace

std::vector<CAnalysisSeparator> FindSeparators(PIX* binary, int resolution, CPix& lineMask, TSeparatorSearch search,
    std::vector<TObj::CRect>* frameStrokes)
{
    std::vector<CAnalysisSeparator> separators;
    lineMask.reset(Checked(pixCreate(pixGetWidth(binary), pixGetHeight(binary), 1)));
    if (pixGetWidth(binary) < 8 || pixGetHeight(binary) < 8)
        return separators;
    // The two directions are independent and each costs a few passes over the page: they run
    // side by side unless the analysis keeps to one thread, and their results are joined in a
    // fixed order.
    std::vector<CAnalysisSeparator> vertical;
    if (CAnalysisOnOneThread::Active()) {
        findRuns(binary, resolution, false, search, separators);
        findRuns(binary, resolution, true, search, vertical);
    } else {
        std::future<void> upright = std::async(std::launch::async, [&, cancel = CAnalysisCancel::Current()] {
            const CAnalysisCancel::CJoin join(cancel);
            findRuns(binary, resolution, true, search, vertical);
        });
        findRuns(binary, resolution, false, search, separators);
        // Only this thread asks whether to stop: it keeps asking while the other one finishes,
        // which stops on what this one heard (a stop raised here waits for it in the future's end).
        while (upright.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            CheckAnalysisCancel();
        upright.get();
    }
    separators.insert(separators.end(), vertical.begin(), vertical.end());
    std::stable_sort(separators.begin(), separators.end(), [](const CAnalysisSeparator& a, const CAnalysisSeparator& b) {
        if (a.Vertical != b.Vertical)
            return !a.Vertical;
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
    // The rule and the grey fringe around it. A horizontal rule is taken out along its own
    // course, not as its box: a rule that still slopes a little after the deskew (or a page
    // that was never straight) has a box taller than the rule, and the letters standing on it
    // would lose their feet to the box.
    const int margin = px(2, resolution);
    const std::vector<TObj::CRect> strokes = FrameStrokes(binary, separators, resolution);
    std::vector<TObj::CRect> sides = strokes;
    for (const CAnalysisSeparator& s : separators)
        if (s.Vertical)
            sides.push_back(s.Box);
    for (const CAnalysisSeparator& s : separators) {
        if (s.Vertical) {
            pixRasterop(lineMask.get(), s.Box.left - margin, s.Box.top - margin, s.Box.Width() + 2 * margin,
                s.Box.Height() + 2 * margin, PIX_SET, nullptr, 0, 0);
            continue;
        }
        std::vector<TObj::CRect> crossing;
        for (const TObj::CRect& u : sides)
            if (u.top <= s.Box.bottom + margin && u.bottom >= s.Box.top - margin)
                crossing.push_back(u);
        maskRuleCourse(binary, s.Box, margin, px(40, resolution), px(6, resolution), crossing, lineMask.get());
    }
    CheckAnalysisCancel();
    for (const TObj::CRect& stroke : strokes)
        pixRasterop(lineMask.get(), stroke.left - margin, stroke.top, stroke.Width() + 2 * margin, stroke.Height(), PIX_SET,
            nullptr, 0, 0);
    if (frameStrokes)
        *frameStrokes = strokes;
    return separators;
}

std::vector<TObj::CRect> FrameStrokes(PIX* binary, const std::vector<CAnalysisSeparator>& separators, int resolution)
{
    std::vector<TObj::CRect> strokes;
    const int width = pixGetWidth(binary);
    const l_uint32* data = pixGetData(binary);
    const int wpl = pixGetWpl(binary);
    const int tallest = px(250, resolution), thickest = px(12, resolution), slack = px(3, resolution);
    std::vector<const CAnalysisSeparator*> rules;
    for (const CAnalysisSeparator& s : separators)
        if (!s.Vertical)
            rules.push_back(&s);
    std::vector<int> inked;
    for (size_t i = 0; i < rules.size(); i++) {
        const TObj::CRect& upper = rules[i]->Box;
        // The nearest rule below that shares columns with this one closes the field.
        const TObj::CRect* lower = nullptr;
        for (size_t j = 0; j < rules.size(); j++) {
            const TObj::CRect& b = rules[j]->Box;
            if (j == i || b.top <= upper.bottom || b.top - upper.bottom > tallest || b.left >= upper.right || upper.left >= b.right)
                continue;
            if (!lower || b.top < lower->top)
                lower = &rules[j]->Box;
        }
        if (!lower)
            continue;
        // A thin rule worn by the scan may stop short of the side it meets.
        const int left = std::max({0, upper.left, lower->left}) - thickest,
                  right = std::min({width, upper.right, lower->right}) + thickest;
        const int top = upper.bottom + slack, bottom = lower->top - slack;
        if (bottom - top < px(10, resolution))
            continue;
        // Columns inked on nearly every row between the rules (the grain of a scan breaks a thin
        // side here and there; a pixel either side allowed for what the deskew leaves).
        inked.assign(static_cast<size_t>(std::max(0, right - left)), 0);
        for (int y = top; y < bottom; y++) {
            const l_uint32* line = data + static_cast<size_t>(y) * wpl;
            for (int x = std::max(0, left); x < std::min(width, right); x++)
                if (GET_DATA_BIT(line, x) || (x > 0 && GET_DATA_BIT(line, x - 1)) || (x + 1 < width && GET_DATA_BIT(line, x + 1)))
                    inked[x - left]++;
        }
        const int rows = bottom - top;
        for (int x = 0; x < right - left;) {
            if (inked[x] < rows * 0.85) {
                x++;
                continue;
            }
            const int start = x;
            while (x < right - left && inked[x] >= rows * 0.85)
                x++;
            // Two pixels of the window's widening come off again.
            if (x - start - 2 <= thickest)
                strokes.emplace_back(left + start + 1, upper.top, left + x - 1, lower->bottom);
        }
    }
    return strokes;
}

CPix LightOnNormalisedPaper(PIX* grey, int tile, int background, int threshold, const TObj::CRect& area)
{
    auto clipped = [](PIX* pix, int left, int top, int width, int height) {
        BOX* box = boxCreate(left, top, width, height);
        PIX* part = pixClipRectangle(pix, box, nullptr);
        boxDestroy(&box);
        return CPix(Checked(part));
    };
    CPix inverse;
    if (const CPix map{BackgroundGreyMap(grey, tile, tile, background, tile * tile / 4)})
        inverse = CPix(pixGetInvBackgroundMap(map.get(), 255, 2, 2));
    if (!inverse) {
        // The library's own normalisation then gives the page as it is, or nothing.
        PIX* normalised = pixBackgroundNorm(grey, nullptr, nullptr, tile, tile, background, tile * tile / 4, 255, 2, 2);
        if (!normalised)
            return {};
        const CPix whole(normalised);
        const CPix part = clipped(whole.get(), area.left, area.top, area.Width(), area.Height());
        return CPix(Checked(pixThresholdToBinary(part.get(), threshold)));
    }
    const CPix part = clipped(grey, area.left, area.top, area.Width(), area.Height());
    const CPix inverseTiles =
        clipped(inverse.get(), area.left / tile, area.top / tile, (area.Width() + tile - 1) / tile, (area.Height() + tile - 1) / tile);
    const CPix normalised(Checked(ApplyInverseBackgroundMap(part.get(), inverseTiles.get(), tile, tile)));
    return CPix(Checked(ThresholdGreyToBinary(normalised.get(), threshold)));
}

CPix CloseSquare(PIX* binary, int size)
{
    // A square that holds a point outside the ink's box can lie wholly outside it, so the closing
    // holds nothing there; and the safe closing takes what lies beyond its image as paper. Closed
    // within the ink's box, the mask is the closing of the whole page: a picture's mask is a small
    // part of most pages.
    BOX* ink = nullptr;
    if (pixClipToForeground(binary, nullptr, &ink) != 0 || !ink)
        return CPix(Checked(pixCreateTemplate(binary)));
    l_int32 left = 0, top = 0, width = 0, height = 0;
    boxGetGeometry(ink, &left, &top, &width, &height);
    CPix part(Checked(pixClipRectangle(binary, ink, nullptr)));
    boxDestroy(&ink);
    l_int32 first = 0, second = 0;
    CPix closed(Checked(selectComposableSizes(size, &first, &second) == 0 && first * second == size
            ? pixCloseSafeCompBrick(nullptr, part.get(), size, size)
            : pixCloseSafeBrick(nullptr, part.get(), size, size)));
    CPix mask(Checked(pixCreateTemplate(binary)));
    pixRasterop(mask.get(), left, top, width, height, PIX_SRC, closed.get(), 0, 0);
    return mask;
}

CPix FindDarkMargins(PIX* binary, int resolution, const CShapes* found)
{
    const int width = pixGetWidth(binary), height = pixGetHeight(binary);
    const int solid = px(30, resolution);
    if (width < 3 * solid || height < 3 * solid)
        return {};
    // The ink that reaches the image's edges.
    CPix seed(Checked(pixCreateTemplate(binary)));
    pixSetOrClearBorder(seed.get(), 1, 1, 1, 1, PIX_SET);
    pixAnd(seed.get(), seed.get(), binary);
    // Most pages hold no ink at their very edge at all: then there is nothing to fill from.
    l_int32 none = 1;
    pixZero(seed.get(), &none);
    if (none)
        return {};
    CPix edge(Checked(found ? found->Holding(seed.get()) : ShapesHolding(seed.get(), binary, 8)));
    // Most pages have none, or only specks and strokes there: no brick fits in those, and the
    // whole page need not be opened to know it.
    CBoxa atEdge(ShapeBoxes(edge.get(), 8));
    bool large = false;
    for (int i = 0; atEdge && i < boxaGetCount(atEdge.get()); i++) {
        const TObj::CRect box = rectOf(atEdge.get(), i);
        large = large || (box.Width() >= solid && box.Height() >= solid);
    }
    if (!large)
        return {};
    CheckAnalysisCancel();
    // Solid far beyond a stroke of bold print: what a brick that size fits in.
    CPix body(Checked(pixOpenBrick(nullptr, edge.get(), solid, solid)));
    CheckAnalysisCancel();
    // Still at the edge once the strokes around it are gone, and holding no light shapes: a dark
    // ground with letters on it is print, not the bed.
    pixZero(body.get(), &none);
    if (none)
        return {};
    pixAnd(seed.get(), seed.get(), body.get());
    CPix bed(Checked(ShapesHolding(seed.get(), body.get(), 8)));
    const CPix holes(Checked(pixHolesByFilling(bed.get(), 4)));
    const CPix filled(Checked(pixOr(nullptr, bed.get(), holes.get())));
    const int letter = px(15, resolution);
    CPix shapes(Checked(ShapesBySize(holes.get(), letter, letter, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE)));
    CPix grounds(Checked(ShapesHolding(shapes.get(), filled.get(), 8)));
    pixSubtract(bed.get(), bed.get(), grounds.get());
    pixZero(bed.get(), &none);
    if (none)
        return {};
    CheckAnalysisCancel();
    // The bed's ragged rim goes with it; print that touches it stays but for those few pixels.
    const int rim = px(6, resolution);
    CPix reach(Checked(pixDilateBrick(nullptr, bed.get(), 2 * rim + 1, 2 * rim + 1)));
    return CPix(Checked(pixAnd(nullptr, reach.get(), edge.get())));
}

CPix WithoutSideShadows(PIX* grey)
{
    const int width = pixGetWidth(grey), height = pixGetHeight(grey);
    if (pixGetDepth(grey) != 8 || width < 40 || height < 40)
        return {};
    // Each column's paper: the grey a quarter of it is lighter than, print covering less.
    std::vector<std::array<int, 256>> counts(static_cast<size_t>(width));
    for (auto& c : counts)
        c.fill(0);
    const l_uint32* data = pixGetData(grey);
    const int wpl = pixGetWpl(grey);
    for (int y = 0; y < height; y++) {
        const l_uint32* line = data + static_cast<size_t>(y) * wpl;
        for (int x = 0; x < width; x++)
            counts[static_cast<size_t>(x)][GET_DATA_BYTE(line, x)]++;
    }
    std::vector<int> paper(static_cast<size_t>(width));
    for (int x = 0; x < width; x++) {
        int below = 0, value = 0;
        while (value < 255 && (below + counts[static_cast<size_t>(x)][value]) * 4 < height * 3)
            below += counts[static_cast<size_t>(x)][value++];
        paper[static_cast<size_t>(x)] = value;
    }
    CheckAnalysisCancel();
    // The page's paper is that of its middle half; a shadow is clearly darker, a bed darker still.
    const int sheet = MedianOf(std::vector<int>(paper.begin() + width / 4, paper.end() - width / 4));
    const int shade = 12, even = 4;
    std::vector<double> lift(static_cast<size_t>(width), 1.0);
    bool shaded = false;
    for (const bool left : {true, false}) {
        // From the edge inwards, across a band of the page's width, until the paper is even.
        bool inShadow = false;
        std::vector<std::pair<int, double>> side;
        for (int i = 0; i < width / 5; i++) {
            const int x = left ? i : width - 1 - i, p = paper[static_cast<size_t>(x)];
            if (p * 2 < sheet)
                continue;
            if (p >= sheet - even && inShadow)
                break;
            inShadow = inShadow || p < sheet - shade;
            if (p < sheet)
                side.emplace_back(x, static_cast<double>(sheet) / p);
        }
        if (!inShadow)
            continue;
        for (const auto& [x, by] : side)
            lift[static_cast<size_t>(x)] = by;
        shaded = true;
    }
    if (!shaded)
        return {};
    CPix lifted(Checked(pixCopy(nullptr, grey)));
    l_uint32* out = pixGetData(lifted.get());
    for (int y = 0; y < height; y++) {
        l_uint32* line = out + static_cast<size_t>(y) * wpl;
        for (int x = 0; x < width; x++)
            if (lift[static_cast<size_t>(x)] > 1.0)
                SET_DATA_BYTE(line, x, std::min(255, static_cast<int>(std::lround(GET_DATA_BYTE(line, x) * lift[static_cast<size_t>(x)]))));
    }
    return lifted;
}

CPix FindPictureMask(PIX* binary, int resolution)
{
    l_int32 found = 0;
    // Too small a page to hold a picture (the halftone search needs some room).
    if (pixGetWidth(binary) < px(300, resolution) || pixGetHeight(binary) < px(300, resolution))
        return {};
    // Halftone texture shows as well at half of 300 dpi: a finer page is halved for the search,
    // and the mask brought back to the page's size.
    CPix halftone;
    if (resolution >= 300) {
        CPix reduced(Checked(pixReduceRankBinary2(binary, 1, nullptr)));
        CheckAnalysisCancel();
        CPix small(pixGenerateHalftoneMask(reduced.get(), nullptr, &found, nullptr));
        if (small && found) {
            CPix expanded(Checked(pixExpandReplicate(small.get(), 2)));
            BOX* page = boxCreate(0, 0, pixGetWidth(binary), pixGetHeight(binary));
            halftone = CPix(Checked(pixClipRectangle(expanded.get(), page, nullptr)));
            boxDestroy(&page);
        }
    } else {
        halftone = CPix(pixGenerateHalftoneMask(binary, nullptr, &found, nullptr));
    }
    if (!halftone || !found)
        return {};
    // Parts of one picture that light areas split (a sun in a sky) are one picture.
    CheckAnalysisCancel();
    CPix mask = CloseSquare(halftone.get(), px(40, resolution));
    CheckAnalysisCancel();
    // Halftone areas smaller than a stamp are dense text or noise.
    const int minSide = px(90, resolution);
    CPix kept(Checked(ShapesBySize(mask.get(), minSide, minSide, 8, L_SELECT_IF_BOTH, L_SELECT_IF_GTE)));
    CheckAnalysisCancel();
    l_int32 empty = 1;
    pixZero(kept.get(), &empty);
    if (empty)
        return {};
    return kept;
}

std::vector<CAnalysisComponent> FindComponents(PIX* binary, PIX* pictureMask, int resolution, const CShapes* found)
{
    std::vector<CAnalysisComponent> components;
    // Boxes only: a page holds thousands of components, and an image of each costs more than
    // counting ink inside its box.
    CheckAnalysisCancel();
    CBoxa boxes(found ? found->Boxes() : ShapeBoxes(binary, 8));
    const int count = boxes ? boxaGetCount(boxes.get()) : 0;
    auto large = [resolution](const TObj::CRect& box) {
        const int wd = dots(box.Width(), resolution), hd = dots(box.Height(), resolution);
        return hd > 150 || wd > 400 || static_cast<long>(wd) * hd > 150L * 150L;
    };
    // The height of the page's letters, whatever resolution its file states: a file of a phone or
    // a tool that states 72 or 96 dpi for a finer scan makes its headings and totals half an inch
    // tall, as large as a picture.
    std::vector<int> heights;
    for (int i = 0; i < count; i++) {
        const TObj::CRect box = rectOf(boxes.get(), i);
        if (!large(box) && dots(box.Height(), resolution) > 12)
            heights.push_back(box.Height());
    }
    const int letterHeight = heights.size() >= 20 ? MedianOf(std::move(heights)) : 0;
    std::vector<TObj::CRect> pictures;
    if (pictureMask) {
        CBoxa areas(ShapeBoxes(pictureMask, 8));
        for (int i = 0; areas && i < boxaGetCount(areas.get()); i++) {
            const TObj::CRect box = rectOf(areas.get(), i);
            // A solid dark area is inverted print, not a halftone, and so is a banner's ground
            // between rules: its parts are classed below.
            const int ink = countInk(binary, box);
            if (ink > box.Width() * box.Height() * 0.7 || invertedGround(binary, box, letterHeight))
                continue;
            pictures.push_back(box);
            CAnalysisComponent picture;
            picture.Box = box;
            picture.Class = IOC_Picture;
            picture.Ink = ink;
            components.push_back(picture);
        }
    }
    if (!boxes)
        return components;
    for (int i = 0; i < count; i++) {
        CheckAnalysisCancel();
        const TObj::CRect box = rectOf(boxes.get(), i);
        const TObj::CPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        bool inPicture = false;
        for (const TObj::CRect& picture : pictures)
            inPicture = inPicture || picture.PtInRect(centre);
        if (inPicture)
            continue;
        const int wd = dots(box.Width(), resolution), hd = dots(box.Height(), resolution);
        // Specks smaller than any printed dot.
        if (wd <= 3 && hd <= 3)
            continue;
        CAnalysisComponent component;
        component.Box = box;
        component.Ink = countInk(binary, box);
        const double density = static_cast<double>(component.Ink) / std::max(1, box.Width() * box.Height());
        const double aspect = static_cast<double>(box.Width()) / std::max(1, box.Height());
        // A shape no larger than a few of the page's letters, and no denser than print, is a
        // letter of large print, whatever its size in inches.
        const bool letter = letterHeight > 0 && box.Height() <= 3 * letterHeight && box.Width() <= 3 * letterHeight && density < 0.55;
        if (large(box) && !letter) {
            // A dark area with light shapes in it is inverted print, and so is such a ground
            // between rules running off its sides; anything else this big is a picture (logo,
            // signature, stamp).
            const bool ground = hd < 400 && ((density > 0.55 && density < 0.97) || invertedGround(binary, box, letterHeight));
            component.Class = ground ? IOC_Inverted : IOC_Picture;
        } else if (hd >= 30 && hd <= 110 && aspect > 0.7 && aspect < 1.4 && isFramedBox(binary, box)) {
            component.Class = IOC_CheckMark;
        } else if ((hd <= 12 && wd <= 45) || (hd <= 20 && wd <= 8 && density > 0.5)) {
            component.Class = IOC_Punctuation;
        } else {
            component.Class = IOC_Text;
        }
        components.push_back(component);
    }
    std::stable_sort(components.begin(), components.end(), [](const CAnalysisComponent& a, const CAnalysisComponent& b) {
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
    return components;
}

void MergePictureParts(std::vector<CAnalysisComponent>& components, int resolution)
{
    // Pieces of one picture (a halftone broken by light areas, a logo of several shapes) close
    // together are one picture, and what lies inside it belongs to it.
    const int near = px(60, resolution);
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < components.size() && !merged; i++) {
            if (components[i].Class != IOC_Picture)
                continue;
            TObj::CRect reach = components[i].Box;
            reach.InflateRect(near, near);
            for (size_t j = 0; j < components.size(); j++) {
                TObj::CRect overlap;
                if (j == i || !overlap.IntersectRect(components[j].Box, reach))
                    continue;
                const bool inside = overlap == components[j].Box && overlap.IntersectRect(components[j].Box, components[i].Box)
                    && overlap == components[j].Box;
                if (components[j].Class != IOC_Picture && !inside)
                    continue;
                components[i].Box |= components[j].Box;
                components[i].Ink += components[j].Ink;
                components.erase(components.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

std::vector<CAnalysisWhiteGap> FindWhiteGaps(const std::vector<TObj::CRect>& ink, const TObj::CSize& page, int resolution)
{
    std::vector<CAnalysisWhiteGap> gaps;
    TObj::CRect content;
    for (const TObj::CRect& r : ink)
        content |= r;
    content &= TObj::CRect(0, 0, page.cx, page.cy);
    if (content.IsRectEmpty())
        return gaps;
    const int minHeight = px(45, resolution), minWidth = px(60, resolution);

    std::vector<char> rows(static_cast<size_t>(page.cy), 0);
    for (const TObj::CRect& r : ink)
        for (int y = std::max(0, r.top); y < std::min(page.cy, r.bottom); y++)
            rows[y] = 1;
    // Runs of printed rows, and the empty bands between them.
    std::vector<std::pair<int, int>> bands;
    int y = content.top;
    while (y < content.bottom) {
        const int start = y;
        const bool printed = rows[y];
        while (y < content.bottom && static_cast<bool>(rows[y]) == printed)
            y++;
        if (printed)
            bands.emplace_back(start, y);
        else if (y - start >= minHeight)
            gaps.push_back({TObj::CRect(content.left, start, content.right, y), false});
        else if (!bands.empty())
            bands.back().second = y;   // a thin empty run stays inside its band
    }
    // Merge bands that a thin empty run separated.
    std::vector<std::pair<int, int>> merged;
    for (const auto& band : bands) {
        if (!merged.empty() && band.first - merged.back().second < minHeight)
            merged.back().second = band.second;
        else
            merged.push_back(band);
    }
    for (const auto& [top, bottom] : merged) {
        CheckAnalysisCancel();
        std::vector<char> columns(static_cast<size_t>(page.cx), 0);
        for (const TObj::CRect& r : ink) {
            if (r.bottom <= top || r.top >= bottom)
                continue;
            for (int x = std::max(0, r.left); x < std::min(page.cx, r.right); x++)
                columns[x] = 1;
        }
        int x = content.left;
        while (x < content.right) {
            const int start = x;
            const bool printed = columns[x];
            while (x < content.right && static_cast<bool>(columns[x]) == printed)
                x++;
            // Only gaps between printed parts, not the margins of the band.
            if (!printed && x - start >= minWidth && start > content.left && x < content.right) {
                bool leftInk = false, rightInk = false;
                for (int k = content.left; k < start && !leftInk; k++) leftInk = columns[k];
                for (int k = x; k < content.right && !rightInk; k++) rightInk = columns[k];
                if (leftInk && rightInk)
                    gaps.push_back({TObj::CRect(start, top, x, bottom), true});
            }
        }
    }
    std::stable_sort(gaps.begin(), gaps.end(), [](const CAnalysisWhiteGap& a, const CAnalysisWhiteGap& b) {
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
    return gaps;
}

} // namespace FormLayout
