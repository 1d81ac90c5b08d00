#include "CPageAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "AnalysisCancel.h"
#include "AnalysisRules.h"
#include "AnalysisErrors.h"
#include "BarcodeDigits.h"
#include "BarcodeReader.h"
#include "CPageAnalysisParams.h"
#include "CTextRecognizer.h"
#include "ReadingFloor.h"
#include "CombFields.h"
#include "NoiseBesideWords.h"
#include "InvertedText.h"
#include "LayoutObjects.h"
#include "Median.h"
#include "PixHandle.h"
#include "PageImages.h"
#include "PixelLoops.h"
#include "QuantitySpaces.h"
#include "SplitSteps.h"
#include "StrayPhrases.h"
#include "SmallNumbersReadAgain.h"
#include "WordsReadAgain.h"
#include "WordsReadAlone.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

namespace FormLayout {

TOBJ_REGISTER_OBJECT(ON_PageAnalyzer, CPageAnalyzer);
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_PageAnalysisParams, CPageAnalysisParams);

namespace {

// Freed page images stay with the process for the next page. Left to itself the C library hands a
// freed block of a page's size back to the system, and the next page takes it again a memory page
// at a time, each one faulted in and zeroed: a grey A4 page at 300 dpi made 5,600 such faults an
// analysis, which took longer than binarising and turning the page. Blocks up to 32 MB (a grey A4
// page up to about 550 dpi) now come from the heap, which keeps up to 64 MB free before it shrinks.
void keepPageSizedBlocks()
{
#ifdef __GLIBC__
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) && mallopt(M_TRIM_THRESHOLD, 64 << 20);
    (void)kept;
#endif
}

// Below this the skew is left alone: turning an image costs sharpness for nothing.
const double MinSkewToCorrect = 0.05;
// Below this skew (a shear step every 300 pixels and more) a coarse black-and-white page's lines
// carry a step or two: turned in grey instead, every letter of the page comes out a shade softer,
// which cost its reading more words than the steps did.
const double MinSkewToTurnInGrey = 0.2;
// A black-and-white page's letters under this many pixels (10-point print at 150 dpi and less) have
// strokes a pixel or two wide, which the recogniser misreads at their own size where we took
// anything out or turned the page: such a page is read larger. At 14 pixels a 150-dpi invoice,
// read sheared at its own size, lost its amounts and codes on one page in two.
constexpr int CoarseBinaryLetterHeight = 16;
// A page fewer letter heights wide than this is a strip of one column (a till receipt of 40
// characters is about 35; an A4 page about 90).
constexpr int NarrowInLetters = 55;
// A grey page with this many light letter shapes or more prints labels lighter than mid-grey (a
// styled invoice's titles, a form's shaded captions: a hundred and more); the grain of a plain
// page's paper makes a score or so.
constexpr int LightPrintShapes = 50;
// A page with this many frame sides or more is a form of framed fields (an invoice's table makes
// a handful): its labels are read apart from their values across the frames off our black and
// white, whose first reading's word boxes tell which phrases a frame parts.
constexpr size_t FramedFormSides = 12;
// A black-and-white page scanned below this resolution is read once more whole as given, as a grey
// one is: at 200 dpi its strokes are a pixel or two wide, and the shear of turning it straight, a
// speck left beside a word or a picture blanked out changed the recogniser's reading of words where
// no doubt of ours reached them ("Ail" for All, "to." for to:).
constexpr int WholeReadingBelowDpi = 250;

TObj::CUnicodeString number(int64_t value)
{
    return TObj::CUnicodeString(std::to_string(value));
}

void checkPage(const Image::CBitmap& page, int xResolution, int yResolution)
{
    const int bpp = page.BitsPerPixel();
    if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32)
        TObj::GenerateCheck(ERR_PA_BAD_BITMAP, number(bpp));
    if (page.IsEmpty())
        TObj::GenerateCheck(ERR_PA_EMPTY_PAGE);
    if (xResolution <= 0 || yResolution <= 0)
        TObj::GenerateCheck(ERR_PA_NO_RESOLUTION, number(xResolution), number(yResolution));
    // Square pixels at the larger resolution must fit as well.
    const double stretch = static_cast<double>(std::max(xResolution, yResolution)) / std::min(xResolution, yResolution);
    if (static_cast<double>(page.Width()) * page.Height() * stretch > static_cast<double>(MaxAnalysedPixels) || stretch > 16)
        TObj::GenerateCheck(ERR_PA_PAGE_TOO_LARGE, number(page.Width()), number(page.Height()), number(MaxAnalysedPixels / 1000000));
}

// Progress of one analysis; a stop asked for raises the silent user exception.
class CSteps {
public:
    explicit CSteps(IPageAnalysisProgress* progress) : m_progress(progress) {}
    void At(int percent) const
    {
        m_percent = percent;
        if (m_progress && !m_progress->Continue(percent))
            TObj::ThrowUserException();
    }
    // The progress never goes back: a check from inside a step after a later percent was asked
    // asks that percent again.
    bool Ask(int percent) const
    {
        m_percent = std::max(m_percent, percent);
        return !m_progress || m_progress->Continue(m_percent);
    }
    // Asked from inside a step: the step's own percent is the last one reached.
    bool AskInside() const { return Ask(m_percent); }

private:
    IPageAnalysisProgress* m_progress;
    mutable int m_percent = 0;
};

// Points between the frames of one analysis: the page as given (square pixels), turned by
// quarter turns, then turned by the skew about the centre.
struct CFrames {
    int SourceWidth = 0, SourceHeight = 0;
    int Turns = 0;
    double Skew = 0.0;   // degrees the turned page was rotated clockwise
    int Width() const { return Turns % 2 ? SourceHeight : SourceWidth; }
    int Height() const { return Turns % 2 ? SourceWidth : SourceHeight; }

    void turn(double& x, double& y) const
    {
        const double w = SourceWidth, h = SourceHeight;
        const double ox = x, oy = y;
        switch (Turns) {
        case 1: x = h - oy; y = ox; break;
        case 2: x = w - ox; y = h - oy; break;
        case 3: x = oy; y = w - ox; break;
        default: break;
        }
    }
    void spin(double& x, double& y, double degrees) const
    {
        const double cx = Width() / 2.0, cy = Height() / 2.0;
        const double a = degrees * std::numbers::pi / 180.0;
        const double dx = x - cx, dy = y - cy;
        x = cx + dx * std::cos(a) - dy * std::sin(a);
        y = cy + dx * std::sin(a) + dy * std::cos(a);
    }
    template <typename F>
    static TObj::CRect mapRect(const TObj::CRect& r, F map)
    {
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (double x : {double(r.left), double(r.right)})
            for (double y : {double(r.top), double(r.bottom)}) {
                double px = x, py = y;
                map(px, py);
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
        return TObj::CRect(static_cast<int>(std::floor(minX + 1e-9)), static_cast<int>(std::floor(minY + 1e-9)),
            static_cast<int>(std::ceil(maxX - 1e-9)), static_cast<int>(std::ceil(maxY - 1e-9)));
    }
    TObj::CRect sourceToWorking(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { turn(x, y); spin(x, y, Skew); });
    }
    TObj::CRect workingToTurned(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { spin(x, y, -Skew); });
    }
    TObj::CRect turnedToWorking(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { spin(x, y, Skew); });
    }
    void unturn(double& x, double& y) const
    {
        const double w = SourceWidth, h = SourceHeight;
        const double tx = x, ty = y;
        switch (Turns) {
        case 1: x = ty; y = h - tx; break;
        case 2: x = w - tx; y = h - ty; break;
        case 3: x = w - ty; y = tx; break;
        default: break;
        }
    }
    TObj::CRect workingToSource(const TObj::CRect& r) const
    {
        return mapRect(r, [this](double& x, double& y) { spin(x, y, -Skew); unturn(x, y); });
    }
};

template <typename T>
void mapBoxes(std::vector<T>& items, const std::function<TObj::CRect(const TObj::CRect&)>& map)
{
    for (T& item : items)
        item.Box = map(item.Box);
}

void mapBoxes(std::vector<CAnalysisWord>& words, const std::function<TObj::CRect(const TObj::CRect&)>& map)
{
    for (CAnalysisWord& word : words) {
        word.Box = map(word.Box);
        mapBoxes(word.Letters, map);
    }
}

// Of `page` (the page turned, not yet turned straight), only the bands that `crops` (rectangles
// of the straightened page) cover, the rest paper: a crop's box on the slanted page holds pieces
// of the lines above and below its own, which the recogniser reads at a cost. Each band is copied
// in strips narrow enough that the slant moves it no more than two pixels across one.
CPix bandsOf(PIX* page, const std::vector<TObj::CRect>& crops, const CFrames& frames)
{
    CPix bands(Checked(pixCreateTemplate(page)));
    if (pixGetDepth(page) > 1) {
        l_uint32 paper = 255;
        pixGetRankValue(page, 4, 0.5f, &paper);
        pixSetAllArbitrary(bands.get(), paper);
    }
    const double slope = std::fabs(std::tan(frames.Skew * std::numbers::pi / 180.0));
    const int strip = slope > 0.0 ? std::max(8, static_cast<int>(2.0 / slope)) : INT_MAX;
    for (const TObj::CRect& crop : crops)
        for (int x = crop.left; x < crop.right; x += std::min(strip, crop.right - x)) {
            const TObj::CRect part = frames.workingToTurned(TObj::CRect(x, crop.top, std::min(crop.right, x + strip), crop.bottom));
            pixRasterop(bands.get(), part.left, part.top, part.Width(), part.Height(), PIX_SRC, page, part.left, part.top);
        }
    return bands;
}

// The recogniser's box of a word of widely spaced characters (a value printed in boxes, one
// character to a box) at times cuts through its first or last letter, or leaves it out though
// the text holds it; on a noisy scan it may hold only half of a round first letter. A word's box
// takes in the whole of each letter shape whose middle it holds; a letter no word covers goes to
// the nearest word beside or across it on its line that holds fewer letter shapes than it reads
// letters.
void coverLeftOutLetters(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisComponent>& components, const TObj::CRect& area)
{
    // Words stay inside the area recognised, though a letter there runs over its edge.
    auto grow = [&](CAnalysisWord& word, TObj::CRect box) {
        box &= area;
        if (box.IsRectEmpty())
            return;
        word.Box |= box;
        if (word.Line >= 0 && word.Line < static_cast<int>(lines.size()))
            lines[word.Line].Box |= box;
    };
    std::vector<int> missing(words.size());
    for (size_t i = 0; i < words.size(); i++) {
        missing[i] = LetterCount(words[i].Text);
        TObj::CRect letters;
        for (const CAnalysisComponent& c : components)
            if (c.Class == IOC_Text && words[i].Box.PtInRect(c.Box.CenterPoint())) {
                missing[i]--;
                letters = letters.IsRectEmpty() ? c.Box : (letters | c.Box);
            }
        if (!letters.IsRectEmpty())
            grow(words[i], letters);
    }
    for (const CAnalysisComponent& c : components) {
        if (c.Class != IOC_Text)
            continue;
        bool covered = false;
        for (const CAnalysisWord& w : words)
            covered = covered || w.Box.PtInRect(c.Box.CenterPoint());
        if (covered)
            continue;
        int nearest = -1, nearestGap = 0;
        for (size_t i = 0; i < words.size(); i++) {
            const TObj::CRect& w = words[i].Box;
            const int overlap = std::min(w.bottom, c.Box.bottom) - std::max(w.top, c.Box.top);
            // A shape the box cuts through (its middle outside) lies at no gap.
            const int gap = std::max({w.left - c.Box.right, c.Box.left - w.right, 0});
            if (missing[i] <= 0 || overlap * 2 < c.Box.Height() || gap > w.Height() || (nearest >= 0 && gap >= nearestGap)
                || IsSpeckBeside(c.Box, w.Height()))
                continue;
            nearest = static_cast<int>(i), nearestGap = gap;
        }
        if (nearest < 0)
            continue;
        grow(words[nearest], c.Box);
        missing[nearest]--;
    }
}

// A matrix symbol's place, found from its ink, may cut off modules that noise parted from the
// rest (the finder patterns along a QR symbol's top). Places scanned both ways in which nothing
// was read are read again widened by a quarter of their size on every side, for matrix symbols
// only, on every second line (their finder patterns span many).
std::vector<CAnalysisBarcode> readWidenedPlaces(PIX* page, const std::vector<CBarcodePlace>& places,
    const std::vector<CAnalysisBarcode>& read, const TObj::CRect& pageRect)
{
    std::vector<TObj::CRect> widened;
    for (const CBarcodePlace& place : places) {
        TObj::CRect overlap;
        if (!place.Rows || !place.Columns
            || std::any_of(read.begin(), read.end(), [&](const CAnalysisBarcode& b) { return overlap.IntersectRect(b.Box, place.Box); }))
            continue;
        TObj::CRect wide = place.Box;
        wide.InflateRect(wide.Width() / 4, wide.Height() / 4);
        widened.push_back(wide & pageRect);
    }
    return widened.empty() ? std::vector<CAnalysisBarcode>() : ReadMatrixSymbols(page, widened, 2);
}

} // namespace

CPageAnalysis CPageAnalyzer::Analyze(const Image::CBitmap& page, int xResolution, int yResolution,
    const CPageAnalysisRequest& request, IPageAnalysisProgress* progress) const
{
    checkPage(page, xResolution, yResolution);
    keepPageSizedBlocks();
    const CSteps steps(progress);
    // The steps between two percents can each take a good part of a second on a large page:
    // they ask inside as well.
    const CAnalysisCancel cancelInside([&steps] { return steps.AskInside(); });
    steps.At(0);
    CPageAnalysis result;
    result.Request = request;
    result.ImageSize = TObj::CSize(page.Width(), page.Height());
    result.XResolution = xResolution;
    result.YResolution = yResolution;

    // A black-and-white page is used as it is; the grey form serves the barcode reader.
    const bool binaryPage = page.BitsPerPixel() == 1;
    CPix grey, binary;
    int resolution = xResolution;
    if (binaryPage && xResolution == yResolution) {
        binary = BinaryPixOf(page);
    } else {
        std::tie(grey, resolution) = SquareGrey(page, xResolution, yResolution);
        binary = Binarise(grey.get(), binaryPage, resolution, false);
    }
    // Barcodes missed on the straightened page are looked for on the page as given too.
    const CPix source(pixClone(grey ? grey.get() : binary.get()));
    auto toDots = [resolution](const TObj::CRect& r) {
        return TObj::CRect(PixelsToDots(r.left, resolution), PixelsToDots(r.top, resolution), PixelsToDots(r.right, resolution),
            PixelsToDots(r.bottom, resolution));
    };
    CFrames frames;
    frames.SourceWidth = pixGetWidth(binary.get());
    frames.SourceHeight = pixGetHeight(binary.get());
    steps.At(5);

    // Orientation and skew: estimated always, applied to the working image so that lines run
    // straight for every later step; the result's frame undoes what the request did not ask for.
    std::tie(result.Orientation, result.OrientationConfidence) = FindOrientation(binary.get(), resolution);
    if (TurnAllowed(result.Orientation, request.DetectRotation, request.DetectUpsideDown) && result.Orientation != 0) {
        frames.Turns = result.Orientation;
        if (grey)
            grey = CPix(Checked(pixRotateOrth(grey.get(), frames.Turns)));
        binary = CPix(Checked(pixRotateOrth(binary.get(), frames.Turns)));
    }
    steps.At(10);
    result.Skew = FindSkew(binary.get());
    int lightShapes = 0;
    if (std::fabs(result.Skew) >= MinSkewToCorrect) {
        frames.Skew = result.Skew;
        if (grey) {
            // Turned in grey and binarised again: sharper than turning black and white.
            grey = Rotated(grey.get(), frames.Skew);
            binary = Binarise(grey.get(), binaryPage, resolution, true, &lightShapes);
        } else {
            binary = Rotated(binary.get(), frames.Skew);
        }
    } else if (grey && !binaryPage) {
        lightShapes = AddLightInk(grey.get(), binary.get(), resolution);
    }
    result.AppliedQuarterTurns = frames.Turns;
    result.AppliedDeskew = request.Deskew ? frames.Skew : 0.0;
    steps.At(15);

    const TObj::CRect pageRect(0, 0, frames.Width(), frames.Height());
    CPix lineMask;
    std::vector<TObj::CRect> walls;
    std::vector<CAnalysisSeparator> separators = FindSeparators(binary.get(), resolution, lineMask, TSeparatorSearch::Narrowed, &walls);
    // The sides of frames alone: a table's column rules part its rows too, and reading every
    // row again phrase by phrase would cost a good part of a reading.
    const std::vector<TObj::CRect> frameSides = walls;
    for (const CAnalysisSeparator& s : separators)
        if (s.Vertical)
            walls.push_back(s.Box);
    steps.At(25);
    CPix clean(Checked(pixSubtract(nullptr, binary.get(), lineMask.get())));
    // The shapes of the page without rules serve the bed's search, the components and the specks
    // the recogniser is spared: found once, and again only where the bed went.
    // The dark bed around a scanned sheet is no picture: taken for one, its box swallowed the
    // column of print beside it.
    auto cleanShapes = std::make_unique<CShapes>(clean.get(), 8);
    if (const CPix bed = FindDarkMargins(clean.get(), resolution, cleanShapes.get())) {
        pixSubtract(clean.get(), clean.get(), bed.get());
        cleanShapes = std::make_unique<CShapes>(clean.get(), 8);
    }
    steps.At(30);
    CPix pictureMask = FindPictureMask(clean.get(), resolution);
    steps.At(31);
    std::vector<CAnalysisComponent> components = FindComponents(clean.get(), pictureMask.get(), resolution, cleanShapes.get());
    steps.At(33);
    // The barcode reader scans only the places whose ink looks like a symbol: the whole page
    // costs it far more than everything else here.
    // The straightened page reads most symbols; the page as given and whole lines through each
    // place only add the linear symbols that pass missed, so no reading ever loses one.
    // Tall bars pass for rules and are not among the components: the rules count as bars.
    std::vector<TObj::CRect> rules = walls;
    for (const CAnalysisSeparator& s : separators)
        if (!s.Vertical)
            rules.push_back(s.Box);
    const std::vector<CBarcodePlace> places =
        BarcodePlaces(components, pageRect.Size(), resolution, request.Extract2DBarcodes, rules);
    std::vector<CAnalysisBarcode> barcodes = ReadBarcodes(grey ? grey.get() : binary.get(), places, request.Extract2DBarcodes);
    const std::vector<TObj::CRect> combs = BarCombs(components, resolution, rules);
    // A quarter turn makes the working page's rows the columns of the page as given.
    std::vector<TObj::CRect> unexplained;
    std::vector<CBarcodePlace> barred;
    for (const CBarcodePlace& place : PlacesWithBarsUnread(places, combs, barcodes)) {
        unexplained.push_back(frames.workingToSource(place.Box));
        barred.push_back({unexplained.back(), frames.Turns % 2 ? place.Columns : place.Rows, frames.Turns % 2 ? place.Rows : place.Columns});
    }
    // Unturned and unskewed, the page as given is the page just read. Read again off the page as
    // given, every place is scanned both ways: the skew there is the page's own.
    const bool straightened = frames.Turns != 0 || frames.Skew != 0.0;
    std::vector<CAnalysisBarcode> unturned =
        straightened ? ReadBarcodes(source.get(), unexplained, request.Extract2DBarcodes) : std::vector<CAnalysisBarcode>();
    AddNewBarcodes(unturned, ReadBarcodesAcross(source.get(), barred));
    for (CAnalysisBarcode& barcode : unturned) {
        barcode.Box = frames.sourceToWorking(barcode.Box) & pageRect;
        barcode.Orientation = (barcode.Orientation + 90 * frames.Turns) % 360;
    }
    AddNewBarcodes(barcodes, unturned);
    if (request.Extract2DBarcodes)
        AddNewBarcodes(barcodes, readWidenedPlaces(grey ? grey.get() : binary.get(), places, barcodes, pageRect));
    // Scan grain on a grey page can break the reader's edges on every line of a linear symbol
    // that reads at once in black and white (as a whole-page pass over the grey page misses it
    // too): combs of bars still unread are read again off the binarised page.
    if (grey) {
        const std::vector<CBarcodePlace> unread = PlacesWithBarsUnread(places, combs, barcodes);
        if (!unread.empty())
            AddNewBarcodes(barcodes, ReadBarcodes(binary.get(), unread, false));
    }
    // The bars and modules of a barcode belong to it: its box grows over them, and no rule or
    // other object is made of them.
    for (CAnalysisBarcode& barcode : barcodes) {
        // The reader's box may miss bars (it marks the lines it scanned): the box grows over the
        // bars and modules it touches, and over bars as tall next to them.
        const int reach = DotsToPixels(40, resolution);
        TObj::CRect grown = barcode.Box;
        for (bool growing = true; growing;) {
            CheckAnalysisCancel();
            growing = false;
            TObj::CRect near = grown;
            near.InflateRect(reach, barcode.TwoDimensional ? 0 : reach);
            for (const CAnalysisComponent& c : components) {
                TObj::CRect overlap;
                if ((overlap.IntersectRect(c.Box, grown) && overlap == c.Box) || !overlap.IntersectRect(c.Box, near)
                    || (c.Class == IOC_Picture && c.Box.Width() > c.Box.Height()))
                    continue;
                const bool touches = overlap.IntersectRect(c.Box, grown);
                const bool bar = !barcode.TwoDimensional && c.Box.Height() > 3 * c.Box.Width()
                    && c.Box.Height() * 2 > grown.Height();
                if ((touches && (barcode.TwoDimensional || c.Box.Height() > 2 * c.Box.Width())) || bar) {
                    grown |= c.Box;
                    growing = true;
                }
            }
        }
        barcode.Box = grown;
        auto inside = [&grown](const TObj::CRect& r) {
            TObj::CRect overlap;
            return overlap.IntersectRect(r, grown) && overlap == r;
        };
        std::erase_if(components, [&](const CAnalysisComponent& c) { return inside(c.Box); });
        std::erase_if(separators, [&](const CAnalysisSeparator& s) { return inside(s.Box); });
    }
    MergePictureParts(components, resolution);
    steps.At(35);

    TObj::CRect area = pageRect;
    if (!request.Area.IsRectEmpty()) {
        const TObj::CRect sourcePixels(DotsToPixels(request.Area.left, resolution), DotsToPixels(request.Area.top, resolution),
            DotsToPixels(request.Area.right, resolution), DotsToPixels(request.Area.bottom, resolution));
        area = frames.sourceToWorking(sourcePixels);
        area &= pageRect;
    }
    if (request.Recognize && !area.IsRectEmpty()) {
        std::vector<std::string> languages = RecognizerLanguages(
            request.Languages.empty() ? std::vector<TObj::CUnicodeString>{TObj::CUnicodeString(u"English")} : request.Languages,
            result.Warnings);
        // The recogniser reads the page without rules (they cut through table text) and specks.
        const int speck = std::max(1, DotsToPixels(2, resolution)), dust = DotsToPixels(4, resolution);
        CheckAnalysisCancel();
        CPix text(Checked(cleanShapes->BySize(speck, speck, L_SELECT_IF_EITHER, L_SELECT_IF_GT)));
        CheckAnalysisCancel();
        // Specks stay on the grey page the recogniser reads: it reads past dust, and at a coarse
        // resolution points and commas are no larger.
        const CPix specks(Checked(pixSubtract(nullptr, clean.get(), text.get())));
        // Pictures and barcodes hold no words, and their thousands of dots and bars cost the
        // recogniser's layout analysis dearly.
        for (const CAnalysisBarcode& b : barcodes)
            pixRasterop(text.get(), b.Box.left, b.Box.top, b.Box.Width(), b.Box.Height(), PIX_CLR, nullptr, 0, 0);
        for (const CAnalysisComponent& c : components)
            if (c.Class == IOC_Picture)
                pixRasterop(text.get(), c.Box.left, c.Box.top, c.Box.Width(), c.Box.Height(), PIX_CLR, nullptr, 0, 0);
        // Words the recogniser made of barcodes and pictures are no words.
        std::vector<TObj::CRect> notText;
        for (const CAnalysisBarcode& b : barcodes)
            notText.push_back(b.Box);
        for (const CAnalysisComponent& c : components)
            if (c.Class == IOC_Picture)
                notText.push_back(c.Box);
        const bool greyPage = grey && !binaryPage;
        const std::vector<CInvertedText> grounds = FindInvertedText(greyPage ? grey.get() : nullptr, binary.get(),
            greyPage ? PaperGrey(grey.get()) : 255, resolution, area, notText);
        if ((request.TextTypes & MorvathStudio::TT_Matrix) && !(request.TextTypes & MorvathStudio::TT_Normal))
            text = CPix(Checked(pixCloseBrick(nullptr, text.get(), 3, 3)));   // join the dots of matrix print
        const int letterHeight = TypicalLetterHeight(components);
        // A strip as narrow as a till receipt is one column: looking for columns there, the
        // recogniser takes the points of a column of amounts, one under another on the
        // straightened page, for a gap between columns and reads the decimals apart.
        const bool oneColumn = RuleOn(TAnalysisRule::NarrowPage) && letterHeight > 0 && area.Width() < NarrowInLetters * letterHeight
            && area.Height() > area.Width();
        // Coarse scans and strips (receipts, faint thermal print) are read in their own grey, and
        // so are pages printed dark only: our binarisation thins their strokes and moves the
        // codes' look-alikes over ("1ND" read "IND", a quantity's "4" read "A" with its diagonal
        // broken). Where light labels are printed, our binarisation keeps what the recogniser's
        // own threshold would lose; on a form of framed fields, read in grey, a label lost its
        // word space beside its frame ("Firstname Luca", its value no longer parted from it).
        const bool matrix = (request.TextTypes & MorvathStudio::TT_Matrix) && !(request.TextTypes & MorvathStudio::TT_Normal);
        const bool coarse = letterHeight > 0 && letterHeight < CoarseLetterHeight;
        const bool greyRule = greyPage && !matrix && RuleOn(TAnalysisRule::GreyPage);
        const bool printedDark = lightShapes < LightPrintShapes && frameSides.size() < FramedFormSides;
        const bool inGrey = greyRule && (coarse || oneColumn || printedDark);
        // Only coarse scans and strips read in grey are read larger: a page printed dark reads
        // its codes as well at its own size, where a 200-dpi page enlarged to 25-pixel letters
        // would cost the recogniser twice the pixels.
        const bool smallInGrey = greyRule && (coarse || oneColumn);
        // Small or coarse print is read larger, at the letter size the recogniser reads best. Read
        // at its own size, a receipt turned straight in grey, its pixels blended from their
        // neighbours, also lost the narrow blanks between words ("1x 40.47" for "1 x 40.47").
        // A black-and-white page of coarse letters is read off the page as given, enlarged in grey
        // before it is turned (turned first, its letters carry the shear's steps), and so as large
        // as a grey page is read.
        const double binaryScale = RuleOn(TAnalysisRule::SmallPrint) ? SmallPrintScale(letterHeight, smallInGrey) : 1.0;
        const bool coarseBinary = binaryPage && RuleOn(TAnalysisRule::SmallPrint) && letterHeight > 0
            && letterHeight < CoarseBinaryLetterHeight;
        const double enlarge = coarseBinary ? GreyPrintScale(letterHeight) : binaryScale;
        CPix read = inGrey ? GreyForRecognizer(grey.get(), binary.get(), text.get(), specks.get())
            : coarseBinary       ? TurnedLarger(source.get(), frames.Turns, frames.Skew, enlarge, binary.get(), text.get(), specks.get())
                                 : CPix(pixClone(text.get()));
        // A page the floor reads whole again (see below) spends about as long on that reading as on
        // its first: the first reading and the steps after it take the progress to `readEnd`, the
        // whole reading from there on, so that the bar does not stand still for half the page.
        const bool readTwice = RuleOn(TAnalysisRule::RecognizersFloor)
            && (enlarge > 1.0 || greyPage || (binaryPage && resolution < WholeReadingBelowDpi));
        const int readEnd = readTwice ? 62 : 90;
        CRecognizedText recognized = RecognizeText(read.get(), resolution, area, languages, request.RecognitionMode,
            [&steps, readEnd](int percent) { return steps.Ask(35 + std::clamp(percent, 0, 100) * (readEnd - 35) / 100); }, enlarge,
            oneColumn ? TLineLayout::OneColumn : TLineLayout::Columns, coarseBinary);
        // A strip shaded along its side, where the recogniser's threshold made the shade a band
        // down the page that swallowed the print beside it, is read again with the shade lifted.
        // Only then: a shade it read past, lifted, changes the reading of every line as a coin
        // flip. The floor still reads the page as given.
        if (inGrey && oneColumn && RuleOn(TAnalysisRule::SideShadows) && ALineRunsDownThePage(recognized.Lines, area.Height()))
            if (CPix lifted = WithoutSideShadows(read.get())) {
                read = std::move(lifted);
                recognized = RecognizeText(read.get(), resolution, area, languages, request.RecognitionMode,
                    [&steps, readEnd](int) { return steps.Ask(readEnd); }, enlarge, TLineLayout::OneColumn);
            }
        // Even in one column the recogniser may still part a receipt's amounts from their
        // items at the points one under another, and read them as lines of their own or lose
        // them; read as rows across the strip, each amount stays on its item's line. Only then:
        // where nothing was read apart, rows cost as much as they mend.
        if (oneColumn && LinesReadSideBySide(recognized.Lines))
            recognized = RecognizeText(read.get(), resolution, area, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, enlarge, TLineLayout::Rows, coarseBinary);
        // Light letters on dark grounds are read as dark ones, in every mode; their words have ink
        // of their own where a grey ground left the page paper.
        if (!grounds.empty() && RuleOn(TAnalysisRule::InvertedWords)) {
            ReplaceInvertedWords(recognized, grounds, ReadInvertedText(grounds, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }));
            for (const CInvertedText& g : grounds)
                pixRasterop(text.get(), g.Box.left, g.Box.top, g.Box.Width(), g.Box.Height(), PIX_SRC | PIX_DST, g.Letters.get(), 0, 0);
        }
        // Phrases the recogniser joined over a frame's side taken out are read apart (the blank of
        // a comb's wall is too narrow to part them: its characters are read box by box), and so
        // is what stands before a comb, and a value on an underline beside its label; off a grey
        // page's grey too, for the word spaces our black and white narrows. Not where the floor
        // reads the page once more whole as given at its own size: that reading sees those word
        // spaces in the grey itself and is weighed against every line, and the phrases read off
        // the grey as well changed no word left on such pages, for a call of the recogniser each.
        const std::vector<CCombField> combs = FindCombFields(walls, resolution);
        if (RuleOn(TAnalysisRule::PhrasesParted)) {
            std::vector<TObj::CRect> combBoxes;
            for (const CCombField& c : combs)
                combBoxes.push_back(c.Box);
            std::vector<TObj::CRect> underlines;
            for (const CAnalysisSeparator& s : separators)
                if (!s.Vertical)
                    underlines.push_back(s.Box);
            ReadPhrasesPartedAgain(text.get(), frameSides, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized, combBoxes, greyPage && !(readTwice && enlarge <= 1.0) ? grey.get() : nullptr, underlines);
        }
        // Values printed one character to a box are read box by box.
        if (RuleOn(TAnalysisRule::CombFields))
            ReadCombFields(text.get(), combs, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized);
        // Words garbled where the recogniser's lines went wrong are read again apart, and rows it
        // left unread off our black and white where it read that (light labels stay dark there);
        // of a page it read in grey, the floor reads them off that grey.
        if (RuleOn(TAnalysisRule::GarbledWords))
            ReadGarbledWordsAgain(text.get(), components, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized, inGrey ? TObj::CRect() : area);
        // Words on an underline, ragged where the rule went, and words with specks glued to them
        // are read again on their own.
        if (RuleOn(TAnalysisRule::WordsAlone))
            ReadWordsAloneAgain(text.get(), separators, resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized);
        // Numbers in print too small for the page's resolution are read again larger, off the page
        // as the recogniser read it: off our black and white, a faint receipt's digits that its
        // grey holds lose strokes, and a surer reading of them is a worse one ("0.01" read "6.61").
        if (RuleOn(TAnalysisRule::SmallNumbers))
            ReadSmallNumbersLarger(inGrey ? read.get() : text.get(), resolution, languages, request.RecognitionMode,
                [&steps, readEnd](int) { return steps.Ask(readEnd); }, recognized);
        // An amount's decimals read as a column of their own go back to it, before phrases move:
        // the decimals beside their whole on the line above look like a phrase of that line.
        if (RuleOn(TAnalysisRule::SplitNumbers))
            RejoinSplitNumbers(recognized, components);
        // A phrase the recogniser put on a line across columns goes back to the line it continues.
        if (RuleOn(TAnalysisRule::StrayPhrases))
            RejoinStrayPhrases(recognized);
        // Words keep their lines; the lines' word ranges are not read from here on.
        if (RuleOn(TAnalysisRule::SpeckMarks))
            recognized.Words = SplitAtSpeckMarks(recognized.Words, components);
        std::vector<int> lineOf(recognized.Lines.size(), -1);
        // Whether a letter has ink of its own is judged on the page the recogniser read: where it
        // read a coarse scan's or a strip's grey, on the ink it saw there (faint print our
        // binarisation loses); a page printed dark holds all its ink in our black and white.
        const CPix seen = smallInGrey ? InkSeenInGrey(read.get(), text.get(), speck, DotsToPixels(16, resolution)) : CPix(pixClone(text.get()));
        for (const CAnalysisWord& read : recognized.Words)
        for (const CAnalysisWord& word : RuleOn(TAnalysisRule::StrayLetters) ? WithoutStrayLetters(read, seen.get(), speck, components, specks.get(), binaryPage)
                                                                              : std::vector<CAnalysisWord>{read}) {
            const TObj::CPoint centre((word.Box.left + word.Box.right) / 2, (word.Box.top + word.Box.bottom) / 2);
            bool inside = false;
            for (const TObj::CRect& r : notText)
                inside = inside || r.PtInRect(centre);
            // The recogniser at times reads a mark into the blank between a label and its value
            // (where a frame's side was taken out): a word needs ink of its own.
            // A mark alone needs more ink than a speck of dust: the recogniser reads one as "-" or
            // "." with a confidence as high as a word's. Beside the letters of its line, a larger
            // speck is still a speck. Its ink is judged on our binarisation: dust too light for it
            // is still plain in the grey.
            const bool mark = !HasLetterOrDigit(word.Text);
            const int lineHeight = recognized.Lines[static_cast<size_t>(read.Line)].Box.Height();
            const bool specks = mark && !word.Letters.empty() && std::all_of(word.Letters.begin(), word.Letters.end(),
                [&](const CAnalysisLetter& l) { return IsMarkOfSpecks(l, lineHeight, components); });
            if (inside || (RuleOn(TAnalysisRule::LoneMarks) && ((mark && word.Confidence < 50) || specks))
                || !HasInk(mark ? text.get() : seen.get(), word.Box, mark ? dust : speck))
                continue;
            int& line = lineOf[word.Line];
            if (line < 0) {
                line = static_cast<int>(result.Lines.size());
                CAnalysisLine kept;
                kept.Box = recognized.Lines[word.Line].Box;
                kept.FirstWord = static_cast<int>(result.Words.size());
                result.Lines.push_back(kept);
            }
            CAnalysisLine& kept = result.Lines[line];
            kept.Text = kept.WordCount == 0 ? word.Text : kept.Text + u" " + word.Text;
            kept.WordCount++;
            CAnalysisWord copy = word;
            copy.Line = line;
            result.Words.push_back(std::move(copy));
        }
        if (RuleOn(TAnalysisRule::SpecksBeside))
            TrimSpecksBesideWords(result.Words, components);
        if (RuleOn(TAnalysisRule::LeftOutLetters))
            coverLeftOutLetters(result.Words, result.Lines, components, area);
        // The floor counts a place's letter shapes: on a ground read inverted, its letters'.
        std::vector<CAnalysisComponent> shapes = components;
        if (!grounds.empty() && RuleOn(TAnalysisRule::InvertedWords)) {
            std::erase_if(shapes, [&grounds](const CAnalysisComponent& c) {
                return std::any_of(grounds.begin(), grounds.end(), [&c](const CInvertedText& g) { return (g.Box & c.Box) == c.Box; });
            });
            const std::vector<CAnalysisComponent> letters = LetterShapesOnGrounds(grounds);
            shapes.insert(shapes.end(), letters.begin(), letters.end());
        }
        // Wherever the rules above left a doubtful line, the recogniser's own reading of the page
        // (its grey, rules and specks left in) is the floor: the more plausible reading is kept.
        // A page read enlarged, every grey or colour page and a black-and-white one scanned coarser
        // than 250 dpi (see WholeReadingBelowDpi) are read once more whole as given, which weighs
        // every line; a finer black-and-white page at its own size reads only its doubtful lines
        // again. On grey and colour pages the doubts missed too many places where our
        // binarisation, not the recogniser, lost a word (a quantity and an amount read "y: 77 88"
        // on a row no doubt reached), and their crops, thresholded apart from the page, read
        // otherwise than the recogniser alone at one place in five: whole, at one in a hundred.
        // A third reading, where one votes on a tie, reads the page in our frame: of a coarse
        // black-and-white page turned straight, the page as given turned in grey, since our
        // sheared page carries the shear's steps through the letters. Only where the steps are
        // many (see MinSkewToTurnInGrey).
        if (RuleOn(TAnalysisRule::RecognizersFloor)) {
            const CPix asGiven = coarseBinary && !grey && std::fabs(frames.Skew) >= MinSkewToTurnInGrey
                ? TurnedInGrey(source.get(), frames.Turns, frames.Skew, 1.0)
                : CPix(pixClone(grey ? grey.get() : binary.get()));
            // The floor's second reading is the recogniser's own reading of the page as given, in
            // colour where it is, slant and all, its words brought into our frame. Read off our
            // grey turned straight, the whole reading read otherwise than the recogniser alone at
            // one place in nine, and where ours misread a word it misread it too as often as
            // not; its crops, too, read "139.00." where the recogniser alone reads 139.00.
            int floorAt = readTwice ? readEnd : 92;
            const std::function<bool(int)> progress = [&steps, &floorAt](int) { return steps.Ask(floorAt); };
            CPix given;
            const auto turnedPage = [&]() {
                if (!given)
                    given = TurnedAsGiven(page, xResolution == yResolution, source.get(), frames.Turns);
                return TObj::CRect(0, 0, static_cast<int>(pixGetWidth(given.get())), static_cast<int>(pixGetHeight(given.get())));
            };
            const auto toWorking = [&frames](const TObj::CRect& r) { return frames.turnedToWorking(r); };
            // Crops read as one column: read as a page of columns, the recogniser let a crop of one
            // short word among the others go unread ("77.88" alone in its stretch of an item row),
            // and joined "Customer ID:" that it reads apart on the page.
            // A page read whole as given too keeps its crops of our page: they are the other view
            // there, out of the page's context, where a receipt's amounts that the page as given
            // reads apart at their points ("-60" for 123.60) read whole.
            const auto readCrops = [&](const std::vector<TObj::CRect>& crops, bool asBlocks) {
                if (readTwice)
                    return ReadCrops(asGiven.get(), crops, resolution, languages, request.RecognitionMode, progress, 1.0,
                        asBlocks ? TLineLayout::Rows : TLineLayout::Columns);
                const TObj::CRect turned = turnedPage();
                std::vector<TObj::CRect> there;
                for (const TObj::CRect& crop : crops)
                    there.push_back(frames.workingToTurned(crop) & turned);
                const CPix bands = frames.Skew != 0.0 ? bandsOf(given.get(), crops, frames) : CPix(pixClone(given.get()));
                std::vector<std::vector<CAnalysisWord>> read = ReadCrops(bands.get(), there, resolution, languages,
                    request.RecognitionMode, progress, 1.0, asBlocks ? TLineLayout::Rows : TLineLayout::OneColumn);
                for (std::vector<CAnalysisWord>& words : read)
                    mapBoxes(words, toWorking);
                return read;
            };
            std::function<std::vector<CAnalysisWord>()> readWhole;
            if (readTwice)
                readWhole = [&]() {
                    const TObj::CRect turned = turnedPage();
                    std::vector<CAnalysisWord> words = RecognizeText(given.get(), resolution, frames.workingToTurned(area) & turned,
                        languages, request.RecognitionMode, [&steps, readEnd](int percent) {
                            return steps.Ask(readEnd + std::clamp(percent, 0, 100) * (92 - readEnd) / 100);
                        }).Words;
                    floorAt = 92;
                    mapBoxes(words, toWorking);
                    return words;
                };
            KeepTheRecognizersReading(asGiven.get(), shapes, notText, area, resolution, languages, request.RecognitionMode,
                readCrops, readWhole, enlarge, progress, result.Words, result.Lines);
        }
        // Lines of one baseline read in blocks side by side become one, once the floor has
        // weighed them: its crops of a row joined across two columns of addresses read the other
        // column's words into theirs, and lost words the block's own crop holds.
        if (RuleOn(TAnalysisRule::OneBaseline)) {
            CRecognizedText kept{std::move(result.Words), std::move(result.Lines)};
            JoinLinesOfOneBaseline(kept, frameSides);
            result.Words = std::move(kept.Words);
            result.Lines = std::move(kept.Lines);
        }
        // A quantity read joined to its times sign ("2x 33.14") is parted where the ink shows the
        // word space printed between them: whichever reading the floor kept, neither tells.
        if (RuleOn(TAnalysisRule::QuantitySpaces))
            PartQuantitiesFromTheirTimes(result.Words, result.Lines, components);
        if (RuleOn(TAnalysisRule::AmountQuotes))
            DropQuotesOpeningAmounts(result.Words, result.Lines);
        // The digits printed by a decoded bar code are its data, whatever either reading made of them.
        if (RuleOn(TAnalysisRule::BarcodeDigits))
            GiveBarcodeDigitsTheirData(result.Words, result.Lines, barcodes);
        result.RecognizedArea = area;
    }
    steps.At(95);

    std::vector<TObj::CRect> ink;
    for (const CAnalysisComponent& c : components)
        ink.push_back(c.Box);
    for (const CAnalysisBarcode& b : barcodes)
        ink.push_back(b.Box);
    for (const CAnalysisSeparator& s : separators)
        ink.push_back(s.Box);
    std::vector<CAnalysisWhiteGap> gaps = FindWhiteGaps(ink, TObj::CSize(frames.Width(), frames.Height()), resolution);

    // Into the result's frame, in dots.
    std::function<TObj::CRect(const TObj::CRect&)> toResult = [&](const TObj::CRect& r) {
        return toDots(request.Deskew || frames.Skew == 0.0 ? r : frames.workingToTurned(r) & pageRect);
    };
    mapBoxes(result.Words, toResult);
    mapBoxes(result.Lines, toResult);
    if (CFloorTrace* trace = CFloorTrace::Current())
        MapFloorTrace(*trace, toResult);
    mapBoxes(separators, toResult);
    for (CAnalysisSeparator& s : separators)
        s.Thickness = PixelsToDots(s.Thickness, resolution);
    mapBoxes(components, toResult);
    mapBoxes(gaps, toResult);
    mapBoxes(barcodes, toResult);
    if (!result.RecognizedArea.IsRectEmpty())
        result.RecognizedArea = toResult(result.RecognizedArea);
    result.Separators = std::move(separators);
    result.Components = std::move(components);
    result.WhiteGaps = std::move(gaps);
    result.Barcodes = std::move(barcodes);
    result.PageSize = TObj::CSize(PixelsToDots(frames.Width(), resolution), PixelsToDots(frames.Height(), resolution));
    steps.At(100);
    return result;
}

TObj::CPtr<Image::CBitmap> CPageAnalyzer::Straighten(const Image::CBitmap& page, int xResolution, int yResolution,
    bool detectRotation, bool detectUpsideDown, bool deskew, int* quarterTurns, double* skew, IPageAnalysisProgress* progress) const
{
    checkPage(page, xResolution, yResolution);
    keepPageSizedBlocks();
    const CSteps steps(progress);
    const CAnalysisCancel cancelInside([&steps] { return steps.AskInside(); });
    auto [grey, resolution] = SquareGrey(page, xResolution, yResolution);
    CheckAnalysisCancel();
    const bool wasBinary = page.BitsPerPixel() == 1;
    CPix binary = Binarise(grey.get(), wasBinary, resolution, false);
    CheckAnalysisCancel();
    int turns = 0;
    if (detectRotation || detectUpsideDown) {
        turns = FindOrientation(binary.get(), resolution).first;
        if (!TurnAllowed(turns, detectRotation, detectUpsideDown))
            turns = 0;
    }
    if (turns != 0)
        binary = CPix(Checked(pixRotateOrth(binary.get(), turns)));
    CheckAnalysisCancel();
    const double angle = deskew ? FindSkew(binary.get()) : 0.0;
    CheckAnalysisCancel();
    const bool turnsSkew = std::fabs(angle) >= MinSkewToCorrect;
    if (quarterTurns)
        *quarterTurns = turns;
    if (skew)
        *skew = turnsSkew ? angle : 0.0;
    if (turns == 0 && !turnsSkew)
        return TObj::CPtr<Image::CBitmap>(const_cast<Image::CBitmap*>(&page));

    // Colour pages are turned in colour, the others in grey and brought back to their depth.
    CPix pix;
    if (page.BitsPerPixel() >= 24) {
        pix = ColourPixOf(page);
        if (xResolution != yResolution)
            pix = CPix(Checked(pixScale(pix.get(), static_cast<float>(resolution) / xResolution,
                static_cast<float>(resolution) / yResolution)));
    } else {
        pix = std::move(grey);
    }
    CheckAnalysisCancel();
    if (turns != 0)
        pix = CPix(Checked(pixRotateOrth(pix.get(), turns)));
    CheckAnalysisCancel();
    if (turnsSkew)
        pix = Rotated(pix.get(), angle);
    CheckAnalysisCancel();
    return BitmapOf(wasBinary ? CPix(Checked(pixThresholdToBinary(pix.get(), 128))).get() : pix.get());
}

} // namespace FormLayout
