#pragma once
// Chooses which other layout names count as similar to one: two lists, the other names on the
// left and the similar ones on the right, with buttons and double clicks that move rows across.
// The caller's array changes only on OK, which is offered once a row moved.
#include "MorvathStudio/IClassification.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CArray.h"

class CSimilarClassificationResultsChoice : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    using TNames = TObj::CArray<TObj::CPtr<MorvathStudio::IClassificationPraxelName>>;
    // A null name is an internal error; `similar` must outlive the dialog.
    CSimilarClassificationResultsChoice(MorvathStudio::IClassificationPraxelName* name, TNames& similar);
    void Create(Ostra::CWindow* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnIdleUpdate() override;

    void FillLists();
    // Moves row `index` of `source` to the end of `target`.
    void MoveRow(Ostra::CListCtrl& source, Ostra::CListCtrl& target, int index);
    // Moves every selected row (or every row) of `source`, in order.
    void MoveRows(Ostra::CListCtrl& source, Ostra::CListCtrl& target, bool all);
    Ostra::CListCtrl& GetAvailable() { return m_available; }
    Ostra::CListCtrl& GetChosen() { return m_chosen; }

    void OnAddSelected() { MoveRows(m_available, m_chosen, false); }
    void OnAddAll() { MoveRows(m_available, m_chosen, true); }
    void OnRemoveSelected() { MoveRows(m_chosen, m_available, false); }
    void OnRemoveAll() { MoveRows(m_chosen, m_available, true); }
    void OnAvailableDblClk(Ostra::NMHDR*, Ostra::LRESULT* result);
    void OnChosenDblClk(Ostra::NMHDR*, Ostra::LRESULT* result);

private:
    void moveOnDoubleClick(Ostra::CListCtrl& source, Ostra::CListCtrl& target);
    TObj::CPtr<MorvathStudio::IClassificationPraxelName> m_name;
    TNames& m_similar;
    Ostra::CListCtrl m_available, m_chosen;
    bool m_moved = false;
};
