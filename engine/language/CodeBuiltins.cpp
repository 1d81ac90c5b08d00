/*
 * Holds the vocabulary of the layout code language as two constant tables, one for free-standing
 * names and one for what can follow a value of a given type. A name is first turned into an id by
 * one of the find functions, and that id then fetches its row, with its result type and the limits
 * on its use. Ids are simply row positions, so the tables and the id lists they are measured
 * against have to change together. Type captions for messages come from a third table, indexed by
 * the type's numeric value.
 */
#include "CodeBuiltins.h"

#include "CodeLexer.h"
#include "teppaobj/CMessage.h"

namespace {

// Row order is the id: the row at position 1, Page, is what id 1 returns. The section flags
// combine, so Exclude is open to both pre-search kinds while NearestTo is open to one. The two
// numbers bound the argument count, with -1 for no upper bound: Rect takes exactly 4, Min takes 1
// or more.
const CBuiltin Builtins[] = {
    {u"SearchArea", false, InPreSearch | InPreSearchAll, 0, 0, TType::SearchArea},
    {u"Page", false, InLayoutCode, 0, 0, TType::Page},
    {u"Instances", false, InPreSearchAll, 0, 0, TType::Instances},
    {u"This", false, InPostSearch | InPostSearchAll, 0, 0, TType::This},
    {u"Layout", false, InLayoutCode, 0, 0, TType::Layout},
    {u"SourceElement", false, InRegion, 0, 0, TType::Element},
    {u"true", false, Everywhere, 0, 0, TType::Bool},
    {u"false", false, Everywhere, 0, 0, TType::Bool},
    {u"Unlimited", false, Everywhere, 0, 0, TType::Number},
    {u"Rect", true, Everywhere, 4, 4, TType::Region},
    {u"Region", true, Everywhere, 0, -1, TType::Region},
    {u"Min", true, Everywhere, 1, -1, TType::Number},
    {u"Max", true, Everywhere, 1, -1, TType::Number},
    {u"Abs", true, Everywhere, 1, 1, TType::Number},
    {u"Round", true, Everywhere, 1, 1, TType::Number},
    {u"Fuzzy", true, Everywhere, 5, 5, TType::Number},
    {u"OnPages", true, InLayoutCode, 2, 2, TType::Region},
    {u"Print", true, InSearchCode, 0, -1, TType::Void},
    {u"Require", true, InPostSearch | InPostSearchAll, 1, 1, TType::Void},
    {u"Quality", true, InPostSearch | InPostSearchAll, 1, 1, TType::Void},
    {u"NearestTo", true, InPreSearch, 1, 1, TType::Void},
    {u"NearestToX", true, InPreSearch, 1, 1, TType::Void},
    {u"NearestToY", true, InPreSearch, 1, 1, TType::Void},
    {u"NearestToPoint", true, InPreSearch, 2, 2, TType::Void},
    {u"NearestToTop", true, InPreSearch, 0, 0, TType::Void},
    {u"NearestToBottom", true, InPreSearch, 0, 0, TType::Void},
    {u"NearestToLeft", true, InPreSearch, 0, 0, TType::Void},
    {u"NearestToRight", true, InPreSearch, 0, 0, TType::Void},
    {u"Exclude", true, InPreSearch | InPreSearchAll, 1, 1, TType::Void},
};
// Catches a row added or dropped without its id, but not two rows swapped: the count still matches
// then, and ids silently point at the wrong names.
static_assert(std::size(Builtins) == BI_Count);

// Types that have edges, a centre and a size. Page belongs here but not in Regions below, so a
// page has Width yet no Inflate, Offset or IsEmpty.
const unsigned Geometric = TypeBit(TType::Region) | TypeBit(TType::Element) | TypeBit(TType::SearchArea) |
                           TypeBit(TType::This) | TypeBit(TType::Page);
const unsigned Regions = TypeBit(TType::Region) | TypeBit(TType::Element) | TypeBit(TType::SearchArea) | TypeBit(TType::This);

// One name may have several rows as long as their owner types differ. Count is a number on an
// element and on a page, but a two-argument call on Instances, so a name alone does not identify a
// member.
const CMember Members[] = {
    {u"Left", false, Geometric, 0, 0, TType::Number},
    {u"Top", false, Geometric, 0, 0, TType::Number},
    {u"Right", false, Geometric, 0, 0, TType::Number},
    {u"Bottom", false, Geometric, 0, 0, TType::Number},
    {u"XCenter", false, Geometric, 0, 0, TType::Number},
    {u"YCenter", false, Geometric, 0, 0, TType::Number},
    {u"Width", false, Geometric, 0, 0, TType::Number},
    {u"Height", false, Geometric, 0, 0, TType::Number},
    {u"IsEmpty", false, Regions, 0, 0, TType::Bool},
    {u"Inflate", true, Regions, 1, 2, TType::Region},
    {u"Offset", true, Regions, 2, 2, TType::Region},
    {u"Region", false, Regions | TypeBit(TType::Page), 0, 0, TType::Region},
    {u"Value", false, TypeBit(TType::Element) | TypeBit(TType::This), 0, 0, TType::Text},
    {u"Quality", false, TypeBit(TType::Element) | TypeBit(TType::This), 0, 0, TType::Number},
    {u"Found", false, TypeBit(TType::Element), 0, 0, TType::Bool},
    {u"Count", false, TypeBit(TType::Element), 0, 0, TType::Number},
    {u"CurrentInstance", false, TypeBit(TType::Element), 0, 0, TType::Element},
    {u"LastFound", false, TypeBit(TType::Element), 0, 0, TType::Element},
    {u"AllInstances", false, TypeBit(TType::Element), 0, 0, TType::Element},
    {u"Instance", true, TypeBit(TType::Element), 1, 1, TType::Element},
    {u"LeftOf", true, TypeBit(TType::SearchArea), 2, 2, TType::Void},
    {u"RightOf", true, TypeBit(TType::SearchArea), 2, 2, TType::Void},
    {u"Above", true, TypeBit(TType::SearchArea), 2, 2, TType::Void},
    {u"Below", true, TypeBit(TType::SearchArea), 2, 2, TType::Void},
    {u"Inside", true, TypeBit(TType::SearchArea), 1, 1, TType::Void},
    {u"Add", true, TypeBit(TType::SearchArea), 1, 1, TType::Void},
    {u"Remove", true, TypeBit(TType::SearchArea), 1, 1, TType::Void},
    {u"Count", true, TypeBit(TType::Instances), 2, 2, TType::Void},
    {u"PerPage", true, TypeBit(TType::Instances), 2, 2, TType::Void},
    {u"Number", false, TypeBit(TType::Page), 0, 0, TType::Number},
    {u"Count", false, TypeBit(TType::Page), 0, 0, TType::Number},
    {u"IsFirst", false, TypeBit(TType::Page), 0, 0, TType::Bool},
    {u"IsLast", false, TypeBit(TType::Page), 0, 0, TType::Bool},
    {u"IsEven", false, TypeBit(TType::Page), 0, 0, TType::Bool},
    {u"IsOdd", false, TypeBit(TType::Page), 0, 0, TType::Bool},
    {u"Length", false, TypeBit(TType::Text), 0, 0, TType::Number},
    {u"Upper", false, TypeBit(TType::Text), 0, 0, TType::Text},
    {u"Lower", false, TypeBit(TType::Text), 0, 0, TType::Text},
    {u"Number", false, TypeBit(TType::Text), 0, 0, TType::Number},
    {u"Contains", true, TypeBit(TType::Text), 1, 1, TType::Bool},
    {u"StartsWith", true, TypeBit(TType::Text), 1, 1, TType::Bool},
    {u"Round", false, TypeBit(TType::Number), 0, 0, TType::Number},
    {u"Abs", false, TypeBit(TType::Number), 0, 0, TType::Number},
    {u"Mm", false, TypeBit(TType::Number), 0, 0, TType::Number},
    {u"Cm", false, TypeBit(TType::Number), 0, 0, TType::Number},
    {u"Inch", false, TypeBit(TType::Number), 0, 0, TType::Number},
    {u"Pt", false, TypeBit(TType::Number), 0, 0, TType::Number},
};
// Compares only the number of rows, so a new member must also be placed at the same position as
// its id.
static_assert(std::size(Members) == M_Count_);

} // namespace

// The id is used as an index without a check, so it must lie from 0 to BI_Count - 1; test the
// result of FindBuiltin for -1 before passing it on. The reference points into the constant table
// and is never owned by the caller.
const CBuiltin& GetBuiltin(int id)
{
    return Builtins[id];
}

// Looks at the name alone. A name is found even where its section flags forbid it, so testing the
// flags and argument count is left to the caller.
int FindBuiltin(std::u16string_view name)
{
    for (int i = 0; i < BI_Count; i++)
        if (SameCodeName(name, Builtins[i].Name)) return i;
    return -1;
}

const CMember& GetMember(int id)
{
    return Members[id];
}

// Finds a member by owner type and name together, giving -1 when that type has no such member,
// even if another type does.
int FindMember(TType type, std::u16string_view name)
{
    // The owner test picks between rows sharing a name: for Count on a page, rows 15 (element) and
    // 27 (instances) are passed over and 30 is returned. If two rows shared both name and an
    // owner, the first would win.
    for (int i = 0; i < M_Count_; i++)
        if ((Members[i].Owners & TypeBit(type)) && SameCodeName(name, Members[i].Name)) return i;
    return -1;
}

std::u16string TypeCaption(TType type)
{
    // Positions follow the numeric values of TType, with the first two values sharing one caption.
    // A type added or moved in the enum needs its key at the matching place here.
    static const char* const Keys[] = {
        "MSG_KVT_CODE_TYPE_ANY", "MSG_KVT_CODE_TYPE_ANY", "MSG_KVT_CODE_TYPE_NOTHING", "MSG_KVT_CODE_TYPE_NUMBER",
        "MSG_KVT_CODE_TYPE_TEXT", "MSG_KVT_CODE_TYPE_BOOL", "MSG_KVT_CODE_TYPE_REGION", "MSG_KVT_CODE_TYPE_ELEMENT",
        "MSG_KVT_CODE_TYPE_SEARCH_AREA", "MSG_KVT_CODE_TYPE_PAGE", "MSG_KVT_CODE_TYPE_INSTANCES",
        "MSG_KVT_CODE_TYPE_THIS", "MSG_KVT_CODE_TYPE_LAYOUT", "MSG_KVT_CODE_TYPE_PAGE_SET",
    };
    // The text is looked up by key on each call; the table keeps only keys, not captions.
    return TObj::CMessage(Keys[static_cast<int>(type)]).UnicodeStr().Str();
}
