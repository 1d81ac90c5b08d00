#pragma once
// The list of an element's relations: check box (enabled), type, target and offset, sorted by a
// column; rows can be checked, deleted, copied and pasted in the private clipboard format, and,
// in the drag-and-drop variant, dragged between lists. Every row owns a copy of its relation;
// the engine sees the relations only when the page applies.
#include <memory>
#include <set>
#include <vector>

#include "Dialogs/Relations/ListDataSource.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/CAccelTable.h"
#include "ostra/CListCtrl.h"
#include "ostra/DataTransfer.h"
#include "teppaobj/CArray.h"

namespace MorvathStudio {
class IElement;
class ITemplateObject;
} // namespace MorvathStudio

// Told by the list before it deletes a relation's row (the relations page closes its editor).
class IRelationsListOwner {
public:
    virtual void BeforeRelationDeleted(CRelation* relation) = 0;

protected:
    ~IRelationsListOwner() = default;
};

class CRelationsList : public Ostra::CListCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Part-only: the part instead of the element, and no deleting (the training dialogs).
    explicit CRelationsList(bool partOnly);
    ~CRelationsList() override;

    // Once, after the control was attached to its dialog item: columns, styles, accelerators.
    void Initialize();
    void SetOwnerWindow(IRelationsListOwner* owner) { m_owner = owner; }
    // Appends a copy and its row, then sorts; returns the copy.
    CRelation* AddRelation(const CRelation& relation);
    // The row's relation, its enabled flag taken from the check box.
    CRelation* GetRelation(int row);
    int GetRelationCount() const { return GetItemCount(); }
    void SyncEnabledFlags();
    // The row of a relation of this list; -1 for none (the second form: an internal error).
    int FindRow(const CRelation* relation) const;
    int GetRow(const CRelation* relation) const;
    void SelectRelation(const CRelation* relation);
    // Exactly these relations' rows selected, the last of them focused.
    void SelectRelations(const std::set<const CRelation*>& relations);
    void GetSelectedRelations(TObj::CArray<CRelation*>& relations);
    void DeleteRow(int row);
    // Asks, then deletes the selected rows (not in part-only mode).
    void DeleteSelected();
    // Deletes the selected rows without asking.
    void DeleteSelectedRows();
    void SetSelectedChecked(bool checked);
    // Whether every selected row has the check state.
    bool AreSelectedChecked(bool checked) const;
    void Sort();
    bool IsPartOnly() const { return m_partOnly; }
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }
    // The text of a cell, as the list shows it.
    TObj::CUnicodeString GetCellText(const CRelation& relation, int column) const;

    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnGetDispInfo(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnGetInfoTip(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnColumnClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnDividerDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnDelete();
    void OnUpdateDelete(Ostra::CCmdUI* cmdUI);
    void OnCheckSelected();
    void OnUncheckSelected();
    void OnUpdateCheckSelected(Ostra::CCmdUI* cmdUI);
    void OnUpdateUncheckSelected(Ostra::CCmdUI* cmdUI);

protected:
    // Marks the parent property page modified.
    void markModified();
    virtual Ostra::UINT contextMenuId() const;
    Ostra::CAccelTable m_accelerators;

private:
    bool m_partOnly;
    bool m_initialized = false;
    int m_sortColumn = 2;
    bool m_ascending = true;
    bool m_filling = false;
    std::vector<std::unique_ptr<CRelation>> m_relations;
    IRelationsListOwner* m_owner = nullptr;

    TObj::CUnicodeString fitToColumn(const TObj::CUnicodeString& text, int capacity);
};

class CRelationsListWithDragDrop;

// The relations a copy or a drag offers: the private format, UTF-16 text and ANSI text.
class CRelationsDataSource : public CListDataSource {
public:
    CRelationsDataSource(const TObj::CArray<CRelation>& relations, const TObj::CUnicodeString& text);
};

class CRelationsDropTarget : public CListDropTarget {
public:
    explicit CRelationsDropTarget(CRelationsListWithDragDrop* list);
};

class CRelationsListWithDragDrop : public CRelationsList {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CRelationsListWithDragDrop(MorvathStudio::IElement* owner);
    ~CRelationsListWithDragDrop() override;

    // Subclasses the dialog item and registers the drop target.
    void Attach(Ostra::UINT id, Ostra::CWindow* parent);
    MorvathStudio::ITemplateObject* GetOwnerObject() const;
    void Copy();
    void Paste();
    // Drags the selected relations; false when nothing was dragged.
    bool BeginDrag();
    // Adds the relations of the data that resolve for the owner; the effect, or none.
    uint32_t AddFromDataObject(Ostra::COleDataObject* data, uint32_t effect);
    // The relation of a drag that started in one of these lists (none otherwise).
    static const CRelation* GetDraggedRelation() { return s_dragged; }
    bool IsDraggedRow(int row) const;

    void OnBeginDrag(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnCopy();
    void OnPaste();
    void OnUpdateCopy(Ostra::CCmdUI* cmdUI);
    void OnUpdatePaste(Ostra::CCmdUI* cmdUI);

protected:
    Ostra::UINT contextMenuId() const override;

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    std::unique_ptr<CRelationsDropTarget> m_dropTarget;
    static const CRelation* s_dragged;
};

// The clipboard format number of "RelationsListCopyFormat" (registered on first use).
Ostra::UINT GetRelationsClipboardFormat();
