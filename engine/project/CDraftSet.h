#pragma once
// The drafts of template generation in a layout project: field drafts and reference drafts,
// each list in the user's order. The set is saved with the project.
#include "TemplateGeneration/IDraft.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CArray.h"

namespace MorvathStudio {

class CDraftSet;

class CDraftElement : public TemplateGeneration::IDraftElement {
public:
    CDraftElement(CDraftSet* set, int kind) : m_set(set), m_kind(kind) {}

    TObj::CUnicodeString GetName() const override { return m_name; }
    // Renames when the name is acceptable (CheckName); other names are an internal error.
    void Rename(const TObj::CUnicodeString& name) override;
    // A name is acceptable when it is not empty, has no control characters, and no other draft
    // of the set bears it (letter case ignored).
    bool CheckName(const TObj::CUnicodeString& name) const override;
    void SetInitialName(const TObj::CUnicodeString& name) override;
    void Delete() override;
    // Generated elements do not keep their drafts yet, so no draft is ever in use.
    bool IsInUse() const override { return false; }
    int GetKind() const override { return m_kind; }
    bool IsDeleted() const override { return m_set == nullptr; }

    void SetNameDirectly(const TObj::CUnicodeString& name) { m_name = name; }
    void Detach() { m_set = nullptr; }

private:
    CDraftSet* m_set;
    int m_kind;
    TObj::CUnicodeString m_name;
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
    bool IsNameTaken(const TObj::CUnicodeString& name, const CDraftElement* except) const;
    TObj::CUnicodeString MakeUniqueName(const TObj::CUnicodeString& base) const;
    void Remove(CDraftElement* draft);
    void SetModified() { m_modified = true; }
    void SetSaved() { m_modified = false; }
    void Save(TObj::CArchive& archive) const;
    // Replaces the drafts by those of the archive (the bad-archive error for damaged data).
    void Load(TObj::CArchive& archive);

private:
    TObj::CPtr<CDraftList> m_fields;
    TObj::CPtr<CDraftList> m_references;
    bool m_modified = false;

    CDraftList& listOf(const TemplateGeneration::IDraftElement* draft) const;
    void move(CDraftList& list, TemplateGeneration::IDraftElement* draft, int position);
};

} // namespace MorvathStudio
