#pragma once
// The drafts of template generation in a layout project: field drafts and reference drafts,
// each listed as rows in a draft list of the training pane.
#include "Project/CListItem.h"
#include "TemplateGeneration/IDraft.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class CDraftElement;
class CDraftElementsPres;
class CDraftPresentation;

// Kinds of draft lists.
enum TDraftListKind { DLK_FieldDrafts = 0, DLK_ReferenceDrafts = 1 };

// A list pane of draft rows as the draft list drives it.
class IDraftElementsView {
public:
    virtual ~IDraftElementsView() = default;
    // Shows the list's rows (the kind must be the pane's own) and selects the first.
    virtual void SetPresentation(CDraftElementsPres* list) = 0;
    virtual void ReleasePresentation() = 0;
    // Appends a row.
    virtual void InsertItem(CDraftElement* row) = 0;
    virtual void DeleteItem(CDraftElement* row) = 0;
    virtual void DeleteAllItems() = 0;
};

// The training pane: it hands each list to its pane.
class ITrainingDraftsView {
public:
    virtual ~ITrainingDraftsView() = default;
    virtual void SetDraftPresentation(CDraftPresentation* drafts) = 0;
    virtual void ReleaseDraftPresentation() = 0;
};

class CDraftPresentation : public virtual TObj::IObject {
public:
    // A null draft set is an internal error.
    explicit CDraftPresentation(TemplateGeneration::IDraftSet* drafts);
    // Makes both lists (reference drafts first) and hands them to the training pane.
    void AttachView(ITrainingDraftsView* view);
    void DetachView();
    TemplateGeneration::IDraftSet* GetDraftSet() const { return m_drafts; }
    CDraftElementsPres* GetReferenceDrafts() const { return m_referenceDrafts; }
    CDraftElementsPres* GetFieldDrafts() const { return m_fieldDrafts; }
    // "Training", followed by " - [*]" while the drafts have unsaved changes.
    TObj::CUnicodeString GetCaption() const;

private:
    TObj::CPtr<TemplateGeneration::IDraftSet> m_drafts;
    TObj::CPtr<CDraftElementsPres> m_referenceDrafts;
    TObj::CPtr<CDraftElementsPres> m_fieldDrafts;
    ITrainingDraftsView* m_view = nullptr;
};

// One list of drafts, filled from the draft set at construction.
class CDraftElementsPres : public virtual TObj::IObject {
public:
    CDraftElementsPres(CDraftPresentation* drafts, int kind);
    // Rows for the drafts of the list's kind, in the set's order.
    void Fill();
    void AttachView(IDraftElementsView* view);
    void DetachView();
    IDraftElementsView* GetView() const { return m_view; }
    int GetKind() const { return m_kind; }
    void Add(CDraftElement* row);
    void Remove(CDraftElement* row);
    int GetRowCount() const { return m_rows.Size(); }
    CDraftElement* GetRow(int index) const { return m_rows[index]; }
    // The row of the engine draft; null when the list has none.
    CDraftElement* FindRow(const TemplateGeneration::IDraftElement* draft) const;
    TemplateGeneration::IDraftSet* GetDraftSet() const { return m_drafts->GetDraftSet(); }

private:
    CDraftPresentation* m_drafts;
    IDraftElementsView* m_view = nullptr;
    TObj::CArray<TObj::CPtr<CDraftElement>> m_rows;
    int m_kind;
};

// One draft as a list row: its icon, name and number.
class CDraftElement : public CListItem {
public:
    explicit CDraftElement(TemplateGeneration::IDraftElement* draft);
    // Joins `list`, numbered by its place there, and shows itself last in the list's pane.
    void Attach(CDraftElementsPres* list);
    // Deletes the draft; a draft a generated element uses is an internal error.
    void Delete();
    TemplateGeneration::IDraftElement* GetDraftElement() const { return m_draft; }
    int GetNumber() const { return m_number; }
    // The list renumbers its rows when one moves or goes.
    void SetNumber(int number) { m_number = number; }

    int GetImage() const override;
    int GetColumnImage(int column) const override;
    TObj::CUnicodeString GetName() const override;
    TObj::CUnicodeString GetColumnText(int column) const override;

private:
    TObj::CPtr<TemplateGeneration::IDraftElement> m_draft;
    CDraftElementsPres* m_list = nullptr;
    int m_number = 0;
};
