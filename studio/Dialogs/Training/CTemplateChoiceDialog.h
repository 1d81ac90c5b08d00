#pragma once
// Asks which alternative a template generation writes: the layout's alternatives in a list above
// a name field. A new name makes a new alternative; the exact name of an existing one overwrites
// that one after a question.
#include "Dialogs/Controls/CListItemView.h"
#include "Project/TemplateAlternativeRows.h"
#include "ostra/CDialog.h"
#include "ostra/CEdit.h"

class CTemplateChoiceDialog;

// The alternatives of the current layout, one row each in index order.
class CTemplateChoiceView : public CListItemView {
public:
    CTemplateChoiceView();
    // The parent must be a template choice dialog; the current alternative is selected.
    bool Create(CTemplateChoiceDialog* dialog, Ostra::UINT id);
    // The row of the template's current alternative selected, or none.
    void SelectCurrentAlternative();
    // Column texts compared without regard to case, reversed when descending.
    static int CompareAlternativeRows(Ostra::LPARAM row1, Ostra::LPARAM row2, Ostra::LPARAM layout);
    const TObj::CArray<TObj::CPtr<CTemplateAlternativeElement>>& GetRows() const { return m_rows; }

protected:
    void Fill() override;
    void OnActivateItem(CListItem*) override {}
    void DeleteItems(const CListItems&) override {}
    int GetAlphaBitmapId() override { return 217; }
    int GetContextMenuId() override { return 0; }

private:
    TObj::CArray<TObj::CPtr<CTemplateAlternativeElement>> m_rows;
};

class CTemplateChoiceDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTemplateChoiceDialog();
    // Binds the dialog to its template over the parent; then run it with DoModal.
    void Create(Ostra::CWindow* parent);

    // After OK: the alternative to overwrite (-1: a new one) and the name typed.
    int GetChosenIndex() const { return m_chosenIndex; }
    const TObj::CUnicodeString& GetChosenName() const { return m_chosenName; }
    CTemplateChoiceView& GetList() { return m_list; }
    // The row named exactly `name`; null for none.
    CTemplateAlternativeElement* FindAlternative(const TObj::CUnicodeString& name) const;

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnOK() override;
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnDestroy();
    void OnSelectionChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    CTemplateChoiceView m_list;
    TObj::CUnicodeString m_chosenName;
    int m_chosenIndex = -1;

    // The engine's name rule through the template; an existing alternative's name passes.
    void validateName(Ostra::CDataExchange* dx, const TObj::CUnicodeString& name);
};
