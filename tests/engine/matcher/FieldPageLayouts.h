#pragma once
// Layouts for the generator's field pages (FieldPages.h), written as a user writes them: a
// static text for each label and the field to its right on the same line, with the plain
// settings of its kind. Also matches a layout on an analysed page and checks each field against
// the page's truth: found within a millimetre and its value read as printed.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "FieldPages.h"
#include "engine/analysis/AnalysisTestSupport.h"
#include "engine/matcher/MatchChecks.h"
#include "engine/matcher/SampleInvoiceLayout.h"

namespace MatcherTest {

using namespace MorvathStudio;

// The elements by the field names of the pages' truth.
using TFieldElements = std::map<std::string, IElement*>;

inline IElement* AddLabel(ITemplate* layout, const char16_t* name, const char16_t* text)
{
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* e = root->CreateSubElement(ET_StaticText, false, name, -1);
    dynamic_cast<IStaticTextElement*>(e)->SetText(text);
    return e;
}

// A field of `type` right of `label` on its line.
inline IElement* AddFieldRightOf(ITemplate* layout, int type, const char16_t* name, IElement* label)
{
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* e = root->CreateSubElement(type, false, name, -1);
    SameLineRightOf(e, label);
    return e;
}

inline void SetPattern(IElement* e, const char16_t* expression, double maxWords = 2)
{
    auto* chain = dynamic_cast<ILetterChainElement*>(e);
    chain->SetRegularExpressionUsed(true);
    chain->SetRegularExpression(expression);
    chain->SetWordsCount({1, 1, maxWords, maxWords + 1});
}

inline TFieldElements BuildStyledInvoiceLayout(ITemplate* layout)
{
    TFieldElements f;
    f["Title"] = AddLabel(layout, u"Title", u"Invoice");
    f["BookingLabel"] = AddLabel(layout, u"BookingLabel", u"Booking ID");
    f["BookingId"] = AddFieldRightOf(layout, ET_LetterChain, u"BookingId", f["BookingLabel"]);
    SetPattern(f["BookingId"], u"\"BK-\"N{5}");
    f["DateLabel"] = AddLabel(layout, u"DateLabel", u"Date:");
    f["InvoiceDate"] = AddFieldRightOf(layout, ET_Date, u"InvoiceDate", f["DateLabel"]);
    dynamic_cast<IDateElement*>(f["InvoiceDate"])->SetMonthFormat(MF_NoLeadingZero | MF_LeadingZero | MF_Word);
    f["SubtotalLabel"] = AddLabel(layout, u"SubtotalLabel", u"Subtotal");
    f["Subtotal"] = AddFieldRightOf(layout, ET_Currency, u"Subtotal", f["SubtotalLabel"]);
    f["TotalLabel"] = AddLabel(layout, u"TotalLabel", u"Grand Total");
    f["GrandTotal"] = AddFieldRightOf(layout, ET_Currency, u"GrandTotal", f["TotalLabel"]);
    return f;
}

inline TFieldElements BuildBoxedFormLayout(ITemplate* layout)
{
    TFieldElements f;
    IElement* surname = AddLabel(layout, u"SurnameLabel", u"Surname");
    f["Surname"] = AddFieldRightOf(layout, ET_LetterChain, u"Surname", surname);
    IElement* firstName = AddLabel(layout, u"FirstNameLabel", u"First name");
    f["FirstName"] = AddFieldRightOf(layout, ET_LetterChain, u"FirstName", firstName);
    IElement* account = AddLabel(layout, u"AccountLabel", u"Account number");
    f["AccountNumber"] = AddFieldRightOf(layout, ET_LetterChain, u"AccountNumber", account);
    SetPattern(f["AccountNumber"], u"(N ?){9}N", 10);
    IElement* member = AddLabel(layout, u"MemberLabel", u"Member code");
    f["MemberCode"] = AddFieldRightOf(layout, ET_LetterChain, u"MemberCode", member);
    SetPattern(f["MemberCode"], u"A ?A( ?N){5}", 7);
    IElement* birth = AddLabel(layout, u"BirthLabel", u"Date of birth");
    f["BirthDate"] = AddFieldRightOf(layout, ET_Date, u"BirthDate", birth);
    IElement* city = AddLabel(layout, u"CityLabel", u"City");
    f["City"] = AddFieldRightOf(layout, ET_LetterChain, u"City", city);
    IElement* phone = AddLabel(layout, u"PhoneLabel", u"Phone");
    f["Phone"] = AddFieldRightOf(layout, ET_Telephone, u"Phone", phone);
    return f;
}

// A field's letters and digits, small: how values are compared (spaces between comb cells, the
// marks of dates and amounts and the case of a title do not count).
inline std::string Comparable(const std::string& text)
{
    return AnalysisTest::Letters(text);
}

struct CFieldCheck {
    std::string Field;
    bool Found = false;   // within a millimetre
    bool Read = false;    // and its value as printed
    std::string Message;  // what went wrong
};

// Matches `layout` on `content` and checks every field of `elements` against the page.
inline std::vector<CFieldCheck> CheckFields(ITemplate* layout, const TFieldElements& elements,
    const MorvathStudio::Matching::CPageContent& content, const PageGen::CFieldPage& page)
{
    using namespace MorvathStudio::Matching;
    CQuietReport report;
    CLayoutMatcher matcher(layout, {&content}, &report);
    const CMatchResult result = matcher.MatchAlternative(0);
    std::vector<CFieldCheck> checks;
    for (const auto& [field, element] : elements) {
        CFieldCheck check;
        check.Field = field;
        const TObj::CRect truth = TruthBox(page.Page, field);
        TObj::CRect box;
        std::string read;
        for (const CMatchedBox& b : result.Boxes)
            if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element)) {
                box = b.Box;
                for (const CBoxProperty& p : b.Properties)
                    if (p.Name == u"Value")
                        read = p.Value.ToUtf8();
            }
        const auto expected = page.Values.find(field);
        check.Found = !truth.IsRectEmpty() && NearBox(box, truth);
        // A label's job is to be found: its text as read is no value to check.
        const bool label = dynamic_cast<IStaticTextElement*>(element) != nullptr;
        check.Read = check.Found && expected != page.Values.end() && (label || Comparable(read) == Comparable(expected->second));
        if (!check.Read) {
            std::string words;
            for (const CWord& w : content.Words)
                if (std::abs(w.Box.CenterPoint().y - truth.CenterPoint().y) < 60)
                    words += " [" + TObj::CUnicodeString(w.Text).ToUtf8() + " " + BoxText(w.Box) + "]";
            check.Message = field + ": read \"" + read + "\" at " + BoxText(box) + " for \"" +
                (expected != page.Values.end() ? expected->second : std::string()) + "\" at " + BoxText(truth) + "; words near:" + words;
        }
        checks.push_back(std::move(check));
    }
    return checks;
}

} // namespace MatcherTest
