#pragma once
// The columns of a table block as its property page edits them. Each row stays bound to the
// engine column it came from, so that Apply renames, retypes and moves existing columns instead
// of deleting them and creating new ones: table elements keep their settings for a column as
// long as its engine object lives. A deleted row keeps its node (and its place) until Apply
// deletes the engine column; a name that comes back before then revives that very column.
#include <memory>
#include <vector>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

// The types a column of a table block may have (TBlockType codes).
enum TTableColumnType { TCT_Text = 3, TCT_Barcode = 4, TCT_Checkmark = 5, TCT_Picture = 7, TCT_Unrecognizable = 10 };
// The column types in the order the column dialog offers them.
extern const TTableColumnType TableColumnTypes[5];

class CTableColumnList {
public:
    struct CColumnListNode {
        TObj::CUnicodeString Name;
        int ColumnType = TCT_Text;
        // The engine column the row came from; null for a column the engine does not have yet.
        TObj::CPtr<MorvathStudio::ITableColumn> Column;
        // Deleted by the user; the engine column goes at the next Write.
        bool Deleted = false;
    };

    // The block must be a table block (also an ITemplateObject); anything else is an internal error.
    explicit CTableColumnList(MorvathStudio::ITableBlock* block);

    MorvathStudio::ITableBlock* GetBlock() const { return m_block; }
    // Rebuilds the list from the block's columns, in order.
    void Fill();
    // The rows are the nodes that are not deleted, in list order.
    int GetRowCount() const;
    const CColumnListNode& GetRow(int row) const;

    // Whether a row shows `name` (compared as the engine compares column names).
    bool IsColumnNameUsed(const TObj::CUnicodeString& name) const;
    // The first node, deleted or not, whose engine column is named `name` now; null when none.
    const CColumnListNode* FindNodeByEngineName(const TObj::CUnicodeString& name) const;
    // `prefix` when no row uses it, otherwise the prefix followed by 2, 3, ... that is free.
    TObj::CUnicodeString MakeDefaultName(const TObj::CUnicodeString& prefix) const;
    // Whether `name` may be given to a row whose name was `startName` (empty for a new row); on
    // refusal `error` holds the engine's reason. A name an engine column of the block holds
    // now is checked against that column's siblings only: the row will be bound to it.
    bool CheckName(const TObj::CUnicodeString& name, TObj::CUnicodeString& error) const;

    // A new row at the end named `name`; returns its row index.
    int Add(const TObj::CUnicodeString& name, int columnType);
    // Renames and retypes row `row`; returns the row that shows the edited column afterwards.
    // A change of letter case alone keeps the old name.
    int Edit(int row, const TObj::CUnicodeString& name, int columnType);
    // Removes row `row`; returns the row to select afterwards (-1 when none is left).
    int Delete(int row);
    // Swaps row `row` with the row above (up) or below it.
    void Move(int row, bool up);

    // Writes the list to the engine (deletes, moves, renames, retypes, creates), then rebuilds it.
    void Write();

private:
    MorvathStudio::ITableBlock* m_block;
    MorvathStudio::ITemplateObject* m_object;
    std::vector<std::unique_ptr<CColumnListNode>> m_nodes;

    int nodeOfRow(int row) const;
    int rowOfNode(int node) const;
    int findNodeByEngineName(const TObj::CUnicodeString& name) const;
    bool sameName(const TObj::CUnicodeString& a, const TObj::CUnicodeString& b) const;
    // Marks a node with an engine column deleted; drops one without.
    void removeNode(int node);
};
