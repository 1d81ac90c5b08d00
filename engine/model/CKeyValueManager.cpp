/*
 * Turns the settings of a key-value pair into the state of two elements, kept as items 0 and 1 of
 * the owning element. CreateParts has to run on an empty element before there are parts to write
 * to. After that the setters fill fields, and ApplyChanges sends them through writeParts, which
 * converts the value part if its type no longer fits, fills in its search parameters and rebuilds
 * its relations to the key. The way back is narrow: collapsing reads the key part into m_key, and
 * the value part is not read.
 */
#include "CKeyValueManager.h"

#include "CElement.h"
#include "LayoutExpressions.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/Types.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// The element type that finds a value of each content type.
int valueElementType(int contentType)
{
    // Several content types share the letter chain, so a change from a number to a regular
    // expression keeps the same element and alters just its parameters.
    switch (contentType) {
    case VCT_Static: return ET_StaticText;
    case VCT_Date: return ET_Date;
    case VCT_Currency: return ET_Currency;
    case VCT_Phone: return ET_Telephone;
    default: return ET_LetterChain; // any text, numbers and regular expressions
    }
}

} // namespace

bool IsValidRegularExpression(const CUnicodeString& expression)
{
    // Spaces around the expression do not count, and a blank one is refused before it reaches the
    // parser. writeParts trims in the same way, so the text checked is the text used.
    const CUnicodeString trimmed = expression.Trimmed();
    if (trimmed.IsEmpty()) return false;
    return IsValidLayoutExpression(trimmed.Str());
}

CKeyValueManager::CKeyValueManager(CElement* element)
    : m_element(element), m_valuePosition(VP_Right), m_valueAlignment(VA_Center), m_searchAreaSize(600, 90),
      m_contentType(VCT_Any)
{
    // The element is used without further null checks in the methods below.
    TOBJ_PRESUME(element != nullptr);
    m_key.Text = u"Key";
    m_key.AllowForSpaces = true;
    m_key.MaxErrorPart = 0.2;
    m_key.MaxGapInLine = 90;
    m_key.WholeWords = true;
    m_date.MinDate = TObj::CTime(1900, 1, 1);
    m_date.MaxDate = TObj::CTime(2099, 12, 31);
    m_date.MaxGapInLine = 90;
}

// The key is known by its position, not by its name. The result is null when the list is empty or
// item 0 is not a CElement.
CElement* CKeyValueManager::keyPart() const
{
    return m_element->ItemList().Size() > 0 ? dynamic_cast<CElement*>(m_element->ItemList().At(0)) : nullptr;
}

// With a key but no second item the result is null, and writeParts then does nothing.
CElement* CKeyValueManager::valuePart() const
{
    return m_element->ItemList().Size() > 1 ? dynamic_cast<CElement*>(m_element->ItemList().At(1)) : nullptr;
}

// Needs an empty item list, since the parts are found by index afterwards. writeParts comes last
// because it returns early until both parts are in place.
void CKeyValueManager::CreateParts()
{
    TOBJ_PRESUME(m_element->ItemList().Size() == 0);
    TObj::CPtr<CElement> key = CreateElement(ET_StaticText);
    m_element->InsertItem(0, key);
    key->SetName(u"Key");
    TObj::CPtr<CElement> value = CreateElement(valueElementType(m_contentType));
    m_element->InsertItem(1, value);
    value->SetName(u"Value");
    writeParts();
}

// Must not be called twice in a row: the flag has to be down before it is raised. The parts
// themselves are left as they are.
void CKeyValueManager::ExpandPreset()
{
    TOBJ_PRESUME(!m_expanded);
    m_expanded = true;
    m_element->Changed();
}

void CKeyValueManager::CollapsePreset()
{
    TOBJ_PRESUME(m_expanded);
    CChangeScope scope(m_element);
    // Edits made to the key part while expanded become the preset's key.
    readKeyFromPart();
    m_expanded = false;
    m_element->Changed();
}

bool CKeyValueManager::IsSearchTextValid(const CUnicodeString& text, bool allowForSpaces) const
{
    // Blank text is refused whatever the flag says.
    if (text.Trimmed().IsEmpty()) return false;
    // The untrimmed text is searched, so without spaces allowed both "Total due" and " Total" are
    // refused, while "Total" passes.
    return allowForSpaces || (text.Find(u' ') < 0 && text.Find(u'\t') < 0);
}

void CKeyValueManager::EndEdit()
{
    // Calls pair with BeginEdit; an extra one would take the depth below zero.
    TOBJ_PRESUME(m_editDepth > 0);
    m_editDepth--;
}

// The parts take their settings from writeParts, while the nearest condition goes to the owning
// element itself.
void CKeyValueManager::ApplyChanges()
{
    CChangeScope scope(m_element);
    writeParts();
    m_element->SetNearestCondition(m_nearest);
    m_element->Changed();
}

void CKeyValueManager::SetValuePosition(int position)
{
    // The position is later used as an index into Sides in writeParts, so a value outside this
    // range would read past the table.
    TOBJ_PRESUME(position >= VP_Above && position <= VP_Left);
    m_valuePosition = position;
}

void CKeyValueManager::SetValueAlignment(int alignment)
{
    TOBJ_PRESUME(alignment >= VA_Center && alignment <= VA_RightOrBottom);
    m_valueAlignment = alignment;
}

bool CKeyValueManager::IsRegularExpressionValid(const CUnicodeString& expression) const
{
    return IsValidRegularExpression(expression);
}

void CKeyValueManager::SetValueContentType(int type)
{
    // Just the field changes here. The value part keeps its old element type until writeParts
    // converts it.
    TOBJ_PRESUME(type >= VCT_Any && type <= VCT_RegularExpression);
    m_contentType = type;
}

void CKeyValueManager::readKeyFromPart()
{
    auto* key = dynamic_cast<IStaticTextElement*>(keyPart());
    // Without a static text in the key's place, m_key keeps its last values.
    if (!key) return;
    key->GetText(m_key.Text);
    m_key.AllowForSpaces = key->GetAllowForSpaces();
    m_key.MatchCase = key->GetMatchCase();
    m_key.HasMaxErrorCount = key->HasMaxErrorCount();
    m_key.MaxErrorCount = key->GetMaxErrorCount();
    m_key.MaxErrorPart = key->GetMaxErrorPart();
    m_key.MaxGapInLine = key->GetMaxGapInLine();
    m_key.WholeWords = key->GetWholeWords();
    m_key.IsMultilineAllowed = key->IsMultilineAllowed();
    m_key.LineBreakPenalty = key->GetLineBreakPenalty();
    m_key.IsWordOmissionAllowed = key->IsWordOmissionAllowed();
    m_key.WordOmissionPenalty = key->GetWordOmissionPenalty();
}

namespace {

// Counterpart of readKeyFromPart: a field added to one must be added to the other, or collapsing
// the preset loses it. It also serves the fixed variants of a static value.
void writeTextSearch(IStaticTextElement* element, const CTextSearchParams& params)
{
    element->SetSearchTextType(TST_Manual);
    element->SetText(params.Text);
    element->SetAllowForSpaces(params.AllowForSpaces);
    element->SetMatchCase(params.MatchCase);
    element->SetHasMaxErrorCount(params.HasMaxErrorCount);
    element->SetMaxErrorCount(params.MaxErrorCount);
    element->SetMaxErrorPart(params.MaxErrorPart);
    element->SetMaxGapInLine(params.MaxGapInLine);
    element->SetWholeWords(params.WholeWords);
    element->SetMultilineAllowed(params.IsMultilineAllowed);
    element->SetLineBreakPenalty(params.LineBreakPenalty);
    element->SetWordOmissionAllowed(params.IsWordOmissionAllowed);
    element->SetWordOmissionPenalty(params.WordOmissionPenalty);
}

} // namespace

void CKeyValueManager::writeParts()
{
    CElement* key = keyPart();
    CElement* value = valuePart();
    // Both parts are needed, because the value's relations refer to the key.
    if (!key || !value) return;
    writeTextSearch(dynamic_cast<IStaticTextElement*>(key), m_key);
    if (value->GetElementType() != valueElementType(m_contentType)) {
        // From here on the element returned by the conversion is the value part, so the old
        // pointer must not be used for the parameters and relations below.
        value = dynamic_cast<CElement*>(value->ConvertTo(valueElementType(m_contentType)));
    }
    switch (m_contentType) {
    case VCT_Static: writeTextSearch(dynamic_cast<IStaticTextElement*>(value), m_fixedVariants); break;
    case VCT_Number: {
        auto* chain = dynamic_cast<ILetterChainElement*>(value);
        // Set explicitly because the same chain element may have held a regular expression before.
        chain->SetRegularExpressionUsed(false);
        // The two shares add up to one: an error part of 0.2 asks for 0.8 digits and leaves 0.2
        // for other characters.
        chain->SetAlphabetParts({CAlphabetPart{u"0123456789", 1.0 - m_number.MaxErrorPart}});
        chain->SetNonAlphabetPart(m_number.MaxErrorPart);
        break;
    }
    case VCT_Date: {
        auto* date = dynamic_cast<IDateElement*>(value);
        date->SetDateFormat(m_date.DateFormat);
        if (!m_date.MinDate.IsZero()) date->SetMinDate(m_date.MinDate);
        if (!m_date.MaxDate.IsZero()) date->SetMaxDate(m_date.MaxDate);
        date->SetMaxGapInLine(m_date.MaxGapInLine);
        break;
    }
    case VCT_Currency: dynamic_cast<ICurrencyElement*>(value)->SetCurrencyNames(m_currencyNames); break;
    case VCT_Phone: {
        auto* phone = dynamic_cast<ITelephoneElement*>(value);
        phone->SetPhoneCodeMinimumDigits(m_phone.MinimumDigits);
        phone->SetPhoneCodeMaximumDigits(m_phone.MaximumDigits);
        break;
    }
    case VCT_RegularExpression: {
        auto* chain = dynamic_cast<ILetterChainElement*>(value);
        chain->SetRegularExpressionUsed(true);
        chain->SetRegularExpression(m_regularExpression.Expression.Trimmed());
        const double minimum = m_regularExpression.MinimumLength;
        const double maximum = m_regularExpression.MaximumLength;
        // Giving each end twice leaves no gradual slope: lengths 3 to 8 become 3, 3, 8, 8.
        chain->SetChainLength(CFuzzyInterval{minimum, minimum, maximum, maximum});
        break;
    }
    default: break;
    }
    // The value stands beside the key: within the indent and the search area on its side.
    static const struct {
        int Near, NearPart, Far, FarPart;
        bool Horizontal;
    } Sides[] = {
        {RT_Above, RP_Top, RT_Below, RP_Top, false},     // above
        {RT_Below, RP_Bottom, RT_Above, RP_Bottom, false}, // below
        {RT_RightOf, RP_Right, RT_LeftOf, RP_Right, true}, // right
        {RT_LeftOf, RP_Left, RT_RightOf, RP_Left, true},  // left
    };
    // The rows must stay in the order of the VP_ values, as the position is the index.
    const auto& side = Sides[m_valuePosition];
    // A value to the right or left reaches as far as the area's width, one above or below as far
    // as its height.
    const int extent = side.Horizontal ? m_searchAreaSize.cx : m_searchAreaSize.cy;
    CElementReference toKey(key);
    // One specifier is needed for each repeatable element around the key; all of them point to the
    // last found instance.
    toKey.Instances.SetSize(key->RepeatableAncestors().Size());
    for (int& specifier : toKey.Instances) specifier = IS_LastFound;
    IRelations* relations = value->GetRelations();
    // Old relations go first, so repeated calls do not pile up bounds. Relations added to the
    // value part by hand are dropped too.
    relations->RemoveAll();
    // For a value on the right with indent 10 and width 600, this puts it at least 10 beyond the
    // key's right edge. The far bound then gets the offset -610: with that edge at 200, the value
    // lies between 210 and 810.
    relations->InsertAt(0, CRelation{side.Near, toKey, side.NearPart, m_minValueIndent, true});
    // The far bound faces back towards the key: a left-of or above bound subtracts its
    // offset, so the reach beyond the key is given as a negative offset.
    relations->InsertAt(1, CRelation{side.Far, toKey, side.FarPart, -(m_minValueIndent + extent), true});
}

// The owning element and the edit depth are left out, since they belong to this manager. The parts
// are not written here, so they keep their state until writeParts runs.
void CKeyValueManager::CopyStateFrom(const CKeyValueManager& other)
{
    m_expanded = other.m_expanded;
    m_key = other.m_key;
    m_valuePosition = other.m_valuePosition;
    m_valueAlignment = other.m_valueAlignment;
    m_detectIndent = other.m_detectIndent;
    m_minValueIndent = other.m_minValueIndent;
    m_searchAreaSize = other.m_searchAreaSize;
    m_contentType = other.m_contentType;
    m_fixedVariants = other.m_fixedVariants;
    m_number = other.m_number;
    m_date = other.m_date;
    m_currencyNames = other.m_currencyNames;
    m_phone = other.m_phone;
    m_regularExpression = other.m_regularExpression;
    m_nearest = other.m_nearest;
}

// Hands out the address of the stored reference, so the caller can change it in place. The pointer
// is good only while this manager lives.
void CKeyValueManager::CollectReferences(TObj::CArray<CElementReference*>& references)
{
    references.Add(&m_nearest.Element);
}
