/*
 * Mirrors the engine's layout or classification objects as a tree of nodes and keeps the rows of
 * the tree view in step with it. A factory picks the node class from the object's type; attaching
 * a node gives it its tree, row and place, then makes its children the same way, so attaching the
 * root builds everything below it. Where an operation creates, deletes or replaces engine objects,
 * the engine acts first and the nodes follow. Moving a node, removing a child or clearing the
 * children changes nodes and rows only. A node without a tree has no view, and updates on it do
 * nothing.
 */
#include "Project/CTemplateObjectPres.h"

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CPropertyRowList.h"
#include "Project/IObjectsTreeView.h"
#include "Project/PresentationWindows.h"
#include "Project/TemplateObjectPages.h"
#include "Project/TemplateObjectRows.h"
#include "Project/TemplateObjectIcons.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {


// Objects are compared by identity. A missing collection and an absent object both give -1.
int indexIn(const ITemplateObjects* items, const ITemplateObject* object)
{
    if (items == nullptr) return -1;
    for (int i = 0; i < items->GetCount(); i++)
        if (items->GetItem(i) == object) return i;
    return -1;
}

} // namespace

// ---- CTemplateObjectPres ----

CTemplateObjectPres::CTemplateObjectPres(ITemplateObject* object) : m_object(object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
}

CTemplateObjectPres::~CTemplateObjectPres() = default;

CUnicodeString CTemplateObjectPres::GetText() const { return m_object->GetName(); }

int CTemplateObjectPres::GetImage() const
{
    // The offsets add up, so an object that is both invalid and disabled gets the base plus both
    // of them. The range check is for the base index only and has to come before the offsets are
    // added.
    int image = GetIconBase();
    if (image < 0 || image >= TemplateObjectIcons::IconCount) TOBJ_INTERNAL_ERROR();
    if (!m_object->IsValid()) image += TemplateObjectIcons::ErrorOffset;
    if (m_object->IsDisabled()) image += TemplateObjectIcons::DisabledOffset;
    return image;
}

CTemplateObjectPres* CTemplateObjectPres::GetChildPres(int index) const
{
    // An index outside the list gives null, which lets callers ask for a first child without
    // testing the count.
    return index >= 0 && index < m_children.Size() ? m_children[index].Ptr() : nullptr;
}

void CTemplateObjectPres::CreateChildren() { CreateChildrenFromCollection(m_object->GetChildren()); }

void CTemplateObjectPres::CreateChildrenFromCollection(ITemplateObjects* children)
{
    // No collection means no children, as for an object that cannot have them.
    if (children == nullptr) return;
    for (int i = 0; i < children->GetCount(); i++) AttachChildFor(children->GetItem(i));
}

CTemplateObjectPres* CTemplateObjectPres::AttachChildFor(ITemplateObject* object, int index)
{
    // Hidden objects get no node, so this can return null and the object is simply left out of the
    // tree. Once attached, the node is held by the parent's list, which is why a plain pointer can
    // be returned.
    CPtr<CTemplateObjectPres> node = CreateTemplateObjectPres(object);
    if (node) node->Attach(this, index);
    return node;
}

void CTemplateObjectPres::MarkModified()
{
    ITemplateObject* root = m_object->GetRoot();
    // Layouts and classification trees each keep their own modified state, so the call depends on
    // what stands at the root.
    if (root != nullptr && root->GetType() == TOT_Template) EngineObjectAs<ITemplate>(root)->SetModified(-1);
    else EngineObjectAs<IClassificationTree>(root)->SetModified();
    Update();
}

void CTemplateObjectPres::Update()
{
    IObjectsTreeView* view = GetView();
    // A node that is not shown refreshes neither its row nor its property presentation.
    if (view == nullptr) return;
    view->UpdateItem(this);
    CPropertyPresentation::Update();
}

void CTemplateObjectPres::FillPropertyList(CPropertyRowList& rows) { rows.Title = GetDescription(); }

CUnicodeString CTemplateObjectPres::GetDescription() const
{
    CUnicodeString name;
    m_object->GetFullName(name);
    return name.IsEmpty() ? m_object->GetName() : name;
}

// Null before the node is attached, after it has left the tree, and while the tree has no view;
// callers test for it.
IObjectsTreeView* CTemplateObjectPres::GetView() const { return m_tree ? m_tree->GetView() : nullptr; }

void CTemplateObjectPres::SetObjectTree(CObjectTreePres* tree)
{
    // Allowed once, for a node that has no tree yet. The root is given its tree this way before
    // Attach; other nodes take it from their parent.
    if (tree == nullptr || m_tree != nullptr) TOBJ_INTERNAL_ERROR();
    m_tree = tree;
}

// Meant for a fresh node: it ends by creating the children, so a node that already has some would
// get them twice. Existing nodes are moved with MoveTo.
void CTemplateObjectPres::Attach(CTemplateObjectPres* parent, int index)
{
    if (parent == nullptr && m_tree == nullptr) TOBJ_INTERNAL_ERROR();
    if (parent != nullptr) {
        if (parent->m_tree == nullptr) TOBJ_INTERNAL_ERROR();
        // -1 means at the end; otherwise the index runs from 0 to the number of children, where
        // the number itself also means the end.
        if (index < -1 || index > parent->GetChildCount()) TOBJ_INTERNAL_ERROR();
        m_tree = parent->m_tree;
    }
    m_parent = parent;
    // The row is inserted before the node joins the parent's list, because the row to insert in
    // front of is looked up there by index. With children A, B and index 1, that finds B; after
    // joining, the node would find itself.
    InsertIntoView(GetView(), index);
    if (parent != nullptr) {
        if (index == -1) parent->m_children.Add(CPtr<CTemplateObjectPres>(this));
        else parent->m_children.InsertAt(index, CPtr<CTemplateObjectPres>(this));
    }
    // Comes last because a child can be attached only to a parent that has its tree.
    CreateChildren();
}

void CTemplateObjectPres::InsertIntoView(IObjectsTreeView* view, int index)
{
    if (view == nullptr) return;
    // An index equal to the number of children has no sibling to stand in front of, so it is
    // handled like -1.
    if (m_parent == nullptr) view->InsertRootItem(this);
    else if (index == -1 || index == m_parent->GetChildCount()) view->InsertItem(this, nullptr, false);
    else view->InsertItemBefore(this, m_parent->GetChildPres(index), false);
    // A moved node brings its whole subtree back.
    for (int i = 0; i < m_children.Size(); i++) m_children[i]->InsertIntoView(view, -1);
}

// Moves the node and its rows only; the matching move in the engine is not made here. `index`
// counts places in the new parent's list as it is before the move.
void CTemplateObjectPres::MoveTo(CTemplateObjectPres* parent, int index)
{
    if (parent == nullptr || m_parent == nullptr || m_tree == nullptr || parent->m_tree != m_tree) TOBJ_INTERNAL_ERROR();
    if (index < 0 || index > parent->GetChildCount()) TOBJ_INTERNAL_ERROR();
    // A node never goes into its own subtree: it would hold itself and leave the tree.
    for (const CTemplateObjectPres* up = parent; up != nullptr; up = up->m_parent)
        if (up == this) TOBJ_INTERNAL_ERROR();
    // Taking the node out of its parent's list may drop the last reference, and the node is still
    // needed for the new place.
    const CPtr<CTemplateObjectPres> keep(this);
    IObjectsTreeView* view = GetView();
    if (view != nullptr) view->DeleteItem(this);
    const int old = m_parent->IndexOfChild(this);
    m_parent->m_children.DeleteAt(old);
    // Taking the node out shifts its later siblings down by one. Moving A to index 3 in A, B, C, D
    // gives index 2 in B, C, D, so A lands in front of D, the node that index 3 pointed at.
    if (parent == m_parent && old < index) index--;
    m_parent = parent;
    // Row first and list second, for the same reason as in Attach: the sibling at `index` must
    // still be the one that will follow.
    InsertIntoView(view, index);
    parent->m_children.InsertAt(index, keep);
}

// Takes a node out of the tree without deleting its engine object, for cases where the engine has
// already replaced or dropped it. Delete is the way to remove both.
void CTemplateObjectPres::RemoveChild(CTemplateObjectPres* child)
{
    const int index = IndexOfChild(child);
    if (index < 0) TOBJ_INTERNAL_ERROR();
    // Holds the child through the last step, since leaving the list may release it.
    const CPtr<CTemplateObjectPres> keep(child);
    if (IObjectsTreeView* view = GetView()) view->DeleteItem(child);
    m_children.DeleteAt(index);
    child->leaveTree();
}

void CTemplateObjectPres::DeleteChildren()
{
    IObjectsTreeView* view = GetView();
    // The copy holds the nodes while the list is emptied, so they can still be told to leave the
    // tree. Engine objects stay, and CreateChildren can build the nodes again from them.
    const TObj::CArray<CPtr<CTemplateObjectPres>> children = m_children;
    for (int i = 0; i < children.Size(); i++)
        if (view != nullptr) view->DeleteItem(children[i]);
    m_children.DeleteAll();
    for (int i = 0; i < children.Size(); i++) children[i]->leaveTree();
}

void CTemplateObjectPres::Delete()
{
    // Dropping the node from its parent may release the last reference: the node lives on
    // until this call is done.
    const CPtr<CTemplateObjectPres> keep(this);
    // The root has no parent and cannot be deleted this way; nor can an object that the engine has
    // already deleted.
    if (m_object->IsDeleted() || m_parent == nullptr) TOBJ_INTERNAL_ERROR();
    const int index = m_parent->IndexOfChild(this);
    if (index < 0) TOBJ_INTERNAL_ERROR();
    // The engine first: when it refuses, the tree stays as it was.
    m_object->Delete();
    if (IObjectsTreeView* view = GetView()) view->DeleteItem(this);
    m_parent->m_children.DeleteAt(index);
    // Must follow the steps above, which still need the parent and, through the tree, the view.
    leaveTree();
    if (IPresentationWindows* windows = GetPresentationWindows()) windows->ReloadAllPropertySheets();
}

CTemplateObjectPres* CTemplateObjectPres::Find(const ITemplateObject* object) const
{
    // Depth first, the node itself before its children. An object that was given no node, such as
    // a hidden one, gives null.
    if (m_object == object) return const_cast<CTemplateObjectPres*>(this);
    for (int i = 0; i < m_children.Size(); i++)
        if (CTemplateObjectPres* found = m_children[i]->Find(object)) return found;
    return nullptr;
}

int CTemplateObjectPres::IndexOfChild(const CTemplateObjectPres* child) const
{
    for (int i = 0; i < m_children.Size(); i++)
        if (m_children[i].Ptr() == child) return i;
    return -1;
}

void CTemplateObjectPres::CloseDialogs()
{
    // The node's own sheet goes first, then those of the whole subtree.
    if (IPresentationWindows* windows = GetPresentationWindows()) windows->ClosePropertySheet(this);
    for (int i = 0; i < m_children.Size(); i++) m_children[i]->CloseDialogs();
}

bool CTemplateObjectPres::Rename(const CUnicodeString& name, CUnicodeString& error)
{
    if (!m_object) TOBJ_INTERNAL_ERROR();
    // The engine decides whether the name is allowed and fills `error` when it is not; the object
    // then keeps its old name. Refreshing the row and marking the change are left to the caller.
    if (!m_object->CheckName(name, error)) return false;
    m_object->SetName(name);
    return true;
}

bool CTemplateObjectPres::IsPageForCodeSection(const Ostra::CPropertyPage* page, int sectionKind) const
{
    return IsTemplateObjectPageForCodeSection(GetObjectType(), page, sectionKind);
}

void CTemplateObjectPres::CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages)
{
    AddTemplateObjectPages(this, m_object, pages);
}

namespace {

// What classification made of the open project's pages; nothing without a project.
TObj::CArray<CPageClassification> batchClassification()
{
    CProject* project = GetCurrentProject();
    CBatch* batch = project ? project->GetBatch() : nullptr;
    return batch ? ReadBatchClassification(*batch) : TObj::CArray<CPageClassification>();
}

} // namespace

// ---- Queries ----

IElement* CTemplateObjectPres::GetElement() const { return EngineObjectAs<IElement>(m_object.Ptr()); }

bool CTemplateObjectPres::IsInClassifier() const
{
    // Decided by the root and not by the object itself, so an element inside a class's layout
    // counts as well.
    const ITemplateObject* root = m_object->GetRoot();
    return root != nullptr && root->GetType() == TOT_ClassificationTree;
}

bool CTemplateObjectPres::HasHeaderElement() const
{
    if (IsInClassifier() || GetObjectType() != TOT_Element) return false;
    const ITemplateObjects* items = m_object->GetItems();
    // Only the first item is looked at: a header that stands further down is not reported.
    if (items == nullptr || items->GetCount() == 0) return false;
    const auto* first = dynamic_cast<const IElement*>(items->GetItem(0));
    return first != nullptr && first->IsHeaderElement();
}

bool CTemplateObjectPres::HasFooterElement() const
{
    if (IsInClassifier() || GetObjectType() != TOT_Element) return false;
    const ITemplateObjects* items = m_object->GetItems();
    if (items == nullptr) return false;
    // The footer may be the first item, or the second when a header stands before it, so two
    // places are checked.
    for (int i = 0; i < 2 && i < items->GetCount(); i++) {
        const auto* item = dynamic_cast<const IElement*>(items->GetItem(i));
        if (item != nullptr && item->IsFooterElement()) return true;
    }
    return false;
}

bool CTemplateObjectPres::IsBlocksContainer() const { return dynamic_cast<IBlocks*>(m_object.Ptr()) != nullptr; }

int CTemplateObjectPres::GetBlockType() const { return EngineObjectAs<IBlock>(m_object.Ptr())->GetBlockType(); }

// ---- Content creation ----

int CTemplateObjectPres::positionAfter(ITemplateObjects* items, const ITemplateObject* after, int end)
{
    // `end` is whatever the caller's engine call takes for the last place: a count for elements,
    // -1 for blocks and names. With `after` at index 2 the result is 3.
    if (after == nullptr) return end;
    const int index = indexIn(items, after);
    if (index < 0) TOBJ_INTERNAL_ERROR();
    return index + 1;
}

CElementPres* CTemplateObjectPres::CreateChildElement(int elementType, const CUnicodeString& name, CTemplateObjectPres* after,
    bool labeled)
{
    IElement* element = GetElement();
    // Only these compound kinds can take a child. Others are refused with an error for the user
    // before the engine is asked.
    switch (element->GetElementType()) {
    case ET_And:
    case ET_Or:
    case ET_FirstFound:
    case ET_Repeatable: break;
    default: TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_CREATE_ELEMENT"));
    }
    auto* compound = EngineObjectAs<ICompoundElement>(element);
    // While its preset is not applicable, an element based on one shows no child rows in
    // CElementPres::CreateChildren, so a request to add a child to it is an internal error.
    if (element->GetBaseElementType() != 0) {
        const IPresetManager* preset = element->GetPresetManager();
        if (preset == nullptr || !preset->IsPresetApplicable()) TOBJ_INTERNAL_ERROR();
    }
    ITemplateObjects* children = m_object->GetChildren();
    const int count = children ? children->GetCount() : 0;
    const int position = positionAfter(children, after ? after->GetObject() : nullptr, count);
    IElement* created = compound->CreateSubElement(elementType, labeled, name, position);
    CPtr<CElementPres> node = new CElementPres(EngineObjectAs<ITemplateObject>(created));
    // The engine was given a definite position, but without `after` the row is simply added at the
    // end.
    node->Attach(this, after ? position : -1);
    return node;
}

CBlockPres* CTemplateObjectPres::CreateBlock(int blockType, bool repeatable, CTemplateObjectPres* after)
{
    auto* blocks = EngineObjectAs<IBlocks>(m_object.Ptr());
    // -1 serves both sides here: the engine takes it as the position of the new block, and Attach
    // puts the row at the end.
    const int position = positionAfter(m_object->GetChildren(), after ? after->GetObject() : nullptr, -1);
    IBlock* created = blocks->CreateBlock(blockType, repeatable, position);
    CPtr<CBlockPres> node = new CBlockPres(EngineObjectAs<ITemplateObject>(created));
    node->Attach(this, position);
    return node;
}

CClassificationNodePres* CTemplateObjectPres::CreateClassificationNode(IClassificationNode* after)
{
    // Asked through the node and not cast from the object, because the root node stands for a tree
    // whose root class has to be fetched.
    IClassificationNode* parent = EngineObjectAs<CClassificationNodePres>(this)->GetClassificationNode();
    // The class's own layout stands before its child classes among its items.
    auto* parentObject = EngineObjectAs<ITemplateObject>(parent);
    ITemplateObjects* items = parentObject->GetItems();
    // Positions for the engine count classes only, so the layout's place is taken off. For items
    // layout, A, B this is 1, and a new class without `after` gets position 2.
    const int first = parent->GetTemplate() != nullptr ? 1 : 0;
    const int classes = (items ? items->GetCount() : 0) - first;
    int position = classes;
    if (after != nullptr) {
        const int index = indexIn(items, EngineObjectAs<ITemplateObject>(after));
        // Refuses an `after` that is not among the items (-1) and also the layout itself, which
        // stands at index 0 when there is one.
        if (index < first) TOBJ_INTERNAL_ERROR();
        // With items layout, A, B and `after` being A, the index is 1 and the position 1: one
        // class comes before the new one. The row then goes to index 2, behind the layout's row
        // and A's.
        position = index - first + 1;
    }
    IClassificationNode* created = parent->CreateChildNode(position);
    CPtr<CClassificationNodePres> node = new CClassificationNodePres(EngineObjectAs<ITemplateObject>(created));
    // This node's first child row is the class's layout (or, at the root, the layout-name list).
    node->Attach(this, after ? position + 1 : -1);
    return node;
}

CPraxelNamePres* CTemplateObjectPres::CreatePraxelName(CTemplateObjectPres* after)
{
    auto* names = EngineObjectAs<IClassificationPraxelNames>(m_object.Ptr());
    // -1 without `after` is passed on to the engine and to Attach alike, as for blocks.
    const int position = positionAfter(m_object->GetChildren(), after ? after->GetObject() : nullptr, -1);
    IClassificationPraxelName* created = names->CreateName(position);
    CPtr<CPraxelNamePres> node = new CPraxelNamePres(EngineObjectAs<ITemplateObject>(created));
    node->Attach(this, position);
    return node;
}

void CTemplateObjectPres::leaveTree()
{
    // Without its tree a node has no view, so later updates on a node that somebody still holds do
    // nothing.
    m_parent = nullptr;
    m_tree = nullptr;
    for (int i = 0; i < m_children.Size(); i++) {
        m_children[i]->leaveTree();
        // The recursive call has just cleared the child's parent, so it is set again. The subtree
        // thus leaves the tree in one piece: only the top node ends up without a parent.
        m_children[i]->m_parent = this;
    }
}

// ---- Node kinds ----

int CElementPres::GetIconBase() const { return GetElementIconIndex(GetElement()); }

// The root element of an alternative hangs right under the template's node: its node's parent
// has no parent, and it shows its element count instead of its purpose.
void CElementPres::FillPropertyList(CPropertyRowList& rows)
{
    FillElementPropertyRows(rows, GetObject(), GetParentPres() != nullptr && GetParentPres()->GetParentPres() != nullptr);
}

void CElementPres::CreateChildren()
{
    const IElement* element = GetElement();
    // A table is shown as a leaf, whatever children the engine has for it.
    if (element->GetElementType() == ET_Table) return;
    // An element based on a preset that cannot be applied is a leaf too, which matches the refusal
    // in CreateChildElement.
    if (element->GetBaseElementType() != 0) {
        const IPresetManager* preset = element->GetPresetManager();
        if (preset != nullptr && !preset->IsPresetApplicable()) return;
    }
    CTemplateObjectPres::CreateChildren();
}

int CBlockPres::GetIconBase() const { return GetBlockIconIndex(GetObject()); }

void CBlockPres::FillPropertyList(CPropertyRowList& rows)
{
    auto* layout = dynamic_cast<MorvathStudio::ITemplate*>(GetObject()->GetTemplate());
    // -1 stands for no matching alternative when the block does not belong to a layout.
    FillBlockPropertyRows(rows, GetObject(), layout ? layout->GetMatchingAlternative() : -1);
}

void CBlockPres::Update()
{
    CTemplateObjectPres::Update();
    // A change to a block is passed down, so the rows of nested blocks are refreshed at every
    // level.
    for (int i = 0; i < GetChildCount(); i++) GetChildPres(i)->Update();
}

int CBlocksPres::GetIconBase() const { return TemplateObjectIcons::BlocksContainer; }

void CBlocksPres::FillPropertyList(CPropertyRowList& rows) { FillBlocksPropertyRows(rows, GetObject()); }

CTemplatePres::CTemplatePres(ITemplateObject* object) : CTemplateObjectPres(object)
{
    m_source = EngineObjectAs<IGenericNotifySource>(object);
    // The node subscribes to the template's notifications for its whole life. The destructor has
    // to end this, or the source would go on calling a node that is gone.
    m_source->Advise(this, 0);
}

CTemplatePres::~CTemplatePres()
{
    if (m_source) m_source->Unadvise(this);
}

int CTemplatePres::GetIconBase() const { return TemplateObjectIcons::Template; }

void CTemplatePres::FillPropertyList(CPropertyRowList& rows) { FillTemplatePropertyRows(rows, GetObject()); }

void CTemplatePres::CreateChildren()
{
    auto* layout = EngineObjectAs<ITemplate>(GetObject());
    // The blocks container comes first, so alternative 0 has row 1, alternative 1 has row 2 and so
    // on.
    AttachChildFor(layout->GetBlocks());
    for (int i = 0; i < layout->GetAlternativeCount(); i++) AttachChildFor(layout->GetAlternative(i));
}

void CTemplatePres::Update()
{
    // Icons show whether an object is valid or disabled, and a change to the template can alter
    // that for other nodes, so the whole view is refreshed and not just this row.
    if (IObjectsTreeView* view = GetView()) view->RefreshAllItems();
    CTemplateObjectPres::Update();
}

void CTemplatePres::OnTemplateChanged()
{
    // The outdated result goes before the rows are refreshed, so they are not drawn from it.
    DropStalePageResults();
    Update();
}

void CTemplatePres::DropStalePageResults()
{
    CProject* project = GetCurrentProject();
    CBatch* batch = project ? project->GetBatch() : nullptr;
    IPresentationWindows* windows = GetPresentationWindows();
    // There is something to drop only when pages are open and the windows show a matching result;
    // otherwise the template change leaves the pages alone.
    if (batch == nullptr || !batch->HasOpenedPages() || windows == nullptr || !windows->ShowsMatchingResult()) return;
    // The page's result was matched against the template as it was: it goes until the user
    // asks for it again. The pages stay open and the shown one current, so that what is drawn
    // on them next is still saved with the project.
    windows->LeaveMatchingResult();
    // Closed only after the windows have left the result, so they are not showing it when it goes.
    batch->ClosePageResult();
}

int CClassificationNodePres::GetIconBase() const { return GetClassificationNodeIconIndex(GetClassificationNode()); }

void CClassificationNodePres::FillPropertyList(CPropertyRowList& rows)
{
    FillClassificationNodePropertyRows(rows, GetObject(), GetPraxelNameText());
}

IClassificationNode* CClassificationNodePres::GetClassificationNode() const
{
    return EngineObjectAs<IClassificationNode>(GetObject());
}

void CClassificationNodePres::CreateChildren()
{
    const ITemplateObject* layout = GetClassificationNode()->GetTemplate();
    ITemplateObject* first = layout ? EngineObjectAs<const ITemplate>(layout)->GetAlternative(0) : nullptr;
    // The class's first alternative must get row 0. Replacing a layout and placing a new class
    // both count on that, so a class without a layout is an internal error here.
    if (first == nullptr || AttachChildFor(first) == nullptr) TOBJ_INTERNAL_ERROR();
    // Then the child classes; the class's template is shown as its layout above.
    ITemplateObjects* items = GetObject()->GetItems();
    for (int i = 0; items != nullptr && i < items->GetCount(); i++)
        if (items->GetItem(i)->GetType() != TOT_Template) AttachChildFor(items->GetItem(i));
}

void CClassificationNodePres::MarkModified()
{
    EngineObjectAs<IClassificationTree>(GetObject()->GetRoot())->SetModified();
    Update();
}

void CClassificationNodePres::SetClassificationNodeTemplate(const ITemplate* source, int alternative)
{
    // Only an ordinary class has its layout in row 0. At the tree's root that row is the list of
    // layout names, which the steps below would remove.
    if (GetObjectType() != TOT_ClassificationNode) TOBJ_INTERNAL_ERROR();
    CWaitScope wait(nullptr);
    IClassificationNode* node = GetClassificationNode();
    // The engine first: when it refuses, the class keeps its layout node.
    node->ReplaceTemplate(source, alternative, true);
    // The nodes of the old layout go as soon as the engine has replaced it; the child classes keep
    // their rows and move up by one until the new layout is attached.
    if (CTemplateObjectPres* old = GetChildPres(0)) RemoveChild(old);
    MarkModified();
    const ITemplateObject* layout = node->GetTemplate();
    ITemplateObject* first = layout ? EngineObjectAs<const ITemplate>(layout)->GetAlternative(0) : nullptr;
    // Taken again from the class after the replacement, since the first alternative is now a
    // different object. `source` itself gets no node.
    CPtr<CTemplateObjectPres> created = first ? CreateTemplateObjectPres(first) : nullptr;
    if (!created) TOBJ_INTERNAL_ERROR();
    // Index 0 puts the layout back in front of the child classes, as CreateChildren does.
    created->Attach(this, 0);
    if (IObjectsTreeView* view = GetView()) view->ExpandItem(created);
}

CUnicodeString CClassificationNodePres::GetPraxelNameText() const
{
    IClassificationPraxelName* name = GetClassificationNode()->GetPraxelName();
    return name ? EngineObjectAs<ITemplateObject>(name)->GetName() : CUnicodeString();
}

int CClassificationRootPres::GetIconBase() const { return TemplateObjectIcons::ClassificationTree; }

void CClassificationRootPres::FillPropertyList(CPropertyRowList& rows) { FillClassificationRootPropertyRows(rows, GetObject()); }

IClassificationNode* CClassificationRootPres::GetClassificationNode() const
{
    return EngineObjectAs<IClassificationTree>(GetObject())->GetRootNode();
}

void CClassificationRootPres::CreateChildren()
{
    auto* tree = EngineObjectAs<IClassificationTree>(GetObject());
    // The names come first, which is why a new class at the root is placed one row further on than
    // its position among the classes.
    AttachChildFor(tree->GetPraxelNames());
    // The root class has no node: its classes hang directly under the tree's.
    CreateChildrenFromCollection(EngineObjectAs<ITemplateObject>(tree->GetRootNode())->GetChildren());
}

void CClassificationRootPres::Update()
{
    // Refreshes all rows, as for a template, because the change may concern nodes other than the
    // root.
    if (IObjectsTreeView* view = GetView()) view->RefreshAllItems();
    CTemplateObjectPres::Update();
}

int CPraxelNamePres::GetIconBase() const { return GetPraxelNameIconIndex(GetObject()); }

void CPraxelNamePres::FillPropertyList(CPropertyRowList& rows)
{
    // The classification results are read anew each time the rows are filled; without an open
    // project the list is empty.
    FillPraxelNamePropertyRows(rows, GetObject(), batchClassification());
}

int CPraxelNamesPres::GetIconBase() const { return TemplateObjectIcons::PraxelName; }

void CPraxelNamesPres::FillPropertyList(CPropertyRowList& rows)
{
    FillPraxelNamesPropertyRows(rows, GetObject(), batchClassification());
}

// The node returned has neither tree nor parent yet and lives only by the caller's reference until
// Attach puts it into a parent's list.
CPtr<CTemplateObjectPres> CreateTemplateObjectPres(ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    switch (object->GetType()) {
    case TOT_Block: return new CBlockPres(object);
    case TOT_Element: return new CElementPres(object);
    case TOT_Blocks: return new CBlocksPres(object);
    case TOT_Template: return new CTemplatePres(object);
    // A hidden object is a normal case and not an error: callers test for null and leave it out.
    case TOT_Hidden: return nullptr;
    case TOT_ClassificationTree: return new CClassificationRootPres(object);
    case TOT_ClassificationNode: return new CClassificationNodePres(object);
    case TOT_PraxelName: return new CPraxelNamePres(object);
    case TOT_PraxelNames: return new CPraxelNamesPres(object);
    // A type without a node class stops here, so a new object type needs a case of its own before
    // it can appear in the tree.
    default: TOBJ_INTERNAL_ERROR();
    }
}
