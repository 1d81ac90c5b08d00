#pragma once
// One list of training drafts in the training pane: references or fields, with their numbers.
// A new draft is named at once in place; rows are renamed, deleted, marked not present and
// reordered by dragging (while the list is sorted by number). Choosing a row shows the draft's
// boxes and picks the tool that marks it on the current page.
#include "Dialogs/Controls/CListItemView.h"
#include "Project/CDraftPresentation.h"
#include "Project/TrainingDrafts.h"
#include "ostra/CFont.h"

class CTrainingView;

class CDraftElementsView : public CListItemView, public IDraftElementsView, public IDraftListPane {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CDraftElementsView(bool references);
    bool Create(CTrainingView* view, Ostra::UINT id);
    bool IsReferences() const { return m_references; }

    // ---- IDraftElementsView ----
    void SetPresentation(CDraftElementsPres* list) override;
    void ReleasePresentation() override;
    void InsertItem(CDraftElement* row) override { CListItemView::InsertItem(row); }
    void DeleteItem(CDraftElement* row) override { CListItemView::DeleteItem(row); }
    void DeleteAllItems() override { CListCtrl::DeleteAllItems(); }
    CDraftElementsPres* GetPresentation() const { return m_list; }

    // ---- IDraftListPane ----
    void GetRowsInDisplayOrder(std::vector<CDraftElement*>& rows) const override;
    CDraftElement* GetFocusedRow() const override;
    void SelectRow(CDraftElement* row) override { SelectItem(row); }

    // A row for a new engine draft, selected, with its name open for editing.
    void AddDraftRow(TemplateGeneration::IDraftElement* draft);
    // The focused row's draft is deleted after the user agrees.
    void OnDeleteDraft();
    // Clears the selection (the other list took it).
    void ClearSelection();

    static int CompareRows(Ostra::LPARAM item1, Ostra::LPARAM item2, Ostra::LPARAM layout);

    void OnItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnBeginLabelEdit(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnEndLabelEdit(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnRename();
    void OnUpdateRename(Ostra::CCmdUI* cmdUI);
    void OnNotPresent();
    void OnUpdateNotPresent(Ostra::CCmdUI* cmdUI);
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void DrawItem(Ostra::LPDRAWITEMSTRUCT drawItem) override;

protected:
    void Fill() override;
    void OnActivateItem(CListItem* item) override;
    // Deleting has its own command (the delete key deletes the focused row after asking).
    void DeleteItems(const CListItems&) override { OnDeleteDraft(); }
    int GetAlphaBitmapId() override { return 217; }
    int GetContextMenuId() override { return m_references ? 348 : 344; }
    bool CanDragItem(CListItem*) override;
    bool CanDropItems(const CListItems&, const TObj::CPtr<CListItem>&, TDropPosition, bool) override { return true; }
    void DropItems(const CListItems& items, const TObj::CPtr<CListItem>& target, TDropPosition position, bool copy) override;

private:
    bool m_references;
    CTrainingView* m_view = nullptr;
    TObj::CPtr<CDraftElementsPres> m_list;
    Ostra::CFont m_bold;
};
