#pragma once
// A layout for the generator's sample invoices, built through the model as a user builds it in
// the studio: a label text for each field and the field to its right on the same line, the
// barcode and the rule above the table. Also turns a generated page's ground truth into what
// the matcher reads, with the letters recognition commonly confuses swapped in some words.
#include <map>
#include <string>

#include "CPageContent.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "SamplePages.h"
#include "AnalysisAdapter.h"

namespace MatcherTest {

using namespace MorvathStudio;

inline void SameLineRightOf(IElement* e, IElement* label)
{
    auto relate = [&](int type, int part, int offset) {
        CRelation r;
        r.Type = type;
        r.Reference = CElementReference(dynamic_cast<ITemplateObject*>(label));
        r.Part = part;
        r.Offset = offset;
        e->GetRelations()->InsertAt(e->GetRelations()->GetCount(), r);
    };
    relate(RT_RightOf, RP_Whole, 0);
    relate(RT_Below, RP_Top, -30);
    relate(RT_Above, RP_Bottom, -30);
}

// The elements by the field names of the generator's ground truth.
inline std::map<std::string, IElement*> BuildSampleInvoiceLayout(ITemplate* layout)
{
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    auto label = [&](const char16_t* name, const char16_t* text) {
        IElement* e = root->CreateSubElement(ET_StaticText, false, name, -1);
        dynamic_cast<IStaticTextElement*>(e)->SetText(text);
        return e;
    };
    auto pattern = [&](const char16_t* name, const char16_t* expression) {
        IElement* e = root->CreateSubElement(ET_LetterChain, false, name, -1);
        auto* chain = dynamic_cast<ILetterChainElement*>(e);
        chain->SetRegularExpressionUsed(true);
        chain->SetRegularExpression(expression);
        return e;
    };
    std::map<std::string, IElement*> fields;
    IElement* numberLabel = label(u"NumberLabel", u"Invoice No");
    // The generator numbers invoices by their variant: five digits for the first variants,
    // seven for those the evaluations run (96000 and up).
    fields["InvoiceNumber"] = pattern(u"InvoiceNumber", u"\"INV-\"N{4-7}");
    SameLineRightOf(fields["InvoiceNumber"], numberLabel);
    IElement* dateLabel = label(u"DateLabel", u"Date");
    IElement* date = root->CreateSubElement(ET_Date, false, u"InvoiceDate", -1);
    dynamic_cast<IDateElement*>(date)->SetMonthFormat(MF_NoLeadingZero | MF_LeadingZero | MF_Word);
    SameLineRightOf(date, dateLabel);
    fields["InvoiceDate"] = date;
    IElement* customerLabel = label(u"CustomerLabel", u"Customer ID");
    fields["CustomerId"] = pattern(u"CustomerId", u"\"C\"N{3-6}");
    SameLineRightOf(fields["CustomerId"], customerLabel);
    IElement* totalLabel = label(u"TotalLabel", u"Total due");
    fields["Total"] = root->CreateSubElement(ET_Currency, false, u"Total", -1);
    SameLineRightOf(fields["Total"], totalLabel);
    IElement* code = root->CreateSubElement(ET_Barcode, false, u"Code", -1);
    dynamic_cast<IBarcodeElement*>(code)->SetBarcodeType(0x20);
    fields["CODE-128"] = code;
    return fields;
}

// Appends the invoice's items table: columns Description, Quantity, Unit Price and Amount found
// by their headings, ending at "Total due" (or "Continued" at the foot of a page), a row per
// amount.
inline ITableElement* AddItemsTable(ITemplate* layout)
{
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    auto* table = dynamic_cast<ITableElement*>(root->CreateSubElement(ET_Table, false, u"Items", -1));
    auto* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    const char16_t* keywords[] = {u"Description", u"Quantity", u"Unit Price", u"Amount"};
    for (int c = 0; c < 4; c++)
        dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
    table->SetTableBlock(block);
    table->SetSearchHeader(true);
    for (int c = 0; c < 4; c++)
        (*table->GetColumnParameters())[c]->SetHeaderKeywords({TObj::CUnicodeString(keywords[c])});
    table->SetSearchFooter(true);
    table->SetIsFooterElement(false);
    table->SetFooterKeywords({TObj::CUnicodeString(u"Total due")});
    table->SetStopWords({TObj::CUnicodeString(u"Continued")});
    table->SetDetectRowsByColumns(true);
    table->SetRowDetectionColumns({(*table->GetColumnParameters())[3]});
    return table;
}

// What a perfect analysis would give, but with one letter swapped for its look-alike in every
// fifth word, as recognition does.
inline MorvathStudio::Matching::CPageContent ContentFromTruth(const PageGen::CSamplePage& page, int pageNumber = 1)
{
    using namespace MorvathStudio::Matching;
    CPageContent c;
    c.PageNumber = pageNumber;
    c.Page = TObj::CRect(0, 0, PageGen::A4Width, PageGen::A4Height);
    c.Resolution = page.Resolution;
    int n = 0;
    for (const PageGen::CTruthItem& item : page.Truth) {
        if (item.Kind == PageGen::TItemKind::Word) {
            std::u16string text = TObj::CUnicodeString::FromUtf8(item.Text).Str();
            if (n++ % 5 == 2)
                for (char16_t& ch : text) {
                    const char16_t* swaps[] = {u"o0", u"l1", u"O0", u"S5", u"e\u00e9", u"I1"};
                    bool swapped = false;
                    for (const char16_t* s : swaps)
                        if (ch == s[0]) {
                            ch = s[1];
                            swapped = true;
                            break;
                        }
                    if (swapped)
                        break;
                }
            c.Words.push_back({text, item.Box, 0.85});
        } else if (item.Kind == PageGen::TItemKind::Separator) {
            c.Separators.push_back({item.Box, item.Vertical ? D_Vertical : D_Horizontal});
        } else if (item.Kind == PageGen::TItemKind::Barcode) {
            c.Barcodes.push_back({BarcodeTypeBit(TObj::CUnicodeString::FromUtf8(item.Symbology).Str()), BO_LeftToRight,
                TObj::CUnicodeString::FromUtf8(item.Text).Str(), item.Box});
        }
    }
    c.BuildLines();
    return c;
}

// The box of a field in the ground truth: the union of its words (or the barcode).
inline TObj::CRect TruthBox(const PageGen::CSamplePage& page, const std::string& field, std::string* text = nullptr)
{
    TObj::CRect box;
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Field == field || (item.Kind == PageGen::TItemKind::Barcode && item.Symbology == field)) {
            box = box.IsRectEmpty() ? item.Box : (box | item.Box);
            if (text)
                *text += (text->empty() ? "" : " ") + item.Text;
        }
    return box;
}

} // namespace MatcherTest
