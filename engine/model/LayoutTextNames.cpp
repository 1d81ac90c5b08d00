/*
 * Translates between the numbers used in the program and the names written in the layout text
 * form, in both directions. Element settings have one long table with two lookup functions; the
 * smaller sets of kinds share CNameTable, which pairs a list of names with a list of values by
 * index. Lookups scan from the start and return the first match, so neither a name nor a value
 * should appear twice in a table. The tables are constant and hold no state that changes between
 * calls.
 */
#include "LayoutTextNames.h"

#include "CParameters.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/Types.h"
#include "VozeVuzeduva/IRestrictionRect.h"

#include <iterator>

using namespace MorvathStudio;

namespace {

// One row per setting, not per element: MaxGapInLine, for example, is listed once although text,
// date, currency and telephone elements all declare it. A setting without a row has no text name
// and cannot be found by one, so a new setting needs a row here as well as its declaration. The
// order of the rows does not affect the result.
const struct {
    // The P_ number under which elements declare and read the setting.
    int Param;
    // The spelling is what files contain, so even an unusual one such as MaxOrtogonalDistance has
    // to stay as it is.
    const char16_t* Name;
} ParamNames[] = {
    {P_Comment, u"Comment"},
    {P_Purpose, u"Purpose"},
    {P_NullHypothesisQuality, u"NullHypothesisQuality"},
    {P_NullHypothesisCrQuality, u"NullHypothesisCrQuality"},
    {P_MaxHypothesesCount, u"MaxHypothesesCount"},
    {P_UseAbsoluteSearchArea, u"UseAbsoluteSearchArea"},
    {P_IsHeader, u"IsHeader"},
    {P_IsFooter, u"IsFooter"},
    {P_MinSubElementsCount, u"MinSubElementsCount"},
    {P_MaxGapInLine, u"MaxGapInLine"},
    {P_WholeWords, u"WholeWords"},
    {P_MatchCase, u"MatchCase"},
    {P_AllowForSpaces, u"AllowForSpaces"},
    {P_HasMaxErrorCount, u"HasMaxErrorCount"},
    {P_MaxErrorCount, u"MaxErrorCount"},
    {P_MaxErrorPart, u"MaxErrorPart"},
    {P_MultilineAllowed, u"MultilineAllowed"},
    {P_LineBreakPenalty, u"LineBreakPenalty"},
    {P_WordOmissionAllowed, u"WordOmissionAllowed"},
    {P_WordOmissionPenalty, u"WordOmissionPenalty"},
    {P_SearchTextType, u"SearchTextType"},
    {P_Text, u"Text"},
    {P_DbConnectionString, u"DbConnectionString"},
    {P_DbQueryString, u"DbQueryString"},
    {P_FileName, u"FileName"},
    {P_DivisionMode, u"DivisionMode"},
    {P_AlphabetParts, u"AlphabetParts"},
    {P_NonAlphabetPart, u"NonAlphabetPart"},
    {P_ChainLength, u"ChainLength"},
    {P_RegularExpressionUsed, u"RegularExpressionUsed"},
    {P_RegularExpression, u"RegularExpression"},
    {P_AutoWordDetection, u"AutoWordDetection"},
    {P_MinInterwordSpace, u"MinInterwordSpace"},
    {P_WordsCount, u"WordsCount"},
    {P_MaxInterlineSpace, u"MaxInterlineSpace"},
    {P_MaxRelInterlineSpace, u"MaxRelInterlineSpace"},
    {P_MinLineHeight, u"MinLineHeight"},
    {P_MaxLineHeight, u"MaxLineHeight"},
    {P_MinLineWidth, u"MinLineWidth"},
    {P_MaxLineWidth, u"MaxLineWidth"},
    {P_MinLineCount, u"MinLineCount"},
    {P_MaxLineCount, u"MaxLineCount"},
    {P_Alignment, u"Alignment"},
    {P_MaxAlignmentError, u"MaxAlignmentError"},
    {P_AllowIndent, u"AllowIndent"},
    {P_AlignmentIndent, u"AlignmentIndent"},
    {P_AllowHangingLine, u"AllowHangingLine"},
    {P_ShouldFilterStamp, u"ShouldFilterStamp"},
    {P_IgnoreSeparators, u"IgnoreSeparators"},
    {P_Direction, u"Direction"},
    {P_MinRelativeLength, u"MinRelativeLength"},
    {P_MinLength, u"MinLength"},
    {P_MaxLength, u"MaxLength"},
    {P_LengthPenalty, u"LengthPenalty"},
    {P_MaxGapLength, u"MaxGapLength"},
    {P_MaxGapRelLength, u"MaxGapRelLength"},
    {P_MaxOrtogonalDistance, u"MaxOrtogonalDistance"},
    {P_WithinSearchArea, u"WithinSearchArea"},
    {P_RelGapLevel, u"RelGapLevel"},
    {P_MaxGapLevel, u"MaxGapLevel"},
    {P_MinGapLevel, u"MinGapLevel"},
    {P_MinGapBreadth, u"MinGapBreadth"},
    {P_ImageObjectType, u"ImageObjectType"},
    {P_MinObjHeight, u"MinObjHeight"},
    {P_MaxObjHeight, u"MaxObjHeight"},
    {P_MinObjWidth, u"MinObjWidth"},
    {P_MaxObjWidth, u"MaxObjWidth"},
    {P_BarcodeType, u"BarcodeType"},
    {P_BarcodeOrientation, u"BarcodeOrientation"},
    {P_LogoNames, u"LogoNames"},
    {P_DateFormat, u"DateFormat"},
    {P_DayFormat, u"DayFormat"},
    {P_MonthFormat, u"MonthFormat"},
    {P_YearFormat, u"YearFormat"},
    {P_DateLanguage, u"DateLanguage"},
    {P_DateSeparators, u"DateSeparators"},
    {P_MinDate, u"MinDate"},
    {P_MaxDate, u"MaxDate"},
    {P_CurrencyNames, u"CurrencyNames"},
    {P_CurrencyPositionType, u"CurrencyPositionType"},
    {P_MissingNamePenalty, u"MissingNamePenalty"},
    {P_MinimalCurrencyValue, u"MinimalCurrencyValue"},
    {P_MaximalCurrencyValue, u"MaximalCurrencyValue"},
    {P_PossibleSeparators, u"PossibleSeparators"},
    {P_CanOmitSeparator, u"CanOmitSeparator"},
    {P_CanOmitFractionalPart, u"CanOmitFractionalPart"},
    {P_PhoneCodePrefix, u"PhoneCodePrefix"},
    {P_PhoneCodePrefixOmissionPenalty, u"PhoneCodePrefixOmissionPenalty"},
    {P_PhoneCodeMinimumDigits, u"PhoneCodeMinimumDigits"},
    {P_PhoneCodeMaximumDigits, u"PhoneCodeMaximumDigits"},
    {P_PhoneCodePossibleSeparators, u"PhoneCodePossibleSeparators"},
    {P_PhoneCodeCanOmitBrackets, u"PhoneCodeCanOmitBrackets"},
    {P_PhoneCodeBracketsList, u"PhoneCodeBracketsList"},
    {P_MinRepetitions, u"MinRepetitions"},
    {P_MaxRepetitions, u"MaxRepetitions"},
    {P_HasMinRepetitionsPerPage, u"HasMinRepetitionsPerPage"},
    {P_MinRepetitionsPerPage, u"MinRepetitionsPerPage"},
    {P_MaxRepetitionsPerPage, u"MaxRepetitionsPerPage"},
    {P_SearchHeader, u"SearchHeader"},
    {P_IsHeaderOptional, u"IsHeaderOptional"},
    {P_NullHeaderHypothesisQuality, u"NullHeaderHypothesisQuality"},
    {P_MaxHeaderHypothesis, u"MaxHeaderHypothesis"},
    {P_IsHeaderOnEachPage, u"IsHeaderOnEachPage"},
    {P_HasHeaderSearchArea, u"HasHeaderSearchArea"},
    {P_HeaderSearchArea, u"HeaderSearchArea"},
    {P_SearchFooter, u"SearchFooter"},
    {P_IsFooterOptional, u"IsFooterOptional"},
    {P_NullFooterHypothesisQuality, u"NullFooterHypothesisQuality"},
    {P_IsFooterElement, u"IsFooterElement"},
    {P_FooterElement, u"FooterElement"},
    {P_FooterKeywords, u"FooterKeywords"},
    {P_FooterWholeWordMode, u"FooterWholeWordMode"},
    {P_HasFooterSearchArea, u"HasFooterSearchArea"},
    {P_FooterSearchArea, u"FooterSearchArea"},
    {P_IsFooterOnEachPage, u"IsFooterOnEachPage"},
    {P_DetectRowsByColumns, u"DetectRowsByColumns"},
    {P_RowCorrespondsLine, u"RowCorrespondsLine"},
    {P_RowCorrespondsLineByColumns, u"RowCorrespondsLineByColumns"},
    {P_MasterColumnTextAlignment, u"MasterColumnTextAlignment"},
    {P_StopWords, u"StopWords"},
    {P_IsFixedColumnOrder, u"IsFixedColumnOrder"},
    {P_UsePreviousInstances, u"UsePreviousInstances"},
};

} // namespace

// Scans the table for the number. The result points to a string literal, so it stays valid for the
// whole run and is not to be freed.
const char16_t* ParamTextName(int param)
{
    for (const auto& entry : ParamNames)
        if (entry.Param == param) return entry.Name;
    // An unlisted number is an ordinary outcome here, so the caller has to test for null before
    // using the name.
    return nullptr;
}

// The reverse of ParamTextName over the same rows, so a name obtained there leads back to its
// number: P_MinDate gives "MinDate", and "MinDate" gives P_MinDate.
int ParamFromTextName(const TObj::CUnicodeString& name)
{
    for (const auto& entry : ParamNames)
        if (name == entry.Name) return entry.Param;
    // This works as a "not found" mark only while no setting in the table has the number -1.
    return -1;
}

// Finds the index of the value and returns the name at the same index. With ElementTypeNames,
// ET_Date is at index 11 of the values, and index 11 of the names is "Date". An unlisted value
// gives null.
const char16_t* CNameTable::NameOf(int value) const
{
    for (int i = 0; i < Count; i++)
        if (Values[i] == value) return Names[i];
    return nullptr;
}

// The same walk with the lists swapped: "Logo" is at index 14 of the element type names, so the
// result is entry 14 of the values, ET_Logo.
int CNameTable::ValueOf(const TObj::CUnicodeString& name) const
{
    for (int i = 0; i < Count; i++)
        if (name == Names[i]) return Values[i];
    // No listed value may be -1, or a caller could not tell it from an unknown name.
    return -1;
}

namespace {

// Has to stay in step with the value list below: both have 17 entries in the same order. An entry
// inserted in only one of them would shift every later pair and give wrong names without any
// error.
const char16_t* const ElementTypeNameList[] = {u"And", u"Or", u"FirstFound", u"StaticText", u"LetterChain",
    u"TextChain", u"Separator", u"WhiteGap", u"Barcode", u"ImageObject", u"Table", u"Date", u"Currency",
    u"Telephone", u"Logo", u"Repeatable", u"Area"};
// Holds the constants themselves, so the lookups do not depend on how the ET_ numbers run or on
// gaps between them.
const int ElementTypeValues[] = {ET_And, ET_Or, ET_FirstFound, ET_StaticText, ET_LetterChain, ET_TextChain,
    ET_Separator, ET_WhiteGap, ET_Barcode, ET_ImageObject, ET_Table, ET_Date, ET_Currency, ET_Telephone, ET_Logo,
    ET_Repeatable, ET_Area};

// Paired by index with the eight block type values below.
const char16_t* const BlockTypeNameList[] = {u"Text", u"Barcode", u"Checkmark", u"CheckmarkGroup", u"Picture",
    u"Table", u"Group", u"Unrecognizable"};
const int BlockTypeValues[] = {BT_Text, BT_Barcode, BT_Checkmark, BT_CheckmarkGroup, BT_Picture, BT_Table, BT_Group,
    BT_Unrecognizable};

// The names leave out the RT_ prefix of the constants; only these short forms stand in the text.
const char16_t* const RelationTypeNameList[] = {u"LeftOf", u"RightOf", u"Above", u"Below"};
const int RelationTypeValues[] = {RT_LeftOf, RT_RightOf, RT_Above, RT_Below};

// "Left" and "Right" occur here and in the nearest kinds too. That causes no clash because each
// set is looked up in its own table.
const char16_t* const RelationPartNameList[] = {u"Whole", u"Left", u"Right", u"Top", u"Bottom", u"XCenter", u"YCenter"};
const int RelationPartValues[] = {RP_Whole, RP_Left, RP_Right, RP_Top, RP_Bottom, RP_XCenter, RP_YCenter};

const char16_t* const NearestKindNameList[] = {u"Element", u"X", u"Y", u"Point", u"Top", u"Bottom", u"Left", u"Right"};
const int NearestKindValues[] = {NK_Element, NK_X, NK_Y, NK_Point, NK_Top, NK_Bottom, NK_Left, NK_Right};

const char16_t* const PageSetNameList[] = {u"All", u"Even", u"Odd", u"Last", u"Range"};
const int PageSetValues[] = {PS_All, PS_Even, PS_Odd, PS_Last, PS_Range};

// The matching values come from the VozeVuzeduva namespace, unlike those of the other tables.
const char16_t* const AnchorNameList[] = {u"PageLeft", u"PageTop", u"PageRight", u"PageBottom"};
const int AnchorValues[] = {VozeVuzeduva::RA_PageLeft, VozeVuzeduva::RA_PageTop, VozeVuzeduva::RA_PageRight,
    VozeVuzeduva::RA_PageBottom};

} // namespace

// The count is taken from the values alone, so the name list must be at least as long; a shorter
// one would make the lookups read past its end. std::size needs the real array, which is why this
// is done here and not in a function taking pointers.
#define NAME_TABLE_OF(List, Values) CNameTable{List, Values, static_cast<int>(std::size(Values))}
// These tables are visible to other files because the header declares them extern; a
// namespace-level const would otherwise stay local to this file. They hold only addresses and
// counts known at build time, so code that runs during start-up can use them.
const CNameTable ElementTypeNames = NAME_TABLE_OF(ElementTypeNameList, ElementTypeValues);
const CNameTable BlockTypeNames = NAME_TABLE_OF(BlockTypeNameList, BlockTypeValues);
const CNameTable RelationTypeNames = NAME_TABLE_OF(RelationTypeNameList, RelationTypeValues);
const CNameTable RelationPartNames = NAME_TABLE_OF(RelationPartNameList, RelationPartValues);
const CNameTable NearestKindNames = NAME_TABLE_OF(NearestKindNameList, NearestKindValues);
const CNameTable PageSetNames = NAME_TABLE_OF(PageSetNameList, PageSetValues);
const CNameTable AnchorNames = NAME_TABLE_OF(AnchorNameList, AnchorValues);
