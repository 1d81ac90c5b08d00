// Values as real invoices print them, on a page rendered in real fonts and read by the real page
// analysis: dates with month names in the languages a date element knows, numbers that are no
// amounts, and a number printed glued to its label.
#include "Image/IRegion.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/Types.h"
#include "TemplateGeneration/ITemplateAdjuster.h"
#include "TrainingPages.h"
#include "CPageCanvas.h"

#include "TrainingTestSupport.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace TrainingTest;
using TObj::CRect;

namespace {

const char* const Sans = "Liberation Sans";

// A label and its value on each line; the value's words carry the field `Value<n>`.
const struct {
    const char* Label;
    const char* Value;
    int First;          // the type offered first
    int Language;       // a date's month names, as the new element gets them
} Lines[] = {
    {"Datum:", "7. Mai 2014", ET_Date, 0x0407},
    {"Date :", "02 Juillet 2015", ET_Date, 0x040C},
    {"Date:", "3 March 2026", ET_Date, 0x0409},
    {"Fecha:", "15 de octubre de 2019", ET_Date, 0x0C0A},
    {"Data:", "9 maja 2021", ET_Date, 0x0415},
    {"Kundennummer", "30064443", ET_LetterChain, 0},
    {"Betrag:", "1.234,56 EUR", ET_Currency, 0},
    {"Total", "$ 1,250", ET_Currency, 0},
};

CRect valueBox(const PageGen::CSamplePage& page, size_t line)
{
    return FieldBox(page, "Value" + std::to_string(line));
}

CInvoiceProject& valuesPage()
{
    static CInvoiceProject project([] {
        PageGen::CScanSettings scan;
        scan.Noise = 0.1;
        PageGen::CPageCanvas page(PageGen::A4Width, 1800, scan);
        int y = 200;
        for (size_t k = 0; k < std::size(Lines); k++, y += 120) {
            const int x = page.Text(200, y, Lines[k].Label, Sans, 12);
            page.Text(x + 40, y, Lines[k].Value, Sans, 12, false, "Value" + std::to_string(k));
        }
        page.Text(200, y, "Facture n\u00b0562044387", Sans, 12, false, "Glued");
        PageGen::CSamplePage sample;
        sample.Image = page.Scan();
        sample.Truth = page.Truth();
        return std::vector<PageGen::CSamplePage>{sample};
    }());
    return project;
}

ICompoundElement* root(CInvoiceProject& p)
{
    return dynamic_cast<ICompoundElement*>(p.Project->GetTemplate()->GetAlternative(0));
}

// The matched box and value of `element` on the page, after matching the page.
std::pair<CRect, std::string> matched(CInvoiceProject& p, IElement* element)
{
    p.Project->GetBatch()->Match(p.Items, p.Project->GetTemplate(), -1, nullptr);
    IPageLayout* layout = p.Page(0)->GetMatchedLayout();
    if (!layout)
        return {};
    for (int i = 0; i < layout->GetElementBoxes()->GetSize(); i++) {
        MorvathStudio::IBox* box = layout->GetElementBoxes()->GetAt(i);
        if (box->GetTemplateObject() != dynamic_cast<ITemplateObject*>(element) || box->IsNotPresent())
            continue;
        for (const CBoxProperty& property : *box->GetExtraProperties())
            if (property.Name == u"Value")
                return {box->GetRegion()->GetBoundingRect(), property.Value.ToUtf8()};
    }
    return {};
}

} // namespace

// A rectangle drawn around a value offers the type it is printed as first, and a date element
// made from it reads the month names printed there.
TEST(PrintedValues, ValuesAreOfferedTheTypeTheyArePrintedAsFirst)
{
    CInvoiceProject& p = valuesPage();
    TemplateGeneration::ITemplateAdjuster* adjuster = p.Project->GetTemplateAdjuster();
    for (size_t k = 0; k < std::size(Lines); k++) {
        SCOPED_TRACE(Lines[k].Value);
        const CRect drawn = Grown(valueBox(p.Pages[0], k), 15);
        TObj::CArray<int> types;
        adjuster->SuggestElementTypes(drawn, p.Page(0), types);
        ASSERT_FALSE(types.IsEmpty());
        EXPECT_EQ(types[0], Lines[k].First);
        if (Lines[k].First != ET_Date)
            continue;
        IElement* element = root(p)->CreateSubElement(ET_Date, false, u"Trial", -1);
        adjuster->AdjustElement(element, p.Page(0), RegionOf(drawn));
        EXPECT_EQ(dynamic_cast<IDateElement*>(element)->GetDateLanguage(), Lines[k].Language);
        dynamic_cast<ITemplateObject*>(element)->Delete();
    }
}

// "Facture n°562044387": a character string reads the nine digits alone when it need not match
// whole words, by its expression or by its alphabet of digits, and boxes them without the label.
TEST(PrintedValues, ACharacterStringWithoutWholeWordsReadsTheNumberGluedToItsLabel)
{
    CInvoiceProject& p = valuesPage();
    const CRect line = FieldBox(p.Pages[0], "Glued");
    const CRect word = WordsBox(p.Pages[0], {"n\u00b0562044387"});
    const CRect area(line.left - 100, line.top - 40, line.right + 300, line.bottom + 40);
    const struct {
        const char* What;
        bool Expression;
        bool WholeWords;
        const char* Value;   // empty: not found
    } cases[] = {
        {"expression, whole words", true, true, ""},
        {"expression, parts of words", true, false, "562044387"},
        {"digits, whole words", false, true, ""},
        {"digits, parts of words", false, false, "562044387"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        IElement* element = root(p)->CreateSubElement(ET_LetterChain, false, u"InvoiceNo", -1);
        auto* chain = dynamic_cast<ILetterChainElement*>(element);
        chain->SetWholeWords(c.WholeWords);
        if (c.Expression) {
            chain->SetRegularExpressionUsed(true);
            chain->SetRegularExpression(u"[0-9]{9}");
        } else {
            TObj::CArray<CAlphabetPart> digits;
            digits.Add({u"0123456789", 1.0});
            chain->SetAlphabetParts(digits);
            chain->SetNonAlphabetPart(0);
            chain->SetChainLength({9, 9, 9, 9});
        }
        SearchOnlyIn(element, area);
        const auto [box, value] = matched(p, element);
        EXPECT_EQ(value, c.Value);
        if (*c.Value) {
            // The label's "n°" stays outside the box.
            EXPECT_GT(box.left, word.left + word.Width() / 8) << box.left << " in " << word.left << ".." << word.right;
            EXPECT_LE(std::abs(box.right - word.right), 12);
        }
        dynamic_cast<ITemplateObject*>(element)->Delete();
    }
}
