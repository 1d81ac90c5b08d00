// Reading rectangles of one analysed page: what a drawn box snaps to for each kind of draft,
// the text in reading order, and the label a value's name comes from. The page is a small
// analysis made by hand, so that each case shows its fault.
#include "CTrainingPage.h"
#include "TemplateGeneration/IDraft.h"

#include <gtest/gtest.h>

#include <climits>

using namespace MorvathStudio::Training;
using TObj::CRect;

namespace {

// "Invoice No.: INV-1234" on one line, "Date" above "12 March 2026", a two-line address, a rule,
// a barcode, a picture, and specks of noise in an otherwise empty corner.
FormLayout::CPageAnalysis makePage()
{
    FormLayout::CPageAnalysis a;
    a.PageSize = TObj::CSize(2480, 3508);
    auto word = [&](const char16_t* text, CRect box, int line) {
        FormLayout::CAnalysisWord w;
        w.Text = text;
        w.Box = box;
        w.Confidence = 90;
        w.Line = line;
        a.Words.push_back(w);
        FormLayout::CAnalysisComponent c;
        c.Box = box;
        c.Box.DeflateRect(2, 2);   // the ink lies inside the recogniser's box
        a.Components.push_back(c);
    };
    word(u"Invoice", CRect(100, 100, 240, 140), 0);
    word(u"No.:", CRect(250, 100, 320, 140), 0);
    word(u"INV-1234", CRect(500, 100, 700, 140), 1);        // its own recognition line
    word(u"Date", CRect(1500, 100, 1590, 140), 2);
    word(u"12", CRect(1500, 180, 1540, 220), 3);
    word(u"March", CRect(1550, 180, 1670, 220), 3);
    word(u"2026", CRect(1680, 180, 1770, 220), 3);
    word(u"Harbour", CRect(100, 400, 260, 440), 4);
    word(u"Street", CRect(270, 400, 390, 440), 4);
    word(u"Leeds", CRect(100, 460, 210, 500), 5);
    word(u"'", CRect(2000, 3000, 2006, 3008), 6);          // a speck read as a quote
    FormLayout::CAnalysisSeparator rule;
    rule.Box = CRect(100, 600, 2300, 606);
    a.Separators.push_back(rule);
    FormLayout::CAnalysisSeparator tick;
    tick.Box = CRect(400, 580, 500, 584);
    a.Separators.push_back(tick);
    FormLayout::CAnalysisBarcode code;
    code.Box = CRect(100, 800, 600, 980);
    code.Type = u"CODE-128";
    code.Text = u"INV-1234";
    a.Barcodes.push_back(code);
    FormLayout::CAnalysisComponent picture;
    picture.Box = CRect(1800, 800, 2200, 1100);
    picture.Class = FormLayout::IOC_Picture;
    a.Components.push_back(picture);
    FormLayout::CAnalysisComponent speck;
    speck.Box = CRect(2100, 3100, 2106, 3105);
    speck.Class = FormLayout::IOC_Punctuation;
    a.Components.push_back(speck);
    return a;
}

CRect grown(CRect r, int by)
{
    r.InflateRect(by, by);
    return r;
}

} // namespace

TEST(TrainingPage, SnapsEachDraftKindToWhatIsPrinted)
{
    const CTrainingPage page(makePage());
    using namespace TemplateGeneration;
    const struct {
        const char* what;
        int kind;
        CRect drawn;
        CRect expected;
    } cases[] = {
        {"a value drawn loosely", DK_Field, CRect(450, 60, 760, 190), CRect(502, 102, 698, 138)},
        {"a word only partly inside is left out", DK_StaticTextReference, CRect(80, 80, 280, 160), CRect(102, 102, 238, 138)},
        {"both label words", DK_StaticTextReference, CRect(80, 80, 340, 160), CRect(102, 102, 318, 138)},
        {"two address lines", DK_Field, CRect(60, 380, 420, 520), CRect(102, 402, 388, 498)},
        // A loose box grazing a neighbouring line swept it in; a tight one means both lines.
        {"a date drawn loosely leaves its label above", DK_Field, CRect(1412, 92, 1858, 308), CRect(1502, 182, 1768, 218)},
        {"a label drawn loosely leaves the value below", DK_StaticTextReference, CRect(1412, 12, 1678, 228), CRect(1502, 102, 1588, 138)},
        {"label and date drawn tightly", DK_Field, CRect(1490, 95, 1780, 225), CRect(1502, 102, 1768, 218)},
        {"a street drawn loosely leaves the town below", DK_Field, CRect(42, 342, 448, 500), CRect(102, 402, 388, 438)},
        {"the longest rule along the box", DK_SeparatorReference, CRect(50, 560, 2400, 640), CRect(100, 600, 2300, 606)},
        {"a box drawn inside the barcode", DK_BarcodeReference, CRect(150, 820, 550, 960), CRect(100, 800, 600, 980)},
        {"the picture", DK_Field, CRect(1780, 780, 2250, 1150), CRect(1800, 800, 2200, 1100)},
        {"specks alone are nothing", DK_Field, CRect(1950, 2950, 2300, 3200), CRect()},
        {"no barcode there", DK_BarcodeReference, CRect(1780, 780, 2250, 1150), CRect()},
        {"no rule there", DK_SeparatorReference, CRect(60, 380, 420, 520), CRect()},
        {"no words on a rule", DK_StaticTextReference, CRect(50, 560, 2400, 640), CRect()},
    };
    for (const auto& c : cases) {
        const CRect snapped = page.Snap(c.kind, c.drawn);
        EXPECT_EQ(snapped, c.expected) << c.what << ": " << snapped.left << "," << snapped.top << "," << snapped.right << "," << snapped.bottom;
    }
    EXPECT_EQ(page.Fit(CRect(1950, 2950, 2300, 3200)), CRect());
    EXPECT_EQ(page.Fit(grown(CRect(1800, 800, 2200, 1100), 40)), CRect(1800, 800, 2200, 1100));
}

TEST(TrainingPage, GuessesTheKindOfAReference)
{
    const CTrainingPage page(makePage());
    using namespace TemplateGeneration;
    EXPECT_EQ(page.ReferenceKindAt(CRect(80, 780, 620, 1000)), DK_BarcodeReference);
    EXPECT_EQ(page.ReferenceKindAt(CRect(50, 560, 2400, 640)), DK_SeparatorReference);
    EXPECT_EQ(page.ReferenceKindAt(CRect(80, 80, 340, 160)), DK_StaticTextReference);
    // Nothing there: still a static text, which then finds nothing.
    EXPECT_EQ(page.ReferenceKindAt(CRect(1000, 2000, 1100, 2100)), DK_StaticTextReference);
}

TEST(TrainingPage, ReadsTextLineByLine)
{
    const CTrainingPage page(makePage());
    // A label and its value cut into two recognition lines still read as one line.
    EXPECT_EQ(page.TextIn(CRect(80, 80, 760, 160)).ToUtf8(), "Invoice No.: INV-1234");
    EXPECT_EQ(page.TextIn(CRect(1480, 80, 1800, 240)).ToUtf8(), "Date\r\n12 March 2026");
    EXPECT_EQ(page.TextIn(CRect(60, 380, 420, 520)).ToUtf8(), "Harbour Street\r\nLeeds");
    EXPECT_EQ(page.TextIn(CRect(1000, 2000, 1100, 2100)).ToUtf8(), "");
}

TEST(TrainingPage, FindsTheLabelLeftElseAbove)
{
    const CTrainingPage page(makePage());
    CRect where;
    EXPECT_EQ(page.LabelOf(CRect(480, 90, 720, 150), &where).ToUtf8(), "Invoice No.:");
    EXPECT_EQ(where, CRect(102, 102, 318, 138));
    EXPECT_EQ(page.LabelOf(CRect(1480, 170, 1800, 230)).ToUtf8(), "Date");
    // Nothing left of the address and nothing right above it.
    EXPECT_EQ(page.LabelOf(CRect(60, 380, 420, 520), &where).ToUtf8(), "");
    EXPECT_TRUE(where.IsRectEmpty());
}

TEST(TrainingPage, NamesFromLabels)
{
    const struct {
        const char16_t* label;
        const char* name;
    } cases[] = {{u"Invoice No.", "InvoiceNo"}, {u"Total due:", "TotalDue"}, {u"customer ID", "CustomerID"},
        {u"2nd address", "NdAddress"}, {u"Address 2", "Address2"}, {u"Straße", "Straße"}, {u"12.03.", ""}, {u"", ""}, {u"-- :", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NameFromLabel(c.label).ToUtf8(), c.name) << TObj::CUnicodeString(c.label).ToUtf8();
}

// A box spanning the whole range of int holds the whole page: its room to the borders is
// measured without wrapping round, so it neither loses lines nor sweeps in too few.
TEST(TrainingPage, ABoxAcrossTheWholeRangeHoldsThePage)
{
    const CTrainingPage page(makePage());
    const CRect everything(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    const CRect content = page.Fit(page.Page());
    EXPECT_EQ(content, CRect(100, 102, 2300, 1100));
    EXPECT_EQ(page.Fit(CRect(-1000000, -1000000, 1000000, 1000000)), content);
    EXPECT_EQ(page.Fit(everything), content);
    EXPECT_EQ(page.Snap(TemplateGeneration::DK_Field, everything), content);
    EXPECT_EQ(page.Snap(TemplateGeneration::DK_BarcodeReference, everything), CRect(100, 800, 600, 980));
    EXPECT_EQ(page.TextIn(everything), page.TextIn(page.Page()));
}

// Boxes that reach the ends of the range of int, whole or on one side, as a box dragged or typed
// far beyond the page gives: every reading answers as for a box stopping at the page's edges.
TEST(TrainingPage, BoxesReachingTheEndsOfTheRangeReadAsTheirPartOnThePage)
{
    const CTrainingPage page(makePage());
    const struct {
        const char* what;
        CRect drawn;
        CRect onPage;   // what reads the same
    } cases[] = {
        {"everything", CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), CRect(-1000000, -1000000, 1000000, 1000000)},
        {"left half of the range", CRect(INT_MIN, INT_MIN, 1000, INT_MAX), CRect(-1000000, -1000000, 1000, 1000000)},
        {"right of the label", CRect(480, 90, INT_MAX, 150), CRect(480, 90, 1000000, 150)},
        {"below the date", CRect(1480, 170, 1800, INT_MAX), CRect(1480, 170, 1800, 1000000)},
        {"above and left of the number", CRect(INT_MIN, INT_MIN, 720, 150), CRect(-1000000, -1000000, 720, 150)},
        {"a line across", CRect(INT_MIN, 90, INT_MAX, 150), CRect(-1000000, 90, 1000000, 150)},
        {"a column down", CRect(1480, INT_MIN, 1800, INT_MAX), CRect(1480, -1000000, 1800, 1000000)},
        {"beyond the far corner", CRect(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX), CRect(999990, 999990, 1000000, 1000000)},
        {"beyond the near corner", CRect(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10), CRect(-1000000, -1000000, -999990, -999990)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(page.Fit(c.drawn), page.Fit(c.onPage));
        for (int kind : {TemplateGeneration::DK_Field, TemplateGeneration::DK_StaticTextReference,
                 TemplateGeneration::DK_SeparatorReference, TemplateGeneration::DK_BarcodeReference})
            EXPECT_EQ(page.Snap(kind, c.drawn), page.Snap(kind, c.onPage)) << kind;
        EXPECT_EQ(page.ReferenceKindAt(c.drawn), page.ReferenceKindAt(c.onPage));
        EXPECT_EQ(page.TextIn(c.drawn), page.TextIn(c.onPage));
        CRect where, whereOnPage;
        EXPECT_EQ(page.LabelOf(c.drawn, &where), page.LabelOf(c.onPage, &whereOnPage));
        EXPECT_EQ(where, whereOnPage);
        EXPECT_EQ(page.SeparatorAt(c.drawn), page.SeparatorAt(c.onPage));
        EXPECT_EQ(page.BarcodeAt(c.drawn), page.BarcodeAt(c.onPage));
    }
}
