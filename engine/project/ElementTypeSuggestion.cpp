#include "ElementTypeSuggestion.h"

#include <algorithm>

#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/ObjectNames.h"
#include "ElementLearning.h"
#include "MonthNames.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// The content a found box must cover, as intersection over union, to count as found.
constexpr double FoundOverlap = 0.75;
// Room left around the content in the search area of a trial element, in dots.
constexpr int SearchMargin = 15;
// The barcode type bits of the two-dimensional symbologies the analysis reads (PDF417, Data
// Matrix, QR), which a new barcode element leaves out.
constexpr unsigned TwoDimensionalBarcodes = 0x80 | 0x200000 | 0x400000;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool hasDigit(const TObj::CUnicodeString& text) { return std::any_of(text.Str().begin(), text.Str().end(), isDigit); }

// Whether a number in `text` is written as an amount: with a decimal mark (a point or comma and
// one or two digits ending the number) or beside a currency sign or a code of three capitals.
bool looksLikeAmount(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    auto isCapital = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    for (size_t i = 0; i < s.size(); i++) {
        const char16_t c = s[i];
        if (std::u16string_view(u"$\u00a2\u00a3\u00a4\u00a5").find(c) != std::u16string_view::npos || (c >= 0x20A0 && c <= 0x20CF))
            return true;
        if ((c == u'.' || c == u',') && i > 0 && isDigit(s[i - 1])) {
            size_t j = i + 1;
            while (j < s.size() && isDigit(s[j]))
                j++;
            if (j - i - 1 >= 1 && j - i - 1 <= 2 && (j == s.size() || !isDigit(s[j])))
                return true;
        }
        const bool wordStart = i == 0 || !isCapital(s[i - 1]);
        if (wordStart && i + 2 < s.size() && isCapital(c) && isCapital(s[i + 1]) && isCapital(s[i + 2]) && (i + 3 == s.size() || !isCapital(s[i + 3])))
            return true;
    }
    return false;
}

// Whether `text` is digits alone (a customer or document number), which neither an amount nor a
// phone number is read from first.
bool isBareNumber(const TObj::CUnicodeString& text)
{
    bool any = false;
    for (char16_t c : text.Str()) {
        if (c == u' ' || c == u'\r' || c == u'\n')
            continue;
        if (!isDigit(c))
            return false;
        any = true;
    }
    return any;
}

int objectKindsIn(const Training::CTrainingPage& page, const TObj::CRect& rect)
{
    static const int kinds[] = {IOT_Text, IOT_PunctuationMark, IOT_Picture, IOT_Inverted, IOT_Checkmark};
    int mask = 0;
    for (const FormLayout::CAnalysisComponent& c : page.Analysis().Components)
        if (Training::IsHalfInside(c.Box, rect) && c.Class >= 0 && c.Class < 5)
            mask |= kinds[c.Class];
    return mask;
}

// The types worth trying on `rect`, most specific first.
std::vector<int> candidateTypes(const Training::CTrainingPage& page, const TObj::CRect& rect)
{
    const TObj::CRect content = page.Fit(rect);
    if (content.IsRectEmpty())
        return page.Analysis().WhiteGaps.empty() ? std::vector<int>{} : std::vector<int>{ET_WhiteGap};
    const std::vector<std::vector<int>> lines = page.LinesIn(rect);
    const TObj::CUnicodeString text = page.TextIn(rect);
    const bool digits = hasDigit(text);
    const bool values = !lines.empty() && digits;
    // A number that is no amount (or, digits alone, no phone number) by its print is offered
    // those types after a character string.
    const bool amount = values && looksLikeAmount(text);
    const bool phone = values && !isBareNumber(text);
    std::vector<int> types;
    if (page.BarcodeAt(rect) >= 0)
        types.push_back(ET_Barcode);
    if (values)
        types.push_back(ET_Date);
    if (amount)
        types.push_back(ET_Currency);
    if (phone)
        types.push_back(ET_Telephone);
    if (page.SeparatorAt(rect) >= 0)
        types.push_back(ET_Separator);
    if (lines.size() > 1)
        types.push_back(ET_TextChain);
    if (!lines.empty()) {
        // A value (digits in it, or a label beside it) before a label (ending in a colon).
        const bool label = text.Length() > 1 && text[text.Length() - 1] == u':';
        if (!label && (digits || !page.LabelOf(rect).IsEmpty()))
            types.insert(types.end(), {ET_LetterChain, ET_StaticText});
        else
            types.insert(types.end(), {ET_StaticText, ET_LetterChain});
    }
    if (values && !amount)
        types.push_back(ET_Currency);
    if (values && !phone)
        types.push_back(ET_Telephone);
    if (lines.size() == 1)
        types.push_back(ET_TextChain);
    if (objectKindsIn(page, rect) & (IOT_Picture | IOT_Inverted | IOT_Checkmark))
        types.push_back(ET_ImageObject);
    return types;
}

} // namespace

void SetUpForContent(IElement* element, const Training::CTrainingPage& page, const TObj::CRect& rect, double flex)
{
    const TObj::CRect content = page.Fit(rect);
    TObj::CRect area = content.IsRectEmpty() ? rect : (rect | content);
    area.InflateRect(SearchMargin, SearchMargin);
    SearchOnlyIn(element, area & page.Page());
    switch (element->GetElementType()) {
    case ET_Separator: {
        const int s = page.SeparatorAt(rect);
        if (s >= 0)
            dynamic_cast<ISeparatorElement*>(element)->SetDirection(page.Analysis().Separators[s].Vertical ? D_Vertical : D_Horizontal);
        break;
    }
    case ET_WhiteGap:
        dynamic_cast<IWhiteGapElement*>(element)->SetDirection(rect.Width() >= rect.Height() ? D_Horizontal : D_Vertical);
        break;
    case ET_ImageObject: {
        const int kinds = objectKindsIn(page, rect);
        if (kinds)
            dynamic_cast<IImageObjectElement*>(element)->SetImageObjectType(kinds);
        break;
    }
    case ET_Date: {
        // Any common order and spelling: the content decides which one reads it.
        auto* date = dynamic_cast<IDateElement*>(element);
        date->SetDateFormat(DF_DayMonthYear | DF_MonthDayYear | DF_YearMonthDay);
        date->SetDayFormat(DAF_NoLeadingZero | DAF_LeadingZero);
        date->SetMonthFormat(MF_NoLeadingZero | MF_LeadingZero | MF_Word);
        date->SetYearFormat(YF_TwoDigits | YF_FourDigits);
        // Month names are read in the language of the one printed ("7. Mai 2014").
        if (const int language = Calendar::MonthLanguageOf(page.TextIn(rect).Str()))
            date->SetDateLanguage(language);
        break;
    }
    case ET_Barcode: {
        const int b = page.BarcodeAt(rect);
        auto* barcode = dynamic_cast<IBarcodeElement*>(element);
        barcode->SetBarcodeType(barcode->GetBarcodeType() | (b >= 0 && page.Analysis().Barcodes[b].TwoDimensional ? TwoDimensionalBarcodes : 0u));
        break;
    }
    default: break;
    }
    Training::LearnParameters(element, {Training::Observe(page, rect)}, flex);
}

std::vector<int> FoundElementTypes(const CAnalysedPage& page, const TObj::CRect& rect, IProgressCallback* progress, double flex)
{
    std::vector<int> found;
    const std::vector<int> candidates = candidateTypes(*page.Content, rect);
    if (candidates.empty())
        return found;
    const TObj::CRect content = page.Content->Fit(rect);
    TObj::CPtr<ITemplate> scratch = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(scratch->GetAlternative(0));
    for (int type : candidates) {
        IElement* element = root->CreateSubElement(type, false, u"Trial", -1);
        SetUpForContent(element, *page.Content, rect, flex);
        const TObj::CRect box = MatchAlone(scratch, element, page, progress);
        const bool covers = content.IsRectEmpty() ? !(box & rect).IsRectEmpty() : Training::Overlap(box, content) >= FoundOverlap;
        if (covers && std::find(found.begin(), found.end(), type) == found.end())
            found.push_back(type);
        dynamic_cast<ITemplateObject*>(element)->Delete();
    }
    return found;
}

TObj::CUnicodeString NameOfValueKind(const std::vector<int>& types)
{
    static const struct {
        int Type;
        const char16_t* Name;
    } names[] = {{ET_Date, u"Date"}, {ET_Currency, u"Amount"}, {ET_Telephone, u"Phone"}, {ET_Barcode, u"Barcode"}};
    if (!types.empty())
        for (const auto& n : names)
            if (types.front() == n.Type)
                return n.Name;
    return {};
}

} // namespace MorvathStudio
