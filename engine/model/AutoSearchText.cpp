/*
 * Writes the stored search settings of an element as statements of the layout language.
 * AutoPreSearchText goes through the settings in a fixed order: absolute areas, relations, nearest
 * condition, exclusions. Every element it mentions is named by CodeReferenceText, and an empty
 * answer there makes it drop the statement instead of writing one without a target.
 * AutoPostSearchText is separate and turns size bounds into Require statements. Nothing is kept
 * between calls, so a changed setting shows up the next time the text is asked for.
 */
#include "AutoSearchText.h"

#include "CElement.h"
#include "CParameters.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/Types.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// Names are compared with these words without regard to case, so an element called "page" counts
// as a clash too. A word missing here would let a path begin with it and lose its "Layout."
// prefix.
const char16_t* const LanguageWords[] = {
    u"var", u"if", u"else", u"and", u"or", u"not", u"true", u"false", u"Unlimited",
    u"SearchArea", u"Page", u"Instances", u"This", u"Layout", u"SourceElement",
    u"Rect", u"Region", u"Min", u"Max", u"Abs", u"Round", u"Fuzzy", u"OnPages",
    u"Print", u"Require", u"Quality", u"NearestTo", u"NearestToX", u"NearestToY", u"NearestToPoint",
    u"NearestToTop", u"NearestToBottom", u"NearestToLeft", u"NearestToRight", u"Exclude",
};

// Indexed directly by the relation's type, so the order must follow the constants from RT_LeftOf
// to RT_Below.
const char16_t* const RelationTypeNames[] = {u"LeftOf", u"RightOf", u"Above", u"Below"};
// Indexed by the relation's part. The empty first entry belongs to RP_Whole, for which no suffix
// is written.
const char16_t* const RelationPartNames[] = {u"", u"Left", u"Right", u"Top", u"Bottom", u"XCenter", u"YCenter"};
const char16_t* const NearestSides[] = {u"NearestToTop", u"NearestToBottom", u"NearestToLeft", u"NearestToRight"};

CUnicodeString number(int64_t value)
{
    return CUnicodeString::FromInt(value);
}

// The four named sets become one word; everything else is written as its page list, so pages 1, 3
// and 5 give "1, 3, 5".
CUnicodeString pageSetText(const CAbsoluteSearchArea& area)
{
    switch (area.PageSet) {
    case PS_All: return u"all";
    case PS_Even: return u"even";
    case PS_Odd: return u"odd";
    case PS_Last: return u"last";
    default: break;
    }
    CUnicodeString pages;
    for (int page : area.Pages) {
        if (!pages.IsEmpty()) pages += u", ";
        pages += number(page);
    }
    return pages;
}

// Joins the areas into one Inside statement. An area for even pages with two rectangles gives
// OnPages("even", Rect(…) + Rect(…)), and a second area follows after another " + ".
CUnicodeString absoluteAreasText(const TObj::CArray<CAbsoluteSearchArea>& areas)
{
    CUnicodeString parts;
    for (const CAbsoluteSearchArea& area : areas) {
        // A range without pages applies to no page.
        if (area.PageSet == PS_Range && area.Pages.IsEmpty()) continue;
        CUnicodeString rects;
        for (const TObj::CRect& r : area.Rects) {
            if (!rects.IsEmpty()) rects += u" + ";
            rects += u"Rect(" + number(r.left) + u", " + number(r.top) + u", " + number(r.right) + u", " + number(r.bottom) + u")";
        }
        // An area without rectangles takes in the whole of its pages.
        if (rects.IsEmpty()) rects = u"Page.Region";
        if (!parts.IsEmpty()) parts += u" + ";
        parts += u"OnPages(\"" + pageSetText(area) + u"\", " + rects + u")";
    }
    // With no area left the statement is still written, with Region() as its argument, so the
    // setting does not silently vanish from the text.
    return u"SearchArea.Inside(" + (parts.IsEmpty() ? CUnicodeString(u"Region()") : parts) + u");\r\n";
}

} // namespace

bool IsLayoutLanguageWord(const CUnicodeString& name)
{
    for (const char16_t* word : LanguageWords)
        if (name.EqualsNoCase(word)) return true;
    return false;
}

CUnicodeString CodeReferenceText(const CElementReference& reference)
{
    auto* element = dynamic_cast<CElement*>(reference.Element.Ptr());
    // An empty reference, or one to something that is not an element, gives empty text, which the
    // callers take as "no target".
    if (!element) return CUnicodeString();
    TObj::CArray<const CElement*> path;
    // Climbs from the element to its alternative, putting each step in front, so the path ends up
    // outermost first.
    for (const CElement* at = element; at && !at->IsAlternative(); at = dynamic_cast<const CElement*>(at->Parent())) path.InsertAt(0, at);
    CUnicodeString text;
    int group = 0;
    for (const CElement* step : path) {
        if (!text.IsEmpty()) text += u'.';
        else if (IsLayoutLanguageWord(step->GetName())) text += u"Layout.";
        text += step->GetName();
        if (step->GetElementType() != ET_Repeatable) continue;
        // Instances runs parallel to the repeatable steps of the path, outermost first, and
        // missing entries count as the current instance. With two such steps and Instances holding
        // only 3, the first gets ".Instance(3)" and the second nothing.
        const int specifier = group < reference.Instances.Size() ? reference.Instances[group] : IS_CurrentInstance;
        group++;
        if (specifier == IS_LastFound) text += u".LastFound";
        else if (specifier == IS_AllInstances) text += u".AllInstances";
        else if (specifier > 0) text += u".Instance(" + number(specifier) + u")";
    }
    return text;
}

CUnicodeString AutoPreSearchText(const CElement& element)
{
    // The collection getters are called on a non-const element, but the settings are only read
    // here.
    auto& self = const_cast<CElement&>(element);
    CUnicodeString text;
    if (element.GetUseAbsoluteSearchArea()) {
        TObj::CArray<CAbsoluteSearchArea> areas;
        IAbsoluteSearchAreas* list = self.GetAbsoluteSearchAreas();
        for (int i = 0; i < list->GetCount(); i++) areas.Add(*list->GetAt(i));
        text += absoluteAreasText(areas);
    }
    IRelations* relations = self.GetRelations();
    for (int i = 0; i < relations->GetCount(); i++) {
        const CRelation& relation = *relations->GetAt(i);
        if (!relation.Enabled || relation.Reference.IsEmpty()) continue;
        // Keeps the type and part inside the two name tables indexed below; a relation outside
        // them is left out.
        if (relation.Type < RT_LeftOf || relation.Type > RT_Below || relation.Part < RP_Whole || relation.Part > RP_YCenter) continue;
        CUnicodeString target = CodeReferenceText(relation.Reference);
        if (target.IsEmpty()) continue;
        if (relation.Part != RP_Whole) target += CUnicodeString(u".") + RelationPartNames[relation.Part];
        // A relation of type RT_Below to the left side of Total with offset 10 gives
        // "SearchArea.Below(Total.Left, 10);".
        text += CUnicodeString(u"SearchArea.") + RelationTypeNames[relation.Type] + u"(" + target + u", " + number(relation.Offset) + u");\r\n";
    }
    const CNearestCondition& nearest = *self.GetNearestCondition();
    if (nearest.Enabled) {
        switch (nearest.Kind) {
        case NK_Element: {
            const CUnicodeString target = CodeReferenceText(nearest.Element);
            if (!target.IsEmpty()) text += u"NearestTo(" + target + u");\r\n";
            break;
        }
        case NK_X: text += u"NearestToX(" + number(nearest.X) + u");\r\n"; break;
        case NK_Y: text += u"NearestToY(" + number(nearest.Y) + u");\r\n"; break;
        case NK_Point: text += u"NearestToPoint(" + number(nearest.X) + u", " + number(nearest.Y) + u");\r\n"; break;
        default:
            // The side kinds must be consecutive from NK_Top to NK_Right and in the order of
            // NearestSides. Other kinds write nothing.
            if (nearest.Kind >= NK_Top && nearest.Kind <= NK_Right) text += CUnicodeString(NearestSides[nearest.Kind - NK_Top]) + u"();\r\n";
            break;
        }
    }
    IElementReferences* excluded = self.GetExcludedElements();
    for (int i = 0; i < excluded->GetCount(); i++) {
        const CUnicodeString target = CodeReferenceText(*excluded->GetAt(i));
        if (!target.IsEmpty()) text += u"Exclude(" + target + u");\r\n";
    }
    return text;
}

CUnicodeString AutoPostSearchText(const CElement& element)
{
    // The size limits of an image object, each bound that limits anything.
    auto* image = dynamic_cast<const IImageObjectElement*>(&element);
    if (!image) return CUnicodeString();
    const struct {
        const char16_t* Measure;
        const char16_t* Compare;
        int Bound;
        // The value that means "no limit": 0 for the lower bounds, Unlimited for the upper ones. A
        // minimum height of 20 with the rest unset gives just "Require(This.Height >= 20);".
        int None;
    } limits[] = {
        {u"Height", u" >= ", image->GetMinObjHeight(), 0},
        {u"Height", u" <= ", image->GetMaxObjHeight(), Unlimited},
        {u"Width", u" >= ", image->GetMinObjWidth(), 0},
        {u"Width", u" <= ", image->GetMaxObjWidth(), Unlimited},
    };
    CUnicodeString text;
    for (const auto& limit : limits)
        if (limit.Bound != limit.None)
            text += CUnicodeString(u"Require(This.") + limit.Measure + limit.Compare + number(limit.Bound) + u");\r\n";
    return text;
}
