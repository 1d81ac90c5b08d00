#pragma once
// The dialog that picks an ordered choice of a table element's columns: a named fixed column
// set, a column order rule, or the columns that detect rows. The caller's array gives the
// starting choice and receives the result on OK only.
#include "Dialogs/Controls/ListButtonImages.h"
#include "MorvathStudio/ITableElement.h"
#include "Project/ColumnParamsDataHolder.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"

class CSelectColumnsDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // `mode` is a TSelectColumnsMode (anything else is an internal error); `name` is the set's
    // name in mode 0.
    CSelectColumnsDialog(MorvathStudio::ITableElement* element, Ostra::CWindow* parent, MorvathStudio::CTableColumns& columns,
        int mode, const TObj::CUnicodeString& name = {});
    ~CSelectColumnsDialog() override;

    // The set's name after OK; asking in another mode than 0 is an internal error.
    const TObj::CUnicodeString& GetName() const;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnIdleUpdate() override;

protected:
    void DoDataExchange(Ostra::CDataExchange* dx) override;

private:
    TObj::CPtr<MorvathStudio::ITableElement> m_element;
    MorvathStudio::CTableColumns& m_columns;
    int m_mode;
    TObj::CUnicodeString m_name;
    CSelectColumnsModel m_model;
    Ostra::CListCtrl m_available;
    Ostra::CListCtrl m_chosen;
    CListButtonImages m_images;

    void fillLists(const std::vector<int>& selectAvailable = {}, const std::vector<int>& selectChosen = {});
    static std::vector<int> selectedRows(const Ostra::CListCtrl& list);
    void OnChoose();
    void OnChooseAll();
    void OnUnchoose();
    void OnUnchooseAll();
    void OnUp();
    void OnDown();
    void OnDblClkAvailable(Ostra::NMHDR*, Ostra::LRESULT* result);
    void OnDblClkChosen(Ostra::NMHDR*, Ostra::LRESULT* result);
    void OnKeyDownChosen(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnDestroy();
};
