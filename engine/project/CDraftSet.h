#pragma once
// The drafts of template generation in a layout project: field drafts and reference drafts,
// each list in the user's order. The set is saved with the project.
#include "TemplateGeneration/IDraft.h"
#include <climits>
#include <functional>

#include "teppaobj/CArchive.h"
#include "teppaobj/CArray.h"

namespace MorvathStudio {
class ITemplateObject;
}

namespace MorvathStudio {

class CDraftSet;

class CDraftElement : public TemplateGeneration::IDraftElement {
public:
    CDraftElement(CDraftSet* set, int kind, int id) : m_set(set), m_kind(kind), m_id(id) {}

    TObj::CUnicodeString GetName() const override { return m_name; }
    // Renames when the name is acceptable (CheckName); other names are an internal error.
    void Rename(const TObj::CUnicodeString& name) override;
    // A name is acceptable when it is not empty, has no control characters, and no other draft
    // of the set bears it (letter case ignored).
    bool CheckName(const TObj::CUnicodeString& name) const override;
    // A name taken by another draft of either list is made unique by a number.
    void SetInitialName(const TObj::CUnicodeString& name) override;
    // A draft in use is refused with a message, before anything changes.
    void Delete() override;
    // Whether an element of the layout that generation made from the draft is still there.
    bool IsInUse() const override;
    int GetKind() const override { return m_kind; }
    bool IsDeleted() const override { return m_set == nullptr; }

    void SetNameDirectly(const TObj::CUnicodeString& name) { m_name = name; }
    void Detach() { m_set = nullptr; }
    // Identifies the draft within its set for the draft boxes of pages; never reused.
    int Id() const { return m_id; }
    // The elements generation made from the draft, by their reference keys.
    TObj::CArray<TObj::CUnicodeString>& GeneratedElements() { return m_generated; }
    const TObj::CArray<TObj::CUnicodeString>& GeneratedElements() const { return m_generated; }
    // The first generated element still in the layout; null when none.
    ITemplateObject* GeneratedElementInUse() const;

private:
    CDraftSet* m_set;
    int m_kind;
    int m_id;
    TObj::CUnicodeString m_name;
    TObj::CArray<TObj::CUnicodeString> m_generated;
};

class CDraftList : public TemplateGeneration::IDraftElements {
public:
    int GetCount() const override { return m_items.Size(); }
    TemplateGeneration::IDraftElement* GetItem(int index) const override
    {
        return index >= 0 && index < m_items.Size() ? m_items[index].Ptr() : nullptr;
    }
    TObj::CArray<TObj::CPtr<CDraftElement>>& Items() { return m_items; }
    const TObj::CArray<TObj::CPtr<CDraftElement>>& Items() const { return m_items; }

private:
    TObj::CArray<TObj::CPtr<CDraftElement>> m_items;
};

class CDraftSet : public TemplateGeneration::IDraftSet {
public:
    CDraftSet();
    ~CDraftSet() override;

    TemplateGeneration::IDraftElements* GetFieldDrafts() const override { return m_fields; }
    TemplateGeneration::IDraftElements* GetReferenceDrafts() const override { return m_references; }
    bool IsModified() const override { return m_modified; }
    TemplateGeneration::IDraftElement* CreateFieldDraft() override;
    void MoveFieldDraft(TemplateGeneration::IDraftElement* draft, int position) override;
    void OnDraftsChanged() override { m_modified = true; }
    TemplateGeneration::IDraftElement* CreateReferenceDraft(int kind) override;
    void MoveReferenceDraft(TemplateGeneration::IDraftElement* draft, int position) override;

    // Engine side.
    // Finds the layout objects generated elements are kept by (the project's lookup).
    using TObjectFinder = std::function<ITemplateObject*(const TObj::CUnicodeString& key)>;
    void SetObjectFinder(TObjectFinder finder) { m_finder = std::move(finder); }
    ITemplateObject* FindObject(const TObj::CUnicodeString& key) const { return m_finder ? m_finder(key) : nullptr; }
    // The draft of either list with that id; null when none.
    CDraftElement* FindById(int id) const;
    // Every draft, fields first.
    TObj::CArray<TObj::CPtr<CDraftElement>> AllDrafts() const;
    bool IsNameTaken(const TObj::CUnicodeString& name, const CDraftElement* except) const;
    TObj::CUnicodeString MakeUniqueName(const TObj::CUnicodeString& base) const;
    void Remove(CDraftElement* draft);
    void SetModified() { m_modified = true; }
    void SetSaved() { m_modified = false; }
    void Save(TObj::CArchive& archive) const;
    // Replaces the drafts by those of the archive (the bad-archive error for damaged data).
    void Load(TObj::CArchive& archive);

private:
    // Draft ids run from 1 to LastId; the next id one past it means no more drafts.
    static constexpr int LastId = INT_MAX - 1;
    TObj::CPtr<CDraftList> m_fields;
    TObj::CPtr<CDraftList> m_references;
    bool m_modified = false;
    int m_nextId = 1;
    TObjectFinder m_finder;

    // The id of a new draft; refused (ERR_PRJ_NO_DRAFT_IDS) once every id was handed out.
    int newId();
    CDraftList& listOf(const TemplateGeneration::IDraftElement* draft) const;
    void move(CDraftList& list, TemplateGeneration::IDraftElement* draft, int position);
};

} // namespace MorvathStudio
