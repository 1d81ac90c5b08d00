#pragma once
// The dialog that asks for the name and type of a new or edited column of a table block.
#include "Project/TableColumnList.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

class CAddTableColumnDialog : public Ostra::CDialog {
public:
    // Adding: a free default name and the text type.
    CAddTableColumnDialog(const CTableColumnList& columns, Ostra::CWindow* parent);
    // Editing the column now named `name` of type `columnType`.
    CAddTableColumnDialog(const TObj::CUnicodeString& name, int columnType, const CTableColumnList& columns,
        Ostra::CWindow* parent);

    const TObj::CUnicodeString& GetName() const { return m_name; }
    int GetColumnType() const { return m_columnType; }
    // The name the dialog offers for a new column.
    static TObj::CUnicodeString MakeDefaultName(const CTableColumnList& columns);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

private:
    const CTableColumnList& m_columns;
    TObj::CUnicodeString m_name;
    TObj::CUnicodeString m_startName;
    int m_columnType;
    bool m_editing;
    Ostra::CComboBox m_types;
};
