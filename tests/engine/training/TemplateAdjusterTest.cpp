// The template adjuster of a layout project on generated invoices read by the real page
// analysis: rectangles snap to what is printed, texts read in reading order, fields get names
// from their labels, and the suggested element types are those the matcher finds the content with.
#include "MorvathStudio/Types.h"
#include "TemplateGeneration/IDraft.h"
#include "TemplateGeneration/ITemplateAdjuster.h"

#include "TrainingTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace MorvathStudio;
using namespace TemplateGeneration;
using namespace TrainingTest;
using TObj::CRect;

namespace {

// Writes a rectangle as left,top,right,bottom for failure messages.
std::string text(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// Two invoices of different arrangements, one at 200 dpi and skewed.
CInvoiceProject& invoices()
{
    // Built on first use and shared by the tests of this file, which only ask the adjuster
    // questions. A test that changed the project would affect those run after it.
    static CInvoiceProject project({{0, 0, 300, 0.4, 0.2}, {4, 1, 200, -1.2, 0.3}});
    return project;
}

// Belongs to the shared project, so the pages passed to it must come from invoices() as well.
ITemplateAdjuster* adjuster()
{
    return invoices().Project->GetTemplateAdjuster();
}

} // namespace

// Draws boxes looser than the printed item and expects the adjuster to shrink them back to it, for
// fields and for each kind of reference. All rectangles are in page units, on the 200 dpi page
// too.
TEST(TemplateAdjuster, SnapsDrawnBoxesToWhatIsPrinted)
{
    CInvoiceProject& p = invoices();
    for (int k = 0; k < 2; k++) {
        const PageGen::CSamplePage& truth = p.Pages[k];
        IPage* page = p.Page(k);
        // Whole-number division gives 1 at 300 dpi and also 1 at 200 dpi, where 1.5 is cut, so the
        // boxes below grow by 5 and 20 dots on both pages.
        const int pixel = 300 / truth.Resolution;   // dots of one image pixel, about
        for (const char* field : {"InvoiceNumber", "InvoiceDate", "CustomerId", "Total", "CompanyName"}) {
            const CRect expected = FieldBox(truth, field);
            // A tight and a loose drawing of the same field; both have to end at the same printed
            // box.
            for (int by : {5, 20}) {
                CRect location, fitted;
                adjuster()->CalculateElementLocation(location, DK_Field, page, Grown(expected, by * pixel));
                adjuster()->FitRectangle(fitted, page, Grown(expected, by * pixel));
                EXPECT_GE(IoU(location, expected), 0.9) << field << " on page " << k << " grown by " << by << ": " << text(location)
                                                        << " for " << text(expected);
                // For a field, locating and fitting are expected to agree exactly, not just
                // closely.
                EXPECT_EQ(fitted, location);
            }
        }
        CRect none;
        // Nothing is printed in this part of either page, and the answer has to be an empty
        // rectangle rather than the one drawn.
        adjuster()->CalculateElementLocation(none, DK_Field, page, CRect(1000, 1600, 1400, 1800));
        EXPECT_TRUE(none.IsRectEmpty()) << text(none);
        const CRect code = FirstOf(truth, PageGen::TItemKind::Barcode);
        CRect barcode;
        adjuster()->CalculateElementLocation(barcode, DK_BarcodeReference, page, Grown(code, 30));
        EXPECT_GE(IoU(barcode, code), 0.8) << text(barcode) << " for " << text(code);
        EXPECT_EQ(adjuster()->SuggestReferenceKind(page, Grown(code, 30)), DK_BarcodeReference);
        const CRect rule = FirstOf(truth, PageGen::TItemKind::Separator);
        CRect separator;
        adjuster()->CalculateElementLocation(separator, DK_SeparatorReference, page, Grown(rule, 30));
        // The bound is lower than for fields because a rule is thin: on one 4 dots high, a single
        // extra row already brings the overlap down to 4 / 5 = 0.8.
        EXPECT_GE(IoU(separator, rule), 0.7) << text(separator) << " for " << text(rule);
        EXPECT_EQ(adjuster()->SuggestReferenceKind(page, Grown(rule, 30)), DK_SeparatorReference);
        const CRect label = WordsBox(truth, {"Invoice", "No:"});
        CRect words;
        adjuster()->CalculateElementLocation(words, DK_StaticTextReference, page, Grown(label, 20));
        EXPECT_GE(IoU(words, label), 0.85) << text(words) << " for " << text(label);
        EXPECT_EQ(adjuster()->SuggestReferenceKind(page, Grown(label, 20)), DK_StaticTextReference);
    }
}

// Checks the text read from an address of two lines and the field names made from the labels
// beside the values, on both invoices.
TEST(TemplateAdjuster, ReadsTextsAndNamesFields)
{
    CInvoiceProject& p = invoices();
    for (int k = 0; k < 2; k++) {
        const PageGen::CSamplePage& truth = p.Pages[k];
        IPage* page = p.Page(k);
        TObj::CUnicodeString read;
        // The expected text is put together from the words in the truth. Those whose top is less
        // than 30 below the top of the whole address belong to the first line, the others to the
        // second.
        std::string street, city;
        for (const PageGen::CTruthItem& item : truth.Truth)
            if (item.Field == "CustomerAddress")
                (item.Box.top < FieldBox(truth, "CustomerAddress").top + 30 ? street : city) += (item.Text + " ");
        adjuster()->GetTextInRectangle(read, Grown(FieldBox(truth, "CustomerAddress"), 10), page);
        // Each word was added with a space after it, so the last one is dropped from both lines.
        // The address must have words on both, as pop_back needs a string that is not empty.
        street.pop_back();
        city.pop_back();
        EXPECT_EQ(read.ToUtf8(), street + "\r\n" + city);
        // A name comes from the label and not from the value: "Invoice No:" gives InvoiceNo and
        // "Total due:" gives TotalDue, with spaces and the colon gone and each word starting with
        // a capital.
        const struct {
            const char* field;
            const char* name;
        } names[] = {{"InvoiceNumber", "InvoiceNo"}, {"InvoiceDate", "Date"}, {"CustomerId", "CustomerID"}, {"Total", "TotalDue"},
            {"CustomerName", "BillTo"}};
        for (const auto& n : names) {
            TObj::CUnicodeString name;
            adjuster()->SuggestFieldName(name, Grown(FieldBox(truth, n.field), 10), page);
            EXPECT_EQ(name.ToUtf8(), n.name) << n.field << " on page " << k;
        }
    }
}

// For each kind of content, checks the type offered first, the types that must not be offered, and
// that nothing outside a fixed set appears.
TEST(TemplateAdjuster, SuggestsTypesThatFindTheContent)
{
    CInvoiceProject& p = invoices();
    const PageGen::CSamplePage& truth = p.Pages[0];
    IPage* page = p.Page(0);
    // Only the first place is fixed and some types are ruled out; other suggestions may come in
    // any order, so the test leaves room for them.
    const struct {
        const char* what;
        CRect rect;
        int first;
        std::vector<int> absent;
    } cases[] = {
        {"date", FieldBox(truth, "InvoiceDate"), ET_Date, {ET_Barcode, ET_Separator}},
        {"total", FieldBox(truth, "Total"), ET_Currency, {ET_Date, ET_Barcode}},
        {"number", FieldBox(truth, "InvoiceNumber"), ET_LetterChain, {ET_Date, ET_Telephone, ET_Barcode}},
        {"label", WordsBox(truth, {"Invoice", "No:"}), ET_StaticText, {ET_Date, ET_Currency, ET_Barcode}},
        {"barcode", FirstOf(truth, PageGen::TItemKind::Barcode), ET_Barcode, {ET_Date, ET_StaticText}},
        {"rule", FirstOf(truth, PageGen::TItemKind::Separator), ET_Separator, {ET_StaticText, ET_Barcode}},
        {"picture", FirstOf(truth, PageGen::TItemKind::Picture), ET_ImageObject, {ET_Date, ET_Barcode}},
    };
    // Applies to each suggestion in the list, not only to the first.
    static const int allowed[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14};
    for (const auto& c : cases) {
        TObj::CArray<int> types;
        adjuster()->SuggestElementTypes(Grown(c.rect, 15), page, types);
        std::string list;
        for (int i = 0; i < types.Size(); i++)
            list += std::to_string(types[i]) + " ";
        // Stops the test before types[0] is read from an empty list.
        ASSERT_FALSE(types.IsEmpty()) << c.what;
        EXPECT_EQ(types[0], c.first) << c.what << ": " << list;
        for (int i = 0; i < types.Size(); i++) {
            EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), types[i]), std::end(allowed)) << c.what << ": " << list;
            for (int absent : c.absent)
                EXPECT_NE(types[i], absent) << c.what << ": " << list;
        }
    }
}

// A box across the whole range of int is a box around the whole page: the adjuster answers the
// page's content, as for any box beyond its edges, not a line of it.
TEST(TemplateAdjuster, ABoxAcrossTheWholeRangeAnswersThePagesContent)
{
    CInvoiceProject& p = invoices();
    // Its width does not fit in an int: INT_MAX - INT_MIN is 4294967295. Plain subtraction on such
    // a box would overflow, which is what makes it worth testing.
    const CRect everything(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    for (int k = 0; k < 2; k++) {
        IPage* page = p.Page(k);
        CRect around, fitted, location;
        // Gives the answer to compare with: this box also surrounds the page, but its width of
        // 200000 is harmless in int arithmetic.
        adjuster()->FitRectangle(around, page, CRect(-100000, -100000, 100000, 100000));
        adjuster()->FitRectangle(fitted, page, everything);
        adjuster()->CalculateElementLocation(location, DK_Field, page, everything);
        EXPECT_EQ(fitted, around) << text(fitted) << " for " << text(around);
        EXPECT_EQ(location, around) << text(location);
        for (const char* field : {"InvoiceNumber", "Total", "CompanyName"}) {
            CRect both;
            // If the field lies inside the fitted box, the union equals that box and the overlap
            // is 1. A field outside makes the union larger and the overlap smaller; 0.99 leaves
            // room for an edge that sticks out slightly.
            both.UnionRect(fitted, FieldBox(p.Pages[k], field));
            EXPECT_GE(IoU(both, fitted), 0.99) << field << " outside " << text(fitted);
        }
    }
}

// Boxes reaching the ends of the range of int: every reading of the adjuster answers as for the
// box cut at far edges beyond the page.
TEST(TemplateAdjuster, BoxesReachingTheEndsOfTheRangeReadAsTheirPartNearThePage)
{
    CInvoiceProject& p = invoices();
    IPage* page = p.Page(0);
    // The pairs are built around the Total field. Each query is put once with Drawn and once with
    // Near, and the two answers have to be equal, whatever they are.
    for (const CFarBox& c : FarBoxesAround(FieldBox(p.Pages[0], "Total"))) {
        SCOPED_TRACE(c.What);
        for (int kind : {DK_Field, DK_StaticTextReference, DK_SeparatorReference, DK_BarcodeReference}) {
            CRect drawn, near;
            adjuster()->CalculateElementLocation(drawn, kind, page, c.Drawn);
            adjuster()->CalculateElementLocation(near, kind, page, c.Near);
            EXPECT_EQ(drawn, near) << kind;
        }
        CRect fitted, fittedNear;
        adjuster()->FitRectangle(fitted, page, c.Drawn);
        adjuster()->FitRectangle(fittedNear, page, c.Near);
        EXPECT_EQ(fitted, fittedNear);
        EXPECT_EQ(adjuster()->SuggestReferenceKind(page, c.Drawn), adjuster()->SuggestReferenceKind(page, c.Near));
        // The local text hides the helper function of that name from here to the end of the loop
        // body, so rectangles cannot be printed with it there.
        TObj::CUnicodeString text, textNear, name, nameNear;
        adjuster()->GetTextInRectangle(text, c.Drawn, page);
        adjuster()->GetTextInRectangle(textNear, c.Near, page);
        EXPECT_EQ(text, textNear);
        adjuster()->SuggestFieldName(name, c.Drawn, page);
        adjuster()->SuggestFieldName(nameNear, c.Near, page);
        EXPECT_EQ(name, nameNear);
        TObj::CArray<int> types, typesNear;
        adjuster()->SuggestElementTypes(c.Drawn, page, types);
        adjuster()->SuggestElementTypes(c.Near, page, typesNear);
        // Compares the whole lists, so the order of the suggestions has to agree as well as the
        // types.
        EXPECT_EQ(types, typesNear);
    }
}
