#pragma once
// The page of a table block that edits its columns: names, types and order. Rows stay bound to
// the engine columns they came from (see CTableColumnList); nothing reaches the engine before
// Apply.
#include <memory>

#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Controls/ListButtonImages.h"
#include "Project/TableColumnList.h"
#include "ostra/CListCtrl.h"

class CTableBlockPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTableBlockPP(CPresentationHolder* holder);
    ~CTableBlockPP() override;

    MorvathStudio::ITableBlock* GetTableBlock() const;
    // The rows as the page holds them (valid while the window exists).
    const CTableColumnList& GetColumns() const { return *m_columns; }

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoUpdateUI() override;

    void OnAddColumn();
    void OnEditColumn();
    void OnDeleteColumn();
    void OnMoveUp();
    void OnMoveDown();

private:
    std::unique_ptr<CTableColumnList> m_columns;
    Ostra::CListCtrl m_list;
    CListButtonImages m_images;

    void FillColumns();
    // Shows the rows again and selects `select` (-1 none).
    void fillList(int select);
    int selectedRow() const;
    // Aborts the command while a table element that uses the block has its sheet open.
    void checkNoTableElementEdited();
    void move(bool up);
    void OnDblClk(Ostra::NMHDR*, Ostra::LRESULT* result);
    void OnKeyDown(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnDestroy();
};
