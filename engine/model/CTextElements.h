/*
 * Joins the public interface of each text element with the settings store inherited from CElement.
 * Most accessor pairs come from a macro line that names the getter, the setter and the P_ setting
 * behind them; the hand-written ones reach the same store through Param and SetParam. A setting
 * therefore needs two matching places: a default declared in the element's constructor and an
 * accessor here.
 */
#pragma once
// Elements that find text: static texts, letter chains and text chains.
#include "CElement.h"
#include "CStringList.h"
#include "MorvathStudio/ITextElements.h"

// The kind of source and the sources themselves are independent settings. Changing the kind with
// SetSearchTextType leaves the manual text, the database strings and the file name as they were.
class CStaticTextElement : public CElement, public MorvathStudio::IStaticTextElement {
public:
    CStaticTextElement();

    // Read as int because the constructor stores the enum value cast to int. The setter is written
    // out since it checks the range first.
    int GetSearchTextType() const override { return Param<int>(P_SearchTextType); }
    void SetSearchTextType(int type) override;
    // This macro takes no value type; the settings it is used with here are declared as
    // CUnicodeString.
    MODEL_PARAM_OUT(GetText, SetText, P_Text)
    bool CheckText(const TObj::CUnicodeString& text, bool allowSpaces) const override;
    // CheckQueryString takes the connection string from this setting, so it has to be set before a
    // query is checked.
    MODEL_PARAM_OUT(GetDbConnectionString, SetDbConnectionString, P_DbConnectionString)
    MODEL_PARAM_OUT(GetDbQueryString, SetDbQueryString, P_DbQueryString)
    bool CheckQueryString(const TObj::CUnicodeString& query) const override;
    MODEL_PARAM_OUT(GetFileName, SetFileName, P_FileName)
    MODEL_PARAM(int, GetMaxGapInLine, SetMaxGapInLine, P_MaxGapInLine)
    MODEL_PARAM(bool, HasMaxErrorCount, SetHasMaxErrorCount, P_HasMaxErrorCount)
    MODEL_PARAM(int, GetMaxErrorCount, SetMaxErrorCount, P_MaxErrorCount)
    MODEL_PARAM(double, GetMaxErrorPart, SetMaxErrorPart, P_MaxErrorPart)
    MODEL_PARAM(bool, GetWholeWords, SetWholeWords, P_WholeWords)
    MODEL_PARAM(bool, GetMatchCase, SetMatchCase, P_MatchCase)
    MODEL_PARAM(bool, GetAllowForSpaces, SetAllowForSpaces, P_AllowForSpaces)
    MODEL_PARAM(bool, IsMultilineAllowed, SetMultilineAllowed, P_MultilineAllowed)
    MODEL_PARAM(double, GetLineBreakPenalty, SetLineBreakPenalty, P_LineBreakPenalty)
    MODEL_PARAM(bool, IsWordOmissionAllowed, SetWordOmissionAllowed, P_WordOmissionAllowed)
    MODEL_PARAM(double, GetWordOmissionPenalty, SetWordOmissionPenalty, P_WordOmissionPenalty)
};

// The regular expression and the flag that turns it on are separate settings.
// CheckRegularExpression looks only at the string passed to it and changes neither.
class CLetterChainElement : public CElement, public MorvathStudio::ILetterChainElement {
public:
    CLetterChainElement();

    MODEL_PARAM(int, GetMaxGapInLine, SetMaxGapInLine, P_MaxGapInLine)
    MODEL_PARAM(int, GetDivisionMode, SetDivisionMode, P_DivisionMode)
    MorvathStudio::IAlphabetParts* GetAlphabetParts() override;
    // Takes a plain array, while the getter returns a list object, so the two are written by hand.
    void SetAlphabetParts(const TObj::CArray<CAlphabetPart>& parts) override;
    // The type named in a macro line agrees with the declared default: 1.0 for this double, a
    // CFuzzyInterval for the chain length.
    MODEL_PARAM(double, GetNonAlphabetPart, SetNonAlphabetPart, P_NonAlphabetPart)
    MODEL_PARAM_REF(CFuzzyInterval, GetChainLength, SetChainLength, P_ChainLength)
    MODEL_PARAM(bool, GetWholeWords, SetWholeWords, P_WholeWords)
    MODEL_PARAM(bool, IsRegularExpressionUsed, SetRegularExpressionUsed, P_RegularExpressionUsed)
    MODEL_PARAM_REF(TObj::CUnicodeString, GetRegularExpression, SetRegularExpression, P_RegularExpression)
    bool CheckRegularExpression(const TObj::CUnicodeString& expression) const override;
    MODEL_PARAM(bool, IsAutoWordDetection, SetAutoWordDetection, P_AutoWordDetection)
    MODEL_PARAM(int, GetMinInterwordSpace, SetMinInterwordSpace, P_MinInterwordSpace)
    MODEL_PARAM_REF(CFuzzyInterval, GetWordsCount, SetWordsCount, P_WordsCount)
};

// Minimum and maximum are separate settings. Moving the line height range from the default 15 to
// 150 up to 200 to 300 takes two calls, and raising the maximum first keeps the range in order
// between them.
class CTextChainElement : public CElement, public MorvathStudio::ITextChainElement {
public:
    CTextChainElement();

    MODEL_PARAM(int, GetMaxGapInLine, SetMaxGapInLine, P_MaxGapInLine)
    MODEL_PARAM(int, GetMaxInterlineSpace, SetMaxInterlineSpace, P_MaxInterlineSpace)
    MODEL_PARAM(double, GetMaxRelInterlineSpace, SetMaxRelInterlineSpace, P_MaxRelInterlineSpace)
    MODEL_PARAM(int, GetMinLineHeight, SetMinLineHeight, P_MinLineHeight)
    MODEL_PARAM(int, GetMaxLineHeight, SetMaxLineHeight, P_MaxLineHeight)
    MODEL_PARAM(int, GetMinLineWidth, SetMinLineWidth, P_MinLineWidth)
    MODEL_PARAM(int, GetMaxLineWidth, SetMaxLineWidth, P_MaxLineWidth)
    MODEL_PARAM(int, GetMinLineCount, SetMinLineCount, P_MinLineCount)
    MODEL_PARAM(int, GetMaxLineCount, SetMaxLineCount, P_MaxLineCount)
    MODEL_PARAM(int, GetAlignment, SetAlignment, P_Alignment)
    MODEL_PARAM(int, GetMaxAlignmentError, SetMaxAlignmentError, P_MaxAlignmentError)
    MODEL_PARAM(bool, GetAllowIndent, SetAllowIndent, P_AllowIndent)
    MODEL_PARAM(int, GetAlignmentIndent, SetAlignmentIndent, P_AlignmentIndent)
    MODEL_PARAM(bool, GetAllowHangingLine, SetAllowHangingLine, P_AllowHangingLine)
    MODEL_PARAM(bool, GetShouldFilterStamp, SetShouldFilterStamp, P_ShouldFilterStamp)
    MODEL_PARAM(bool, GetWholeWords, SetWholeWords, P_WholeWords)
    MODEL_PARAM(bool, GetIgnoreSeparators, SetIgnoreSeparators, P_IgnoreSeparators)
};
