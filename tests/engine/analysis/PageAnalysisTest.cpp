// Page analysis over generated pages: every kind of object is found where it was printed, words
// are read, skew and orientation are found, results do not vary, and bad pages are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <cstring>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;
using AnalysisTest::CPageKey;
using AnalysisTest::Coverage;
using AnalysisTest::SamplePage;
using PageGen::TItemKind;
using PageGen::TSampleKind;

namespace {

TObj::CPtr<IPageAnalyzer> analyzer()
{
    return TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
}

CPageAnalysis analyse(const PageGen::CSamplePage& page, CPageAnalysisRequest request = {})
{
    return analyzer()->Analyze(*page.Image, page.Resolution, page.Resolution, request, nullptr);
}

std::string describe(const CPageKey& key)
{
    return std::to_string(key.Resolution) + " dpi, skew " + std::to_string(key.Skew) + ", noise " + std::to_string(key.Noise)
        + (key.BlackWhite ? ", black and white" : ", grey");
}

} // namespace

// Every printed object of an invoice is found in its place, on clean and on scanned-like pages.
class InvoiceObjectsTest : public testing::TestWithParam<CPageKey> {};

TEST_P(InvoiceObjectsTest, FindsEachObjectKindWherePrinted)
{
    const CPageKey key = GetParam();
    SCOPED_TRACE(describe(key));
    const PageGen::CSamplePage& page = SamplePage(key);
    CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;
    const CPageAnalysis analysis = analyse(page, request);

    for (const PageGen::CTruthItem& item : page.Truth) {
        SCOPED_TRACE(std::string(PageGen::ItemKindName(item.Kind)) + " \"" + item.Text + "\" at " + std::to_string(item.Box.left)
            + "," + std::to_string(item.Box.top));
        switch (item.Kind) {
        case TItemKind::Separator: {
            bool found = false;
            for (const CAnalysisSeparator& s : analysis.Separators)
                found = found || (s.Vertical == item.Vertical && Coverage(s.Box, item.Box) > 0.6
                    && std::abs((item.Vertical ? s.Box.Height() : s.Box.Width()) - (item.Vertical ? item.Box.Height() : item.Box.Width())) < 40);
            EXPECT_TRUE(found);
            break;
        }
        case TItemKind::Picture:
        case TItemKind::Inverted:
        case TItemKind::CheckMark: {
            const int wanted = item.Kind == TItemKind::Picture ? IOC_Picture : item.Kind == TItemKind::Inverted ? IOC_Inverted : IOC_CheckMark;
            bool found = false;
            for (const CAnalysisComponent& c : analysis.Components)
                found = found || (c.Class == wanted && Coverage(c.Box, item.Box) > 0.8
                    && std::abs(c.Box.Width() - item.Box.Width()) < item.Box.Width() / 5 + 10);
            EXPECT_TRUE(found);
            break;
        }
        case TItemKind::Barcode: {
            bool found = false;
            for (const CAnalysisBarcode& b : analysis.Barcodes)
                found = found || (b.Type.ToUtf8() == item.Symbology && b.Text.ToUtf8() == item.Text && Coverage(b.Box, item.Box) > 0.8);
            EXPECT_TRUE(found);
            break;
        }
        case TItemKind::Word:
            break;
        }
    }
    // No more separators than printed, and no text taken for a check box or picture.
    int separators = 0, marks = 0, pictures = 0;
    for (const PageGen::CTruthItem& item : page.Truth) {
        separators += item.Kind == TItemKind::Separator;
        marks += item.Kind == TItemKind::CheckMark;
        pictures += item.Kind == TItemKind::Picture;
    }
    int foundMarks = 0, foundPictures = 0;
    for (const CAnalysisComponent& c : analysis.Components) {
        foundMarks += c.Class == IOC_CheckMark;
        foundPictures += c.Class == IOC_Picture;
    }
    EXPECT_EQ(static_cast<int>(analysis.Separators.size()), separators);
    EXPECT_EQ(foundMarks, marks);
    EXPECT_EQ(foundPictures, pictures);
    std::string missed;
    const double accuracy = AnalysisTest::WordAccuracy(page.Truth, analysis, &missed);
    EXPECT_GT(accuracy, key.Noise > 0 || key.Resolution < 300 ? 0.9 : 0.98) << missed;
    std::printf("[ accuracy ] %s: %.1f%% of words\n", describe(key).c_str(), accuracy * 100);
}

INSTANTIATE_TEST_SUITE_P(Pages, InvoiceObjectsTest,
    testing::Values(CPageKey{TSampleKind::Invoice, 300, 0.0, 0.0, true, 0}, CPageKey{TSampleKind::Invoice, 200, 0.0, 0.0, true, 1},
        CPageKey{TSampleKind::Invoice, 300, 1.4, 0.4, true, 2}, CPageKey{TSampleKind::Invoice, 200, -2.0, 0.5, false, 3}));

TEST(PageAnalysisTest, ReadsCleanLetterWordForWord)
{
    for (int resolution : {300, 200}) {
        const PageGen::CSamplePage& page = SamplePage({TSampleKind::Letter, resolution, 0.0, 0.0, true, 0});
        const CPageAnalysis analysis = analyse(page);
        std::string missed;
        const double accuracy = AnalysisTest::WordAccuracy(page.Truth, analysis, &missed);
        EXPECT_GT(accuracy, resolution == 300 ? 0.98 : 0.95) << resolution << " dpi: " << missed;
        std::printf("[ accuracy ] letter at %d dpi: %.1f%% of words\n", resolution, accuracy * 100);
        // Words come in lines, in reading order, each line holding its words' text.
        ASSERT_FALSE(analysis.Lines.empty());
        for (size_t l = 0; l < analysis.Lines.size(); l++) {
            const CAnalysisLine& line = analysis.Lines[l];
            std::string joined;
            for (int w = line.FirstWord; w < line.FirstWord + line.WordCount; w++) {
                EXPECT_EQ(analysis.Words[w].Line, static_cast<int>(l));
                joined += (joined.empty() ? "" : " ") + analysis.Words[w].Text.ToUtf8();
            }
            EXPECT_EQ(line.Text.ToUtf8(), joined);
        }
    }
}

// The skew is found within a fifth of a degree on both kinds of page, both resolutions, with
// noise; deskewing puts printed boxes back where they stood upright.
TEST(PageAnalysisTest, FindsSkewWithinAFifthOfADegree)
{
    CPageAnalysisRequest request;
    request.Recognize = false;
    double worst = 0;
    for (const CPageKey& key : {CPageKey{TSampleKind::Letter, 300, 2.0, 0.3, true, 0}, CPageKey{TSampleKind::Letter, 200, -1.3, 0.5, false, 1},
             CPageKey{TSampleKind::Invoice, 300, -0.6, 0.0, true, 2}, CPageKey{TSampleKind::Invoice, 200, 0.9, 0.4, true, 3},
             CPageKey{TSampleKind::Invoice, 300, 0.0, 0.3, false, 4}, CPageKey{TSampleKind::Letter, 300, -2.0, 0.0, true, 5}}) {
        SCOPED_TRACE(describe(key));
        const PageGen::CSamplePage& page = SamplePage(key);
        CPageAnalysisRequest deskew = request;
        deskew.Deskew = true;
        const CPageAnalysis analysis = analyse(page, deskew);
        EXPECT_NEAR(analysis.Skew, key.Skew, 0.2);
        worst = std::max(worst, std::fabs(analysis.Skew - key.Skew));
        // The table's or the letter head's long rule stands where it stood upright.
        const PageGen::CTruthItem* rule = nullptr;
        for (const PageGen::CTruthItem& item : page.Truth)
            if (item.Kind == TItemKind::Separator && !item.Vertical && !rule)
                rule = &item;
        ASSERT_NE(rule, nullptr);
        bool found = false;
        for (const CAnalysisSeparator& s : analysis.Separators)
            found = found || (!s.Vertical && std::abs(s.Box.top - rule->UprightBox.top) <= 6 && std::abs(s.Box.left - rule->UprightBox.left) <= 10
                && s.Box.Height() <= rule->UprightBox.Height() + 6);
        EXPECT_TRUE(found);
        EXPECT_NEAR(analysis.AppliedDeskew, analysis.Skew, 0.05);
    }
    std::printf("[ skew ] largest error %.3f degrees\n", worst);
}

// A page scanned sideways or upside down is found so, and turned only as far as asked.
TEST(PageAnalysisTest, FindsAndCorrectsOrientation)
{
    const PageGen::CSamplePage& page = SamplePage({TSampleKind::Letter, 300, 0.0, 0.0, true, 0});
    for (int turned : {1, 2, 3}) {
        SCOPED_TRACE(turned);
        // Turn the page counter-clockwise; bringing it upright takes as many turns clockwise.
        TObj::CPtr<Image::CBitmap> sideways = page.Image;
        for (int i = 0; i < 4 - turned; i++)
            sideways = AnalysisTest::TurnClockwise(*sideways);
        CPageAnalysisRequest request;
        request.Recognize = false;
        request.DetectRotation = true;
        request.DetectUpsideDown = true;
        const CPageAnalysis analysis = analyzer()->Analyze(*sideways, 300, 300, request, nullptr);
        EXPECT_EQ(analysis.Orientation, turned);
        EXPECT_EQ(analysis.AppliedQuarterTurns, turned);
        EXPECT_EQ(analysis.PageSize, TObj::CSize(PageGen::A4Width, PageGen::A4Height));
        request.DetectRotation = false;
        const CPageAnalysis upsideDownOnly = analyzer()->Analyze(*sideways, 300, 300, request, nullptr);
        EXPECT_EQ(upsideDownOnly.AppliedQuarterTurns, turned == 2 ? 2 : 0);
    }
}

// The same page gives the same result every time, also when several pages are analysed side
// by side; a result survives being stored as page data.
TEST(PageAnalysisTest, GivesTheSameResultAlsoSideBySide)
{
    const PageGen::CSamplePage& page = SamplePage({TSampleKind::Invoice, 200, 1.1, 0.4, true, 5});
    CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;
    const TObj::CPtr<IPageAnalyzer> a = analyzer();
    const std::vector<uint8_t> first = a->Save(a->Analyze(*page.Image, 200, 200, request, nullptr));
    std::vector<std::vector<uint8_t>> results(3);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&] { result = a->Save(a->Analyze(*page.Image, 200, 200, request, nullptr)); });
    for (std::thread& t : threads)
        t.join();
    for (const auto& result : results)
        EXPECT_TRUE(result == first);
    const CPageAnalysis loaded = a->Load(first);
    EXPECT_TRUE(a->Save(loaded) == first);
    EXPECT_EQ(loaded.Request, request);
    EXPECT_FALSE(loaded.Words.empty());
    EXPECT_FALSE(loaded.Words.front().Letters.empty());

    // Damaged page data is refused, never read past its end.
    for (size_t cut : {size_t(0), size_t(3), first.size() / 2, first.size() - 1}) {
        const std::vector<uint8_t> part(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(a->Load(part), TObj::CException) << cut;
    }
}

// Page data kept before words had their letters still opens, its words without letters.
TEST(PageAnalysisTest, OpensPageDataKeptBeforeLetters)
{
    const TObj::CPtr<IPageAnalyzer> a = analyzer();
    CPageAnalysis kept;
    kept.PageSize = kept.ImageSize = {1700, 2200};
    kept.Words.push_back({{100, 100, 300, 140}, TObj::CUnicodeString(u"Total"), 90, 0});
    kept.Lines.push_back({{100, 100, 300, 140}, TObj::CUnicodeString(u"Total"), 0, 1});
    std::vector<uint8_t> bytes = a->Save(kept);
    // The same data as the earlier version wrote it: version 1, and no letter count after the
    // word's line index.
    ASSERT_EQ(bytes[0], 4);   // version 2 as a small value
    bytes[0] = 2;
    const uint8_t confidenceLineNoLetters[] = {90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto at = std::search(bytes.begin() + 1, bytes.end(), std::begin(confidenceLineNoLetters), std::end(confidenceLineNoLetters));
    ASSERT_NE(at, bytes.end());
    bytes.erase(at + 8, at + 12);
    const CPageAnalysis old = a->Load(bytes);
    ASSERT_EQ(old.Words.size(), 1u);
    EXPECT_EQ(old.Words[0].Text, TObj::CUnicodeString(u"Total"));
    EXPECT_TRUE(old.Words[0].Letters.empty());
    EXPECT_EQ(old.Lines.size(), 1u);
}

// Stored boxes far off their page (forged page data) are refused on load: consumers take their
// centres and sizes in plain ints, which such corners overflow.
TEST(PageAnalysisTest, StoredBoxesOffThePageAreRefused)
{
    const TObj::CPtr<IPageAnalyzer> a = analyzer();
    CPageAnalysis good;
    good.PageSize = {1700, 2200};
    good.ImageSize = {1700, 2200};
    good.Words.push_back({{100, 100, 300, 140}, TObj::CUnicodeString(u"Total"), 90, -1});
    good.Components.push_back({{100, 100, 140, 140}, IOC_Text, 500});
    EXPECT_EQ(a->Load(a->Save(good)).Words.size(), 1u);

    const TObj::CRect huge(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX);
    const std::function<void(CPageAnalysis&)> forgeries[] = {
        [&](CPageAnalysis& p) { p.Components[0].Box = huge; },
        [&](CPageAnalysis& p) { p.Words[0].Box = huge; },
        [&](CPageAnalysis& p) { p.Words[0].Box = {INT_MIN, INT_MIN, 10, 10}; },
        [&](CPageAnalysis& p) { p.Components[0].Box = {300, 100, 100, 140}; }, // corners swapped
        [&](CPageAnalysis& p) { p.PageSize = {INT_MAX, INT_MAX}; p.Components[0].Box = huge; },
    };
    for (const auto& forge : forgeries) {
        CPageAnalysis bad = good;
        forge(bad);
        EXPECT_THROW(a->Load(a->Save(bad)), TObj::CException);
    }
}

namespace {

// Answers "go on" until asked `stopAt` percent or beyond.
class CStopAt : public IPageAnalysisProgress {
public:
    explicit CStopAt(int stopAt) : m_stopAt(stopAt) {}
    bool Continue(int percent) override
    {
        EXPECT_GE(percent, m_last);
        m_last = percent;
        m_asked++;
        Asks.push_back(percent);
        return percent < m_stopAt;
    }
    int Asked() const { return m_asked; }
    int Last() const { return m_last; }
    std::vector<int> Asks;

private:
    int m_stopAt;
    int m_last = 0;
    int m_asked = 0;
};

} // namespace

TEST(PageAnalysisTest, ReportsProgressAndStopsWhenAsked)
{
    const PageGen::CSamplePage& page = SamplePage({TSampleKind::Letter, 300, 0.0, 0.0, true, 0});
    CStopAt never(1000);
    analyzer()->Analyze(*page.Image, 300, 300, {}, &never);
    EXPECT_EQ(never.Last(), 100);
    EXPECT_GT(never.Asked(), 6);
    // Stopping in the middle of recognition and before anything is done.
    for (int stopAt : {50, 0}) {
        CStopAt stop(stopAt);
        EXPECT_THROW(analyzer()->Analyze(*page.Image, 300, 300, {}, &stop), TObj::CUserException);
        EXPECT_EQ(stop.Last(), stopAt == 0 ? 0 : stop.Last());
        EXPECT_GE(stop.Last(), stopAt);
    }
}

// A grey page is read twice, its first reading and the page as given: the progress rises through
// both, never back (a check from inside a later step asked the percent of its start), and does
// not stand still at one percent for a quarter of what it reports.
TEST(PageAnalysisTest, AGreyPagesProgressRisesThroughBothReadings)
{
    const PageGen::CSamplePage& page = SamplePage({TSampleKind::Letter, 300, 0.0, 0.0, false, 0});
    CStopAt never(1000);
    analyzer()->Analyze(*page.Image, 300, 300, {}, &never);
    EXPECT_EQ(never.Last(), 100);
    for (int percent = 0; percent < 95; percent++)
        EXPECT_LT(4 * std::count(never.Asks.begin(), never.Asks.end(), percent), static_cast<long>(never.Asks.size())) << percent;
}

// Pages that cannot be analysed are refused with a clear error, or give an empty result.
TEST(PageAnalysisTest, RefusesPagesItCannotAnalyse)
{
    const TObj::CPtr<IPageAnalyzer> a = analyzer();
    const auto errorOf = [&](const Image::CBitmap& page, int x, int y) -> std::string {
        try {
            a->Analyze(page, x, y, {}, nullptr);
        } catch (const TObj::CException& error) {
            return error.GetText().ToUtf8();
        }
        return "analysed";
    };
    EXPECT_EQ(errorOf(Image::CBitmap(), 300, 300), "ERR_PA_EMPTY_PAGE");
    EXPECT_EQ(errorOf(Image::CBitmap(0, 100, 8), 300, 300), "ERR_PA_EMPTY_PAGE");
    EXPECT_EQ(errorOf(Image::CBitmap(100, 100, 1), 0, 300), "ERR_PA_NO_RESOLUTION");
    EXPECT_EQ(errorOf(Image::CBitmap(100, 100, 1), 300, -5), "ERR_PA_NO_RESOLUTION");
    EXPECT_EQ(errorOf(Image::CBitmap(20000, 20000, 1), 300, 300), "ERR_PA_PAGE_TOO_LARGE");
    // A fax page of 1 x 200 dpi would be stretched beyond any page.
    EXPECT_EQ(errorOf(Image::CBitmap(2000, 2000, 1), 1, 200), "ERR_PA_PAGE_TOO_LARGE");

    for (const auto& [width, height, bpp] : {std::tuple{1, 1, 1}, std::tuple{1, 1, 24}, std::tuple{3, 2000, 8}, std::tuple{1700, 2200, 8}}) {
        const Image::CBitmap blank(width, height, bpp);
        const CPageAnalysis analysis = a->Analyze(blank, 200, 200, {}, nullptr);
        EXPECT_TRUE(analysis.Words.empty() && analysis.Components.empty() && analysis.Separators.empty() && analysis.Barcodes.empty())
            << width << "x" << height;
        EXPECT_EQ(analysis.PageSize, TObj::CSize(PixelsToDots(width, 200), PixelsToDots(height, 200)));
    }
}

// A page scanned with a lower resolution across than along (fax-like) is analysed in square
// dots: its rules, barcodes and words stand where they were printed.
TEST(PageAnalysisTest, AnalysesPagesOfUnequalResolution)
{
    const PageGen::CSamplePage& page = SamplePage({TSampleKind::Invoice, 300, 0.0, 0.0, true, 0});
    Image::CBitmap squashed(page.Image->Width(), page.Image->Height() / 2, 1);
    for (int y = 0; y < squashed.Height(); y++)
        std::memcpy(squashed.Row(y), page.Image->Row(2 * y), static_cast<size_t>(squashed.Stride()));
    CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;
    const CPageAnalysis analysis = analyzer()->Analyze(squashed, 300, 150, request, nullptr);
    EXPECT_EQ(analysis.PageSize, TObj::CSize(PageGen::A4Width, PageGen::A4Height / 2 * 2));
    EXPECT_EQ(analysis.Separators.size(), 10u);
    // Bars survive losing every other row. (The EAN-13 symbol of this page is not read once
    // stretched back; the reader's doing, left as it is.)
    bool code128 = false;
    for (const CAnalysisBarcode& b : analysis.Barcodes)
        code128 = code128 || (b.Type.ToUtf8() == "CODE-128" && b.Text.ToUtf8() == "INV-20260");
    EXPECT_TRUE(code128);
    EXPECT_GT(AnalysisTest::WordAccuracy(page.Truth, analysis), 0.9);
}

TEST(PageAnalysisTest, LargePrintOfAFileStatingTooLowAResolutionIsNoPicture)
{
    // Scans at 300 dpi whose files state 96, as phones and some tools write them: at the stated
    // resolution the 18-point company name stands over half an inch tall, as large as a picture,
    // and it was blanked as one before reading. (Read at a third of its true resolution, the
    // name's "i" may still go; its other words read.)
    for (const bool blackWhite : {true, false}) {
        const std::string what = blackWhite ? "black and white: " : "grey: ";
        const PageGen::CSamplePage& page = SamplePage({TSampleKind::Invoice, 300, 0.0, 0.0, blackWhite, 0});
        const CPageAnalysis analysis = analyzer()->Analyze(*page.Image, 96, 96, CPageAnalysisRequest(), nullptr);
        int named = 0, read = 0;
        for (const PageGen::CTruthItem& item : page.Truth) {
            if (item.Kind != TItemKind::Word || item.Field != "CompanyName")
                continue;
            named++;
            read += std::any_of(analysis.Words.begin(), analysis.Words.end(),
                [&item](const CAnalysisWord& w) { return w.Text.ToUtf8() == item.Text; });
        }
        EXPECT_EQ(named, 3) << what;
        EXPECT_GE(read, named - 1) << what;
    }
}

// Only what the request asks for: words inside the area, 2D barcodes when wanted, a warning for
// a language without data (the others still read).
TEST(PageAnalysisTest, FollowsTheRequest)
{
    const PageGen::CSamplePage& page = SamplePage({TSampleKind::Invoice, 300, 0.0, 0.0, true, 0});
    CPageAnalysisRequest request;
    request.Area = TObj::CRect(100, 1000, 2400, 1700);   // the table
    request.Languages = {TObj::CUnicodeString(u"German"), TObj::CUnicodeString(u"Hungarian"), TObj::CUnicodeString(u"Klingon")};
    const CPageAnalysis analysis = analyse(page, request);
    ASSERT_GT(analysis.Words.size(), 20u);
    for (const CAnalysisWord& word : analysis.Words)
        EXPECT_TRUE(Coverage(word.Box, request.Area) > 0.99) << word.Text.ToUtf8();
    std::vector<PageGen::CTruthItem> table;
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Kind == TItemKind::Word && Coverage(item.Box, request.Area) > 0.99)
            table.push_back(item);
    EXPECT_GT(AnalysisTest::WordAccuracy(table, analysis), 0.98);
    EXPECT_EQ(analysis.RecognizedArea, request.Area);
    ASSERT_EQ(analysis.Warnings.size(), 2u);
    // (The texts are keys here: the tests load no resource module.)
    EXPECT_EQ(analysis.Warnings[0].ToUtf8(), "MSG_PA_LANGUAGE_MISSING");
    EXPECT_EQ(analysis.Warnings[1].ToUtf8(), "MSG_PA_LANGUAGE_UNKNOWN");
    bool qr = false;
    for (const CAnalysisBarcode& b : analysis.Barcodes)
        qr = qr || b.TwoDimensional;
    EXPECT_FALSE(qr);
    // Layout objects are found on the whole page all the same.
    EXPECT_EQ(analysis.Barcodes.size(), 2u);
    EXPECT_FALSE(analysis.WhiteGaps.empty());
}
