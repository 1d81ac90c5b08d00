#pragma once
// Value records the engine and the studio exchange. The engine hands out pointers to its own
// records (the caller copies them) and takes whole records or arrays of them in its setters.
#include "MorvathStudio/ElementReference.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CTime.h"
#include "teppaobj/CUnicodeString.h"

#include <cstdint>

// A trapezoid membership function {a, b, c, d}: 0 below a, rising to 1 at b, 1 up to c,
// falling to 0 at d.
struct CFuzzyInterval {
    double A = 0;
    double B = 0;
    double C = 0;
    double D = 0;
    friend bool operator==(const CFuzzyInterval&, const CFuzzyInterval&) = default;
};

// Kinds of relation and the part of the referenced element it is measured from.
enum TRelationType { RT_LeftOf = 0, RT_RightOf = 1, RT_Above = 2, RT_Below = 3 };
enum TRelationPart {
    RP_Whole = 0,
    RP_Left = 1,
    RP_Right = 2,
    RP_Top = 3,
    RP_Bottom = 4,
    RP_XCenter = 5,
    RP_YCenter = 6
};

// The search area of an element lies on one side of a part of another element.
struct CRelation {
    int Type = RT_LeftOf;        // TRelationType
    CElementReference Reference;
    int Part = RP_Whole;         // TRelationPart
    int Offset = 0;              // dots
    bool Enabled = true;
};

// What an element must be nearest to.
enum TNearestKind {
    NK_Element = 0,
    NK_X = 1,
    NK_Y = 2,
    NK_Point = 3,
    NK_Top = 4,
    NK_Bottom = 5,
    NK_Left = 6,
    NK_Right = 7
};

struct CNearestCondition {
    int Kind = NK_Element;       // TNearestKind
    CElementReference Element;   // kind NK_Element
    int X = 0;                   // dots, kinds NK_X and NK_Point
    int Y = 0;                   // dots, kinds NK_Y and NK_Point
    bool Enabled = false;
};

// Pages an absolute search area applies to.
enum TPageSet { PS_All = 0, PS_Even = 1, PS_Odd = 2, PS_Last = 3, PS_Range = 4 };

// Rectangles of the page (in dots) an element is searched in; no rectangle means the whole page.
struct CAbsoluteSearchArea {
    int PageSet = PS_All;        // TPageSet
    TObj::CArray<int> Pages;     // page numbers, with PS_Range
    TObj::CArray<TObj::CRect> Rects;
};

// Letters of a letter chain and the share of the chain they make up (0..1).
struct CAlphabetPart {
    TObj::CUnicodeString Letters;
    double Part = 0;
    friend bool operator==(const CAlphabetPart&, const CAlphabetPart&) = default;
};

// A pair of brackets around a phone code: opening character in the low 16 bits, closing in
// the high 16 bits ("()" is 0x00290028).
using TBracketPair = uint32_t;
inline TBracketPair MakeBracketPair(char16_t opening, char16_t closing)
{
    return static_cast<TBracketPair>(opening) | (static_cast<TBracketPair>(closing) << 16);
}

// How a text is searched: the text of a key-value element's key or of its fixed values.
struct CTextSearchParams {
    TObj::CUnicodeString Text;
    bool AllowForSpaces = false;
    bool MatchCase = false;
    bool HasMaxErrorCount = false;
    int MaxErrorCount = 0;           // 2147483647: unlimited
    double MaxErrorPart = 0;         // 0..1
    int MaxGapInLine = 0;            // dots
    bool WholeWords = false;
    bool IsMultilineAllowed = false;
    double LineBreakPenalty = 0;     // 0..1
    bool IsWordOmissionAllowed = false;
    double WordOmissionPenalty = 0;  // 0..1
    friend bool operator==(const CTextSearchParams&, const CTextSearchParams&) = default;
};

// Value parameters of a key-value element, one record per value content type.
struct CNumberValueParams {
    int LowerLimit = 0;
    int UpperLimit = 2147483647;
    bool AllowSeparators = true;
    double MaxErrorPart = 0;
    friend bool operator==(const CNumberValueParams&, const CNumberValueParams&) = default;
};

struct CDateValueParams {
    int DateFormat = 1;              // TDateFormat bits
    TObj::CTime MinDate;
    TObj::CTime MaxDate;
    int MaxGapInLine = 0;            // dots
    friend bool operator==(const CDateValueParams&, const CDateValueParams&) = default;
};

struct CPhoneValueParams {
    int MinimumDigits = 0;
    int MaximumDigits = 2147483647;
    friend bool operator==(const CPhoneValueParams&, const CPhoneValueParams&) = default;
};

struct CRegularExpressionValueParams {
    TObj::CUnicodeString Expression;
    int MinimumLength = 0;
    int MaximumLength = 2147483647;
    friend bool operator==(const CRegularExpressionValueParams&, const CRegularExpressionValueParams&) = default;
};
