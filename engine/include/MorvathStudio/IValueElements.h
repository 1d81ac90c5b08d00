/*
 * Abstract accessors through which callers read and change the search settings of three
 * independent kinds of value-finding element. No searching or storage happens here, since each
 * method is pure virtual and an implementing class supplies both. Small settings travel by value,
 * separator texts come back through an output parameter, and lists come back as interface pointers
 * but are set from whole arrays. The interfaces derive virtually from IObject, so getting from an
 * IObject pointer to one of them takes a run-time cast; static_cast does not compile.
 */
#pragma once
// Elements that find values: dates, currency amounts and telephone numbers. Each setter
// follows its getter. Lengths are in dots; shares are 0..1; 2147483647 stands for unlimited.
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CTime.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IStringList;
// A declaration is enough for the pointers used below; code that calls into a list needs the full
// template. TBracketPair is an alias of uint32_t, so this names the same type as
// IRecordList<uint32_t>.
template <class TRecord> class IRecordList;
using IBracketPairs = IRecordList<TBracketPair>;

class IDateElement : public virtual TObj::IObject {
public:
    virtual int GetDateFormat() const = 0;                                           // TDateFormat bits
    // Accepted orders are combined with OR: day-month-year (1) with month-day-year (4) gives 5.
    virtual void SetDateFormat(int formats) = 0;
    virtual int GetDayFormat() const = 0;                                            // TDayFormat bits
    virtual void SetDayFormat(int formats) = 0;
    virtual int GetMonthFormat() const = 0;                                          // TMonthFormat bits
    virtual void SetMonthFormat(int formats) = 0;
    virtual int GetYearFormat() const = 0;                                           // TYearFormat bits
    virtual void SetYearFormat(int formats) = 0;
    // Language of month names (a 16-bit language id of ISupportedDateLanguages).
    virtual int GetDateLanguage() const = 0;
    virtual void SetDateLanguage(int language) = 0;
    virtual void GetDateSeparators(TObj::CUnicodeString& separators) const = 0;
    virtual void SetDateSeparators(const TObj::CUnicodeString& separators) = 0;
    // The earliest and latest dates the element accepts.
    virtual TObj::CTime GetMinDate() const = 0;
    // The bounds are set one call at a time, so moving the whole range can briefly put the minimum
    // after the maximum.
    virtual void SetMinDate(const TObj::CTime& date) = 0;
    virtual TObj::CTime GetMaxDate() const = 0;
    virtual void SetMaxDate(const TObj::CTime& date) = 0;
    virtual int GetMaxGapInLine() const = 0;
    virtual void SetMaxGapInLine(int gap) = 0;
};

class ICurrencyElement : public virtual TObj::IObject {
public:
    virtual double GetMissingNamePenalty() const = 0;
    virtual void SetMissingNamePenalty(double penalty) = 0;
    virtual double GetMinimalCurrencyValue() const = 0;
    virtual void SetMinimalCurrencyValue(double value) = 0;
    virtual double GetMaximalCurrencyValue() const = 0;
    virtual void SetMaximalCurrencyValue(double value) = 0;
    virtual int GetCurrencyPositionType() const = 0;                                 // TCurrencyPosition bits
    // Both sides together are CP_Left | CP_Right, which is 3.
    virtual void SetCurrencyPositionType(int positions) = 0;
    virtual bool GetCanOmitSeparator() const = 0;
    virtual void SetCanOmitSeparator(bool canOmit) = 0;
    virtual bool GetCanOmitFractionalPart() const = 0;
    virtual void SetCanOmitFractionalPart(bool canOmit) = 0;
    virtual void GetPossibleSeparators(TObj::CUnicodeString& separators) const = 0;
    virtual void SetPossibleSeparators(const TObj::CUnicodeString& separators) = 0;
    virtual IStringList* GetCurrencyNames() const = 0;
    // Takes the complete list, so adding one name means passing the existing names along with it.
    virtual void SetCurrencyNames(const TObj::CArray<TObj::CUnicodeString>& names) = 0;
    virtual int GetMaxGapInLine() const = 0;
    virtual void SetMaxGapInLine(int gap) = 0;
};

class ITelephoneElement : public virtual TObj::IObject {
public:
    virtual IStringList* GetPhoneCodePrefix() const = 0;
    virtual void SetPhoneCodePrefix(const TObj::CArray<TObj::CUnicodeString>& prefixes) = 0;
    virtual double GetPhoneCodePrefixOmissionPenalty() const = 0;
    virtual void SetPhoneCodePrefixOmissionPenalty(double penalty) = 0;
    virtual int GetPhoneCodeMinimumDigits() const = 0;
    // Going from 3..4 digits to 6..8 minimum first passes through 6..4; raising the maximum first
    // avoids that.
    virtual void SetPhoneCodeMinimumDigits(int digits) = 0;
    virtual int GetPhoneCodeMaximumDigits() const = 0;
    virtual void SetPhoneCodeMaximumDigits(int digits) = 0;
    virtual void GetPhoneCodePossibleSeparators(TObj::CUnicodeString& separators) const = 0;
    virtual void SetPhoneCodePossibleSeparators(const TObj::CUnicodeString& separators) = 0;
    virtual bool GetPhoneCodeCanOmitBrackets() const = 0;
    virtual void SetPhoneCodeCanOmitBrackets(bool canOmit) = 0;
    // Not const, unlike the other getters here, so it cannot be called through a const element.
    virtual IBracketPairs* GetPhoneCodeBracketsList() = 0;
    // Each pair packs both characters as MakeBracketPair does: "[]" is 0x005D005B.
    virtual void SetPhoneCodeBracketsList(const TObj::CArray<TBracketPair>& brackets) = 0;
    virtual int GetMaxGapInLine() const = 0;
    virtual void SetMaxGapInLine(int gap) = 0;
};

} // namespace MorvathStudio
