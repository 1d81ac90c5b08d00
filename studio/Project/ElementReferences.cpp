/*
 * Collects and displays the references between one block or element and the other objects of its
 * layout, in one direction per presentation. A cache either reuses the presentation of the chosen
 * object or builds one, then attaches it to its tree view. Building scans code sections and
 * settings and makes one root per object on the other side; a root gathers its settings references
 * as it joins the presentation, and code references are hung on it afterwards. Items hold a record
 * of what was found, so they can be checked later against the current state of the referring
 * object. Building comes before attaching, and detaching empties the view.
 */
#include "Project/ElementReferences.h"

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CObjectTreePres.h"
#include "Project/EngineAccess.h"
#include "Project/ObjectsTreeRules.h"
#include "Project/RelationFormats.h"
#include "Project/RepeatableElementSupport.h"
#include "Project/TemplateObjectIcons.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

CUnicodeString fullNameOf(const ITemplateObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

bool isBlockOrElement(const ITemplateObject* object)
{
    const int type = object->GetType();
    return type == TOT_Block || type == TOT_Element;
}

// The one test for a nearest condition that counts as a reference, used when collecting,
// constructing and rechecking. An absent or disabled condition, or one of another kind, gives
// false, so callers may read the element after a true result.
bool nearestNamesElement(const CNearestCondition* condition)
{
    return condition != nullptr && condition->Enabled && condition->Kind == NK_Element;
}

// Sets only the target and the page. The other fields keep their defaults, such as -1 for the
// alternative, and the caller fills in those its target uses.
CReferenceNavigation navigationTo(CReferenceNavigation::TTarget target, TTemplateObjectPageKind page)
{
    CReferenceNavigation navigation;
    navigation.Target = target;
    navigation.Page = page;
    return navigation;
}

// Both flags must hold: a footer that is not searched for, or is found by other means, refers to
// no element.
bool footerByElement(const ITableElement* table) { return table->GetSearchFooter() && table->GetIsFooterElement(); }

// Whether `table` is a table element that fills the table block `block`.
bool isTableElementOf(const ITemplateObject* table, const ITemplateObject* block)
{
    // The element type is tested before the conversion to a table element, so any object may be
    // passed in, blocks included.
    if (table->GetType() != TOT_Element || EngineObjectAs<const IElement>(table)->GetElementType() != ET_Table) return false;
    const IBlock* filled = EngineObjectAs<const ITableElement>(table)->GetTableBlock();
    // The cast brings both sides to the same pointer type, so the comparison tells whether they
    // are the same object.
    return filled != nullptr && dynamic_cast<const ITemplateObject*>(filled) == block;
}

// An object without a collection of items is simply a leaf, and empty slots are skipped. The
// recursive walks below rely on this to end, and need no null checks of their own.
template <class TVisit>
void forEachItem(const ITemplateObject* object, TVisit visit)
{
    ITemplateObjects* items = object->GetItems();
    if (items == nullptr) return;
    for (int i = 0; i < items->GetCount(); i++)
        if (ITemplateObject* item = items->GetItem(i)) visit(item);
}

// Every descendant of `object`, depth first, before `object` itself.
void collectHiddenParts(const CObjectTreePres& tree, ITemplateObject* top, ITemplateObject* object, CArray<ITemplateObject*>& parts)
{
    // The descent goes on through items that have nodes of their own, but nothing below those is
    // added, because its nearest presented ancestor is no longer `top`. With top G holding x
    // without a node and P with one, x is added, while P and a nodeless z under P are not. `top`
    // itself is left to the caller.
    forEachItem(object, [&](ITemplateObject* item) {
        if (FindPresentedAncestor(tree, item) == top) parts.Add(item);
        collectHiddenParts(tree, top, item, parts);
    });
}

} // namespace

// ---- Shared functions ----

bool CanBrowseObject(const CObjectTreePres& tree, const ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    return isBlockOrElement(object) && tree.FindPresentation(object) != nullptr;
}

ITemplateObject* FindPresentedAncestor(const CObjectTreePres& tree, ITemplateObject* object)
{
    // The search begins with the object itself, so an object with a node is its own answer. A null
    // object skips the loop and gives null.
    for (; object != nullptr; object = object->GetParent())
        if (tree.FindPresentation(object) != nullptr) return object;
    return nullptr;
}

ITemplate* GetTemplateOf(const ITemplateObject* object)
{
    ITemplateObject* layout = object != nullptr ? object->GetTemplate() : nullptr;
    return EngineObjectAs<ITemplate>(layout);
}

ICodeSectionSupport* GetCodeSection(ITemplateObject* object, int kind, int alternative)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    switch (object->GetType()) {
    case TOT_Element: {
        auto* element = EngineObjectAs<IElement>(object);
        const bool repeatable = element->GetElementType() == ET_Repeatable;
        switch (kind) {
        case SSK_PreSearch: return element->GetPreSearchCode();
        case SSK_PostSearch: return element->GetPostSearchCode();
        case SSK_PreSearchForAllInstances:
            // Only a repeatable element has code for all instances. Asking any other element for
            // it is allowed and gives null.
            return repeatable ? EngineObjectAs<IRepeatableElement>(object)->GetPreSearchCodeForAllInstances() : nullptr;
        case SSK_PostSearchForAllInstances:
            return repeatable ? EngineObjectAs<IRepeatableElement>(object)->GetPostSearchCodeForAllInstances() : nullptr;
        }
        // Each case above returns, so only a kind that elements do not have, such as the region
        // expression, gets here.
        TOBJ_INTERNAL_ERROR();
    }
    case TOT_Block: {
        // The index is checked before the kind, so a block needs a valid alternative whatever kind
        // is asked for. With three alternatives 0 to 2 pass, and the -1 used for elements is an
        // internal error.
        if (alternative < 0 || alternative >= GetTemplateOf(object)->GetAlternativeCount()) TOBJ_INTERNAL_ERROR();
        if (kind != SSK_RegionExpression) return nullptr;
        IBlockAlternativeSource* source = EngineObjectAs<IBlock>(object)->GetAlternativeSource(alternative);
        return source != nullptr ? source->GetRegionExpression() : nullptr;
    }
    }
    return nullptr;
}

CArray<CCodeSectionDescriptor> GetCodeSections(ITemplateObject* object)
{
    CArray<CCodeSectionDescriptor> sections;
    auto add = [&](int kind, int alternative) {
        ICodeSectionSupport* section = GetCodeSection(object, kind, alternative);
        // Sections are requested here only where the object's type and settings call for them, so
        // null means a broken model and not an absent section.
        if (section == nullptr) TOBJ_INTERNAL_ERROR();
        sections.Add({section, alternative, kind});
    };
    switch (object->GetType()) {
    case TOT_Element:
        add(SSK_PreSearch, -1);
        add(SSK_PostSearch, -1);
        if (EngineObjectAs<IElement>(object)->GetElementType() == ET_Repeatable) {
            add(SSK_PreSearchForAllInstances, -1);
            add(SSK_PostSearchForAllInstances, -1);
        }
        break;
    case TOT_Block: {
        auto* block = EngineObjectAs<IBlock>(object);
        const int count = GetTemplateOf(object)->GetAlternativeCount();
        for (int i = 0; i < count; i++) {
            const IBlockAlternativeSource* source = block->GetAlternativeSource(i);
            // An alternative whose region comes from a source element is left to the settings
            // scan. The descriptor keeps the index among all alternatives: if the second of three
            // uses a source element, the sections returned carry 0 and 2.
            if (source != nullptr && !source->IsSourceElementUsed()) add(SSK_RegionExpression, i);
        }
        break;
    }
    default: TOBJ_INTERNAL_ERROR();
    }
    return sections;
}

// ---- Items ----

CElementBrowserReferenceItem::CElementBrowserReferenceItem(ITemplateObject* referring, ITemplateObject* referenced)
    : m_referring(referring), m_referenced(referenced)
{
    if (referring == nullptr || referenced == nullptr) TOBJ_INTERNAL_ERROR();
}

CTreeItem* CElementBrowserReferenceItem::GetParent() const { return m_root; }

void CElementBrowserReferenceItem::AttachTo(CElementBrowserReferenceRoot* root)
{
    // An item belongs to one root for life. The root is stored as a plain pointer, while the
    // root's list holds the item through a counted one, so the two do not keep each other alive.
    if (root == nullptr || m_root != nullptr) TOBJ_INTERNAL_ERROR();
    // Set before the item is added, because AddItem may pass the item straight to a view, and
    // GetParent must already name the root by then.
    m_root = root;
    root->AddItem(this);
}

bool CElementBrowserReferenceItem::CheckValidity(CUnicodeString& message) const
{
    // Deletion is checked before IsValid, since IsValid reads the settings or code of the
    // referring object. `message` is written only when the result is false.
    for (const ITemplateObject* side : {m_referring.Ptr(), m_referenced.Ptr()})
        if (side->IsDeleted()) {
            message = CMessage("MSG_SH_OBJECT_IS_DELETED").SubstParam(fullNameOf(side));
            return false;
        }
    if (IsValid()) return true;
    message = CMessage("MSG_SH_REFERENCE_NOT_EXIST").SubstParam(GetText());
    return false;
}

CElementRelationReference::CElementRelationReference(ITemplateObject* element, const CRelation& relation)
    : CElementBrowserReferenceItem(element, relation.Reference.Element), m_relation(relation)
{
}

CUnicodeString CElementRelationReference::GetText() const { return FormatRelation(m_relation); }

bool CElementRelationReference::IsValid() const
{
    // The stored copy is looked for by content and not by position, so reordering the relations
    // leaves the item valid, while editing the relation makes it out of date.
    IRelations* relations = EngineObjectAs<IElement>(GetReferringObject())->GetRelations();
    for (int i = 0; i < relations->GetCount(); i++)
        if (const CRelation* relation = relations->GetAt(i); relation != nullptr && IsSameRelation(*relation, m_relation)) return true;
    return false;
}

CReferenceNavigation CElementRelationReference::GetNavigation() const
{
    CReferenceNavigation navigation = navigationTo(CReferenceNavigation::Relation, PK_Relations);
    // The page receives the recorded relation itself, as no index into the list is kept.
    navigation.StoredRelation = m_relation;
    return navigation;
}

CElementNearestReference::CElementNearestReference(ITemplateObject* element, const CNearestCondition& condition)
    : CElementBrowserReferenceItem(element, condition.Element.Element), m_reference(condition.Element)
{
    if (!nearestNamesElement(&condition)) TOBJ_INTERNAL_ERROR();
}

CUnicodeString CElementNearestReference::GetText() const
{
    return CMessage("MSG_SH_REFERENCE_BROWSER_NEAREST").SubstParam(FormatElementReference(m_reference));
}

bool CElementNearestReference::IsValid() const
{
    const CNearestCondition* condition = EngineObjectAs<IElement>(GetReferringObject())->GetNearestCondition();
    // Switching the condition off or changing its kind ends the reference, even if the element
    // stored in it is still the same one.
    return nearestNamesElement(condition) && condition->Element == m_reference;
}

CReferenceNavigation CElementNearestReference::GetNavigation() const
{
    return navigationTo(CReferenceNavigation::Nearest, PK_Relations);
}

CTableFooterHypReference::CTableFooterHypReference(ITemplateObject* table, const CElementReference& footer)
    : CElementBrowserReferenceItem(table, footer.Element), m_reference(footer)
{
    if (!footerByElement(EngineObjectAs<ITableElement>(table))) TOBJ_INTERNAL_ERROR();
}

CUnicodeString CTableFooterHypReference::GetText() const
{
    return CMessage("MSG_SH_REFERENCE_BROWSER_TABLEFOOTER").SubstParam(FormatElementReference(m_reference));
}

bool CTableFooterHypReference::IsValid() const
{
    const auto* table = EngineObjectAs<ITableElement>(GetReferringObject());
    // As with the nearest condition, the settings that make the footer element count are tested
    // before the element is compared.
    return footerByElement(table) && table->GetFooterElement() == m_reference;
}

CReferenceNavigation CTableFooterHypReference::GetNavigation() const
{
    return navigationTo(CReferenceNavigation::TableFooter, PK_TableFooter);
}

CElementExcludedReference::CElementExcludedReference(ITemplateObject* element, const CElementReference& entry)
    : CElementBrowserReferenceItem(element, entry.Element), m_reference(entry)
{
}

CUnicodeString CElementExcludedReference::GetText() const
{
    return CMessage("MSG_SH_REFERENCE_BROWSER_EXCLUDE").SubstParam(FormatElementReference(m_reference));
}

bool CElementExcludedReference::IsValid() const
{
    IElementReferences* excluded = EngineObjectAs<IElement>(GetReferringObject())->GetExcludedElements();
    for (int i = 0; i < excluded->GetCount(); i++)
        if (const CElementReference* entry = excluded->GetAt(i); entry != nullptr && *entry == m_reference) return true;
    return false;
}

CReferenceNavigation CElementExcludedReference::GetNavigation() const
{
    CReferenceNavigation navigation = navigationTo(CReferenceNavigation::Exclude, PK_SearchConstraints);
    // The full entry is passed on so that the page can find the matching line among the
    // exclusions.
    navigation.StoredReference = m_reference;
    return navigation;
}

// The caller gives no alternative: it is derived from the source element, whose top-level element
// is the layout alternative that contains it.
CSourceHypothesisReference::CSourceHypothesisReference(ITemplateObject* block, const CElementReference& source)
    : CElementBrowserReferenceItem(block, source.Element), m_reference(source),
      m_alternative(GetTopLevelElement(source.Element))
{
    if (!m_alternative) TOBJ_INTERNAL_ERROR();
}

CUnicodeString CSourceHypothesisReference::GetText() const
{
    return CMessage("MSG_SH_REFERENCE_BROWSER_SOURCE_HYPOTHESIS")
        .SubstParam(fullNameOf(m_alternative), FormatElementReference(m_reference));
}

// The alternative is remembered as an object and its index is worked out at each call, because the
// index may shift. If it was at 2 and the one at 0 is removed, the result becomes 1.
int CSourceHypothesisReference::alternativeIndex() const
{
    const ITemplate* layout = GetTemplateOf(GetReferringObject());
    for (int i = 0; i < layout->GetAlternativeCount(); i++)
        if (layout->GetAlternative(i) == m_alternative.Ptr()) return i;
    return -1;
}

bool CSourceHypothesisReference::IsValid() const
{
    const int index = alternativeIndex();
    if (index < 0) return false;
    const IBlockAlternativeSource* source = EngineObjectAs<IBlock>(GetReferringObject())->GetAlternativeSource(index);
    // The slot must still use a source element and hold the recorded one. A block that went over
    // to a region expression for this alternative no longer has the reference.
    return source != nullptr && source->IsSourceElementUsed() && source->GetSourceElement() == m_reference;
}

CReferenceNavigation CSourceHypothesisReference::GetNavigation() const
{
    CReferenceNavigation navigation = navigationTo(CReferenceNavigation::SourceHypothesis, PK_Block);
    navigation.Alternative = alternativeIndex();
    // A page cannot be opened for an alternative that has left the template, so this is to be
    // called only while the reference is valid.
    if (navigation.Alternative < 0) TOBJ_INTERNAL_ERROR();
    return navigation;
}

CTableBlockReference::CTableBlockReference(ITemplateObject* table, ITemplateObject* tableBlock)
    : CElementBrowserReferenceItem(table, tableBlock)
{
}

CUnicodeString CTableBlockReference::GetText() const
{
    return CMessage("MSG_SH_REFERENCE_TABLE_BLOCK").SubstParam(fullNameOf(GetReferencedObject()));
}

bool CTableBlockReference::IsValid() const
{
    const IBlock* block = EngineObjectAs<ITableElement>(GetReferringObject())->GetTableBlock();
    return block != nullptr && dynamic_cast<const ITemplateObject*>(block) == GetReferencedObject();
}

CReferenceNavigation CTableBlockReference::GetNavigation() const
{
    return navigationTo(CReferenceNavigation::TableBlock, PK_TableColumns);
}

namespace {
// Serves the constructor below: the base class is initialized first and needs the owner, so a
// missing section has to be caught here, before the constructor body runs.
ITemplateObject* ownerOf(const CCodeSectionDescriptor& section)
{
    if (!section.Section) TOBJ_INTERNAL_ERROR();
    return section.Section->GetOwner();
}
} // namespace

CCodeSectionReference::CCodeSectionReference(const CCodeSectionDescriptor& section, ITemplateObject* referenced, int offset)
    : CElementBrowserReferenceItem(ownerOf(section), referenced), m_kind(section.Kind), m_alternative(section.Alternative),
      m_offset(offset), m_caption(section.Section->GetCaption())
{
    // The offset must point at a character: a text of length 10 accepts 0 to 9, and an empty text
    // accepts none.
    if (offset < 0 || offset >= section.Section->GetText().Length()) TOBJ_INTERNAL_ERROR();
    if (m_kind == SSK_RegionExpression &&
        (m_alternative < 0 || m_alternative >= GetTemplateOf(GetReferringObject())->GetAlternativeCount()))
        TOBJ_INTERNAL_ERROR();
}

// Parses the current text again from the recorded offset and looks for the referenced object among
// the names found. The wording around the name may change freely, and a mention that lies wholly
// before the offset does not count.
bool CCodeSectionReference::IsValid() const
{
    ICodeSectionSupport* section = GetCodeSection(GetReferringObject(), m_kind, m_alternative);
    if (section == nullptr) TOBJ_INTERNAL_ERROR();
    const CUnicodeString text = section->GetText();
    // The text may have become shorter since: what is left after the offset is all there is.
    CPtr<ICodeParseResult> result = section->Parse(text.Mid(std::min(m_offset, text.Length())));
    if (!result) TOBJ_INTERNAL_ERROR();
    const CPtr<ITemplateObjects> named = result->GetReferencedObjects();
    for (int i = 0; named != nullptr && i < named->GetCount(); i++)
        if (named->GetItem(i) == GetReferencedObject()) return true;
    return false;
}

CReferenceNavigation CCodeSectionReference::GetNavigation() const
{
    // The last branch serves both kinds of code for all instances, which share one page.
    const TTemplateObjectPageKind page = m_kind == SSK_RegionExpression                         ? PK_Block
                                         : m_kind == SSK_PreSearch || m_kind == SSK_PostSearch ? PK_Advanced
                                                                                               : PK_AdvancedForAllInstances;
    CReferenceNavigation navigation = navigationTo(CReferenceNavigation::CodeSection, page);
    navigation.CodeKind = m_kind;
    navigation.Alternative = m_alternative;
    navigation.Offset = m_offset;
    return navigation;
}

// ---- Roots ----

CElementBrowserReferenceRoot::CElementBrowserReferenceRoot(ITemplateObject* object) : m_object(object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
}

CUnicodeString CElementBrowserReferenceRoot::GetText() const { return fullNameOf(m_object); }

int CElementBrowserReferenceRoot::GetImage() const { return GetTemplateObjectIconIndex(m_object); }

CTreeItem* CElementBrowserReferenceRoot::GetChild(int index) const
{
    // An index outside the list gives null instead of an error, unlike GetItem, which indexes the
    // list directly.
    return index >= 0 && index < m_items.Size() ? m_items[index].Ptr() : nullptr;
}

void CElementBrowserReferenceRoot::AddItem(CElementBrowserReferenceItem* item)
{
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    // Only the same item object is recognized as a repeat. Two separate items describing equal
    // references are both kept.
    for (const auto& held : m_items)
        if (held.Ptr() == item) return;
    m_items.Add(item);
    // A root already on show passes the new item on at once. While a presentation is being built
    // by the cache it has no view yet, and the rows are made later by InsertIntoTree.
    if (m_presentation != nullptr && m_presentation->GetView() != nullptr)
        m_presentation->GetView()->InsertItem(item, nullptr, false);
}

void CElementBrowserReferenceRoot::InsertIntoTree()
{
    IReferencesTreeView* view = m_presentation != nullptr ? m_presentation->GetView() : nullptr;
    if (view == nullptr) TOBJ_INTERNAL_ERROR();
    // The root's row has to exist before the items are inserted, since each of them names this
    // root as its parent.
    view->InsertRootItem(this);
    for (const auto& item : m_items) view->InsertItem(item, nullptr, false);
}

// The block is passed in and compared with the table's current one, so an item cannot be recorded
// for a link that does not exist.
void CElementBrowserReferenceRoot::AddTableBlockReference(ITemplateObject* table, ITemplateObject* tableBlock)
{
    const IBlock* block = EngineObjectAs<ITableElement>(table)->GetTableBlock();
    if (tableBlock == nullptr || block == nullptr || dynamic_cast<const ITemplateObject*>(block) != tableBlock)
        TOBJ_INTERNAL_ERROR();
    CPtr<CElementBrowserReferenceItem> item = new CTableBlockReference(table, tableBlock);
    item->AttachTo(this);
}

// The direction decides the roles: when browsing what the object refers to, the browsed object is
// the referring side and this root the referenced one; otherwise they are swapped. What follows
// works on the two roles and no longer depends on the direction.
void CElementBrowserReferenceRoot::AttachTo(CElementBrowserReferencesPres* presentation)
{
    if (presentation == nullptr || m_presentation != nullptr) TOBJ_INTERNAL_ERROR();
    m_presentation = presentation;
    ITemplateObject* browsed = presentation->GetObject();
    ITemplateObject* referring = presentation->IsFrom() ? browsed : m_object.Ptr();
    ITemplateObject* referenced = presentation->IsFrom() ? m_object.Ptr() : browsed;
    switch (referenced->GetType()) {
    case TOT_Block:
        // Settings refer to a block only as the table block a table element fills; a block named
        // in code has no such reference, and its root holds the code items alone.
        if (isTableElementOf(referring, referenced)) AddTableBlockReference(referring, referenced);
        break;
    case TOT_Element: {
        CArray<ITemplateObject*> elements;
        // References to parts without a node are shown at the nearest object that has one. If
        // group G has a node and its child x has none, a relation to x is listed with G, and its
        // item still names x. Items for the hidden parts come first, those for the element itself
        // last.
        collectHiddenParts(presentation->GetTree(), referenced, referenced, elements);
        elements.Add(referenced);
        for (ITemplateObject* element : elements) collect(referring, element);
        break;
    }
    default: TOBJ_INTERNAL_ERROR();
    }
    // The root joins the presentation only after its settings items are collected, so a
    // presentation already on show inserts it together with them.
    presentation->AddRoot(this);
}

// Adds an item for each setting of `referring` that names exactly `element`. Ancestors and
// children are not considered here; the caller repeats the call for every hidden part. A pair with
// no such settings, for instance one linked only by code, adds nothing.
void CElementBrowserReferenceRoot::collect(ITemplateObject* referring, ITemplateObject* element)
{
    auto attach = [this](CElementBrowserReferenceItem* made) {
        // The counted pointer holds the new item until the root's list has taken it, and frees it
        // if attaching fails.
        CPtr<CElementBrowserReferenceItem> item = made;
        item->AttachTo(this);
    };
    if (referring->GetType() == TOT_Element) {
        auto* source = EngineObjectAs<IElement>(referring);
        IRelations* relations = source->GetRelations();
        for (int i = 0; relations != nullptr && i < relations->GetCount(); i++) {
            const CRelation* relation = relations->GetAt(i);
            if (relation == nullptr) TOBJ_INTERNAL_ERROR();
            // Several relations to the same element give one item each, as each is edited
            // separately.
            if (relation->Reference.Element.Ptr() == element) attach(new CElementRelationReference(referring, *relation));
        }
        const CNearestCondition* nearest = source->GetNearestCondition();
        if (nearestNamesElement(nearest) && nearest->Element.Element.Ptr() == element)
            attach(new CElementNearestReference(referring, *nearest));
        IElementReferences* excluded = source->GetExcludedElements();
        for (int i = 0; excluded != nullptr && i < excluded->GetCount(); i++) {
            const CElementReference* entry = excluded->GetAt(i);
            if (entry == nullptr) TOBJ_INTERNAL_ERROR();
            if (entry->Element.Ptr() == element) attach(new CElementExcludedReference(referring, *entry));
        }
        if (source->GetElementType() == ET_Table) {
            const auto* table = EngineObjectAs<ITableElement>(referring);
            if (footerByElement(table)) {
                const CElementReference footer = table->GetFooterElement();
                if (footer.Element.Ptr() == element) attach(new CTableFooterHypReference(referring, footer));
            }
        }
    } else if (referring->GetType() == TOT_Block) {
        const auto* block = EngineObjectAs<IBlock>(referring);
        const int count = GetTemplateOf(referring)->GetAlternativeCount();
        // One source element may be set per alternative, so each alternative is examined. The
        // index is not handed to the item, which finds its alternative from the source element.
        for (int i = 0; i < count; i++) {
            const IBlockAlternativeSource* source = block->GetAlternativeSource(i);
            if (source == nullptr || !source->IsSourceElementUsed()) continue;
            const CElementReference reference = source->GetSourceElement();
            if (reference.Element.Ptr() == element) attach(new CSourceHypothesisReference(referring, reference));
        }
    }
}

// ---- The presentation ----

CElementBrowserReferencesPres::CElementBrowserReferencesPres(const CObjectTreePres* tree, ITemplateObject* object, bool from)
    : m_tree(tree), m_object(object), m_from(from)
{
    if (tree == nullptr || object == nullptr || !isBlockOrElement(object)) TOBJ_INTERNAL_ERROR();
}

CElementBrowserReferenceRoot* CElementBrowserReferencesPres::FindOrCreateRoot(ITemplateObject* object)
{
    // There is one root per object, so code and settings references to the same object meet under
    // it, whichever scan comes first.
    for (const auto& root : m_roots)
        if (root->GetObject() == object) return root;
    CPtr<CElementBrowserReferenceRoot> root = new CElementBrowserReferenceRoot(object);
    // Attaching also stores the root in `m_roots`. That keeps it alive after the local pointer is
    // gone, so the plain pointer returned stays usable.
    root->AttachTo(this);
    return root;
}

void CElementBrowserReferencesPres::AddRoot(CElementBrowserReferenceRoot* root)
{
    // A root must be attached to this presentation first; it is normally added by its own AttachTo
    // and not directly.
    if (root == nullptr || root->GetPresentation() != this) TOBJ_INTERNAL_ERROR();
    for (const auto& held : m_roots)
        if (held.Ptr() == root) TOBJ_INTERNAL_ERROR();
    m_roots.Add(root);
    // Without a view nothing is shown now, and Attach inserts all the roots later.
    if (m_view != nullptr) root->InsertIntoTree();
}

void CElementBrowserReferencesPres::Attach(IReferencesTreeView* view, bool viewDirection)
{
    // The caller states the direction of its view, which guards against filling the pane of the
    // opposite direction.
    if (view == nullptr || viewDirection != m_from) TOBJ_INTERNAL_ERROR();
    if (m_view == view) return;
    // Leaves and empties the view used before. The new view is not cleared here, so whatever
    // another presentation shows in it must be detached beforehand.
    Detach();
    m_view = view;
    for (const auto& root : m_roots) root->InsertIntoTree();
}

void CElementBrowserReferencesPres::Detach()
{
    if (m_view == nullptr) return;
    // Only the rows go. The roots and their items stay, so the presentation can be attached again
    // without a new scan.
    m_view->ClearRows();
    m_view = nullptr;
}

void CElementBrowserReferencesPres::collectCodeReferences(const CCodeSectionDescriptor& section)
{
    const CUnicodeString text = section.Section->GetText();
    CPtr<ICodeParseResult> result = section.Section->Parse(text);
    if (!result) TOBJ_INTERNAL_ERROR();
    // The first mention of each named block or element, in code order.
    CArray<ITemplateObject*> named;
    const CPtr<ITemplateObjects> objects = result->GetReferencedObjects();
    for (int i = 0; objects != nullptr && i < objects->GetCount(); i++) {
        ITemplateObject* object = objects->GetItem(i);
        if (object == nullptr) TOBJ_INTERNAL_ERROR();
        // A name repeated in one section gives a single item, while the same name in another
        // section gives its own.
        if (isBlockOrElement(object) && !named.Has(object)) named.Add(object);
    }
    // A section without text names nothing, so the offset 0 is always inside the text here.
    for (ITemplateObject* object : named) {
        ITemplateObject* presented = FindPresentedAncestor(*m_tree, object);
        CElementBrowserReferenceRoot* root = nullptr;
        if (m_from) {
            // A named object with no node on itself or above it has no place in the browser and is
            // passed over.
            if (presented == nullptr) continue;
            root = FindOrCreateRoot(presented);
        } else {
            // Code that names a hidden part of the browsed object counts as referring to it. The
            // item records the part, and the root is the object that owns the code.
            if (presented != m_object.Ptr()) continue;
            root = FindOrCreateRoot(section.Section->GetOwner());
        }
        CPtr<CElementBrowserReferenceItem> item = new CCodeSectionReference(section, object, 0);
        item->AttachTo(root);
    }
}

void CElementBrowserReferencesPres::collectSettingsReferences(ITemplateObject* object)
{
    const CPtr<ITemplateObjects> referenced = object->GetReferencedObjects();
    for (int i = 0; referenced != nullptr && i < referenced->GetCount(); i++) {
        ITemplateObject* target = referenced->GetItem(i);
        if (target != nullptr && FindPresentedAncestor(*m_tree, target) == m_object.Ptr()) {
            // One match is enough to stop: attaching a new root collects every settings reference
            // between the two objects in one go. If the code scan already made the root, it is
            // found again and nothing is added twice.
            FindOrCreateRoot(object);
            return;
        }
    }
}

void CElementBrowserReferencesPres::walk(ITemplateObject* object)
{
    // The check also protects GetCodeSections, which accepts only blocks and elements. Objects
    // that fail it are not scanned themselves, but the walk still goes through them to their
    // children.
    if (CanBrowseObject(*m_tree, object)) {
        for (const CCodeSectionDescriptor& section : GetCodeSections(object)) collectCodeReferences(section);
        collectSettingsReferences(object);
    }
    forEachItem(object, [this](ITemplateObject* item) { walk(item); });
}

void CElementBrowserReferencesPres::walkTables(ITemplateObject* object)
{
    // Looks only for table elements filled by the browsed block; the table block item itself is
    // made when the root is attached.
    if (CanBrowseObject(*m_tree, object) && isTableElementOf(object, m_object)) FindOrCreateRoot(object);
    forEachItem(object, [this](ITemplateObject* item) { walkTables(item); });
}

void CElementBrowserReferencesPres::Build()
{
    if (!m_roots.IsEmpty()) TOBJ_INTERNAL_ERROR();
    if (m_from) {
        // Code comes before settings, which fixes the order of the roots: objects named in code
        // are first, then those known from settings alone. Within a root the settings items still
        // come first, because creating the root collects them.
        for (const CCodeSectionDescriptor& section : GetCodeSections(m_object)) collectCodeReferences(section);
        const CPtr<ITemplateObjects> referenced = m_object->GetReferencedObjects();
        for (int i = 0; referenced != nullptr && i < referenced->GetCount(); i++) {
            ITemplateObject* target = referenced->GetItem(i);
            if (target == nullptr || !isBlockOrElement(target)) continue;
            if (ITemplateObject* presented = FindPresentedAncestor(*m_tree, target)) FindOrCreateRoot(presented);
        }
        return;
    }
    ITemplate* layout = GetTemplateOf(m_object);
    if (m_object->GetType() == TOT_Element) {
        // Elements are searched only in the alternative that holds the browsed one, and this
        // includes the browsed element itself.
        walk(GetTopLevelElement(m_object));
        // In a classifier each class's layout stands alone: its blocks are not searched from here.
        if (dynamic_cast<const CClassificationTreePres*>(m_tree) == nullptr) walk(layout->GetBlocks());
        return;
    }
    // For this direction a block is sought only as a table block, so blocks of other types end up
    // with no roots. Tables in any alternative may use the block, hence the loop over all of them.
    if (EngineObjectAs<IBlock>(m_object.Ptr())->GetBlockType() != BT_Table) return;
    for (int i = 0; i < layout->GetAlternativeCount(); i++)
        if (ITemplateObject* alternative = layout->GetAlternative(i)) walkTables(alternative);
}

// ---- The cache of one tree ----

CElementBrowserReferencesCache::~CElementBrowserReferencesCache()
{
    // Detaching clears rows in the view, so the view has to outlive this cache.
    if (m_current) m_current->Detach();
}

void CElementBrowserReferencesCache::removeCached(const ITemplateObject* object)
{
    // Runs backwards so that a deletion does not shift the entries still to be checked.
    for (int i = m_cache.Size() - 1; i >= 0; i--)
        if (m_cache[i]->GetObject() == object) m_cache.DeleteAt(i);
}

void CElementBrowserReferencesCache::ShowReferencesOf(const CObjectTreePres* tree, ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    // Handled before the lookup, so a presentation cached while the object existed is not shown
    // again.
    if (object->IsDeleted()) {
        removeCached(object);
        Clear();
        return;
    }
    CPtr<CElementBrowserReferencesPres> presentation;
    // The lookup goes by object alone. A cached presentation is shown as it was collected, without
    // a new scan, so its items may have gone out of date; CheckValidity tells for each one.
    for (const auto& cached : m_cache)
        if (cached->GetObject() == object) presentation = cached;
    if (!presentation) {
        presentation = new CElementBrowserReferencesPres(tree, object, m_from);
        presentation->Build();
    }
    SetPresentation(presentation);
}

void CElementBrowserReferencesCache::SetPresentation(CElementBrowserReferencesPres* presentation)
{
    if (presentation == nullptr) TOBJ_INTERNAL_ERROR();
    if (m_current.Ptr() == presentation) return;
    // The old presentation must go first: both use the same view, and detaching later would wipe
    // the rows just inserted.
    if (m_current) m_current->Detach();
    m_current = presentation;
    presentation->Attach(m_view, m_from);
    // Removing and adding again moves the presentation to the newest place, and `m_current` keeps
    // it alive in between. With A B C D E cached, showing B gives A C D E B, and showing a new F
    // drops A.
    removeCached(presentation->GetObject());
    m_cache.Add(presentation);
    if (m_cache.Size() > Size) m_cache.DeleteAt(0);
}

void CElementBrowserReferencesCache::Clear()
{
    // Clears the rows even when there is no current presentation to do it.
    if (m_view != nullptr) m_view->ClearRows();
    if (m_current) {
        // The presentation is taken out of `m_current` first and held locally, so it lives until
        // its Detach is done. It may still be in the cache and be shown again from there.
        CPtr<CElementBrowserReferencesPres> current = std::move(m_current);
        current->Detach();
    }
}
