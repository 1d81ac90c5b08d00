/*
 * Decides which tree nodes may be dragged, dropped, renamed or given a context menu, and carries
 * out drops and renames. CanDrop answers without changing anything. Drop does not call it, so a
 * caller has to ask first; Drop raises internal errors only for some impossible combinations. A
 * drop turns the target and position into an index among the engine's items, changes the engine,
 * then moves or attaches the matching row, so both structures keep the same order. Nothing is
 * stored here between calls: clipboard, selection and repainting are reached through the host
 * passed in.
 */
#include "Project/ObjectsTreeRules.h"

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/Types.h"
#include "Project/PresentationWindows.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// The sum of the Windows message box flags 4 (Yes and No), 48 (exclamation) and 256 (second button
// the default).
const unsigned MB_QUESTION_FLAGS = 308; // Yes and No, exclamation, No the default
const unsigned MB_EXCLAMATION_OK = 48;
const int ANSWER_YES = 6;


// `from`, then each parent row up to (not including) the tree's root row, meets `node`.
bool walkUpMeets(const CTemplateObjectPres* from, const CTemplateObjectPres* node)
{
    // The root row has no parent and so ends the loop untested: asking for the root itself answers
    // false, as does a null `from`. With `from` equal to `node` below the root the answer is true
    // at once.
    for (const CTemplateObjectPres* row = from; row != nullptr && row->GetParentPres() != nullptr; row = row->GetParentPres())
        if (row == node) return true;
    return false;
}

bool isAlternative(const CTemplateObjectPres* node)
{
    // The type is tested on the row first; whether it is top-level comes from the engine's parent,
    // not from the row's place in the tree.
    return node->GetObjectType() == TOT_Element && IsTopLevelElement(node->GetObject());
}

bool isFooterRow(const CTemplateObjectPres* node)
{
    // Null counts as no footer, so a sibling lookup can be passed in unchecked.
    return node != nullptr && node->GetObjectType() == TOT_Element && node->IsFooterElement();
}

bool canDropElement(const CTemplateObjectPres* d, const CTemplateObjectPres* t, int position, bool copy)
{
    // A classifier's alternative can be copied elsewhere but never moved, whatever the target.
    if (isAlternative(d) && d->IsInClassifier() && !copy) return false;
    if (position == TDP_Into) {
        auto* compound = dynamic_cast<ICompoundElement*>(t->GetObject());
        if (compound == nullptr) return false;
        // A move into the dragged element itself or into one of its descendants would cut the
        // branch off from the tree. A copy leaves the source in place, so it skips this test.
        if (!copy && walkUpMeets(t, d)) return false;
        // A target with a conversion manager takes children only while its preset is applicable;
        // one without a manager takes them freely.
        const IPresetManager* preset = t->GetElement()->GetConversionManager();
        return preset == nullptr || preset->IsPresetApplicable();
    }
    const CTemplateObjectPres* parent = t->GetParentPres();
    if (parent != nullptr && parent->GetParentPres() == nullptr) {
        // Beside a top-level row the dragged element becomes an alternative.
        return d->GetElementType() == ET_And;
    }
    // Alternatives under a class have a parent row that is not the root, so the branch above
    // misses them; dropping beside them is refused here.
    if (isAlternative(t) && t->IsInClassifier()) return false;
    // The header stays first and a footer in the second row stays directly behind it. With rows
    // header, footer, X, a drop before or after the header and a drop before the footer are
    // refused, while one after the footer is allowed.
    if (t->IsHeaderElement()) {
        if (position == TDP_Before) return false;
        if (parent != nullptr && isFooterRow(parent->GetChildPres(1))) return false;
    }
    if (t->IsFooterElement() && position == TDP_Before) return false;
    // The walk starts at the parent, since that is where the element would land. Dropping beside
    // an own descendant is therefore refused for a move.
    return copy || !walkUpMeets(parent, d);
}

bool canDropBlock(const CTemplateObjectPres* d, const CTemplateObjectPres* t, int position, bool copy)
{
    const int type = d->GetBlockType();
    if (position == TDP_Into) {
        if (dynamic_cast<IBlocks*>(t->GetObject()) == nullptr) return false;
        if (!copy && walkUpMeets(t, d)) return false;
        // A checkmark group takes nothing but checkmarks; the same rule is repeated below for a
        // drop beside one of its members.
        if (t->GetObjectType() == TOT_Block && t->GetBlockType() == BT_CheckmarkGroup) return type == BT_Checkmark;
        return true;
    }
    // For a drop beside a block, the engine's parent decides, because that container receives the
    // block.
    ITemplateObject* engineParent = t->GetObject()->GetParent();
    if (dynamic_cast<IBlocks*>(engineParent) == nullptr) return false;
    if (engineParent->GetType() == TOT_Block && EngineObjectAs<IBlock>(engineParent)->GetBlockType() == BT_CheckmarkGroup &&
        type != BT_Checkmark)
        return false;
    return copy || !walkUpMeets(t->GetParentPres(), d);
}

bool ask(const char* key, const CUnicodeString& first, const CUnicodeString& second = {})
{
    // Any answer but Yes, closing the box included, counts as a refusal.
    return TObj::MessageBoxW(CMessage(key).SubstParam(first, second), MB_QUESTION_FLAGS) == ANSWER_YES;
}

bool queryCloseBlockDialogs()
{
    // Without presentation windows there are no dialogs to close, so the operation may go on.
    IPresentationWindows* windows = GetPresentationWindows();
    return windows == nullptr || windows->QueryCloseBlockDialogs();
}

CUnicodeString templateNameOf(const CTemplateObjectPres* node)
{
    const ITemplateObject* layout = node->GetObject()->GetTemplate();
    return layout ? layout->GetName() : CUnicodeString();
}

// The index of the drop among the drop parent's engine items.
int dropIndex(const CTemplateObjectPres* dropParent, const CTemplateObjectPres* target, int position)
{
    // The classification tree's classes are those of its root class.
    const ITemplateObject* list = dropParent->GetObjectType() == TOT_ClassificationTree
                                      ? EngineObjectAs<ITemplateObject>(EngineObjectAs<const CClassificationNodePres>(dropParent)->GetClassificationNode())
                                      : dropParent->GetObject();
    const ITemplateObjects* items = list->GetItems();
    const int count = items ? items->GetCount() : 0;
    // An index is a gap between items: among A, B, C, before B is 1, after B is 2, and into their
    // container is 3, the end. In a move the dragged item is still in the list and is counted.
    if (position == TDP_Into) return count;
    for (int i = 0; i < count; i++)
        if (items->GetItem(i) == target->GetObject()) return position == TDP_After ? i + 1 : i;
    // The target has to be among the items of its own parent; reaching this point means the rows
    // and the engine's items no longer agree.
    TOBJ_INTERNAL_ERROR();
}

// The element that landed where a first-found group searches it is optional there; nothing
// else changes.
void makeOptionalInFirstFound(CTemplateObjectPres* landed)
{
    const CTemplateObjectPres* parent = landed->GetParentPres();
    if (parent != nullptr && parent->GetObjectType() == TOT_Element && parent->GetElementType() == ET_FirstFound)
        landed->GetElement()->SetPurpose(EP_Optional);
}

// Moves or copies an element; the node that landed, or null when the user gave up.
CTemplateObjectPres* dropElement(CTemplateObjectPres* d, CTemplateObjectPres* dropParent, int index, bool copy,
    IObjectsTreeDropHost& host)
{
    if (d->GetObjectType() != TOT_Element) TOBJ_INTERNAL_ERROR();
    const bool intoTemplate = dropParent->GetObjectType() == TOT_Template;
    auto* compound = EngineObjectAs<ICompoundElement>(dropParent->GetObject());
    IElement* element = d->GetElement();
    const bool alternative = isAlternative(d);
    const CUnicodeString name = d->GetObject()->GetName();
    // The template counts its alternatives, which follow its blocks container among its items.
    const int engineIndex = intoTemplate ? index - 1 : index;
    if (!copy) {
        // The questions run in this order and stop at the first refusal, before engine or tree has
        // changed. Block dialogs must close when an alternative is moved or created; the next two
        // questions concern an alternative that becomes an ordinary element; the last one warns of
        // references lost under the new parent.
        const bool goesOn = ((!intoTemplate && !alternative) || queryCloseBlockDialogs()) &&
                            (!alternative || intoTemplate || ask("MSG_SH_ROOT_ELEMENT_MOVE_REQUEST", name)) &&
                            (!alternative || intoTemplate || !(d->HasHeaderElement() || d->HasFooterElement()) ||
                                ask("MSG_SH_CONVERT_HEADER_FOOTER_ON_MOVE_COPY_REQUEST", name)) &&
                            (!element->WillLoseReferences(dropParent->GetObject()) ||
                                ask("MSG_SH_ELEMENT_MOVE_REFLOSS_REQUEST", name, templateNameOf(dropParent)));
        if (!goesOn) {
            host.ClearClipboard();
            return nullptr;
        }
        // With items blocks, A, B in a template, a drop after A has index 2: the engine gets 1,
        // counting alternatives only, while the row goes to 2. The engine goes first, so if it
        // throws, the row stays where it was.
        compound->MoveSubElement(element, engineIndex);
        d->MoveTo(dropParent, index);
        host.RefreshAlternativeMarks();
        host.SelectNode(d);
        return d;
    }
    if (intoTemplate && !queryCloseBlockDialogs()) return nullptr;
    if (alternative && !intoTemplate && (d->HasHeaderElement() || d->HasFooterElement()) &&
        !ask("MSG_SH_CONVERT_HEADER_FOOTER_ON_MOVE_COPY_REQUEST", name)) {
        host.ClearClipboard();
        return nullptr;
    }
    // Asked before CopySubElement, so a refusal leaves no half-made copy behind.
    if (element->WillLoseReferences(dropParent->GetObject()) &&
        !ask("MSG_SH_ELEMENT_COPY_REFLOSS_REQUEST", name, templateNameOf(dropParent)))
        return nullptr;
    IElement* created = compound->CopySubElement(element, engineIndex);
    CPtr<CTemplateObjectPres> node = new CElementPres(EngineObjectAs<ITemplateObject>(created));
    node->Attach(dropParent, index);
    host.RefreshAlternativeMarks();
    host.SelectNode(node);
    // The local pointer ends here, so the caller relies on the tree holding the node since Attach.
    return node;
}

// The class index of an engine drop index among a class's items (its layout comes first).
int classIndex(const CTemplateObjectPres* dropParent, int index)
{
    const auto* node = EngineObjectAs<const CClassificationNodePres>(dropParent);
    // With a layout in front, item index 1 is class 0 and item index 3 is class 2; without one the
    // two indexes are equal.
    return node->GetClassificationNode()->GetTemplate() != nullptr ? index - 1 : index;
}

} // namespace

namespace ObjectsTreeRules {

bool CanDrag(const CTemplateObjectPres* node)
{
    // Only these kinds can be picked up; containers such as the blocks row or the layout names row
    // stay where they are.
    switch (node->GetObjectType()) {
    case TOT_Block:
    case TOT_Element:
    case TOT_ClassificationNode:
    case TOT_PraxelName: return true;
    default: return false;
    }
}

bool CanHaveChildren(const CTemplateObjectPres* node)
{
    // Blocks answer by the interface their engine object implements, elements by their element
    // type. Kinds not named here count as able to have children.
    switch (node->GetObjectType()) {
    case TOT_Block: return dynamic_cast<IBlocks*>(node->GetObject()) != nullptr;
    case TOT_Element: {
        const int type = node->GetElementType();
        return type == ET_And || type == ET_Or || type == ET_FirstFound || type == ET_Repeatable;
    }
    case TOT_Blocks: return false;
    default: return true;
    }
}

bool CanEditLabel(const CTemplateObjectPres* node)
{
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    switch (node->GetObjectType()) {
    case TOT_Blocks:
    case TOT_ClassificationTree:
    case TOT_PraxelNames: return false;
    default: break;
    }
    // A node whose property sheet is open cannot be renamed in the tree; without presentation
    // windows no sheet can be open.
    const IPresentationWindows* windows = GetPresentationWindows();
    return windows == nullptr || !windows->HasPropertySheet(node);
}

int GetContextMenuId(const CTemplateObjectPres* node)
{
    // No selection gets the same menu as a template row.
    if (node == nullptr) return 169;
    switch (node->GetObjectType()) {
    case TOT_Block: return 246;
    case TOT_Element: return 337;
    case TOT_Blocks: return 156;
    case TOT_Template: return 169;
    case TOT_ClassificationTree: return 1044;
    case TOT_ClassificationNode: return 339;
    case TOT_PraxelName: return 340;
    case TOT_PraxelNames: return 1071;
    default: TOBJ_INTERNAL_ERROR();
    }
}

bool CanDrop(const CTemplateObjectPres* d, const CTemplateObjectPres* t, int position, bool copy)
{
    if (d == nullptr || t == nullptr) return false;
    const int type = d->GetObjectType();
    if (type == t->GetObjectType()) {
        switch (type) {
        // Layout names form a flat list, so they go before or after one another but not into one.
        case TOT_PraxelName: return position != TDP_Into;
        case TOT_Element: return canDropElement(d, t, position, copy);
        case TOT_Block: return canDropBlock(d, t, position, copy);
        // The walk starts at the target itself, so a class cannot be moved onto itself or beside
        // or into its own subclasses.
        case TOT_ClassificationNode: return copy || !walkUpMeets(t, d);
        default: return false;
        }
    }
    // Between different kinds only copying into is possible: a class into the classification tree,
    // or a required ET_And element into a template, where it becomes an alternative.
    if (!copy || position != TDP_Into) return false;
    if (type == TOT_ClassificationNode && t->GetObjectType() == TOT_ClassificationTree) return true;
    return type == TOT_Element && t->GetObjectType() == TOT_Template && d->GetElementType() == ET_And &&
           d->GetElement()->GetPurpose() == EP_Required;
}

void Drop(CTemplateObjectPres* d, CTemplateObjectPres* t, int position, bool copy, IObjectsTreeDropHost& host)
{
    CWaitScope wait(nullptr);
    // Holds both nodes for the whole drop, since closing dialogs and moving rows run code that
    // could release them.
    const CPtr<CTemplateObjectPres> keepDragged(d), keepTarget(t);
    // Moving a node onto itself changes nothing, but still ends a pending cut.
    if (d == t && !copy) {
        host.ClearClipboard();
        return;
    }
    if (!copy) d->CloseDialogs();
    // Before and after land in the target's parent, so a root row can only be dropped into.
    CTemplateObjectPres* dropParent = position == TDP_Into ? t : t->GetParentPres();
    if (dropParent == nullptr) TOBJ_INTERNAL_ERROR();
    const int index = dropIndex(dropParent, t, position);
    CTemplateObjectPres* landed = nullptr;
    switch (d->GetObjectType()) {
    case TOT_Block: {
        auto* blocks = EngineObjectAs<IBlocks>(dropParent->GetObject());
        if (!copy) {
            blocks->MoveBlock(EngineObjectAs<IBlock>(d->GetObject()), index);
            d->MoveTo(dropParent, index);
            landed = d;
        } else {
            IBlock* created = blocks->CopyBlock(EngineObjectAs<IBlock>(d->GetObject()), index);
            CPtr<CTemplateObjectPres> node = new CBlockPres(EngineObjectAs<ITemplateObject>(created));
            node->Attach(dropParent, index);
            landed = node;
        }
        host.SelectNode(landed);
        break;
    }
    case TOT_Element:
        // Selects the landed node itself, unlike the other cases, and returns null when the user
        // declined a question.
        landed = dropElement(d, dropParent, index, copy, host);
        if (landed != nullptr) makeOptionalInFirstFound(landed);
        break;
    case TOT_ClassificationNode: {
        // Moves need a class as target; a copy may also go into the classification tree. Checked
        // before the engine is touched.
        if (!copy && t->GetObjectType() != TOT_ClassificationNode) TOBJ_INTERNAL_ERROR();
        if (copy && t->GetObjectType() != TOT_ClassificationNode && !(position == TDP_Into && t->GetObjectType() == TOT_ClassificationTree))
            TOBJ_INTERNAL_ERROR();
        IClassificationNode* parent = EngineObjectAs<CClassificationNodePres>(dropParent)->GetClassificationNode();
        auto* node = EngineObjectAs<IClassificationNode>(d->GetObject());
        const int at = classIndex(dropParent, index);
        if (!copy) {
            parent->MoveChildNode(node, at);
            d->MoveTo(dropParent, at + 1);
            landed = d;
        } else {
            IClassificationNode* created = parent->CopyChildNode(node, at);
            CPtr<CTemplateObjectPres> made = new CClassificationNodePres(EngineObjectAs<ITemplateObject>(created));
            made->Attach(dropParent, at + 1);
            landed = made;
        }
        host.SelectNode(landed);
        break;
    }
    case TOT_PraxelName: {
        auto* names = EngineObjectAs<IClassificationPraxelNames>(dropParent->GetObject());
        auto* name = EngineObjectAs<IClassificationPraxelName>(d->GetObject());
        if (!copy) {
            names->MoveName(name, index);
            d->MoveTo(dropParent, index);
            landed = d;
        } else {
            IClassificationPraxelName* created = names->CopyName(name, index);
            CPtr<CTemplateObjectPres> made = new CPraxelNamePres(EngineObjectAs<ITemplateObject>(created));
            made->Attach(dropParent, index);
            landed = made;
        }
        host.SelectNode(landed);
        break;
    }
    default: TOBJ_INTERNAL_ERROR();
    }
    // A drop the user gave up changed nothing, so nothing is marked.
    if (landed == nullptr) return;
    d->MarkModified();
    host.InvalidateAll();
}

bool Rename(CTemplateObjectPres* node, const CUnicodeString& name)
{
    CUnicodeString error;
    // On refusal the node supplies the text shown to the user, and the refreshes below are
    // skipped.
    if (!node->Rename(name, error)) {
        TObj::MessageBoxW(error, MB_EXCLAMATION_OK);
        return false;
    }
    // The properties pane needs a refresh only when it shows the renamed node.
    if (node->IsCurrent()) RefreshPropertiesPane();
    // The batch's page rows show layout names and alternatives.
    if (node->GetObjectType() == TOT_PraxelName || isAlternative(node))
        if (IPresentationWindows* windows = GetPresentationWindows()) windows->RefreshBatchRows();
    return true;
}

} // namespace ObjectsTreeRules

ITemplateObject* GetTopLevelElement(ITemplateObject* element)
{
    // A deleted element is refused at once, before its parents are followed.
    if (element == nullptr || element->GetType() != TOT_Element || element->IsDeleted()) TOBJ_INTERNAL_ERROR();
    for (ITemplateObject* object = element;;) {
        ITemplateObject* parent = object->GetParent();
        if (parent == nullptr) TOBJ_INTERNAL_ERROR();
        // The last object below the template is the answer: for an element inside a group of
        // alternative A it is A, and for A it is A itself. A chain that ends without a template is
        // an internal error, not null.
        if (parent->GetType() == TOT_Template) return object;
        object = parent;
    }
}

bool IsTopLevelElement(const ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    // Other kinds answer false before their parent is looked at, so only an element without a
    // parent raises the error below.
    if (object->GetType() != TOT_Element) return false;
    const ITemplateObject* parent = object->GetParent();
    if (parent == nullptr) TOBJ_INTERNAL_ERROR();
    return parent->GetType() == TOT_Template;
}
