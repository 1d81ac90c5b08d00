#include "InvertedText.h"

#include <algorithm>
#include <array>

#include "AnalysisCancel.h"
#include "PixelLoops.h"
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

namespace {

// Sizes in dots of 1/300 inch.
// A ground is darker than the paper by this much; light tints behind rows are not.
const int GroundContrast = 70;
// The letters are lighter than their ground by this much.
const int LetterContrast = 60;
// The smallest ground: one line of small letters with a little room around them.
const int GroundMinHeight = 20, GroundMinWidth = 30;
// Room a ground keeps around its letters; rules and text strokes are thinner.
const int GroundMargin = 10;
// Letters of 4 to about 60 points; a word whose letters touch is one shape.
const int LetterMinHeight = 12, LetterMaxHeight = 200, WordMaxWidth = 1200;
const int Speck = 3;
// A ground is looked at with this much of the paper around it.
const int Fringe = 3;

int pixels(int dots, int resolution)
{
    return std::max(1, DotsToPixels(dots, resolution));
}

int count(PIX* pix)
{
    l_int32 n = 0;
    pixCountPixels(pix, &n, nullptr);
    return n;
}

CPix clip(PIX* pix, const TObj::CRect& r)
{
    BOX* box = boxCreate(r.left, r.top, r.Width(), r.Height());
    CPix part(Checked(pixClipRectangle(pix, box, nullptr)));
    boxDestroy(&box);
    return part;
}

// The grey that best splits the part's histogram in two (Otsu), and the mean of each side.
struct CSplit {
    int Threshold = 0;
    double Dark = 0, Light = 0;
};

CSplit split(PIX* grey)
{
    std::array<double, 256> histogram{};
    const int w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    const l_uint32* data = pixGetData(grey);
    for (int y = 0; y < h; y++) {
        const l_uint32* line = data + static_cast<size_t>(y) * wpl;
        for (int x = 0; x < w; x++)
            histogram[GET_DATA_BYTE(line, x)]++;
    }
    double total = 0, sum = 0;
    for (int v = 0; v < 256; v++)
        total += histogram[v], sum += v * histogram[v];
    CSplit best;
    double below = 0, belowSum = 0, bestSpread = -1;
    for (int t = 1; t < 256; t++) {
        below += histogram[t - 1];
        belowSum += (t - 1) * histogram[t - 1];
        const double above = total - below;
        if (below == 0 || above == 0)
            continue;
        const double dark = belowSum / below, light = (sum - belowSum) / above;
        const double spread = below * above * (light - dark) * (light - dark);
        if (spread > bestSpread)
            bestSpread = spread, best = {t, dark, light};
    }
    return best;
}

// Solid dark areas of the page, at half its resolution: the dark ink, opened by a brick that
// rules, text strokes and specks do not fill. A ground's margins around its letters keep it
// whole; rules running out of an inverted table header are cut off it.
std::vector<TObj::CRect> darkAreas(PIX* grey, PIX* binary, int paper, int resolution)
{
    const int half = std::max(1, resolution / 2);
    const int width = pixGetWidth(grey ? grey : binary), height = pixGetHeight(grey ? grey : binary);
    if (width < 2 * pixels(GroundMinWidth, resolution) || height < 2 * pixels(GroundMinHeight, resolution))
        return {};
    CPix dark;
    if (grey) {
        if (paper - GroundContrast < 64)
            return {};
        // Averaged by four, a noisy ground keeps few light pixels.
        CPix small(Checked(HalveGrey(grey)));
        dark = CPix(Checked(ThresholdGreyToBinary(small.get(), paper - GroundContrast)));
    } else {
        dark = CPix(Checked(pixReduceRankBinary2(binary, 2, nullptr)));
    }
    CheckAnalysisCancel();
    const int brick = std::max(2, DotsToPixels(GroundMargin, half));
    CPix solid(Checked(pixOpenBrick(nullptr, dark.get(), brick, brick)));
    CBoxa boxes(ShapeBoxes(solid.get(), 8));
    std::vector<TObj::CRect> areas;
    const int minHeight = pixels(GroundMinHeight, half), minWidth = pixels(GroundMinWidth, half);
    for (int i = 0; boxes && i < boxaGetCount(boxes.get()); i++) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        if (w < minWidth || h < minHeight)
            continue;
        // Back at full size, with some of what lies around: the ground's fringe.
        const int around = 2 + pixels(Fringe, resolution);
        TObj::CRect box(2 * x - around, 2 * y - around, 2 * (x + w) + around, 2 * (y + h) + around);
        box &= TObj::CRect(0, 0, width, height);
        if (!box.IsRectEmpty())
            areas.push_back(box);
    }
    return areas;
}

// Whether the dark area `box` is a ground with light letters in it, and if so its ground and
// letters. Light that reaches the box's border is what lies around the ground; the light that
// the ground encloses is its letters, when letter-sized.
bool readGround(PIX* grey, PIX* binary, int resolution, const TObj::CRect& box, CInvertedText& found)
{
    CPix dark;
    if (grey) {
        CPix part = clip(grey, box);
        const CSplit s = split(part.get());
        if (s.Light - s.Dark < LetterContrast)
            return false;
        dark = CPix(Checked(pixThresholdToBinary(part.get(), s.Threshold)));
    } else {
        dark = clip(binary, box);
    }
    const int area = pixGetWidth(dark.get()) * pixGetHeight(dark.get());
    CPix light(Checked(pixInvert(nullptr, dark.get())));
    CPix outside(Checked(pixExtractBorderConnComps(light.get(), 4)));
    // Nearly the whole box is ground and what it encloses, and mostly dark: a band, not a frame
    // or the hull of a bold black word.
    if (area - count(outside.get()) < area * 0.85 || count(dark.get()) < area * 0.4)
        return false;
    CPix holes(Checked(pixSubtract(nullptr, light.get(), outside.get())));
    const int speck = pixels(Speck, resolution);
    CPix shapes(Checked(ShapesBySize(holes.get(), speck, speck, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GT)));
    PIXA* parts = nullptr;
    CBoxa boxes(pixConnCompPixa(shapes.get(), &parts, 8));
    CPixa pieces(parts);
    if (!boxes || !pieces)
        return false;
    const int n = boxaGetCount(boxes.get());
    std::vector<TObj::CRect> rects;
    std::vector<TObj::CRect> tall;
    for (int i = 0; i < n; i++) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        // A light box inside a dark area (a field to write in) is no letter, and what it holds
        // is read as it is.
        if (h > pixels(LetterMaxHeight, resolution) || w > pixels(WordMaxWidth, resolution))
            return false;
        rects.emplace_back(x, y, x + w, y + h);
        if (h >= pixels(LetterMinHeight, resolution))
            tall.push_back(rects.back());
    }
    if (tall.empty())
        return false;
    // Small shapes (marks, dots of i and j) stand in a line of letters; light specks of a noisy
    // ground elsewhere are no text.
    CPix letters(Checked(pixCreate(pixGetWidth(dark.get()), pixGetHeight(dark.get()), 1)));
    for (int i = 0; i < n; i++) {
        const TObj::CRect& r = rects[static_cast<size_t>(i)];
        const bool inLine = std::any_of(tall.begin(), tall.end(), [&r](const TObj::CRect& t) {
            const int gap = std::max(r.left, t.left) - std::min(r.right, t.right);
            return r.top < t.bottom && t.top < r.bottom && gap <= t.Height();
        });
        if (!inLine)
            continue;
        CPix piece(Checked(pixaGetPix(pieces.get(), i, L_CLONE)));
        pixRasterop(letters.get(), r.left, r.top, r.Width(), r.Height(), PIX_SRC | PIX_DST, piece.get(), 0, 0);
    }
    found.Box = box;
    found.Letters = std::move(letters);
    return true;
}

} // namespace

std::vector<CInvertedText> FindInvertedText(PIX* grey, PIX* binary, int paper, int resolution, const TObj::CRect& area,
    const std::vector<TObj::CRect>& skip)
{
    std::vector<CInvertedText> result;
    for (const TObj::CRect& box : darkAreas(grey, binary, paper, resolution)) {
        CheckAnalysisCancel();
        TObj::CRect overlap;
        if (!overlap.IntersectRect(box, area))
            continue;
        const bool skipped = std::any_of(skip.begin(), skip.end(), [&](const TObj::CRect& r) {
            TObj::CRect o;
            return o.IntersectRect(r, box) != 0;
        });
        CInvertedText found;
        if (!skipped && readGround(grey, binary, resolution, box, found))
            result.push_back(std::move(found));
    }
    return result;
}

CRecognizedText ReadInvertedText(const std::vector<CInvertedText>& grounds, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress)
{
    // The letters of all grounds one above the other, with paper between them, read at once.
    const int room = pixels(60, resolution);
    int width = 0, height = room;
    std::vector<TObj::CPoint> at;
    for (const CInvertedText& g : grounds) {
        at.emplace_back(room, height);
        width = std::max(width, g.Box.Width() + 2 * room);
        height += g.Box.Height() + room;
    }
    CPix sheet(Checked(pixCreate(width, height, 1)));
    for (size_t i = 0; i < grounds.size(); i++)
        pixRasterop(sheet.get(), at[i].x, at[i].y, grounds[i].Box.Width(), grounds[i].Box.Height(), PIX_SRC | PIX_DST,
            grounds[i].Letters.get(), 0, 0);
    CRecognizedText read = RecognizeText(sheet.get(), resolution, TObj::CRect(0, 0, width, height), languages, recognitionMode, progress);
    // Back onto the page, by the ground each box lies on.
    auto groundOf = [&](const TObj::CRect& box) {
        const int middle = (box.top + box.bottom) / 2;
        size_t i = 0;
        while (i + 1 < grounds.size() && middle >= at[i].y + grounds[i].Box.Height() + room / 2)
            i++;
        return i;
    };
    auto toPage = [&](TObj::CRect& box, size_t i) {
        box.OffsetRect(grounds[i].Box.left - at[i].x, grounds[i].Box.top - at[i].y);
        box &= grounds[i].Box;
    };
    // A word's letters go with it.
    for (CAnalysisWord& word : read.Words) {
        const size_t i = groundOf(word.Box);
        toPage(word.Box, i);
        for (CAnalysisLetter& letter : word.Letters)
            toPage(letter.Box, i);
    }
    for (CAnalysisLine& line : read.Lines)
        toPage(line.Box, groundOf(line.Box));
    return read;
}

std::vector<CAnalysisComponent> LetterShapesOnGrounds(const std::vector<CInvertedText>& grounds)
{
    std::vector<CAnalysisComponent> shapes;
    for (const CInvertedText& g : grounds) {
        CBoxa boxes(ShapeBoxes(g.Letters.get(), 8));
        for (int i = 0; boxes && i < boxaGetCount(boxes.get()); i++) {
            l_int32 x, y, w, h;
            boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
            CAnalysisComponent c;
            c.Box = TObj::CRect(g.Box.left + x, g.Box.top + y, g.Box.left + x + w, g.Box.top + y + h);
            c.Class = IOC_Text;
            shapes.push_back(c);
        }
    }
    return shapes;
}

void ReplaceInvertedWords(CRecognizedText& page, const std::vector<CInvertedText>& grounds, CRecognizedText read)
{
    std::erase_if(page.Words, [&grounds](const CAnalysisWord& word) {
        const TObj::CPoint centre((word.Box.left + word.Box.right) / 2, (word.Box.top + word.Box.bottom) / 2);
        return std::any_of(grounds.begin(), grounds.end(), [&centre](const CInvertedText& g) { return g.Box.PtInRect(centre); });
    });
    const int lines = static_cast<int>(page.Lines.size());
    for (CAnalysisWord& word : read.Words) {
        word.Line += lines;
        page.Words.push_back(std::move(word));
    }
    for (CAnalysisLine& line : read.Lines)
        page.Lines.push_back(std::move(line));
}

} // namespace FormLayout
