#pragma once
// The five table pages of a table element's sheet: columns, columns order, header, footer and
// row search. They read the engine when their window is made, and again when the columns page
// changes the engine at once (another table block, a column switched on or off) and asks every
// table page of the sheet to reload.
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITableElement.h"
#include "Project/ColumnParamsDataHolder.h"
#include "ostra/CComboBox.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CRect.h"

// What the table pages share: the element, its block, and the reload on the sibling query.
class CTablePageBase : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTablePageBase(CPresentationHolder* holder, const char* templateKey);

    MorvathStudio::ITableElement* GetTableElement() const;
    bool HasTableBlock() const { return GetTableElement()->GetTableBlock() != nullptr; }
    // The answer to the sibling query: with 1 a page whose window exists reads the engine again.
    Ostra::LRESULT OnQuerySiblings(Ostra::WPARAM wParam, Ostra::LPARAM lParam);

protected:
    // Reads the page's values from the engine into its members.
    virtual void ReadEngine() = 0;
    // Shows the members again after a reload (the base fills the exchanged controls).
    virtual void Reload();
    // Enables exactly the controls of `enabled` among `governed`.
    void EnableControls(std::initializer_list<Ostra::UINT> governed, const std::vector<Ostra::UINT>& enabled);
    bool IsChecked(Ostra::UINT id) const { return IsDlgButtonChecked(id) != 0; }
    // The change of the columns page reached the engine: the sheet can no longer cancel, every
    // table page reloads, and the sheet refreshes as after an apply.
    void CommitImmediateChange();
};

class CTableColumnsPP : public CTablePageBase {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTableColumnsPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoUpdateUI() override;
    void OnIdleUpdate() override;
    const CColumnParamsDataHolder& GetColumnParams() const { return m_params; }

    void OnChooseBlock();
    void OnEditColumn();
    void OnToggleColumn();
    void OnItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);

protected:
    void ReadEngine() override { LoadColumns(); }
    void Reload() override;

private:
    TObj::CPtr<MorvathStudio::IBlock> m_block;
    CColumnParamsDataHolder m_params;
    Ostra::CListCtrl m_list;
    // Set while the list is filled: its check-box notifications are the page's own.
    bool m_fillingList = false;

    // The element's block and a copy of the settings of each of its columns.
    void LoadColumns();
    void FillList();
    int selectedRow() const;
    void OnDblClk(Ostra::NMHDR*, Ostra::LRESULT* result);
    void OnColumnCheckChanged();
};

class CTableColumnsOrderPP : public CTablePageBase {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTableColumnsOrderPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoUpdateUI() override;

    void OnAddSet();
    void OnEditSet();
    void OnDeleteSet();
    void OnAddRule();
    void OnEditRule();
    void OnDeleteRule();

protected:
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void ReadEngine() override { LoadOrder(); }
    void Reload() override;

private:
    bool m_fixedOrder = false;
    TObj::CArray<MorvathStudio::CTableColumnSet> m_sets;
    TObj::CArray<MorvathStudio::CTableColumns> m_rules;
    bool m_usePreviousInstances = false;
    bool m_previousInstancesApply = false;
    Ostra::CListCtrl m_setList;
    Ostra::CListCtrl m_ruleList;

    // The order settings, the fixed sets and the rules of the element.
    void LoadOrder();
    void FillLists();
    int columnCount() const;
    void OnSetsDblClk(Ostra::NMHDR*, Ostra::LRESULT* result);
    void OnRulesDblClk(Ostra::NMHDR*, Ostra::LRESULT* result);
    void OnSetsKeyDown(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnRulesKeyDown(Ostra::NMHDR* header, Ostra::LRESULT* result);
};

class CTableHeaderPP : public CTablePageBase {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTableHeaderPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoUpdateUI() override;

protected:
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void ReadEngine() override;

private:
    bool m_searchHeader = false;
    bool m_optional = false;
    double m_nullQuality = 0;
    int m_maxHypotheses = 0;
    bool m_onEachPage = false;
    bool m_hasArea = false;
    TObj::CRect m_area;
    CFloatEdit m_nullQualityEdit;
};

class CTableFooterPP : public CTablePageBase {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTableFooterPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoUpdateUI() override;

    void OnChooseElement();

protected:
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void ReadEngine() override;

private:
    bool m_searchFooter = false;
    bool m_optional = false;
    double m_nullQuality = 0;
    bool m_byElement = false;
    CElementReference m_element;
    TObj::CArray<TObj::CUnicodeString> m_keywords;
    bool m_wholeWords = false;
    bool m_hasArea = false;
    TObj::CRect m_area;
    bool m_onEachPage = false;
    CFloatEdit m_nullQualityEdit;
};

class CTableSearchRowsPP : public CTablePageBase {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTableSearchRowsPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoUpdateUI() override;

    void OnChooseColumns();

protected:
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void ReadEngine() override;
    void Reload() override;

private:
    bool m_byColumns = false;
    bool m_rowIsLine = false;
    MorvathStudio::CTableColumns m_detectionColumns;
    bool m_rowIsLineByColumns = false;
    int m_alignment = 0;
    TObj::CArray<TObj::CUnicodeString> m_stopWords;
    Ostra::CListBox m_columnList;
    Ostra::CComboBox m_alignments;

    void FillColumnList();
};
