#pragma once
// The element reference browser's model: for one block or element, every reference between it and
// the rest of the layout (relations, nearest conditions, exclusions, table footers, block sources,
// table blocks and names written in code sections), grouped under one root per object on the other
// side. A presentation collects once and is shown by at most one tree at a time; a tree keeps the
// last five presentations for a quick return. Nothing here touches a window: the tree pane is an
// ITreeItemView, and opening the page where a reference is edited is described, not done.
#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/TemplateObjectPages.h"
#include "Project/TreeItem.h"
#include "teppaobj/CArray.h"

class CObjectTreePres;
class CElementBrowserReferenceRoot;
class CElementBrowserReferencesPres;

namespace MorvathStudio {
class IBlock;
class ITemplate;
} // namespace MorvathStudio

// ---- Shared functions ----

// A block or an element with a node in the objects tree; a null object is an internal error.
bool CanBrowseObject(const CObjectTreePres& tree, const MorvathStudio::ITemplateObject* object);
// The object itself or its nearest ancestor with a node in the objects tree; null when none has.
MorvathStudio::ITemplateObject* FindPresentedAncestor(const CObjectTreePres& tree, MorvathStudio::ITemplateObject* object);

// One code section of an object, as the scans see it.
struct CCodeSectionDescriptor {
    TObj::CPtr<MorvathStudio::ICodeSectionSupport> Section;
    int Alternative = -1; // the layout alternative of a block's code; -1 for an element's
    int Kind = 0;         // TSearchSectionKind 0 to 4
};

// An element's pre- and post-search code (and those for all instances of a repeatable group); a
// block's region expression of every alternative that takes no source element. Another type is
// an internal error.
TObj::CArray<CCodeSectionDescriptor> GetCodeSections(MorvathStudio::ITemplateObject* object);
// The section of `kind` (and, for a block, `alternative`); null where the object has none.
MorvathStudio::ICodeSectionSupport* GetCodeSection(MorvathStudio::ITemplateObject* object, int kind, int alternative);
// The template the object belongs to; none is an internal error.
MorvathStudio::ITemplate* GetTemplateOf(const MorvathStudio::ITemplateObject* object);

// ---- Where a reference is edited ----

// The page of the referring object's sheet to open and what to show on it.
struct CReferenceNavigation {
    enum TTarget { Relation, Nearest, TableFooter, Exclude, SourceHypothesis, TableBlock, CodeSection };
    TTarget Target = Relation;
    TTemplateObjectPageKind Page = PK_Count;
    CRelation StoredRelation;          // Relation
    CElementReference StoredReference; // Exclude
    int Alternative = -1;              // SourceHypothesis, CodeSection of kind 0: index among the template's alternatives
    int CodeKind = -1;                 // CodeSection: TSearchSectionKind
    int Offset = 0;                    // CodeSection: caret offset in the code text
};

// The tree pane of one direction as a presentation fills it.
class IReferencesTreeView : public virtual ITreeItemView {
public:
    // Removes every row.
    virtual void ClearRows() = 0;
};

// ---- Items and roots ----

class CElementBrowserReferenceItem : public CTreeItem {
public:
    // Null objects are an internal error.
    CElementBrowserReferenceItem(MorvathStudio::ITemplateObject* referring, MorvathStudio::ITemplateObject* referenced);

    int GetImage() const override { return -1; }
    CTreeItem* GetParent() const override;
    CTreeItem* GetChild(int) const override { return nullptr; }
    // Whether the reference still exists as it was recorded, re-read from the referring object.
    virtual bool IsValid() const = 0;
    virtual CReferenceNavigation GetNavigation() const = 0;

    // Hangs the item under `root`; a null root or an item already attached is an internal error.
    void AttachTo(CElementBrowserReferenceRoot* root);
    // False with the reason in `message` when either side was deleted (the referring one first)
    // or the reference is gone.
    bool CheckValidity(TObj::CUnicodeString& message) const;

    MorvathStudio::ITemplateObject* GetReferringObject() const { return m_referring; }
    MorvathStudio::ITemplateObject* GetReferencedObject() const { return m_referenced; }
    CElementBrowserReferenceRoot* GetRoot() const { return m_root; }

private:
    CElementBrowserReferenceRoot* m_root = nullptr;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_referring;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_referenced;
};

class CElementRelationReference : public CElementBrowserReferenceItem {
public:
    CElementRelationReference(MorvathStudio::ITemplateObject* element, const CRelation& relation);
    TObj::CUnicodeString GetText() const override;
    bool IsValid() const override;
    CReferenceNavigation GetNavigation() const override;

private:
    CRelation m_relation;
};

class CElementNearestReference : public CElementBrowserReferenceItem {
public:
    // A condition that is off or not towards an element is an internal error.
    CElementNearestReference(MorvathStudio::ITemplateObject* element, const CNearestCondition& condition);
    TObj::CUnicodeString GetText() const override;
    bool IsValid() const override;
    CReferenceNavigation GetNavigation() const override;

private:
    CElementReference m_reference;
};

class CTableFooterHypReference : public CElementBrowserReferenceItem {
public:
    // A table whose footer is not found by an element is an internal error.
    CTableFooterHypReference(MorvathStudio::ITemplateObject* table, const CElementReference& footer);
    TObj::CUnicodeString GetText() const override;
    bool IsValid() const override;
    CReferenceNavigation GetNavigation() const override;

private:
    CElementReference m_reference;
};

class CElementExcludedReference : public CElementBrowserReferenceItem {
public:
    CElementExcludedReference(MorvathStudio::ITemplateObject* element, const CElementReference& entry);
    TObj::CUnicodeString GetText() const override;
    bool IsValid() const override;
    CReferenceNavigation GetNavigation() const override;

private:
    CElementReference m_reference;
};

class CSourceHypothesisReference : public CElementBrowserReferenceItem {
public:
    // The alternative is the one that holds the source element; none is an internal error.
    CSourceHypothesisReference(MorvathStudio::ITemplateObject* block, const CElementReference& source);
    TObj::CUnicodeString GetText() const override;
    bool IsValid() const override;
    CReferenceNavigation GetNavigation() const override;

private:
    CElementReference m_reference;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_alternative;
    // The index of the alternative in the block's template now; -1 when it is gone.
    int alternativeIndex() const;
};

class CTableBlockReference : public CElementBrowserReferenceItem {
public:
    CTableBlockReference(MorvathStudio::ITemplateObject* table, MorvathStudio::ITemplateObject* tableBlock);
    TObj::CUnicodeString GetText() const override;
    bool IsValid() const override;
    CReferenceNavigation GetNavigation() const override;
};

class CCodeSectionReference : public CElementBrowserReferenceItem {
public:
    // The referring object is the section's owner. No section, an offset outside the code text or
    // a block's alternative outside the template is an internal error.
    CCodeSectionReference(const CCodeSectionDescriptor& section, MorvathStudio::ITemplateObject* referenced, int offset);
    TObj::CUnicodeString GetText() const override { return m_caption; }
    bool IsValid() const override;
    CReferenceNavigation GetNavigation() const override;

private:
    int m_kind;
    int m_alternative;
    int m_offset;
    TObj::CUnicodeString m_caption;
};

// One object on the other side of the references, with its items in the order they were found.
class CElementBrowserReferenceRoot : public CTreeItem {
public:
    // A null object is an internal error.
    explicit CElementBrowserReferenceRoot(MorvathStudio::ITemplateObject* object);

    TObj::CUnicodeString GetText() const override;
    int GetImage() const override;
    CTreeItem* GetParent() const override { return nullptr; }
    CTreeItem* GetChild(int index) const override;

    // Joins the presentation: collects the settings references between the object and the browsed
    // one, then is added to it. Null or a second attach is an internal error.
    void AttachTo(CElementBrowserReferencesPres* presentation);
    // A null item is an internal error; an item already held is ignored.
    void AddItem(CElementBrowserReferenceItem* item);
    // Shows the root and its items as the last top-level row of the presentation's tree.
    void InsertIntoTree();
    // The table element's table block must be `tableBlock` (internal error otherwise).
    void AddTableBlockReference(MorvathStudio::ITemplateObject* table, MorvathStudio::ITemplateObject* tableBlock);

    MorvathStudio::ITemplateObject* GetObject() const { return m_object; }
    CElementBrowserReferencesPres* GetPresentation() const { return m_presentation; }
    int GetItemCount() const { return m_items.Size(); }
    CElementBrowserReferenceItem* GetItem(int index) const { return m_items[index]; }

private:
    CElementBrowserReferencesPres* m_presentation = nullptr;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_object;
    TObj::CArray<TObj::CPtr<CElementBrowserReferenceItem>> m_items;

    void collect(MorvathStudio::ITemplateObject* referring, MorvathStudio::ITemplateObject* element);
};

// ---- The presentation of one tree ----

class CElementBrowserReferencesPres : public virtual TObj::IObject {
public:
    // `from`: what the object refers to, else what refers to it. The object must be a block or an
    // element (internal error otherwise). Nothing is collected yet.
    CElementBrowserReferencesPres(const CObjectTreePres* tree, MorvathStudio::ITemplateObject* object, bool from);

    // Collects every root; a second build is an internal error.
    void Build();
    CElementBrowserReferenceRoot* FindOrCreateRoot(MorvathStudio::ITemplateObject* object);
    void AddRoot(CElementBrowserReferenceRoot* root);
    // Shows the presentation in `view`, which must be of the same direction; nothing when it is
    // shown there already.
    void Attach(IReferencesTreeView* view, bool viewDirection);
    // Empties the tree it is shown in and forgets it.
    void Detach();

    MorvathStudio::ITemplateObject* GetObject() const { return m_object; }
    bool IsFrom() const { return m_from; }
    const CObjectTreePres& GetTree() const { return *m_tree; }
    IReferencesTreeView* GetView() const { return m_view; }
    int GetRootCount() const { return m_roots.Size(); }
    CElementBrowserReferenceRoot* GetRoot(int index) const { return m_roots[index]; }

private:
    const CObjectTreePres* m_tree;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_object;
    bool m_from;
    TObj::CArray<TObj::CPtr<CElementBrowserReferenceRoot>> m_roots;
    IReferencesTreeView* m_view = nullptr;

    void collectCodeReferences(const CCodeSectionDescriptor& section);
    void collectSettingsReferences(MorvathStudio::ITemplateObject* object);
    void walk(MorvathStudio::ITemplateObject* object);
    void walkTables(MorvathStudio::ITemplateObject* object);
};

// ---- One tree pane's presentations ----

// The presentation a tree shows and the last five it showed, newest last.
class CElementBrowserReferencesCache {
public:
    static constexpr int Size = 5;
    CElementBrowserReferencesCache(IReferencesTreeView* view, bool from) : m_view(view), m_from(from) {}
    ~CElementBrowserReferencesCache();

    // Shows the references of `object`, from the cache or collected now. A deleted object empties
    // the tree and leaves the cache. Null is an internal error.
    void ShowReferencesOf(const CObjectTreePres* tree, MorvathStudio::ITemplateObject* object);
    void SetPresentation(CElementBrowserReferencesPres* presentation);
    // Empties the tree; the current presentation is detached and no longer current.
    void Clear();
    // Drops every cached presentation (the one shown stays shown).
    void ClearCache() { m_cache.DeleteAll(); }

    CElementBrowserReferencesPres* GetCurrent() const { return m_current; }
    int GetCachedCount() const { return m_cache.Size(); }
    bool IsFrom() const { return m_from; }

private:
    IReferencesTreeView* m_view;
    bool m_from;
    TObj::CArray<TObj::CPtr<CElementBrowserReferencesPres>> m_cache;
    TObj::CPtr<CElementBrowserReferencesPres> m_current;

    void removeCached(const MorvathStudio::ITemplateObject* object);
};
