/*
 * Sets up the elements that find dates, amounts and telephone numbers. Each constructor names its
 * element type and declares the defaults that the accessors in the header read and replace. Only
 * the bracket pairs need code of their own, because they go out as a list object and come in as an
 * array.
 */
#include "CValueElements.h"

#include "CRecordList.h"
#include "MorvathStudio/Types.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

CDateElement::CDateElement() : CElement(ET_Date)
{
    // The format settings are sets of flags joined with |, so a new element accepts all three date
    // orders, and storing fewer flags narrows the search.
    m_params.Declare({
        {P_DateFormat, int(DF_DayMonthYear | DF_MonthDayYear | DF_YearMonthDay)},
        {P_DayFormat, int(DAF_NoLeadingZero | DAF_LeadingZero)},
        {P_MonthFormat, int(MF_NoLeadingZero | MF_LeadingZero)},
        {P_YearFormat, int(YF_TwoDigits | YF_FourDigits)},
        {P_DateLanguage, 0x0409},       // English (United States)
        {P_DateSeparators, CUnicodeString(u"./-")},
        {P_MinDate, TObj::CTime(1900, 1, 1)},
        {P_MaxDate, TObj::CTime(2099, 12, 31)},
        {P_MaxGapInLine, 90},
    });
}

CCurrencyElement::CCurrencyElement() : CElement(ET_Currency)
{
    m_params.Declare({
        {P_MissingNamePenalty, 0.2},
        {P_MinimalCurrencyValue, 0.0},
        {P_MaximalCurrencyValue, 1e12},
        {P_CurrencyPositionType, int(CP_Left | CP_Right)},
        {P_CanOmitSeparator, false},
        {P_CanOmitFractionalPart, true},
        {P_PossibleSeparators, CUnicodeString(u".,")},
        {P_CurrencyNames, CStrings{u"$", u"USD", u"\u20AC", u"EUR"}},
        {P_MaxGapInLine, 90},
    });
}

CTelephoneElement::CTelephoneElement() : CElement(ET_Telephone)
{
    m_params.Declare({
        {P_PhoneCodePrefix, CStrings{u"+"}},
        {P_PhoneCodePrefixOmissionPenalty, 0.1},
        {P_PhoneCodeMinimumDigits, 1},
        {P_PhoneCodeMaximumDigits, 5},
        {P_PhoneCodePossibleSeparators, CUnicodeString(u" -")},
        {P_PhoneCodeCanOmitBrackets, true},
        {P_PhoneCodeBracketsList, TObj::CArray<TBracketPair>{MakeBracketPair(u'(', u')')}},
        {P_MaxGapInLine, 90},
    });
}

IBracketPairs* CTelephoneElement::GetPhoneCodeBracketsList()
{
    // A fresh list is made on each call and no pointer to it is kept, so it belongs to the caller.
    auto* list = new CRecordList<TBracketPair>;
    list->Records() = Param<TObj::CArray<TBracketPair>>(P_PhoneCodeBracketsList);
    return list;
}

void CTelephoneElement::SetPhoneCodeBracketsList(const TObj::CArray<TBracketPair>& brackets)
{
    // Replaces the whole stored array; nothing is merged with the earlier pairs.
    SetParam(P_PhoneCodeBracketsList, brackets);
}
