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

#include "GuidePages.h"
#include "TrainingTestSupport.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace TrainingTest;
using PageGen::CPrintedValue;
using PageGen::PrintedValueField;
using PageGen::PrintedValues;
using PageGen::PrintedValuesPage;
using TObj::CRect;

namespace {

CInvoiceProject& valuesPage()
{
    static CInvoiceProject project(std::vector<PageGen::CSamplePage>{PrintedValuesPage()});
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
    for (size_t k = 0; k < std::size(PrintedValues); k++) {
        const CPrintedValue& line = PrintedValues[k];
        SCOPED_TRACE(line.Value);
        const CRect drawn = Grown(FieldBox(p.Pages[0], PrintedValueField(k)), 15);
        TObj::CArray<int> types;
        adjuster->SuggestElementTypes(drawn, p.Page(0), types);
        ASSERT_FALSE(types.IsEmpty());
        EXPECT_EQ(types[0], line.First);
        if (line.First != ET_Date)
            continue;
        IElement* element = root(p)->CreateSubElement(ET_Date, false, u"Trial", -1);
        adjuster->AdjustElement(element, p.Page(0), RegionOf(drawn));
        EXPECT_EQ(dynamic_cast<IDateElement*>(element)->GetDateLanguage(), line.Language);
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
        bool Drawn = false;  // made from a rectangle drawn around the word first, as the studio does
    } cases[] = {
        {"expression, whole words", true, true, ""},
        {"expression, parts of words", true, false, "562044387"},
        {"digits, whole words", false, true, ""},
        {"digits, parts of words", false, false, "562044387"},
        {"drawn, then expression, parts of words", true, false, "562044387", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        IElement* element = root(p)->CreateSubElement(ET_LetterChain, false, u"InvoiceNo", -1);
        auto* chain = dynamic_cast<ILetterChainElement*>(element);
        if (c.Drawn)
            p.Project->GetTemplateAdjuster()->AdjustElement(element, p.Page(0), RegionOf(Grown(word, 12)));
        chain->SetWholeWords(c.WholeWords);
        if (c.Expression) {
            chain->SetRegularExpressionUsed(true);
            chain->SetRegularExpression(c.Drawn ? u"N{9}" : u"[0-9]{9}");
        } else {
            TObj::CArray<CAlphabetPart> digits;
            digits.Add({u"0123456789", 1.0});
            chain->SetAlphabetParts(digits);
            chain->SetNonAlphabetPart(0);
            chain->SetChainLength({9, 9, 9, 9});
        }
        if (!c.Drawn)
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
