#pragma once
// Relation training: the choice of the reference elements to relate an element to, and then the
// review of the relations the engine created beside the element's existing relations to the same
// references. One reference element is selected at a time; its relations are drawn on a page
// that marks it, and OK writes the checked relations into the element (after a question).
#include <memory>

#include "Dialogs/Relations/RelationsList.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "Dialogs/Training/TrainingPageButtons.h"
#include "Project/TrainingResults.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"

class CChooseElementsToCreateRelations : public Ostra::CDialog, private IElementChoiceItems {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A null element is an internal error.
    CChooseElementsToCreateRelations(MorvathStudio::IElement* element, Ostra::CWindow* parent);

    // After OK: the chosen elements ordered by full name.
    const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& GetResult() const { return m_result; }
    // Not inside a repeatable group, and the trained element may refer to it.
    bool CanChooseElement(MorvathStudio::ITemplateObject* candidate) const;
    // A row for a choosable element (once); its tree node shown bold.
    void AddElement(MorvathStudio::ITemplateObject* element);
    // The choosable elements below `node` (the trained element's ancestors are passed through).
    void AddAllUnder(MorvathStudio::ITemplateObject* node);
    CTreeElementChoice& GetTree() { return m_tree; }
    Ostra::CListCtrl& GetChosenList() { return m_chosen; }

    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    void OnOK() override;
    void OnDestroy();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnTreeDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnListDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnListInfoTip(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    CTreeElementChoice m_tree;
    Ostra::CListCtrl m_chosen;
    CListButtonImages m_images;
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> m_result;

    TObj::CUnicodeString GetItemText(MorvathStudio::ITemplateObject* object) override;
    int GetItemIcon(MorvathStudio::ITemplateObject* object) override;
    bool isAncestorOfElement(MorvathStudio::ITemplateObject* object) const;
    void removeRow(int row);
    void sortRows();
};

class CChooseCreatedElementRelations : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Prepares the image view; no created relation is an internal error.
    CChooseCreatedElementRelations(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& created, CObjectTreePres* tree,
        Ostra::CWindow* parent);

    CCreatedRelationsChoice& GetChoice() { return m_choice; }
    Ostra::CListCtrl& GetReferenceList() { return m_references; }
    CRelationsList& GetCreatedList() { return m_createdList; }
    CRelationsList& GetExistingList() { return m_existingList; }
    // The pages that mark the selected reference element.
    MorvathStudio::CPageItems GetReferenceElementPages() const;

    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    void OnOK() override;
    void OnDestroy();
    void OnReferenceChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnRelationsChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    Ostra::LRESULT OnCheckListSelection(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnNextPage();
    void OnPreviousPage();
    void OnGoToPage();

private:
    CCreatedRelationsChoice m_choice;
    CObjectTreePres* m_tree;
    Ostra::CListCtrl m_references;
    CRelationsList m_createdList{true};
    CRelationsList m_existingList{true};
    CTrainingPageButtons m_pages;
    bool m_filling = false;

    MorvathStudio::ITemplateObject* selectedReference() const;
    void onReferenceSelected(int row);
    void onReferenceDeselected(int row);
    // Takes both lists' check boxes into the choice.
    void takeListChecks();
    void onRelationListChanged(CRelationsList& list, CRelationsList& other, Ostra::NMHDR* header);
    void highlight(CRelationsList& list);
};
