/*
 * Gives three text-finding elements their starting settings and their checks. Each constructor
 * passes its element type to CElement and then declares its settings with defaults in m_params, so
 * the accessors in the header find an entry from the moment the object exists. The setters written
 * out here test their argument before storing it, while the Check methods judge a candidate value
 * and store nothing.
 */
#include "CTextElements.h"

#include "CKeyValueManager.h"
#include "MorvathStudio/Types.h"
#include "QueryTexts.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// Settings of a static text search, with their defaults.
void declareTextSearch(CParameters& params)
{
    params.Declare({
        {P_MaxGapInLine, 90},          // 0.3 inch
        {P_WholeWords, true},
        {P_MatchCase, false},
        {P_AllowForSpaces, true},
        {P_HasMaxErrorCount, false},
        {P_MaxErrorCount, 0},
        {P_MaxErrorPart, 0.2},
        {P_MultilineAllowed, false},
        {P_LineBreakPenalty, 0.1},
        {P_WordOmissionAllowed, false},
        {P_WordOmissionPenalty, 0.1},
    });
}

bool hasSpaces(const CUnicodeString& text)
{
    // Find gives a position, so 0 is a hit too and a text that merely starts with a space counts.
    // Only the plain space and the tab are looked for.
    return text.Find(u' ') >= 0 || text.Find(u'\t') >= 0;
}

} // namespace

CStaticTextElement::CStaticTextElement() : CElement(ET_StaticText)
{
    // The general search settings are declared first, then the ones that say where the text comes
    // from. The two lists share no key.
    declareTextSearch(m_params);
    m_params.Declare({
        {P_SearchTextType, int(TST_Manual)},
        {P_Text, CUnicodeString()},
        {P_DbConnectionString, CUnicodeString()},
        {P_DbQueryString, CUnicodeString()},
        {P_FileName, CUnicodeString()},
    });
}

void CStaticTextElement::SetSearchTextType(int type)
{
    // The test relies on TST_Manual being the lowest kind and TST_File the highest; a new kind has
    // to lie between them or this bound must move.
    TOBJ_PRESUME(type >= TST_Manual && type <= TST_File);
    SetParam<int>(P_SearchTextType, type);
}

bool CStaticTextElement::CheckText(const CUnicodeString& text, bool allowSpaces) const
{
    // Trimming works on a copy. A text of three spaces is refused even with allowSpaces, while
    // "New York" passes with it and is refused without it.
    if (CUnicodeString(text).Trim().IsEmpty()) return false;
    return allowSpaces || !hasSpaces(text);
}

bool CStaticTextElement::CheckQueryString(const CUnicodeString& query) const
{
    // The element reads its texts with a statement that returns rows; the data source itself
    // says whether the query is one (it is compiled there, not run).
    return QueryGivesRows(Param<CUnicodeString>(P_DbConnectionString), query);
}

CLetterChainElement::CLetterChainElement() : CElement(ET_LetterChain)
{
    m_params.Declare({
        {P_MaxGapInLine, 90},
        {P_WholeWords, true},
        {P_DivisionMode, int(SLR_UseAlphabetPart)},
        {P_AlphabetParts, TObj::CArray<CAlphabetPart>()},
        {P_NonAlphabetPart, 1.0},
        {P_ChainLength, CFuzzyInterval{1, 1, 30, 40}},
        {P_RegularExpressionUsed, false},
        {P_RegularExpression, CUnicodeString()},
        {P_AutoWordDetection, true},
        {P_MinInterwordSpace, 30},
        {P_WordsCount, CFuzzyInterval{1, 1, 1, 2}},
    });
}

IAlphabetParts* CLetterChainElement::GetAlphabetParts()
{
    // Each call makes a new list and keeps no pointer to it, so the caller takes charge of the
    // object.
    auto* parts = new CRecordList<CAlphabetPart>;
    parts->Records() = Param<TObj::CArray<CAlphabetPart>>(P_AlphabetParts);
    return parts;
}

void CLetterChainElement::SetAlphabetParts(const TObj::CArray<CAlphabetPart>& parts)
{
    // A part is a fraction with both ends allowed: 0.5 and 1 pass, 1.5 does not. The whole array
    // is checked before anything is stored, and an empty one passes.
    for (const CAlphabetPart& part : parts) TOBJ_PRESUME(part.Part >= 0 && part.Part <= 1);
    SetParam(P_AlphabetParts, parts);
}

bool CLetterChainElement::CheckRegularExpression(const CUnicodeString& expression) const
{
    return IsValidRegularExpression(expression);
}

CTextChainElement::CTextChainElement() : CElement(ET_TextChain)
{
    m_params.Declare({
        {P_MaxGapInLine, 90},
        {P_WholeWords, true},
        {P_MaxInterlineSpace, 90},
        {P_MaxRelInterlineSpace, 1.5},
        {P_MinLineHeight, 15},
        {P_MaxLineHeight, 150},
        {P_MinLineWidth, 0},
        {P_MaxLineWidth, Unlimited},
        {P_MinLineCount, 1},
        {P_MaxLineCount, Unlimited},
        {P_Alignment, int(TA_None)},
        {P_MaxAlignmentError, 30},
        {P_AllowIndent, false},
        {P_AlignmentIndent, 0},
        {P_AllowHangingLine, false},
        {P_ShouldFilterStamp, false},
        {P_IgnoreSeparators, false},
    });
}
