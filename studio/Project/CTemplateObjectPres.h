#pragma once
// The nodes of the objects tree: one presentation per engine template object (template, blocks
// container, block, element, classification tree, class, layout name, layout-name list). A node
// is at once a tree row, a presentation that can become current and the owner of its child
// nodes; the nodes form a tree parallel to the engine's description, owned by the object-tree
// presentation (CObjectTreePres).
#include "IGenericNotify.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CPropertyPresentation.h"
#include "Project/TreeItem.h"
#include "teppaobj/CArray.h"

class CObjectTreePres;
class CElementPres;
class CBlockPres;
class CClassificationNodePres;
class CPraxelNamePres;
class IObjectsTreeView;

class CTemplateObjectPres : public CTreeItem, public CPropertyPresentation {
public:
    // A null object is an internal error.
    explicit CTemplateObjectPres(MorvathStudio::ITemplateObject* object);
    ~CTemplateObjectPres() override;

    // ---- Tree row ----
    TObj::CUnicodeString GetText() const override;
    // The icon base, plus 87 while the object has errors and 174 while it is switched off.
    int GetImage() const override;
    CTreeItem* GetParent() const override { return m_parent; }
    CTreeItem* GetChild(int index) const override { return GetChildPres(index); }
    // Makes and attaches the child nodes.
    virtual void CreateChildren();
    CTemplateObjectPres* GetParentPres() const { return m_parent; }
    CTemplateObjectPres* GetChildPres(int index) const;
    // Marks the description modified, then updates the node.
    virtual void MarkModified();
    // The normal icon of the node, 0..86.
    virtual int GetIconBase() const = 0;

    // ---- Presentation ----
    // Redraws the node's row, then refreshes the properties pane when current.
    void Update() override;
    // The pages the sheet of the node's kind lists, each over a holder of its own.
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) override;
    // The pane's title is the object's description; the node kinds add their rows.
    void FillPropertyList(CPropertyRowList& rows) override;
    // The full name, or the name when that is empty.
    TObj::CUnicodeString GetDescription() const override;

    // ---- The node tree ----
    MorvathStudio::ITemplateObject* GetObject() const { return m_object; }
    CObjectTreePres* GetTree() const { return m_tree; }
    // The objects tree view of the node's tree; null without one.
    IObjectsTreeView* GetView() const;
    // For the root node only; a node with a tree or a null tree is an internal error.
    void SetObjectTree(CObjectTreePres* tree);
    // Hangs the node under `parent` at `index` (-1: last), or as the root when `parent` is null,
    // shows it and makes its children.
    void Attach(CTemplateObjectPres* parent, int index);
    // Inserts the node's row and its subtree's rows under the parent's row at `index`.
    void InsertIntoView(IObjectsTreeView* view, int index);
    // Moves the node under `parent` at `index` (counted before the move). The engine object
    // is moved by the caller first.
    void MoveTo(CTemplateObjectPres* parent, int index);
    // Drops a child node and its row; the engine object is not touched.
    void RemoveChild(CTemplateObjectPres* child);
    void DeleteChildren();
    // Deletes the engine object and drops the node.
    void Delete();
    // The node of `object` in this subtree, depth first; null when it has none.
    CTemplateObjectPres* Find(const MorvathStudio::ITemplateObject* object) const;
    int IndexOfChild(const CTemplateObjectPres* child) const;
    int GetChildCount() const { return m_children.Size(); }
    // Closes the open property sheets of this node and every node below it, parents first.
    void CloseDialogs();
    // Renames the engine object when it accepts `name`; otherwise false with its reason.
    bool Rename(const TObj::CUnicodeString& name, TObj::CUnicodeString& error);
    // Whether a page of the node's sheet edits that kind of code section: an element's code pages
    // and a block's page; no page of the other kinds.
    virtual bool IsPageForCodeSection(const Ostra::CPropertyPage* page, int sectionKind) const;

    // ---- Queries on the engine object (a cast that fails is an internal error) ----
    int GetObjectType() const { return m_object->GetType(); }
    MorvathStudio::IElement* GetElement() const;
    int GetElementType() const { return GetElement()->GetElementType(); }
    bool IsHeaderElement() const { return GetElement()->IsHeaderElement(); }
    bool IsFooterElement() const { return GetElement()->IsFooterElement(); }
    // An element whose first item is a header element (never in a classifier).
    bool HasHeaderElement() const;
    // An element whose first or second item is a footer element (never in a classifier).
    bool HasFooterElement() const;
    bool IsBlocksContainer() const;
    int GetBlockType() const;
    // Whether the object belongs to a classifier project.
    bool IsInClassifier() const;

    // ---- Content creation (the add commands of the objects tree) ----
    // A sub-element of `elementType` after `after` (null: last); only under AND, OR,
    // first-found and repeatable groups ("ERR_SH_CAN_NOT_CREATE_ELEMENT" otherwise). A labeled
    // AND group is a key-value element; an empty name gets a unique default one.
    CElementPres* CreateChildElement(int elementType, const TObj::CUnicodeString& name, CTemplateObjectPres* after,
        bool labeled = false);
    // A block of the blocks container after `after` (null: last).
    CBlockPres* CreateBlock(int blockType, bool repeatable, CTemplateObjectPres* after);
    // A class under this class (or the tree's root class) after the class `after` (null: last).
    CClassificationNodePres* CreateClassificationNode(MorvathStudio::IClassificationNode* after);
    // A layout name of the layout-name list after `after` (null: last).
    CPraxelNamePres* CreatePraxelName(CTemplateObjectPres* after);

protected:
    // The child nodes of the engine object's children collection, in order.
    void CreateChildrenFromCollection(MorvathStudio::ITemplateObjects* children);
    // Makes the node of `object` and attaches it last; a null node (an object shown without one)
    // is skipped.
    CTemplateObjectPres* AttachChildFor(MorvathStudio::ITemplateObject* object, int index = -1);

private:
    TObj::CPtr<MorvathStudio::ITemplateObject> m_object;
    CTemplateObjectPres* m_parent = nullptr;
    CObjectTreePres* m_tree = nullptr;
    TObj::CArray<TObj::CPtr<CTemplateObjectPres>> m_children;

    // A node that left the tree forgets it (and so do the nodes below it, which keep their
    // parent): a node kept alive by a view or a sheet must not touch rows it no longer has.
    void leaveTree();
    // The engine index after which a new object goes: after `after`'s object in `items`, or
    // `end` without `after`; an after-node not in the collection is an internal error.
    static int positionAfter(MorvathStudio::ITemplateObjects* items, const MorvathStudio::ITemplateObject* after, int end);
};

class CElementPres : public CTemplateObjectPres {
public:
    using CTemplateObjectPres::CTemplateObjectPres;
    int GetIconBase() const override;
    void FillPropertyList(CPropertyRowList& rows) override;
    // None for a table, none for a preset-based element while its preset is collapsed.
    void CreateChildren() override;
};

class CCommonBlockPres : public CTemplateObjectPres {
public:
    using CTemplateObjectPres::CTemplateObjectPres;
};

class CBlockPres : public CCommonBlockPres {
public:
    using CCommonBlockPres::CCommonBlockPres;
    int GetIconBase() const override;
    void FillPropertyList(CPropertyRowList& rows) override;
    // Nested blocks recompute their icons too.
    void Update() override;
};

class CBlocksPres : public CCommonBlockPres {
public:
    using CCommonBlockPres::CCommonBlockPres;
    void FillPropertyList(CPropertyRowList& rows) override;
    int GetIconBase() const override;
};

// The template: first the blocks container, then the alternatives. It follows the template's
// change notifications.
class CTemplatePres : public CTemplateObjectPres, public IGenericNotifySink {
public:
    explicit CTemplatePres(MorvathStudio::ITemplateObject* object);
    ~CTemplatePres() override;
    int GetIconBase() const override;
    void FillPropertyList(CPropertyRowList& rows) override;
    void CreateChildren() override;
    // Repaints every row first: all icons depend on the state of the description.
    void Update() override;

    void OnChanging(int) override {}
    void OnChanged(int) override { OnTemplateChanged(); }
    void OnSourceClosed(int) override { m_source.Release(); }
    // Drops the results shown of a page matched against the old template, then updates.
    void OnTemplateChanged();
    void DropStalePageResults();

private:
    TObj::CPtr<IGenericNotifySource> m_source;
};

class CClassificationNodePres : public CTemplateObjectPres {
public:
    using CTemplateObjectPres::CTemplateObjectPres;
    int GetIconBase() const override;
    void FillPropertyList(CPropertyRowList& rows) override;
    // First the class's layout, then its child classes.
    void CreateChildren() override;
    void MarkModified() override;
    virtual MorvathStudio::IClassificationNode* GetClassificationNode() const;
    // Replaces the class's layout by a copy of `source` (of its alternative `alternative`
    // alone, or all of it with -1) under the class's name: the engine first, so that a refusal
    // leaves the tree as it was; then the layout's node is made again and shown expanded.
    void SetClassificationNodeTemplate(const MorvathStudio::ITemplate* source, int alternative);
    // The name of the class's layout name; empty without one.
    TObj::CUnicodeString GetPraxelNameText() const;
};

// The classification tree: first the layout-name list, then the top-level classes (the root
// class has no node of its own).
class CClassificationRootPres : public CClassificationNodePres {
public:
    using CClassificationNodePres::CClassificationNodePres;
    int GetIconBase() const override;
    void FillPropertyList(CPropertyRowList& rows) override;
    void CreateChildren() override;
    void Update() override;
    MorvathStudio::IClassificationNode* GetClassificationNode() const override;
};

class CPraxelNamePres : public CTemplateObjectPres {
public:
    using CTemplateObjectPres::CTemplateObjectPres;
    void FillPropertyList(CPropertyRowList& rows) override;
    int GetIconBase() const override;
};

class CPraxelNamesPres : public CTemplateObjectPres {
public:
    using CTemplateObjectPres::CTemplateObjectPres;
    void FillPropertyList(CPropertyRowList& rows) override;
    int GetIconBase() const override;
};

// The node of an engine object by its type; null for an object shown without a node. A null
// object or an unknown type is an internal error.
TObj::CPtr<CTemplateObjectPres> CreateTemplateObjectPres(MorvathStudio::ITemplateObject* object);
