/*
 * Implements what layout elements of different types share: settings, record lists, code sections,
 * references to other elements, and the operations that create, move, copy and convert them. Lists
 * report edits through callbacks and sections through a plain owner pointer, and the destructor
 * cuts both. Clone and ConvertTo both start with CreateElement and CopySettingsInto; Clone then
 * adds the base and kind state, while ConvertTo takes over a group's items and swaps the new
 * element into the old one's place. The free functions at the end add an offset to the index, so
 * that an owner can keep other items in front of its sub-elements.
 */
#include "CElement.h"

#include "AutoSearchText.h"

#include "CKeyValueManager.h"
#include "CModelError.h"
#include "CTemplate.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// Default names of new elements, by element type.
const struct {
    int Type;
    const char16_t* Name;
} DefaultNames[] = {
    {ET_And, u"Group"},          {ET_Or, u"OrGroup"},           {ET_FirstFound, u"FirstFound"},
    {ET_StaticText, u"StaticText"}, {ET_LetterChain, u"CharacterString"}, {ET_TextChain, u"TextChain"},
    {ET_Separator, u"Separator"}, {ET_WhiteGap, u"WhiteGap"},   {ET_Barcode, u"Barcode"},
    {ET_ImageObject, u"ImageObject"}, {ET_Table, u"Table"},     {ET_Date, u"Date"},
    {ET_Currency, u"Amount"},    {ET_Telephone, u"Phone"},      {ET_Logo, u"Logo"},
    {ET_Repeatable, u"RepeatableGroup"}, {ET_Area, u"Area"},
};

} // namespace

CElement::CElement(int elementType)
    : CModelObject(TOT_Element),
      m_elementType(elementType),
      m_relations(new CRecordList<CRelation>),
      m_excluded(new CRecordList<CElementReference>),
      m_areas(new CRecordList<CAbsoluteSearchArea>),
      m_preSearch(new CCodeSection(this, SSK_PreSearch)),
      m_postSearch(new CCodeSection(this, SSK_PostSearch)),
      m_externalVariables(new CCodeSection(this, SSK_ExternalVariables)),
      m_noChildren(new CObjectList)
{
    m_params.Declare({
        {P_Comment, CUnicodeString()},
        {P_Purpose, int(EP_Required)},
        {P_NullHypothesisQuality, 0.3},
        {P_NullHypothesisCrQuality, 0.3},
        {P_MaxHypothesesCount, 10},
        {P_UseAbsoluteSearchArea, false},
        {P_IsHeader, false},
        {P_IsFooter, false},
    });
    m_relations->SetOnChanged([this] { Changed(); });
    m_excluded->SetOnChanged([this] { Changed(); });
    m_areas->SetOnChanged([this] { Changed(); });
}

CElement::~CElement()
{
    // Lists and sections may outlive the element in a caller's hands.
    m_relations->SetOnChanged(nullptr);
    m_excluded->SetOnChanged(nullptr);
    m_areas->SetOnChanged(nullptr);
    m_preSearch->SetOwner(nullptr);
    m_postSearch->SetOwner(nullptr);
    m_externalVariables->SetOwner(nullptr);
}

void CElement::SetPurpose(int purpose)
{
    // The range check relies on EP_Required being the lowest and EP_Stop the highest purpose.
    TOBJ_PRESUME(purpose >= EP_Required && purpose <= EP_Stop);
    SetParam<int>(P_Purpose, purpose);
}

int CElement::GetHeaderPurpose() const
{
    // A header element opens its document: without it there is no document to find.
    return EP_Required;
}

void CElement::SetAbsoluteSearchAreas(const TObj::CArray<CAbsoluteSearchArea>& areas)
{
    // All page sets are checked before the list is touched, so a bad area cannot leave it half
    // replaced.
    for (const CAbsoluteSearchArea& area : areas) TOBJ_PRESUME(area.PageSet >= PS_All && area.PageSet <= PS_Range);
    CChangeScope scope(this);
    m_areas->Records() = areas;
    Changed();
}

void CElement::SetNearestCondition(const CNearestCondition& condition)
{
    TOBJ_PRESUME(condition.Kind >= NK_Element && condition.Kind <= NK_Right);
    CChangeScope scope(this);
    m_nearest = condition;
    Changed();
}

TObj::CUnicodeString CElement::GetAutoPreSearchText() const
{
    return AutoPreSearchText(*this);
}

TObj::CUnicodeString CElement::GetAutoPostSearchText() const
{
    return AutoPostSearchText(*this);
}

IElement* CElement::ConvertTo(int elementType)
{
    CModelObject* parent = Parent();
    // An alternative, which stands directly below the template, cannot be converted, nor can a
    // deleted element or one without a parent.
    TOBJ_PRESUME(parent != nullptr && !IsDeleted() && !IsAlternative());
    CChangeScope scope(this);
    // RemoveItem below may drop the last other reference to this element; this pointer keeps it
    // alive until the method ends.
    TObj::CPtr<CElement> keep(this);
    TObj::CPtr<CElement> converted = CreateElement(elementType);
    // CopyKindInto is not called here, so a key-value element turns into a plain one, and a
    // repeatable group's code for all instances is not carried over.
    CopySettingsInto(*converted);
    // Inserting an item into the new group takes it out of this list, so the loop keeps taking the
    // first one until none is left and the order is kept. If either side is not a group, the items
    // stay with the replaced element.
    if (converted->IsCompound() && IsCompound()) {
        // A preset's hidden parts become plain sub-elements of the new group.
        while (ItemList().Size() > 0) converted->InsertItem(-1, ItemList().At(0));
    }
    // Read before the removal, after which this element has no place in its parent.
    const int index = IndexInParent();
    // Refused while this element is still in place.
    parent->CheckRoomBelow(converted->Height());
    parent->RemoveItem(this);
    parent->InsertItem(index, converted);
    // Comes after the insertion, because the search for references starts at the top object of the
    // new element.
    RetargetReferences(converted->TopObject(), this, converted);
    MarkDeleted();
    if (CModelRoot* root = converted->ModelRoot()) root->KeepDeleted(this);
    return converted;
}

bool CElement::WillLoseReferences(ITemplateObject* newParent) const
{
    auto* parent = dynamic_cast<CModelObject*>(newParent);
    TOBJ_PRESUME(parent != nullptr);
    // Where this element will stand: its alternative and the repeatable groups above it.
    const CElement* newAlternative = nullptr;
    // The new parent counts itself if it is repeatable, since RepeatableAncestors starts with the
    // element it is called on.
    int groupsAbove = 0;
    if (auto* element = dynamic_cast<CElement*>(parent)) {
        newAlternative = element->Alternative();
        groupsAbove = element->RepeatableAncestors().Size();
    }
    // For the same reason a repeatable group must leave itself out: standing inside one other
    // group, it has two entries but only one group above it.
    const int oldGroupsAbove = RepeatableAncestors().Size() - (GetElementType() == ET_Repeatable ? 1 : 0);
    const bool moved = newAlternative != Alternative() || groupsAbove != oldGroupsAbove;
    // With the same alternative and the same number of groups above, the tree is not searched.
    if (!moved) return false;
    CModelObject* top = TopObject();
    bool loses = false;
    // Walks the whole tree from the top, since references into the moved part can sit anywhere. A
    // std::function is needed because the lambda calls itself.
    std::function<void(CModelObject*)> visit = [&](CModelObject* object) {
        TObj::CArray<CElementReference*> references;
        object->CollectReferences(references);
        // Source and target are tested alike: a reference from a moved part to an outside element
        // gives true and false and is lost, while one between two moved parts gives true twice and
        // is kept.
        const bool inside = object->IsWithin(this);
        for (CElementReference* reference : references) {
            auto* target = dynamic_cast<CModelObject*>(reference->Element.Ptr());
            if (!target) continue;
            // A reference between the moved part and the rest crosses the move.
            if (inside != target->IsWithin(this)) loses = true;
        }
        for (int i = 0; i < object->ItemList().Size() && !loses; i++) visit(object->ItemList().At(i));
    };
    visit(top);
    return loses;
}

IPresetManager* CElement::GetConversionManager() const
{
    return m_presetManager.Ptr();
}

bool CElement::IsValidReference(const CElementReference& reference) const
{
    if (reference.Element.Ptr() != static_cast<const ITemplateObject*>(this)) return false;
    // A reference carries one instance specifier for each repeatable group around the element,
    // this one included. Inside two such groups it needs exactly two, outside of them an empty
    // list. IS_AllInstances is the lowest specifier allowed.
    const int groups = RepeatableAncestors().Size();
    if (reference.Instances.Size() != groups) return false;
    for (int specifier : reference.Instances)
        if (specifier < IS_AllInstances) return false;
    return true;
}

MorvathStudio::ITemplateObjects* CElement::GetChildren() const
{
    // A collapsed preset shows as one element; its parts stay hidden.
    if (m_presetManager && !m_presetManager->IsPresetApplicable()) return m_noChildren;
    return CModelObject::GetChildren();
}

ITemplateObject* CElement::GetOwner() const
{
    return Parent();
}

TObj::CPtr<CModelObject> CElement::Clone() const
{
    // Created through CreateElement from the stored type, so the copy has the class that the
    // CopyKindInto overrides cast to.
    TObj::CPtr<CElement> copy = CreateElement(m_elementType);
    CopySettingsInto(*copy);
    CloneBaseInto(*copy);
    CopyKindInto(*copy);
    return copy;
}

void CElement::CopySettingsInto(CElement& target) const
{
    target.SetName(GetName());
    target.SetDisabled(IsDisabled());
    target.m_params.CopyCommonFrom(m_params);
    // Records are copied with their references unchanged, so the target still points to the same
    // elements as the source. CopySubElementTo redirects them afterwards where needed.
    target.m_relations->Records() = m_relations->Records();
    target.m_excluded->Records() = m_excluded->Records();
    target.m_areas->Records() = m_areas->Records();
    target.m_nearest = m_nearest;
    // AssignText is used instead of SetText so that filling the target announces no change for its
    // code texts.
    target.m_preSearch->AssignText(m_preSearch->GetText());
    target.m_postSearch->AssignText(m_postSearch->GetText());
    target.m_externalVariables->AssignText(m_externalVariables->GetText());
}

void CElement::CopyKindInto(CElement& copy) const
{
    if (m_presetManager) {
        copy.m_baseElementType = m_baseElementType;
        // A manager works for one element, so the copy gets its own and takes over only the state.
        copy.m_presetManager = new CKeyValueManager(&copy);
        copy.m_presetManager->CopyStateFrom(*m_presetManager);
    }
}

void CElement::CollectReferences(TObj::CArray<CElementReference*>& references)
{
    // Addresses of the stored references are handed out, not copies, so a caller can redirect them
    // in place. Use them before the record lists change.
    for (CRelation& relation : m_relations->Records()) references.Add(&relation.Reference);
    for (CElementReference& reference : m_excluded->Records()) references.Add(&reference);
    // Added even if no nearest element is set, so callers have to accept a null target, as
    // WillLoseReferences does.
    references.Add(&m_nearest.Element);
    m_params.CollectReferences(references);
    if (m_presetManager) m_presetManager->CollectReferences(references);
}

bool CElement::IsInFullName() const
{
    return !IsAlternative();
}

CUnicodeString CElement::GetDefaultName() const
{
    // The header and footer roles win over the type: an AND group used as a header is named
    // Header, not Group.
    if (IsHeaderElement()) return u"Header";
    if (IsFooterElement()) return u"Footer";
    // Checked before the table, where a key-value element would be found as ET_And and named
    // Group.
    if (m_baseElementType == 1) return u"KeyValue";
    for (const auto& entry : DefaultNames)
        if (entry.Type == m_elementType) return entry.Name;
    return u"Element";
}

void CElement::CollectErrors(CErrorList& errors) const
{
    CModelObject::CollectErrors(errors);
    // Repeatable groups and key-value elements are left out of this warning.
    if (IsCompound() && GetElementType() != ET_Repeatable && !m_presetManager && ItemList().Size() == 0)
        errors.Add(new CModelError(TObj::CError("ERR_KVT_EMPTY_GROUP").SubstParam(GetName()), ES_Warning));
}

CElement* CElement::Alternative() const
{
    // Climbs until the parent is the template. If group B stands in root A and element C in B, all
    // three give A. A chain that ends without a template gives null.
    const CModelObject* object = this;
    while (object->Parent() && !dynamic_cast<const CTemplate*>(object->Parent())) object = object->Parent();
    if (!object->Parent()) return nullptr;
    return const_cast<CElement*>(dynamic_cast<const CElement*>(object));
}

bool CElement::IsAlternative() const
{
    return Parent() && dynamic_cast<const CTemplate*>(Parent());
}

TObj::CArray<CElement*> CElement::RepeatableAncestors() const
{
    TObj::CArray<CElement*> groups;
    // The walk goes from the inside out and stops at the first object that is not an element.
    // Inserting at 0 reverses it: for group R2 inside R1 it meets R2 first, and the result is R1,
    // R2.
    for (const CModelObject* object = this; object && object->GetType() == TOT_Element; object = object->Parent()) {
        auto* element = static_cast<const CElement*>(dynamic_cast<const CElement*>(object));
        if (element && element->GetElementType() == ET_Repeatable) groups.InsertAt(0, const_cast<CElement*>(element));
    }
    return groups;
}

bool CElement::IsCompound() const
{
    return m_elementType == ET_And || m_elementType == ET_Or || m_elementType == ET_FirstFound ||
           m_elementType == ET_Repeatable;
}

void CElement::MakeKeyValuePreset()
{
    // The element must be empty, because CreateParts supplies the key and value parts itself.
    TOBJ_PRESUME(m_elementType == ET_And && !m_presetManager && ItemList().Size() == 0);
    m_baseElementType = 1;
    m_presetManager = new CKeyValueManager(this);
    m_presetManager->CreateParts();
}

void CElement::AttachKeyValuePreset()
{
    // Existing items are allowed here, unlike in MakeKeyValuePreset, and no parts are created.
    TOBJ_PRESUME(m_elementType == ET_And && !m_presetManager);
    m_baseElementType = 1;
    m_presetManager = new CKeyValueManager(this);
}

TObj::CPtr<CElement> CreateSubElementOf(CModelObject* owner, int first, int elementType, bool labeled,
    const CUnicodeString& name, int index)
{
    TOBJ_PRESUME(owner != nullptr && first >= 0);
    CChangeScope scope(owner);
    TObj::CPtr<CElement> element = CreateElement(elementType);
    if (labeled) {
        // Only an AND element can be labeled, as the key-value preset is built on that type.
        TOBJ_PRESUME(elementType == ET_And);
        element->MakeKeyValuePreset();
    }
    // In a first-found group a new part starts as optional instead of the default EP_Required.
    if (auto* parent = dynamic_cast<CElement*>(owner); parent && parent->GetElementType() == ET_FirstFound)
        element->SetPurpose(EP_Optional);
    // The index counts sub-elements and is shifted to the owner's items: with `first` 2, index 1
    // becomes item 3. A negative index is passed as -1 without the shift.
    owner->InsertItem(index < 0 ? -1 : first + index, element);
    // Named last: the default name depends on the preset made above, and the name must be unique
    // at the element's new place.
    element->SetName(element->GetUniqueName(name.IsEmpty() ? element->GetDefaultName() : name));
    return element;
}

void MoveSubElementTo(CModelObject* owner, int first, IElement* element, int index)
{
    auto* moved = dynamic_cast<CElement*>(element);
    TOBJ_PRESUME(owner != nullptr && moved != nullptr && !moved->IsDeleted());
    // An element stays within its template and cannot be put below itself, which would close the
    // tree into a loop.
    TOBJ_PRESUME(moved->OwningTemplate() == owner->OwningTemplate() && !owner->IsWithin(moved));
    CChangeScope scope(owner);
    owner->MoveItem(index < 0 ? -1 : first + index, moved);
    // The old name may already be taken at the new place.
    moved->SetName(moved->GetUniqueName(moved->GetName()));
}

TObj::CPtr<CElement> CopySubElementTo(CModelObject* owner, int first, IElement* element, int index)
{
    auto* original = dynamic_cast<CElement*>(element);
    TOBJ_PRESUME(owner != nullptr && original != nullptr && !original->IsDeleted());
    CChangeScope scope(owner);
    TObj::CPtr<CElement> copy = TObj::CheckedCast<CElement>(original->Clone());
    // After cloning, a reference from one copied part to another still names the original part.
    // Passing the original and the copy together allows it to be redirected to the counterpart,
    // before the copy joins the owner.
    RemapCopiedReferences(original, copy);
    owner->InsertItem(index < 0 ? -1 : first + index, copy);
    copy->SetName(copy->GetUniqueName(copy->GetName()));
    return copy;
}
