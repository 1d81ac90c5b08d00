/*
 * Prints the sample invoices and builds the layout that reads them. A small table of page kinds
 * drives the printing, with one generator call per entry. The layout is made of static labels and
 * of fields tied to them by relations, so a label has to exist before the field that refers to it.
 * The logo is handled differently: a sample is cut from a printed page into the layout's logo
 * database, and the logo element then refers to it by name.
 */
#include "SampleInvoices.h"

#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "Image/IRegion.h"

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/ILogoDatabase.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace SampleInvoices {

using namespace MorvathStudio;

namespace {

// One printed and scanned page: the first two values choose what is printed and where, the other
// three how the scan looks.
struct CPageKind {
    int Variant;        // sender, items and numbers
    int Arrangement;
    int Resolution;
    double Skew;
    double Noise;
};

// The order here is the order of the returned pages. The variants differ so that no page repeats
// another, and each arrangement comes twice.
const CPageKind Pages[] = {
    {0, 0, 300, 0.4, 0.25}, {1, 1, 300, -0.6, 0.3}, {2, 2, 200, 0.8, 0.2},
    {3, 0, 200, -0.3, 0.35}, {4, 1, 300, 0.7, 0.2}, {5, 2, 300, -0.5, 0.3},
};

// Where the generator prints the sender's picture, in dots.
const TObj::CRect SenderPicture(150, 140, 520, 440);

// A page image as the logo database takes samples from it.
class CPageImage : public Image::IImageHolder {
public:
    // The counted pointer keeps the image alive as long as the holder.
    explicit CPageImage(Image::IImage* image) : m_image(image) {}
    Image::IImage* GetSourceImage() const override { return m_image; }
    // Only a source image is held: there is no black-and-white one to return, and the setter for
    // it drops its argument.
    Image::IImage* GetBlackWhiteImage() const override { return nullptr; }
    void SetSourceImage(Image::IImage* image) override { m_image = image; }
    void SetBlackWhiteImage(Image::IImage*) override {}

private:
    TObj::CPtr<Image::IImage> m_image;
};

// Code 128 in the barcode element's type mask.
const unsigned Code128 = 0x20;

// Adds the relation after those the element already has, so several calls add up and none replaces
// another.
void relate(IElement* element, IElement* to, int type, int part, int offset)
{
    CRelation r;
    r.Type = type;
    r.Reference = CElementReference(dynamic_cast<ITemplateObject*>(to));
    r.Part = part;
    r.Offset = offset;
    element->GetRelations()->InsertAt(element->GetRelations()->GetCount(), r);
}

// On the label's line, right of it.
void besideLabel(IElement* element, IElement* label)
{
    // Only the first relation sets the side. The other two bracket the element by the label's top
    // and bottom edges, with the same offset at both.
    relate(element, label, RT_RightOf, RP_Whole, 0);
    relate(element, label, RT_Below, RP_Top, -30);
    relate(element, label, RT_Above, RP_Bottom, -30);
}

} // namespace

std::vector<PageGen::CSamplePage> MakePages()
{
    std::vector<PageGen::CSamplePage> pages;
    for (const CPageKind& kind : Pages) {
        PageGen::CScanSettings scan;
        scan.Resolution = kind.Resolution;
        scan.Skew = kind.Skew;
        scan.Noise = kind.Noise;
        // A fixed seed per variant, 101 to 106, repeats the same scan on every run.
        scan.Seed = 101 + uint64_t(kind.Variant);
        PageGen::CInvoiceOptions options;
        options.Arrangement = kind.Arrangement;
        // Only the first page is kept. The row count is left at its default of five to seven
        // items, below the twelve at which an invoice runs on to a second page.
        pages.push_back(PageGen::MakeInvoicePages(scan, kind.Variant, options).front());
    }
    return pages;
}

// The layout needs a first alternative that is a compound element. The returned map holds plain
// pointers and keeps no element alive. A refused logo sample ends the call with an error, when the
// other elements have already been created.
std::map<std::string, IElement*> BuildLayout(ITemplate* layout, const PageGen::CSamplePage& logoPage)
{
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    auto label = [&](const char16_t* name, const char16_t* text) {
        IElement* e = root->CreateSubElement(ET_StaticText, false, name, -1);
        dynamic_cast<IStaticTextElement*>(e)->SetText(text);
        return e;
    };
    std::map<std::string, IElement*> fields;

    IElement* numberLabel = label(u"NumberLabel", u"Invoice No");
    IElement* number = root->CreateSubElement(ET_LetterChain, false, u"InvoiceNumber", -1);
    auto* chain = dynamic_cast<ILetterChainElement*>(number);
    chain->SetRegularExpressionUsed(true);
    // The pattern narrows what may stand beside the label: the prefix "INV-", then four to six
    // characters.
    chain->SetRegularExpression(u"\"INV-\"N{4-6}");
    besideLabel(number, numberLabel);
    fields["InvoiceNumber"] = number;

    IElement* dateLabel = label(u"DateLabel", u"Date");
    IElement* date = root->CreateSubElement(ET_Date, false, u"InvoiceDate", -1);
    // The flags are combined, so a month may be a number with or without a leading zero, or a
    // word.
    dynamic_cast<IDateElement*>(date)->SetMonthFormat(MF_NoLeadingZero | MF_LeadingZero | MF_Word);
    besideLabel(date, dateLabel);
    fields["InvoiceDate"] = date;

    // The items: a column per header word, rows by the amount every item has, the table ending
    // at the total.
    IElement* items = root->CreateSubElement(ET_Table, false, u"Items", -1);
    auto* table = dynamic_cast<ITableElement*>(items);
    IBlock* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    // The order matters: the header keywords go to the column parameters by the same index, and
    // the row detection below counts on "Amount" being the last.
    const char16_t* columns[] = {u"Description", u"Quantity", u"Unit Price", u"Amount"};
    for (int c = 0; c < 4; c++)
        dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
    table->SetTableBlock(block);
    table->SetSearchHeader(true);
    for (int c = 0; c < 4; c++)
        (*table->GetColumnParameters())[c]->SetHeaderKeywords({TObj::CUnicodeString(columns[c])});
    // The footer is found by its words, not by an element. They are the same words as the total
    // label's text, so a change to one needs the other.
    table->SetSearchFooter(true);
    table->SetIsFooterElement(false);
    table->SetFooterKeywords({TObj::CUnicodeString(u"Total due")});
    table->SetDetectRowsByColumns(true);
    // Index 3 is "Amount".
    table->SetRowDetectionColumns({(*table->GetColumnParameters())[3]});
    // The number block changes sides between the arrangements, so the table is tied to it by
    // height only, not by left or right.
    relate(items, numberLabel, RT_Below, RP_Whole, 0);
    fields["Items"] = items;

    IElement* totalLabel = label(u"TotalLabel", u"Total due");
    IElement* total = root->CreateSubElement(ET_Currency, false, u"Total", -1);
    besideLabel(total, totalLabel);
    fields["Total"] = total;

    // The barcode has no relation to a label and is told by its type alone. Its key in the map
    // differs from the element's name.
    IElement* code = root->CreateSubElement(ET_Barcode, false, u"Code", -1);
    dynamic_cast<IBarcodeElement*>(code)->SetBarcodeType(Code128);
    fields["CODE-128"] = code;

    // The sender's logo, cut from a page as a user cuts it in the logo database editor.
    const TObj::CPtr<Image::IImageServices> images = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
    const TObj::CPtr<Image::IImageHolder> holder(new CPageImage(images->CreateImage(*logoPage.Image, logoPage.Resolution, logoPage.Resolution)));
    const TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
    // Scales 300 dpi dots to the page's own pixels: at 200 dpi 150 becomes 100 and 520 becomes
    // 346, rounded down. Multiplying first matters, as 200 / 300 alone would be 0 in integers.
    auto pixels = [&](int dots) { return dots * logoPage.Resolution / 300; };
    region->SetRect(TObj::CRect(pixels(SenderPicture.left), pixels(SenderPicture.top), pixels(SenderPicture.right), pixels(SenderPicture.bottom)));
    ILogoDatabase* logos = layout->GetLogoDatabase();
    TObj::CUnicodeString error;
    if (!logos->CreateLogo(u"Sender")->AddSample(holder, region, error))
        TObj::GenerateCheck(TObj::CError("ERR_LOGO_SAMPLE_REFUSED"), error);
    IElement* logo = root->CreateSubElement(ET_Logo, false, u"SenderLogo", -1);
    // The name must match the logo created in the database above.
    dynamic_cast<ILogoElement*>(logo)->SetLogoNames({TObj::CUnicodeString(u"Sender")});
    fields["Logo"] = logo;
    return fields;
}

} // namespace SampleInvoices
