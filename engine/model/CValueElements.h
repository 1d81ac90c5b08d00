/*
 * Exposes the settings of three value-finding elements through their public interfaces, with
 * CElement as the common store. The macro lines each tie a getter and a setter to one P_ setting,
 * whose type and default are fixed in the constructor.
 */
#pragma once
// Elements that find values: dates, amounts and telephone numbers.
#include "CElement.h"
#include "CStringList.h"
#include "MorvathStudio/IValueElements.h"

// The format settings are plain ints holding flag combinations, so callers join and test them with
// bit operators. The earliest and latest date are set independently of each other.
class CDateElement : public CElement, public MorvathStudio::IDateElement {
public:
    CDateElement();

    MODEL_PARAM(int, GetDateFormat, SetDateFormat, P_DateFormat)
    MODEL_PARAM(int, GetDayFormat, SetDayFormat, P_DayFormat)
    MODEL_PARAM(int, GetMonthFormat, SetMonthFormat, P_MonthFormat)
    MODEL_PARAM(int, GetYearFormat, SetYearFormat, P_YearFormat)
    MODEL_PARAM(int, GetDateLanguage, SetDateLanguage, P_DateLanguage)
    MODEL_PARAM_OUT(GetDateSeparators, SetDateSeparators, P_DateSeparators)
    MODEL_PARAM_REF(TObj::CTime, GetMinDate, SetMinDate, P_MinDate)
    MODEL_PARAM_REF(TObj::CTime, GetMaxDate, SetMaxDate, P_MaxDate)
    MODEL_PARAM(int, GetMaxGapInLine, SetMaxGapInLine, P_MaxGapInLine)
};

// The range limits, the position flags and the list of names are independent settings; a new
// element covers 0 to 1e12 and allows the name on either side of the amount.
class CCurrencyElement : public CElement, public MorvathStudio::ICurrencyElement {
public:
    CCurrencyElement();

    MODEL_PARAM(double, GetMissingNamePenalty, SetMissingNamePenalty, P_MissingNamePenalty)
    MODEL_PARAM(double, GetMinimalCurrencyValue, SetMinimalCurrencyValue, P_MinimalCurrencyValue)
    MODEL_PARAM(double, GetMaximalCurrencyValue, SetMaximalCurrencyValue, P_MaximalCurrencyValue)
    MODEL_PARAM(int, GetCurrencyPositionType, SetCurrencyPositionType, P_CurrencyPositionType)
    MODEL_PARAM(bool, GetCanOmitSeparator, SetCanOmitSeparator, P_CanOmitSeparator)
    MODEL_PARAM(bool, GetCanOmitFractionalPart, SetCanOmitFractionalPart, P_CanOmitFractionalPart)
    MODEL_PARAM_OUT(GetPossibleSeparators, SetPossibleSeparators, P_PossibleSeparators)
    MODEL_STRING_LIST(GetCurrencyNames, SetCurrencyNames, P_CurrencyNames)
    MODEL_PARAM(int, GetMaxGapInLine, SetMaxGapInLine, P_MaxGapInLine)
};

// Prefixes are a list of strings, while the separators are one string whose characters are the
// choices, as in the default of a space and a hyphen.
class CTelephoneElement : public CElement, public MorvathStudio::ITelephoneElement {
public:
    CTelephoneElement();

    MODEL_STRING_LIST(GetPhoneCodePrefix, SetPhoneCodePrefix, P_PhoneCodePrefix)
    MODEL_PARAM(double, GetPhoneCodePrefixOmissionPenalty, SetPhoneCodePrefixOmissionPenalty, P_PhoneCodePrefixOmissionPenalty)
    MODEL_PARAM(int, GetPhoneCodeMinimumDigits, SetPhoneCodeMinimumDigits, P_PhoneCodeMinimumDigits)
    MODEL_PARAM(int, GetPhoneCodeMaximumDigits, SetPhoneCodeMaximumDigits, P_PhoneCodeMaximumDigits)
    MODEL_PARAM_OUT(GetPhoneCodePossibleSeparators, SetPhoneCodePossibleSeparators, P_PhoneCodePossibleSeparators)
    MODEL_PARAM(bool, GetPhoneCodeCanOmitBrackets, SetPhoneCodeCanOmitBrackets, P_PhoneCodeCanOmitBrackets)
    MorvathStudio::IBracketPairs* GetPhoneCodeBracketsList() override;
    // Takes an array although the getter returns a list object, so a caller that edits the list
    // has to hand the records back through this call.
    void SetPhoneCodeBracketsList(const TObj::CArray<TBracketPair>& brackets) override;
    MODEL_PARAM(int, GetMaxGapInLine, SetMaxGapInLine, P_MaxGapInLine)
};
