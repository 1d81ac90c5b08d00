// Numbers on pages scanned below 300 dpi: a digit the recogniser took for another, reading the
// page as a whole, is read as printed; the second reading, done larger, keeps its place on the
// page, and finer pages are not read again.
#include <gtest/gtest.h>

#include <string>

#include "FieldPages.h"
#include "ReceiptPages.h"
#include "SamplePages.h"
#include "FormLayout/PageAnalysis.h"
#include "SmallNumbersReadAgain.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;

namespace {

CPageAnalysis analyseSmallPrint(const PageGen::CSamplePage& page)
{
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    return analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, CPageAnalysisRequest(), nullptr);
}

enum class TKind { Boxed, Styled, Sample, Office };

// A generated page of `kind`, scanned as the evaluations scan it.
PageGen::CSamplePage pageOf(TKind kind, int variant)
{
    if (kind == TKind::Office)
        return PageGen::MakeCoarseOfficePage(variant);
    PageGen::CScanSettings settings = PageGen::FieldPageScan(variant, kind != TKind::Styled);
    if (kind == TKind::Sample) {
        settings.Colour = false;
        return PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, variant);
    }
    return (kind == TKind::Boxed ? PageGen::MakeBoxedFormPage(settings, variant) : PageGen::MakeStyledInvoicePage(settings, variant)).Page;
}

} // namespace

TEST(SmallPrint, NumbersAt200DpiAreReadAsPrinted)
{
    // 200-dpi pages on which the recogniser, reading the whole page, read one digit as another:
    // a date's 2 as 9 (boxed 4017), a speck over a date's 1 and its 4.0 read "iao" (boxed 4201),
    // a phone number's last 2 read "?" (boxed 4213), a booking id's 5 read 8 (styled 4003).
    // Sample invoices on which specks around a word made it lose a digit (a total "625.53" read
    // "25.53", 4013) or gain letters ("JINV-212697", 5201; "cg9918", 5207).
    struct CCase {
        TKind Kind;
        int Variant;
        const char* Field;
    };
    for (const CCase& c : {CCase{TKind::Boxed, 4017, "BirthDate"}, CCase{TKind::Boxed, 4201, "BirthDate"},
             CCase{TKind::Boxed, 4213, "Phone"}, CCase{TKind::Styled, 4003, "BookingId"}, CCase{TKind::Sample, 4013, "Total"},
             CCase{TKind::Sample, 5201, "InvoiceNumber"}, CCase{TKind::Sample, 5207, "CustomerId"}}) {
        const PageGen::CSamplePage page = pageOf(c.Kind, c.Variant);
        ASSERT_EQ(page.Resolution, 200);
        std::string printed;
        TObj::CRect box;
        for (const PageGen::CTruthItem& t : page.Truth)
            if (t.Field == c.Field) {
                printed += (printed.empty() ? "" : " ") + t.Text;
                box = box.IsRectEmpty() ? t.Box : (box | t.Box);
            }
        ASSERT_FALSE(box.IsRectEmpty()) << c.Variant;
        const CPageAnalysis a = analyseSmallPrint(page);
        std::string read;
        TObj::CRect words;
        for (const CAnalysisWord& w : a.Words) {
            TObj::CRect overlap;
            if (overlap.IntersectRect(w.Box, box)) {
                read += (read.empty() ? "" : " ") + w.Text.ToUtf8();
                words = words.IsRectEmpty() ? w.Box : (words | w.Box);
            }
        }
        EXPECT_EQ(read, printed) << c.Variant;
        // Read larger, the words come back where they are printed.
        EXPECT_NEAR(words.left, box.left, 12) << c.Variant;
        EXPECT_NEAR(words.right, box.right, 12) << c.Variant;
    }
}

TEST(SmallPrint, OnlyDoubtfulNumbersOfCoarsePagesAreReadAgain)
{
    // Pages of 300 dpi and more cost nothing more.
    EXPECT_DOUBLE_EQ(SmallPrintEnlargement(300), 1.0);
    EXPECT_GT(SmallPrintEnlargement(200), 1.5);
    // Names and words of letters are left to the recogniser's first reading, as are sure numbers.
    struct CCase {
        const char16_t* Text;
        int Confidence;
        bool Doubtful;
    };
    for (const CCase& c : {CCase{u"93.12.1999", 68, true}, CCase{u"BK-82246", 65, true}, CCase{u"643?", 72, true},
             CCase{u"iao1.1964", 39, true}, CCase{u"23.12.1999", 92, false}, CCase{u"Marchetti", 40, false},
             CCase{u"Qo2", 30, false}, CCase{u"7", 20, false}}) {
        CAnalysisWord w;
        w.Text = TObj::CUnicodeString(c.Text);
        w.Confidence = c.Confidence;
        EXPECT_EQ(IsDoubtfulNumber(w), c.Doubtful) << TObj::CUnicodeString(c.Text).ToUtf8();
    }
}

TEST(SmallPrint, ADigitReadAgainAsAnotherNeedsACertainReading)
{
    // Read again larger off the same ink, digits the recogniser read right at the page's size
    // came back as other digits, a few points surer: a boxed form's phone number "5462" read
    // "0462" (200 dpi, black and white, its digits 24 pixels tall already), a sample invoice's
    // price "5.30" read "9.30" (200 dpi), a 100-dpi office invoice's customer "C102115" read
    // "€162115".
    struct CCase {
        TKind Kind;
        int Variant;
        const char* Printed;
    };
    for (const CCase& c : {CCase{TKind::Boxed, 97403, "5462"}, CCase{TKind::Sample, 97405, "5.30"}, CCase{TKind::Office, 97404, "C102115"}}) {
        const PageGen::CSamplePage page = pageOf(c.Kind, c.Variant);
        const CPageAnalysis a = analyseSmallPrint(page);
        int printed = 0;
        for (const PageGen::CTruthItem& t : page.Truth) {
            if (t.Kind != PageGen::TItemKind::Word || t.Text != c.Printed)
                continue;
            printed++;
            std::string read;
            for (const CAnalysisWord& w : a.Words) {
                TObj::CRect overlap;
                if (overlap.IntersectRect(w.Box, t.Box))
                    read += (read.empty() ? "" : " ") + w.Text.ToUtf8();
            }
            EXPECT_EQ(read, c.Printed) << c.Variant;
        }
        EXPECT_GT(printed, 0) << c.Variant;
    }
}
