#pragma once
// Base of every object of the layout model: name, parent, items, switched-off and deleted
// states, names and full names, reference rules and change notification through the root.
#include "CObjectList.h"
#include "IGenericNotify.h"
#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CArray.h"

#include <functional>

class CErrorList;
class CModelRoot;
class CTemplate;

class CModelObject : public virtual MorvathStudio::ITemplateObject {
public:
    explicit CModelObject(int type);
    ~CModelObject() override;
    CModelObject(const CModelObject&) = delete;
    CModelObject& operator=(const CModelObject&) = delete;

    // ITemplateObject
    ITemplateObject* GetRoot() const override;
    ITemplateObject* GetTemplate() const override;
    bool CanReference(const CElementReference& reference, TObj::CUnicodeString* reason) const override;
    MorvathStudio::ITemplateObjects* GetReferencedObjects() const override;
    int GetType() const override { return m_type; }
    ITemplateObject* GetParent() const override { return m_parent; }
    ITemplateObject* GetOwner() const override { return m_parent; }
    MorvathStudio::ITemplateObjects* GetItems() const override { return m_items; }
    MorvathStudio::ITemplateObjects* GetChildren() const override;
    TObj::CUnicodeString GetName() const override { return m_name; }
    void SetName(const TObj::CUnicodeString& name) override;
    bool CheckName(const TObj::CUnicodeString& name, TObj::CUnicodeString& error) const override;
    TObj::CUnicodeString GetUniqueName(const TObj::CUnicodeString& base) const override;
    void GetFullName(TObj::CUnicodeString& fullName) const override;
    bool IsValid() const override;
    MorvathStudio::IErrors* GetErrors() const override;
    bool IsReadOnly() const override { return m_deleted; }
    bool IsDisabled() const override { return m_disabled; }
    void SetDisabled(bool disabled) override;
    bool IsDeleted() const override { return m_deleted; }
    void Delete() override;
    void SetNameFromText(const TObj::CUnicodeString& text) override;

    // Model side.
    CModelObject* Parent() const { return m_parent; }
    CObjectList& ItemList() const { return *m_items; }
    int IndexInParent() const;
    // The topmost object above (or this one); notifications go there.
    CModelObject* TopObject() const;
    CModelRoot* ModelRoot() const;
    CTemplate* OwningTemplate() const;
    // Whether `ancestor` is this object or one of its ancestors.
    bool IsWithin(const CModelObject* ancestor) const;

    // The deepest an object may lie, the top object being at depth 1. The text form opens a
    // brace for each level and one more for an object's parameter parts, and its reader takes
    // no more than one past this: deeper parts would save as a text no later open reads.
    static constexpr int MaxDepth = 199;
    // This object's level below the top (the top object: 1).
    int Depth() const;
    // The levels this object and its parts take (an object without items: 1).
    int Height() const;
    // Refuses (a check error naming the limit) parts `height` levels high below this object
    // when they would lie deeper than MaxDepth.
    void CheckRoomBelow(int height) const;

    // Puts `child` at `index` of the items (the count or more appends), taking it from its
    // old parent first. Parts that would lie too deep are refused before anything changes.
    void InsertItem(int index, CModelObject* child);
    // Puts `child` at `index` counted among the items as they stand before the move (-1 or
    // past the end appends), taking it from its old parent first.
    void MoveItem(int index, CModelObject* child);
    void RemoveItem(CModelObject* child);

    // A change was made: the root marks itself modified and, outside a change scope,
    // notifies its sinks at once.
    void Changed() const;
    // Sets `field` to `value` and announces the change when it differs.
    template <class T>
    void SetValue(T& field, const T& value)
    {
        if (field == value) return;
        field = value;
        Changed();
    }

    // A deep copy without parent (names, settings, items); references are copied as they are.
    virtual TObj::CPtr<CModelObject> Clone() const = 0;
    // The references this object holds (relations, conditions, excludes, sources), for
    // retargeting and for GetReferencedObjects.
    virtual void CollectReferences(TObj::CArray<CElementReference*>& references);
    // Replaces every other object of the description this one holds (references, and what
    // kinds of objects hold besides) by `map` of it; null empties a reference.
    using TObjectMap = std::function<CModelObject*(CModelObject*)>;
    virtual void RemapHeld(const TObjectMap& map);
    // Whether this object's name is part of its descendants' full names.
    virtual bool IsInFullName() const { return true; }
    // The name a new object of this kind gets.
    virtual TObj::CUnicodeString GetDefaultName() const;
    // Errors of this object itself.
    virtual void CollectErrors(CErrorList& errors) const;
    // Marks this object and everything below it deleted.
    void MarkDeleted();

protected:
    // Copies name, states and deep copies of the items into `copy`.
    void CloneBaseInto(CModelObject& copy) const;
    // Takes the items, name and switched-off state of `other` in place of its own; the old
    // items become deleted and let go of their references.
    void TakeBaseOf(CModelObject& other);
    // Called on the old parent after `child` left its items.
    virtual void OnItemRemoved(CModelObject* child);

private:
    int m_type;
    CModelObject* m_parent = nullptr; // the parent owns this object through its item list
    TObj::CPtr<CObjectList> m_items;
    TObj::CUnicodeString m_name;
    bool m_disabled = false;
    bool m_deleted = false;
};

// Groups the changes of one operation so that sinks hear of them once.
class CChangeScope {
public:
    explicit CChangeScope(const CModelObject* object);
    ~CChangeScope();
    CChangeScope(const CChangeScope&) = delete;
    CChangeScope& operator=(const CChangeScope&) = delete;

private:
    CModelRoot* m_root;
};

// The root of a description (template, classification tree): keeps the modified state and
// notifies advised sinks once per change.
// The root of a layout or classifier description: it keeps the change sinks and the deleted
// parts, and is stored as a version mark and its text form.
class CModelRoot : public MorvathStudio::IPersistentObject, public IGenericNotifySource {
public:
    // Tells the sinks still advised that the source goes.
    ~CModelRoot() override;

    // IPersistentObject: a version mark and the root's text form. Text that does not read back
    // is damaged data.
    void Save(TObj::CArchive& archive) const override;
    void Load(TObj::CArchive& archive, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors) override;
    void SetSaved() override { SetModifiedFlag(false); }
    // IGenericNotifySource
    void Advise(IGenericNotifySink* sink, int cookie) override { AdviseSink(sink, cookie); }
    void Unadvise(IGenericNotifySink* sink) override { UnadviseSink(sink); }

    void AdviseSink(IGenericNotifySink* sink, int cookie);
    void UnadviseSink(IGenericNotifySink* sink);
    void BeginChange() { m_depth++; }
    void EndChange();
    void NoteChange();
    bool IsModifiedFlag() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    // Keeps a part deleted from this description until the root goes.
    void KeepDeleted(CModelObject* part) { m_deletedParts.Add(TObj::CPtr<CModelObject>(part)); }

protected:
    // Called on every change before the sinks hear of it: the compiled form no longer holds.
    virtual void ForgetBuild() = 0;
    // The text form the root is stored as, and reading one back in place of the contents;
    // false when the text does not read.
    virtual TObj::CUnicodeString WriteTextForm() const = 0;
    virtual bool ReadTextForm(const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors) = 0;
    // Empties the references held below `top` (the root) and in its deleted parts, for the
    // root's destructor: elements that refer to each other, deleted or not, would otherwise
    // keep each other alive.
    void ReleaseAllReferences(CModelObject* top);

private:
    void FireChanged();

    struct CSinkEntry {
        IGenericNotifySink* Sink;
        int Cookie;
    };
    TObj::CArray<CSinkEntry> m_sinks;
    TObj::CArray<TObj::CPtr<CModelObject>> m_deletedParts;
    int m_depth = 0;
    bool m_pending = false;
    bool m_modified = false;
};

// Empties every reference held below `top`. Roots do it when they go, since elements that
// refer to each other would otherwise keep each other alive.
void ReleaseReferences(CModelObject* top);
// Rewrites every reference to `from` held below `top` to `to`.
void RetargetReferences(CModelObject* top, const CModelObject* from, CModelObject* to);
// Remaps references held inside `copy` that point into `original` to the matching objects of
// `copy` (both trees have the same shape).
void RemapCopiedReferences(const CModelObject* original, CModelObject* copy);
