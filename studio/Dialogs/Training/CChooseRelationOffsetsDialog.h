#pragma once
// The review of an element's relation offsets as the engine measured them again: every enabled
// relation with its new and old offset; the selected relations are drawn on the page with the
// offset that would be written, and the checked new offsets are written on OK (after a question).
#include "Dialogs/Training/CChooseParameterValueList.h"
#include "Dialogs/Training/TrainingPageButtons.h"
#include "Project/TrainingResults.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

class CChooseRelationOffsetsDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Prepares the image view; the corrected relations only build the rows.
    CChooseRelationOffsetsDialog(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& corrected, CObjectTreePres* tree,
        Ostra::CWindow* parent);

    CChooseParameterValueList& GetList() { return m_list; }
    CTrainedElementRelationsList& GetRelations() { return m_relations; }
    Ostra::CComboBox& GetShowMode() { return m_showMode; }
    // The pages that mark the reference elements of the selected rows.
    MorvathStudio::CPageItems GetSelectedRelationPages() const;

    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    void OnOK() override;
    void OnDestroy();
    void OnShowModeChanged();
    void OnListChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnListInfoTip(Ostra::NMHDR* header, Ostra::LRESULT* result);
    Ostra::LRESULT OnCheckListSelection(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnNextPage();
    void OnPreviousPage();
    void OnGoToPage();

private:
    CTrainedElementRelationsList m_relations;
    CChooseParameterValueList m_list{m_relations};
    Ostra::CComboBox m_showMode;
    CTrainingPageButtons m_pages;

    void highlightSelected();
};
