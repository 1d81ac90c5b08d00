// The faster searches of the page's layout find what the plain ones find: the narrowed separator
// search (runs found on a halved page, then searched for around them in full) on generated pages of every kind
// and resolution and on rules one pixel wide at odd rows and columns, broken, dashed and at the
// page's edges; the closing that joins the parts of a picture; light ink normalised in an area
// only; the dark bed a sheet was scanned on told from print (print touching it, a dark ground
// with letters on it, a solid block within the page and strokes running off the edge are none of
// it); large print, as large as a picture at the resolution a file states, told from pictures by
// the page's own letters, and a banner's dark ground between rules from both; and the shadow
// along a strip's side lifted to its paper's grey, where a dark bed or a grey band within the
// page is no shadow.
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "LayoutObjects.h"
#include "PixHandle.h"

using namespace FormLayout;
using AnalysisTest::CPageKey;
using PageGen::TSampleKind;

namespace {

void expectSameSeparators(PIX* binary, int resolution)
{
    CPix wholeMask, narrowedMask;
    const std::vector<CAnalysisSeparator> whole = FindSeparators(binary, resolution, wholeMask, TSeparatorSearch::WholePage);
    const std::vector<CAnalysisSeparator> narrowed = FindSeparators(binary, resolution, narrowedMask, TSeparatorSearch::Narrowed);
    ASSERT_EQ(narrowed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); i++) {
        SCOPED_TRACE("separator " + std::to_string(i));
        const TObj::CRect& a = whole[i].Box;
        const TObj::CRect& b = narrowed[i].Box;
        EXPECT_EQ(narrowed[i].Vertical, whole[i].Vertical);
        EXPECT_LE(std::abs(a.left - b.left), 1);
        EXPECT_LE(std::abs(a.top - b.top), 1);
        EXPECT_LE(std::abs(a.right - b.right), 1);
        EXPECT_LE(std::abs(a.bottom - b.bottom), 1);
        EXPECT_EQ(narrowed[i].Thickness, whole[i].Thickness);
    }
    l_int32 same = 0;
    pixEqual(wholeMask.get(), narrowedMask.get(), &same);
    EXPECT_TRUE(same);
}

void rule(PIX* pix, int x, int y, int length, bool vertical, int thickness = 1, int dash = 0, int gap = 0)
{
    for (int at = 0; at < length; at += dash ? dash + gap : length) {
        const int piece = dash ? std::min(dash, length - at) : length;
        if (vertical)
            pixRasterop(pix, x, y + at, thickness, piece, PIX_SET, nullptr, 0, 0);
        else
            pixRasterop(pix, x + at, y, piece, thickness, PIX_SET, nullptr, 0, 0);
    }
}

} // namespace

TEST(SeparatorSearch, NarrowedSearchFindsWhatTheWholePageGivesOnGeneratedPages)
{
    const CPageKey pages[] = {
        {TSampleKind::Invoice, 300, 0.0, 0.0, true, 1},  {TSampleKind::Invoice, 300, 1.2, 0.3, true, 2},
        {TSampleKind::Invoice, 200, -0.8, 0.5, true, 3}, {TSampleKind::Letter, 300, 0.5, 0.2, true, 4},
        {TSampleKind::Invoice, 150, 0.3, 0.2, true, 5},  {TSampleKind::Invoice, 400, 0.0, 0.1, true, 6},
    };
    for (const CPageKey& key : pages) {
        SCOPED_TRACE(std::to_string(key.Resolution) + " dpi, variant " + std::to_string(key.Variant));
        const PageGen::CSamplePage& page = AnalysisTest::SamplePage(key);
        CPix binary = BinaryPixOf(*page.Image);
        expectSameSeparators(binary.get(), key.Resolution);
    }
}

TEST(SeparatorSearch, NarrowedSearchKeepsRulesOfOnePixel)
{
    // One-pixel rules on odd and even rows and columns, a broken one, a dashed one, one at each
    // edge of the page, two one pixel apart, and a short one just under the length of a rule.
    CPix pix(pixCreate(2480, 1754, 1));
    rule(pix.get(), 101, 101, 1800, false);
    rule(pix.get(), 100, 204, 1800, false);
    rule(pix.get(), 300, 307, 700, false);
    rule(pix.get(), 1030, 307, 700, false);   // a break of 30 pixels
    rule(pix.get(), 100, 420, 1500, false, 1, 9, 6);
    rule(pix.get(), 0, 0, 2480, false);
    rule(pix.get(), 0, 1753, 2480, false);
    rule(pix.get(), 100, 600, 1200, false);
    rule(pix.get(), 100, 602, 1200, false);
    rule(pix.get(), 100, 800, 149, false);
    rule(pix.get(), 151, 900, 700, true);
    rule(pix.get(), 402, 900, 700, true);
    rule(pix.get(), 603, 900, 350, true);
    rule(pix.get(), 603, 1280, 350, true);
    rule(pix.get(), 0, 0, 1754, true);
    rule(pix.get(), 2479, 0, 1754, true);
    rule(pix.get(), 900, 1000, 600, true, 1, 5, 4);
    rule(pix.get(), 1200, 1000, 600, true, 2);
    // Ink along a rule's course past its ends, where a search around the rule ends: dashes shorter
    // than a piece of a rule, a rule bridged to another over a short gap, and one a gap too far.
    rule(pix.get(), 1500, 700, 400, false);
    rule(pix.get(), 1929, 700, 300, false, 1, 8, 20);
    rule(pix.get(), 1500, 760, 200, false);
    rule(pix.get(), 1725, 760, 200, false);
    rule(pix.get(), 1500, 820, 200, false);
    rule(pix.get(), 1760, 820, 140, false);
    rule(pix.get(), 1700, 900, 300, true);
    rule(pix.get(), 1700, 1229, 300, true, 1, 8, 20);
    rule(pix.get(), 1800, 900, 160, true);
    rule(pix.get(), 1800, 1085, 160, true);
    CPix mask;
    const std::vector<CAnalysisSeparator> found = FindSeparators(pix.get(), 300, mask, TSeparatorSearch::Narrowed);
    EXPECT_GE(found.size(), 12u);
    expectSameSeparators(pix.get(), 300);
    expectSameSeparators(pix.get(), 200);
}

TEST(PictureMask, SquareClosingGivesWhatTheBrickGivesAtEveryResolution)
{
    const PageGen::CSamplePage& invoice = AnalysisTest::SamplePage({TSampleKind::Invoice, 300, 0.0, 0.2, true, 1});
    CPix binary = BinaryPixOf(*invoice.Image);
    // Sparse ink, as a halftone mask has it, and the page itself; a picture's mask in one part
    // of the page, and spots near its edges and corner.
    CPix sparse(Checked(pixReduceRankBinary2(binary.get(), 4, nullptr)));
    CPix spots(Checked(pixCreate(1200, 900, 1)));
    pixRasterop(spots.get(), 600, 300, 140, 90, PIX_SET, nullptr, 0, 0);
    pixRasterop(spots.get(), 600, 410, 140, 60, PIX_SET, nullptr, 0, 0);
    pixRasterop(spots.get(), 760, 300, 30, 170, PIX_SET, nullptr, 0, 0);
    pixRasterop(spots.get(), 1190, 5, 6, 6, PIX_SET, nullptr, 0, 0);
    pixRasterop(spots.get(), 0, 880, 20, 20, PIX_SET, nullptr, 0, 0);
    CPix blank(Checked(pixCreate(300, 200, 1)));
    for (PIX* pix : {sparse.get(), binary.get(), spots.get(), blank.get()})
        for (int resolution : {100, 150, 200, 240, 300, 400, 600}) {
            const int size = std::max(1, (40 * resolution + 150) / 300);
            SCOPED_TRACE("size " + std::to_string(size));
            CPix fast = CloseSquare(pix, size);
            CPix plain(Checked(pixCloseSafeBrick(nullptr, pix, size, size)));
            l_int32 same = 0;
            pixEqual(fast.get(), plain.get(), &same);
            EXPECT_TRUE(same);
        }
}

TEST(LightInk, NormalisedInAnAreaAsOnTheWholePage)
{
    const CPageKey pages[] = {{TSampleKind::Invoice, 300, 0.8, 0.4, false, 2}, {TSampleKind::Letter, 200, -0.5, 0.2, false, 3}};
    for (const CPageKey& key : pages) {
        const PageGen::CSamplePage& page = AnalysisTest::SamplePage(key);
        CPix grey = GreyPixOf(*page.Image);
        const int width = pixGetWidth(grey.get()), height = pixGetHeight(grey.get());
        for (int tile : {25, 50}) {
            SCOPED_TRACE(std::to_string(key.Resolution) + " dpi, tile " + std::to_string(tile));
            CPix whole(Checked(pixBackgroundNorm(grey.get(), nullptr, nullptr, tile, tile, 200, tile * tile / 4, 255, 2, 2)));
            CPix wholeInk(Checked(pixThresholdToBinary(whole.get(), 215)));
            // The page, whole tiles inside it, and tiles running to its right and lower edges.
            const TObj::CRect areas[] = {TObj::CRect(0, 0, width, height), TObj::CRect(2 * tile, 5 * tile, 9 * tile, 30 * tile),
                TObj::CRect(width / tile * tile - 3 * tile, height / tile * tile - 2 * tile, width, height)};
            for (const TObj::CRect& area : areas) {
                CPix ink = LightOnNormalisedPaper(grey.get(), tile, 200, 215, area);
                ASSERT_TRUE(ink);
                BOX* box = boxCreate(area.left, area.top, area.Width(), area.Height());
                CPix expected(Checked(pixClipRectangle(wholeInk.get(), box, nullptr)));
                boxDestroy(&box);
                l_int32 same = 0;
                pixEqual(ink.get(), expected.get(), &same);
                EXPECT_TRUE(same) << area.left << "," << area.top << " to " << area.right << "," << area.bottom;
            }
        }
    }
}

namespace {

void paint(PIX* pix, int left, int top, int right, int bottom, int op = PIX_SET)
{
    pixRasterop(pix, left, top, right - left, bottom - top, op, nullptr, 0, 0);
}

bool set(PIX* pix, int x, int y)
{
    l_uint32 value = 0;
    pixGetPixel(pix, x, y, &value);
    return value != 0;
}

} // namespace

TEST(DarkMargins, AreTheBedAtTheEdgeAndNotThePrintBesideIt)
{
    struct CPoint {
        int X, Y;
        bool Bed;
    };
    struct CCase {
        const char* What;
        void (*Draw)(PIX*);
        std::vector<CPoint> Points;   // none: no bed at all
    };
    const std::vector<CCase> cases = {
        {"a bed along the right side and a stroke of print touching it",
            [](PIX* p) {
                paint(p, 540, 0, 600, 400);
                paint(p, 480, 150, 541, 160);
            },
            {{570, 20, true}, {545, 300, true}, {490, 155, false}, {520, 155, false}}},
        {"a bed around a corner", [](PIX* p) { paint(p, 550, 0, 600, 400), paint(p, 0, 360, 600, 400); },
            {{575, 100, true}, {100, 380, true}, {300, 200, false}}},
        {"a dark ground with light letters at the top edge",
            [](PIX* p) {
                paint(p, 0, 0, 600, 90);
                for (int x = 60; x < 540; x += 40)
                    paint(p, x, 30, x + 20, 60, PIX_CLR);
            },
            {}},
        {"a solid block within the page", [](PIX* p) { paint(p, 200, 150, 320, 260); }, {}},
        {"strokes of print running off the edge", [](PIX* p) { paint(p, 0, 100, 200, 108), paint(p, 590, 50, 600, 350); }, {}},
    };
    for (const CCase& c : cases) {
        const CPix page(pixCreate(600, 400, 1));
        c.Draw(page.get());
        const CPix bed = FindDarkMargins(page.get(), 300);
        if (c.Points.empty()) {
            EXPECT_FALSE(bed) << c.What;
            continue;
        }
        ASSERT_TRUE(bed) << c.What;
        for (const CPoint& p : c.Points)
            EXPECT_EQ(set(bed.get(), p.X, p.Y), p.Bed) << c.What << " at " << p.X << "," << p.Y;
    }
}

TEST(PictureShapes, PrintAsLargeAsAPictureIsToldFromOneByThePagesLetters)
{
    // A page of letters 30 pixels tall (outlines, as sparse as print), stated at 300 dpi and at
    // 72, where a heading's letter under three letters tall stands over an inch tall, as large as
    // a picture; a hatched picture; a solid bar.
    auto letter = [](PIX* p, int x, int y, int w, int h) {
        paint(p, x, y, x + w, y + 3), paint(p, x, y + h - 3, x + w, y + h);
        paint(p, x, y, x + 3, y + h), paint(p, x + w - 3, y, x + w, y + h);
    };
    const CPix page(pixCreate(1400, 700, 1));
    for (int i = 0; i < 30; i++)
        letter(page.get(), 40 + 40 * i, 40, 20, 30);
    letter(page.get(), 700, 100, 50, 85);
    for (int y = 250; y < 550; y += 6)
        paint(page.get(), 100, y, 400, y + 2);
    paint(page.get(), 100, 250, 103, 550), paint(page.get(), 397, 250, 400, 550);
    paint(page.get(), 600, 300, 1300, 330);
    // A receipt's banner: a dark ground with letters of paper, between two thin rules that run
    // off its sides; over the rules' box its ink is a picture's.
    paint(page.get(), 700, 450, 1100, 500);
    for (int i = 0; i < 9; i++)
        paint(page.get(), 720 + 40 * i, 460, 740 + 40 * i, 490, PIX_CLR);
    paint(page.get(), 520, 474, 700, 477), paint(page.get(), 1100, 474, 1280, 477);
    struct CCase {
        const char* What;
        TObj::CPoint At;
        int Class;
    };
    const std::vector<CCase> cases = {
        {"a heading's letter", TObj::CPoint(702, 150), IOC_Text},
        {"a hatched picture", TObj::CPoint(250, 252), IOC_Picture},
        {"a solid bar", TObj::CPoint(900, 315), IOC_Picture},
        {"a banner between rules", TObj::CPoint(705, 455), IOC_Inverted},
    };
    // The hatched picture and the banner also as the halftone search may take them.
    const CPix halftone(pixCreate(1400, 700, 1));
    paint(halftone.get(), 100, 250, 400, 550), paint(halftone.get(), 520, 450, 1280, 500);
    for (const PIX* mask : {static_cast<PIX*>(nullptr), halftone.get()})
        for (const int resolution : {300, 72}) {
            const std::vector<CAnalysisComponent> components = FindComponents(page.get(), const_cast<PIX*>(mask), resolution);
            for (const CCase& c : cases) {
                const auto found = std::find_if(components.begin(), components.end(),
                    [&c](const CAnalysisComponent& k) { return k.Box.PtInRect(c.At); });
                ASSERT_NE(found, components.end()) << c.What;
                EXPECT_EQ(found->Class, c.Class) << c.What << " at " << resolution << " dpi" << (mask ? ", among halftones" : "");
            }
        }
}

TEST(SideShadows, AreLiftedToThePapersGreyWhereAStripIsShadedAlongItsSide)
{
    // A grey strip 300 wide: paper 235, print 60 in rows of strokes across it, in the middle and
    // in the outer columns.
    struct CCase {
        const char* What;
        int (*Paper)(int x);   // the paper's grey in column x
        bool Lifted;
    };
    const std::vector<CCase> cases = {
        {"shaded along its right side down to 180", [](int x) { return x < 260 ? 235 : 235 - (x - 260) * 55 / 39; }, true},
        {"shaded along its left side, a light rim at the very edge",
            [](int x) { return x < 3 ? 240 : x < 40 ? 190 + (x - 3) * 45 / 37 : 235; }, true},
        {"evenly lit", [](int) { return 235; }, false},
        {"beside a dark bed at its left edge", [](int x) { return x < 20 ? 30 : 235; }, false},
        {"with a grey band in its middle", [](int x) { return x >= 120 && x < 180 ? 190 : 235; }, false},
    };
    for (const CCase& c : cases) {
        const CPix strip(pixCreate(300, 400, 8));
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 300; x++) {
                const bool print = y % 40 >= 10 && y % 40 < 24 && x % 12 < 3;
                pixSetPixel(strip.get(), x, y, static_cast<l_uint32>(print ? 60 * c.Paper(x) / 235 : c.Paper(x)));
            }
        const CPix lifted = WithoutSideShadows(strip.get());
        ASSERT_EQ(static_cast<bool>(lifted), c.Lifted) << c.What;
        if (!lifted)
            continue;
        for (const int x : {2, 30, 150, 285, 298}) {
            l_uint32 paper = 0, print = 0;
            pixGetPixel(lifted.get(), x, 5, &paper);
            pixGetPixel(lifted.get(), x - x % 12, 15, &print);
            EXPECT_GE(paper, 228u) << c.What << ": the paper at " << x;
            EXPECT_LE(print, 75u) << c.What << ": the print at " << x;
        }
    }
}
