#pragma once
// The words the layout language gives a meaning of its own: objects, functions, values, and the
// members of each kind of value.
#include "CodeSyntax.h"

#include <string_view>

// Section kinds as bits, for what may be used where.
enum : unsigned {
    InRegion = 1u << 0,          // a block's region expression
    InPreSearch = 1u << 1,
    InPostSearch = 1u << 2,
    InPreSearchAll = 1u << 3,
    InPostSearchAll = 1u << 4,
    InVariables = 1u << 5 | 1u << 6,
    InConstant = 1u << 7,
    InSearchCode = InPreSearch | InPostSearch | InPreSearchAll | InPostSearchAll,
    InLayoutCode = InRegion | InSearchCode,
    Everywhere = 0xFF
};

inline unsigned SectionBit(int sectionKind)
{
    return sectionKind >= 0 && sectionKind < 8 ? 1u << sectionKind : 0u;
}

enum TBuiltin {
    BI_SearchArea, BI_Page, BI_Instances, BI_This, BI_Layout, BI_SourceElement,
    BI_True, BI_False, BI_Unlimited,
    BI_Rect, BI_Region, BI_Min, BI_Max, BI_Abs, BI_Round, BI_Fuzzy, BI_OnPages,
    BI_Print, BI_Require, BI_Quality,
    BI_NearestTo, BI_NearestToX, BI_NearestToY, BI_NearestToPoint,
    BI_NearestToTop, BI_NearestToBottom, BI_NearestToLeft, BI_NearestToRight,
    BI_Exclude,
    BI_Count
};

struct CBuiltin {
    const char16_t* Name;
    bool Function;       // called with arguments; otherwise a word standing alone
    unsigned Where;      // section bits
    int MinArgs;
    int MaxArgs;         // -1: any number
    TType Result;
};

const CBuiltin& GetBuiltin(int id);
// The builtin of that name, or -1.
int FindBuiltin(std::u16string_view name);

// Members of values.
enum TMember {
    M_Left, M_Top, M_Right, M_Bottom, M_XCenter, M_YCenter, M_Width, M_Height, M_IsEmpty,
    M_Inflate, M_Offset,
    M_Region, M_Value, M_Quality, M_Found, M_Count,
    M_CurrentInstance, M_LastFound, M_AllInstances, M_Instance,
    M_LeftOf, M_RightOf, M_Above, M_Below, M_Inside, M_Add, M_Remove,
    M_InstancesCount, M_InstancesPerPage,
    M_Number, M_PageCount, M_IsFirst, M_IsLast, M_IsEven, M_IsOdd,
    M_Length, M_Upper, M_Lower, M_TextNumber, M_Contains, M_StartsWith,
    M_Round, M_Abs, M_Mm, M_Cm, M_Inch, M_Pt,
    M_Count_
};

struct CMember {
    const char16_t* Name;
    bool Method;
    unsigned Owners;     // bits of TType
    int MinArgs;
    int MaxArgs;
    TType Result;
};

inline unsigned TypeBit(TType type)
{
    return 1u << static_cast<unsigned>(type);
}

const CMember& GetMember(int id);
// The member of that name a value of `type` has, or -1.
int FindMember(TType type, std::u16string_view name);

// How a type is named in messages ("a number").
std::u16string TypeCaption(TType type);
