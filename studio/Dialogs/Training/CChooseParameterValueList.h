#pragma once
// The list in which training results are reviewed: a check column whose header shows whether
// all, none or some changed rows are checked (a click on it checks or unchecks them all), then
// the value's name, new and old value. It shows a CChooseParameterValueModel: the model decides
// which rows show and which may be checked; the list draws it and forwards the user's clicks.
#include <memory>

#include "Project/ParameterValueCheckList.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"

// Posted by a list to its dialog with (list, row) when its selection was lost: the dialog selects
// the row again when nothing else got selected, so that one row always stays selected.
Ostra::UINT GetCheckListSelectionMessage();

class CChooseParameterValueList : public Ostra::CListCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The model must outlive the list.
    explicit CChooseParameterValueList(CChooseParameterValueModel& model) : m_model(model) {}

    // Attaches the list to the dialog's control, makes its columns and fills the changed-only rows.
    void Initialize(Ostra::UINT id, Ostra::CWindow* dialog);
    void SetChangedOnly(bool changedOnly);
    CChooseParameterValueModel& GetModel() const { return m_model; }
    THeaderCheckState GetHeaderCheckState() const { return m_model.GetHeaderCheckState(); }
    // The row's item; null for a row outside the list.
    CChooseParameterValueListItem* GetRowItem(int row) const;
    // Checks or unchecks a changed row as a click on its box would.
    void SetRowChecked(int row, bool checked);
    void SelectRow(int row);
    int GetSelectedRow() const { return GetNextItem(-1, LVNI_SELECTED); }
    // The idle turn of the review dialog holding the list: the list takes the focus once when the
    // engine's progress window left it nowhere, and OK is enabled while some row is checked.
    void UpdateReviewDialog(Ostra::CWindow* dialog);

    void OnColumnClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    CChooseParameterValueModel& m_model;
    std::unique_ptr<Ostra::CImageList> m_headerImages;
    bool m_filling = false;
    bool m_focusChecked = false;

    // Rows and check boxes drawn again from the model; the selected item stays selected.
    void refill();
    void updateHeaderImage();
    void fitNameColumn();
};
