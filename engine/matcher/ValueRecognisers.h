#pragma once
// Readers of values in the text of a run of words: dates, currency amounts, telephone numbers
// and character strings. Each reads the whole text or nothing, and says how sure it is; digits
// recognition took for letters (O for 0, l for 1, S for 5 …) are read as digits at a cost.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayoutExpressions.h"
#include "MorvathStudio/LayoutRecords.h"

namespace MorvathStudio::Matching {

struct CValue {
    bool Found = false;
    std::u16string Value;            // the normalised value (dates "YYYY-MM-DD", amounts "1234.50")
    std::u16string Currency;         // amounts: the currency name read, empty when none
    double Quality = 0;              // 0..1
};

struct CDateFormat {
    int Orders = DF_DayMonthYear;    // TDateFormat bits
    int Days = DAF_NoLeadingZero | DAF_LeadingZero;
    int Months = MF_NoLeadingZero | MF_LeadingZero;
    int Years = YF_TwoDigits | YF_FourDigits;
    int Language = 0x0409;           // language of month names; English is always read too
    std::u16string Separators = u"./-";
    int MinDate = 19000101;          // yyyymmdd
    int MaxDate = 20991231;
};
CValue ReadDate(std::u16string_view text, const CDateFormat& format);

struct CAmountFormat {
    double MissingNamePenalty = 0.2;
    double MinValue = 0;
    double MaxValue = 1e12;
    int Positions = CP_Left | CP_Right;  // TCurrencyPosition bits
    bool CanOmitSeparator = false;       // "125 50" for 125.50
    bool CanOmitFractionalPart = true;
    std::u16string Separators = u".,";
    std::vector<std::u16string> Names{u"$", u"USD", u"\u20AC", u"EUR"};
};
CValue ReadAmount(std::u16string_view text, const CAmountFormat& format);

struct CPhoneFormat {
    std::vector<std::u16string> Prefixes{u"+"};
    double PrefixOmissionPenalty = 0.1;
    int CodeMinDigits = 1;
    int CodeMaxDigits = 5;
    std::u16string Separators = u" -";
    bool CanOmitBrackets = true;
    std::vector<TBracketPair> Brackets{MakeBracketPair(u'(', u')')};
};
CValue ReadPhone(std::u16string_view text, const CPhoneFormat& format);

// Membership of `x` in a trapezoid {A, B, C, D}; bounds of ±2147483647 are open.
double FuzzyMembership(const CFuzzyInterval& interval, double x);

struct CStringFormat {
    std::vector<CAlphabetPart> Parts;
    double NonAlphabetPart = 1;      // greatest share of letters outside every part
    CFuzzyInterval Length{1, 1, 30, 40};
    CFuzzyInterval Words{1, 1, 1, 2};
    bool UseExpression = false;
    std::u16string Expression;       // in the layout expression language, must match the whole text
    // The expression compiled once for all the texts of an element; ReadString compiles it
    // itself when this is empty.
    std::shared_ptr<const CLayoutExpression> Compiled;
    std::function<bool()> Cancelled; // asked during long matches; true stops with the user exception
};
// Compiles the format's expression into Compiled; false when it is not valid.
bool CompileExpression(CStringFormat& format);
// `wordCount` is the number of words the text was read from.
CValue ReadString(std::u16string_view text, int wordCount, const CStringFormat& format);
// Whether `expression` compiles.
bool IsValidExpression(std::u16string_view expression);

} // namespace MorvathStudio::Matching
