#include "PageImages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AnalysisCancel.h"
#include "AnalysisErrors.h"
#include "Median.h"
#include "NoiseBesideWords.h"
#include "LayoutObjects.h"
#include "PixelLoops.h"
#include "SplitSteps.h"

namespace FormLayout {

namespace {

// The recogniser reads best at letters (the median text shape) of 20 to 30 pixels: smaller ones
// are read larger, as if in the middle of that.
constexpr int SmallLetterHeight = 20;
constexpr int GoodLetterHeight = 25;
// Our own black and white is read at a smaller size: enlarged further it only rounds our cut
// more, and coarse office scans lost more words at 25 pixels than they gained.
constexpr int GoodBinaryLetterHeight = 22;

} // namespace

int PaperGrey(PIX* grey)
{
    NUMA* histogram = pixGetGrayHistogram(grey, 4);
    if (!histogram)
        return 255;
    int paper = 255;
    l_float32 most = -1;
    for (int v = 128; v < 256; v++) {
        l_float32 count = 0;
        numaGetFValue(histogram, v, &count);
        if (count > most)
            most = count, paper = v;
    }
    numaDestroy(&histogram);
    return paper;
}

namespace {

// The shapes of `binary` that reach `length` pixels across or down somewhere; specks go. Found
// through runs rather than shape by shape, which costs a fraction on a page of thousands.
CPix withoutSpecks(PIX* binary, int length)
{
    CPix across(Checked(pixOpenBrick(nullptr, binary, length, 1)));
    CPix down(Checked(pixOpenBrick(nullptr, binary, 1, length)));
    pixOr(across.get(), across.get(), down.get());
    return CPix(Checked(ShapesHolding(across.get(), binary, 8)));
}

// The points of light colons, i's and full stops are no larger than specks at half a 200-dpi
// page's resolution: the shapes of `shapes` that `kept` left out come back into it where they lie
// within a letter gap beside a kept letter.
void keepPointsBesideLetters(PIX* shapes, PIX* kept, int resolution)
{
    const int gap = std::max(2, DotsToPixels(12, resolution));
    CPix beside(Checked(pixDilateBrickDwa(nullptr, kept, 2 * gap + 1, gap + 1)));
    CPix points(Checked(pixSubtract(nullptr, shapes, kept)));
    pixAnd(beside.get(), beside.get(), points.get());
    CPix near(Checked(ShapesHolding(beside.get(), points.get(), 8)));
    pixOr(kept, kept, near.get());
}

// The shapes of `shapes` that are light ink. On a ground darker than `tint` (the middle grey of
// `grey`, its paper brought to white, in a ring about each shape's box where `ink` holds no ink), a
// shape is light ink only when darker than that ground by `contrast`, and with no pixel darker than `dark`.
// A tint behind a table's rows, near the cut on the page's paper, breaks up into letter-sized
// grains; but a grain is no darker than the tint around it by much, where a light letter is as
// dark against its ground as on paper. A shape with a dark pixel there is a point or a speck of
// dark ink, which the first binarisation holds already, with its halo and the tint's grain around
// it: taken for light ink, a point read as a comma. On paper every shape is kept: the small points
// of light print (a colon's) stand less far off it.
// `boxes` and `pieces` are the shapes' boxes and their pixels apart.
CPix lightLetters(PIX* shapes, BOXA* boxes, PIXA* pieces, PIX* grey, PIX* ink, int contrast, int dark, int tint, int ring)
{
    CPix kept(Checked(pixCreateTemplate(shapes)));
    if (!boxes || !pieces)
        return kept;
    const int width = pixGetWidth(grey), height = pixGetHeight(grey), wpl = pixGetWpl(grey), inkWpl = pixGetWpl(ink);
    const l_uint32* greys = pixGetData(grey);
    const l_uint32* inks = pixGetData(ink);
    for (int i = 0; i < boxaGetCount(boxes); i++) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        CPix piece(Checked(pixaGetPix(pieces, i, L_CLONE)));
        const l_uint32* bits = pixGetData(piece.get());
        const int pieceWpl = pixGetWpl(piece.get());
        double inside = 0;
        int in = 0, darkest = 255, out = 0;
        // The greys around, counted by value: a page of tint grains has thousands of shapes.
        int around[256] = {};
        for (int row = std::max(0, y - ring); row < std::min(height, y + h + ring); row++) {
            const l_uint32* line = greys + static_cast<size_t>(row) * wpl;
            const l_uint32* inkLine = inks + static_cast<size_t>(row) * inkWpl;
            for (int col = std::max(0, x - ring); col < std::min(width, x + w + ring); col++) {
                const bool inBox = row >= y && row < y + h && col >= x && col < x + w;
                if (inBox && GET_DATA_BIT(bits + static_cast<size_t>(row - y) * pieceWpl, col - x)) {
                    const int value = GET_DATA_BYTE(line, col);
                    inside += value, in++;
                    darkest = std::min(darkest, value);
                } else if (!inBox && !GET_DATA_BIT(inkLine, col)) {
                    around[GET_DATA_BYTE(line, col)]++, out++;
                }
            }
        }
        // The middle grey around (of an even count the upper one): the halo of letters beside it
        // is no ground.
        int ground = 255;
        for (int value = 0, below = 0; value < 256 && out > 0; value++)
            if ((below += around[value]) > out / 2) {
                ground = value;
                break;
            }
        if (in > 0 && (ground >= tint || (darkest >= dark && ground - inside / in >= contrast)))
            pixRasterop(kept.get(), x, y, w, h, PIX_SRC | PIX_DST, piece.get(), 0, 0);
    }
    return kept;
}

} // namespace

int AddLightInk(PIX* grey, PIX* binary, int resolution)
{
    const int paper = PaperGrey(grey);
    // Pixels this much darker than the paper are ink, not paper, to the background estimate.
    const int contrast = 40;
    if (paper - contrast < 100 || pixGetWidth(grey) < 64 || pixGetHeight(grey) < 64)
        return 0;
    const int tile = DotsToPixels(50, resolution);
    const int halfTile = std::max(4, tile / 2);
    CPix halfGrey(Checked(HalveGrey(grey)));
    PIX* normalisedHalf =
        NormaliseBackground(halfGrey.get(), halfTile, halfTile, paper - contrast, halfTile * halfTile / 4, 255, 2, 2);
    if (!normalisedHalf)
        return 0;
    CPix half(normalisedHalf);
    CPix lightHalf(Checked(ThresholdGreyToBinary(half.get(), 255 - contrast)));
    const CPix inkHalf(Checked(pixCopy(nullptr, lightHalf.get())));
    // Shapes with no pixel darker than mid-grey are light ink through and through, even where
    // the grain of the scan made a few of their pixels dark enough for the first binarisation
    // (which then holds them broken and full of holes): they are taken whole.
    // A speck of dust on a light letter is no dark ink.
    const int darkInk = 110;
    CPix darkPixels(Checked(ThresholdGreyToBinary(half.get(), darkInk)));
    CPix darkCore = withoutSpecks(darkPixels.get(), 3);
    pixAnd(darkCore.get(), darkCore.get(), lightHalf.get());
    CPix touched(Checked(ShapesHolding(darkCore.get(), lightHalf.get(), 8)));
    CPix untouched(Checked(pixSubtract(nullptr, lightHalf.get(), touched.get())));
    // The grey halo of a speck of dust is no letter.
    CPix pale = withoutSpecks(untouched.get(), 4);
    // Around dark ink, the grey fringe lies within a few pixels of it; what lies further off is
    // light ink of its own.
    CPix darkHalf(Checked(pixReduceRankBinary2(binary, 1, nullptr)));
    CPix fringe(Checked(pixDilateBrickDwa(nullptr, darkHalf.get(), 5, 5)));
    pixSubtract(lightHalf.get(), lightHalf.get(), fringe.get());
    pixOr(lightHalf.get(), lightHalf.get(), pale.get());
    const int halfResolution = std::max(1, resolution / 2);
    CPix letters(Checked(ShapesBySize(lightHalf.get(), DotsToPixels(400, halfResolution), DotsToPixels(150, halfResolution), 8,
        L_SELECT_IF_BOTH, L_SELECT_IF_LTE)));
    const int speck = std::max(1, DotsToPixels(3, halfResolution));
    const CPix large(Checked(ShapesBySize(letters.get(), speck, speck, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GT)));
    // Against the ground around it, a light letter's thinnest strokes (a 200-dpi page's, a pixel
    // wide halved) keep three quarters of the ink's contrast; a tint's grain keeps half of it or less.
    // The count, which tells a page printing light labels, is of the shapes before that.
    PIXA* parts = nullptr;
    CBoxa shapes(pixConnCompPixa(large.get(), &parts, 8));
    CPixa pieces(parts);
    const int found = shapes ? boxaGetCount(shapes.get()) : 0;
    CPix kept = lightLetters(large.get(), shapes.get(), pieces.get(), half.get(), inkHalf.get(), contrast * 3 / 4, darkInk, 255 - contrast / 4, 2);
    l_int32 none = 1;
    if (pixZero(kept.get(), &none) != 0 || none)
        return found;
    keepPointsBesideLetters(letters.get(), kept.get(), halfResolution);
    CPix grown(Checked(pixExpandReplicate(kept.get(), 2)));
    CPix around(Checked(pixDilateBrickDwa(nullptr, grown.get(), 3, 3)));
    // Back at full size, clipped to the page (the halved page may have lost an odd line).
    BOX* page = boxCreate(0, 0, pixGetWidth(binary), pixGetHeight(binary));
    CPix mask(Checked(pixClipRectangle(around.get(), page, nullptr)));
    boxDestroy(&page);
    CPix sized(Checked(pixCreate(pixGetWidth(binary), pixGetHeight(binary), 1)));
    pixRasterop(sized.get(), 0, 0, pixGetWidth(mask.get()), pixGetHeight(mask.get()), PIX_SRC, mask.get(), 0, 0);
    // The light letters at full resolution, in the whole tiles around them.
    BOX* letterBox = nullptr;
    if (pixClipToForeground(sized.get(), nullptr, &letterBox) != 0 || !letterBox)
        return found;
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxGetGeometry(letterBox, &x, &y, &w, &h);
    boxDestroy(&letterBox);
    const TObj::CRect area(x / tile * tile, y / tile * tile, std::min(pixGetWidth(grey), (x + w + tile - 1) / tile * tile),
        std::min(pixGetHeight(grey), (y + h + tile - 1) / tile * tile));
    CPix light = LightOnNormalisedPaper(grey, tile, paper - contrast, 255 - contrast, area);
    if (!light)
        return found;
    pixRasterop(light.get(), 0, 0, area.Width(), area.Height(), PIX_SRC & PIX_DST, sized.get(), area.left, area.top);
    pixRasterop(binary, area.left, area.top, area.Width(), area.Height(), PIX_SRC | PIX_DST, light.get(), 0, 0);
    return found;
}

int TypicalLetterHeight(const std::vector<CAnalysisComponent>& components)
{
    std::vector<int> heights;
    for (const CAnalysisComponent& c : components)
        if (c.Class == IOC_Text && c.Box.Height() >= 3 && c.Box.Width() >= 2)
            heights.push_back(c.Box.Height());
    return heights.size() < 20 ? 0 : MedianOf(std::move(heights));
}

double GreyPrintScale(int letterHeight)
{
    return std::min(3.0, static_cast<double>(GoodLetterHeight) / letterHeight);
}

double SmallPrintScale(int letterHeight, bool inGrey)
{
    const bool small = letterHeight > 0 && letterHeight < (inGrey ? SmallLetterHeight : CoarseLetterHeight);
    return small ? (inGrey ? GreyPrintScale(letterHeight) : std::min(3.0, static_cast<double>(GoodBinaryLetterHeight) / letterHeight)) : 1.0;
}

namespace {

// What the analysis took out of `binary` for the recogniser other than `specks` (rules, barcodes,
// pictures), with their grey fringes: to be made paper on a grey page it reads.
CPix removedForRecognizer(PIX* binary, PIX* text, PIX* specks)
{
    CPix removed(Checked(pixSubtract(nullptr, binary, text)));
    pixSubtract(removed.get(), removed.get(), specks);
    CheckAnalysisCancel();
    removed = CPix(Checked(pixDilateBrick(nullptr, removed.get(), 5, 5)));
    CheckAnalysisCancel();
    // The fringe of what stays is the recogniser's to see: a point beside a rule is no less a
    // point.
    CPix kept(Checked(pixDilateBrick(nullptr, text, 3, 3)));
    pixSubtract(removed.get(), removed.get(), kept.get());
    CheckAnalysisCancel();
    return removed;
}

} // namespace

CPix GreyForRecognizer(PIX* grey, PIX* binary, PIX* text, PIX* specks)
{
    CPix page(Checked(pixCopy(nullptr, grey)));
    pixSetMasked(page.get(), removedForRecognizer(binary, text, specks).get(), 255);
    return page;
}

CPix Binarise(PIX* grey, bool wasBinary, int resolution, bool findLight, int* lightShapes)
{
    if (!wasBinary && pixGetWidth(grey) >= 64 && pixGetHeight(grey) >= 64) {
        l_int32 threshold = 0;
        // Background normalisation first: scans are rarely evenly lit.
        if (PIX* binary = BinariseOnNormalisedBackground(grey, 10, 15, 100, 50, 255, 2, 2, 0.1f, &threshold)) {
            CPix result(binary);
            if (findLight) {
                const int found = AddLightInk(grey, result.get(), resolution);
                if (lightShapes)
                    *lightShapes = found;
            }
            return result;
        }
    }
    return CPix(Checked(pixThresholdToBinary(grey, 128)));
}

std::pair<int, int> FindOrientation(PIX* binary, int resolution)
{
    if (pixGetWidth(binary) < 200 || pixGetHeight(binary) < 200)
        return {0, 0};
    // The text-shape counts need no more than 150 dpi: a finer page is halved first, which
    // quarters the work.
    CPix reduced;
    if (resolution >= 300)
        reduced = CPix(Checked(pixReduceRankBinary2(binary, 1, nullptr)));
    CheckAnalysisCancel();
    l_float32 up = 0, left = 0;
    if (!CountOrientation(reduced ? reduced.get() : binary, &up, &left))
        return {0, 0};
    l_int32 orientation = L_TEXT_ORIENT_UNKNOWN;
    makeOrientDecision(up, left, 0.0f, 0.0f, &orientation, 0);
    const int confidence = std::clamp(static_cast<int>(std::lround(std::max(std::fabs(up), std::fabs(left)) * 4)), 0, 100);
    switch (orientation) {
    case L_TEXT_ORIENT_LEFT: return {1, confidence};
    case L_TEXT_ORIENT_DOWN: return {2, confidence};
    case L_TEXT_ORIENT_RIGHT: return {3, confidence};
    case L_TEXT_ORIENT_UP: return {0, confidence};
    default: return {0, 0};
    }
}

double FindSkew(PIX* binary)
{
    if (pixGetWidth(binary) < 100 || pixGetHeight(binary) < 100)
        return 0.0;
    l_float32 angle = 0, confidence = 0;
    if (pixFindSkew(binary, &angle, &confidence) != 0 || confidence < 2.0f)
        return 0.0;
    return angle;
}

bool TurnAllowed(int turns, bool detectRotation, bool detectUpsideDown)
{
    return turns == 0 || (turns == 2 ? detectUpsideDown : detectRotation);
}

CPix Rotated(PIX* pix, double degrees)
{
    const float radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
    if (pixGetDepth(pix) != 1)
        if (PIX* turned = RotateAreaMapInBands(pix, radians))
            return CPix(turned);
    const int type = pixGetDepth(pix) == 1 ? L_ROTATE_SHEAR : L_ROTATE_AREA_MAP;
    return CPix(Checked(pixRotate(pix, radians, type, L_BRING_IN_WHITE, 0, 0)));
}

CPix TurnedAsGiven(const Image::CBitmap& page, bool squarePixels, PIX* asGiven, int turns)
{
    CPix given = page.BitsPerPixel() >= 24 && squarePixels ? ColourPixOf(page) : CPix(Checked(pixClone(asGiven)));
    if (turns)
        given = CPix(Checked(pixRotateOrth(given.get(), turns)));
    return given;
}

CPix TurnedInGrey(PIX* asGiven, int turns, double skew, double enlarge)
{
    CPix page(pixGetDepth(asGiven) == 1 ? Checked(pixConvert1To8(nullptr, asGiven, 255, 0)) : Checked(pixClone(asGiven)));
    if (turns)
        page = CPix(Checked(pixRotateOrth(page.get(), turns)));
    CheckAnalysisCancel();
    if (enlarge > 1.0) {
        const float f = static_cast<float>(enlarge);
        page = CPix(Checked(pixScaleGrayLI(page.get(), f, f)));
        CheckAnalysisCancel();
    }
    if (skew != 0.0) {
        page = Rotated(page.get(), skew);
        CheckAnalysisCancel();
    }
    return page;
}

CPix TurnedLarger(PIX* asGiven, int turns, double skew, double enlarge, PIX* binary, PIX* text, PIX* specks)
{
    CPix page = TurnedInGrey(asGiven, turns, skew, enlarge);
    const float f = static_cast<float>(enlarge);
    const CPix removed(Checked(pixScaleBinary(removedForRecognizer(binary, text, specks).get(), f, f)));
    // The two scalings may round a pixel apart.
    CPix sized(Checked(pixCreate(pixGetWidth(page.get()), pixGetHeight(page.get()), 1)));
    pixRasterop(sized.get(), 0, 0, pixGetWidth(sized.get()), pixGetHeight(sized.get()), PIX_SRC, removed.get(), 0, 0);
    pixSetMasked(page.get(), sized.get(), 255);
    return page;
}

std::pair<CPix, int> SquareGrey(const Image::CBitmap& page, int xResolution, int yResolution)
{
    CPix grey = GreyPixOf(page);
    const int resolution = std::max(xResolution, yResolution);
    if (xResolution != yResolution)
        grey = CPix(Checked(pixScale(grey.get(), static_cast<float>(resolution) / xResolution,
            static_cast<float>(resolution) / yResolution)));
    return {std::move(grey), resolution};
}

} // namespace FormLayout
