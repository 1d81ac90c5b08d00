#pragma once
// The review list of training results without its window: one row per value with a check box,
// its name, new and old value. It shows only the rows that matter (changed-only) or all rows,
// never lets an unchanged row be checked, and tells whether all, none or some changed rows are
// checked. The list control of the training dialogs shows this model and forwards clicks to it.
#include <set>
#include <vector>

#include "teppaobj/CUnicodeString.h"

// One row of the review list.
class CChooseParameterValueListItem {
public:
    virtual ~CChooseParameterValueListItem() = default;
    virtual TObj::CUnicodeString GetName() const = 0;
    virtual TObj::CUnicodeString GetNewText() const = 0;
    virtual TObj::CUnicodeString GetOldText() const = 0;
    virtual bool IsChanged() const = 0;
};

// Widths of columns 0 (check boxes) to 3, and the header texts of columns 1 to 3.
struct CChooseParameterValueColumns {
    int Widths[4] = {26, 160, 180, 180};
    TObj::CUnicodeString Headers[3];
};

// Whether the changed rows are checked: 0 none (or no changed row), 1 all, 2 some.
enum THeaderCheckState { HCS_None = 0, HCS_All = 1, HCS_Some = 2 };

class CChooseParameterValueModel {
public:
    virtual ~CChooseParameterValueModel() = default;

    // Every row item, in item order.
    virtual std::vector<CChooseParameterValueListItem*> GetItems() const = 0;
    // Whether the row belongs to the changed-only view.
    virtual bool IsRowRelevant(const CChooseParameterValueListItem* item) const = 0;
    virtual CChooseParameterValueColumns GetColumns() const = 0;
    // Writes the checked rows back; true lets the dialog close.
    virtual bool Apply() = 0;

    // Fills the rows of the changed-only view and checks every changed row.
    void Initialize();
    void SetChangedOnly(bool changedOnly);
    bool IsChangedOnly() const { return m_changedOnly; }

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CChooseParameterValueListItem* GetRowItem(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    int FindRow(const CChooseParameterValueListItem* item) const;
    // Unchanged rows have no check box.
    bool HasCheckBox(int row) const { return GetRowItem(row)->IsChanged(); }
    bool IsRowChecked(int row) const;
    // False (and nothing checked) for an unchanged row.
    bool SetRowChecked(int row, bool checked);
    // A click on the check column's header: with every changed row checked all are unchecked,
    // otherwise all are checked.
    void ClickCheckHeader();
    THeaderCheckState GetHeaderCheckState() const;
    // The checked rows' items in list order.
    std::vector<CChooseParameterValueListItem*> GetCheckedItems() const;

private:
    std::vector<CChooseParameterValueListItem*> m_rows;
    std::set<const CChooseParameterValueListItem*> m_checked;
    bool m_changedOnly = true;

    void fill();
};
