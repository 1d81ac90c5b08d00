#pragma once
// The errors tab of a template object's sheet: the errors and warnings of the code sections the
// sheet's pages show, grouped by section and layout alternative, and the object's own errors.
// A double click on an error shows its page and puts the caret at the error. The sheet adds the
// tab while there are records and removes it when the last one goes.
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Project/ElementErrors.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"

class CErrorsList : public Ostra::CListCtrl {
public:
    // Subclasses the page's list control, with the error pictures and one column.
    void Initialize(Ostra::CWindow* page);

private:
    Ostra::CImageList m_images;
};

class CElementErrorsPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CElementErrorsPP(CPresentationHolder* holder);

    // Adds a copy of the record; a shown page rebuilds its list at once.
    void AddRecord(const CElementError& error);
    // Drops the records of `page` (null: the object's own); a shown page rebuilds its list at
    // once, so that no row outlives its record.
    void RemovePageRecords(const CTemplateObjectPP* page);
    // Hands the object's own engine errors to `sheet`.
    void AddObjectErrors(CPropertiesDialogWithErrors* sheet);
    int GetMaxSeverity() const { return m_records.GetMaxSeverity(); }
    int GetRecordCount() const { return m_records.GetCount(); }
    const CElementErrorRecords& GetRecords() const { return m_records; }
    CErrorsList& GetList() { return m_list; }
    bool IsStale() const { return m_stale; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    // Shows the page, alternative and place of the error in `row`; nothing for a header row or
    // an error of the object itself.
    void ShowErrorOfRow(int row);
    void OnItemDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    void FillList();
    // Rebuilds the list now when the page is the sheet's shown page.
    void RefreshIfShown();

    CErrorsList m_list;
    CElementErrorRecords m_records;
    bool m_stale = false;
};
