/*
 * Edits a table block's columns as a list of nodes and changes the engine only in Write. Fill
 * loads one node per engine column; Add, Edit, Delete and Move then rearrange the nodes, and Write
 * carries the result out and fills again. Callers speak of rows, which skip deleted nodes, so a
 * row number is turned into a node index first. When an engine column still holds a typed name,
 * the node with that column is handed to the row that takes the name.
 */
#include "Project/TableColumnList.h"

#include "MorvathStudio/ICollections.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

const TTableColumnType TableColumnTypes[5] = {TCT_Text, TCT_Barcode, TCT_Checkmark, TCT_Picture, TCT_Unrecognizable};

CTableColumnList::CTableColumnList(ITableBlock* block)
    : m_block(block), m_object(EngineObjectAs<ITemplateObject>(block))
{
}

void CTableColumnList::Fill()
{
    // Edits not yet written and deleted marks are lost here.
    m_nodes.clear();
    const ITemplateObjects* columns = m_object->GetChildren();
    if (columns == nullptr) TOBJ_INTERNAL_ERROR();
    for (int i = 0; i < columns->GetCount(); i++) {
        ITemplateObject* object = columns->GetItem(i);
        auto* column = EngineObjectAs<ITableColumn>(object);
        auto node = std::make_unique<CColumnListNode>();
        // The row's own copy: after a rename it differs from the engine's name until Write.
        node->Name = object->GetName();
        node->ColumnType = column->GetColumnType();
        node->Column = column;
        m_nodes.push_back(std::move(node));
    }
}

int CTableColumnList::GetRowCount() const
{
    int rows = 0;
    for (const auto& node : m_nodes)
        if (!node->Deleted) rows++;
    return rows;
}

int CTableColumnList::nodeOfRow(int row) const
{
    // The row counts down over the nodes not deleted. With A, a deleted B and C, row 1 drops to 0
    // at A, passes over B and matches at C, node 2.
    if (row >= 0)
        for (int i = 0; i < int(m_nodes.size()); i++)
            if (!m_nodes[i]->Deleted && row-- == 0) return i;
    TOBJ_INTERNAL_ERROR();
    return -1;
}

int CTableColumnList::rowOfNode(int node) const
{
    if (node < 0 || node >= int(m_nodes.size()) || m_nodes[node]->Deleted) TOBJ_INTERNAL_ERROR();
    int row = 0;
    for (int i = 0; i < node; i++)
        if (!m_nodes[i]->Deleted) row++;
    return row;
}

const CTableColumnList::CColumnListNode& CTableColumnList::GetRow(int row) const
{
    return *m_nodes[nodeOfRow(row)];
}

bool CTableColumnList::sameName(const CUnicodeString& a, const CUnicodeString& b) const
{
    return m_block->AreColumnNamesEqual(a, b);
}

bool CTableColumnList::IsColumnNameUsed(const CUnicodeString& name) const
{
    for (const auto& node : m_nodes)
        if (!node->Deleted && sameName(node->Name, name)) return true;
    return false;
}

int CTableColumnList::findNodeByEngineName(const CUnicodeString& name) const
{
    for (int i = 0; i < int(m_nodes.size()); i++) {
        const auto& node = m_nodes[i];
        // Compares the name the engine column bears now, not node->Name, which may be an unwritten
        // rename. Deleted nodes count too, as their columns live until Write.
        if (node->Column && sameName(EngineObjectAs<ITemplateObject>(node->Column.Ptr())->GetName(), name)) return i;
    }
    return -1;
}

const CTableColumnList::CColumnListNode* CTableColumnList::FindNodeByEngineName(const CUnicodeString& name) const
{
    const int node = findNodeByEngineName(name);
    return node >= 0 ? m_nodes[node].get() : nullptr;
}

CUnicodeString CTableColumnList::MakeDefaultName(const CUnicodeString& prefix) const
{
    if (!IsColumnNameUsed(prefix)) return prefix;
    for (int i = 2;; i++) {
        const CUnicodeString name = prefix + CUnicodeString::FromInt(i);
        if (!IsColumnNameUsed(name)) return name;
    }
}

bool CTableColumnList::CheckName(const CUnicodeString& name, CUnicodeString& error) const
{
    // The engine refuses the names its columns hold now; such a name only moves the row onto
    // that column, so it is checked as that column's own name.
    const int holder = findNodeByEngineName(name);
    if (holder >= 0) return EngineObjectAs<ITemplateObject>(m_nodes[holder]->Column.Ptr())->CheckName(name, error);
    return m_block->CheckColumnName(name, error);
}

int CTableColumnList::Add(const CUnicodeString& name, int columnType)
{
    CUnicodeString error;
    // Callers must have checked the name with both tests; a name some row already shows is not
    // accepted.
    if (IsColumnNameUsed(name) || !CheckName(name, error)) TOBJ_INTERNAL_ERROR();
    const int holder = findNodeByEngineName(name);
    if (holder < 0) {
        // No engine column holds the name, so the node keeps a null Column and Write creates one.
        auto node = std::make_unique<CColumnListNode>();
        node->Name = name;
        node->ColumnType = columnType;
        m_nodes.push_back(std::move(node));
        return GetRowCount() - 1;
    }
    // This leaves a null pointer in the slot; both branches below erase or refill it before
    // GetRowCount walks the list.
    std::unique_ptr<CColumnListNode> owner = std::move(m_nodes[holder]);
    if (owner->Deleted) {
        // Revived: its engine column serves the new row.
        m_nodes.erase(m_nodes.begin() + holder);
        owner->Deleted = false;
    } else {
        // The row that shows another name now goes on with a fresh column; the engine column
        // named `name` goes to the new row.
        auto fresh = std::make_unique<CColumnListNode>();
        // Example: a row shows B over engine column A. Adding A leaves B in its place with no
        // column yet, and column A serves the new last row.
        fresh->Name = owner->Name;
        fresh->ColumnType = owner->ColumnType;
        m_nodes[holder] = std::move(fresh);
    }
    owner->Name = name;
    owner->ColumnType = columnType;
    m_nodes.push_back(std::move(owner));
    return GetRowCount() - 1;
}

int CTableColumnList::Edit(int row, const CUnicodeString& name, int columnType)
{
    const int edited = nodeOfRow(row);
    CColumnListNode& node = *m_nodes[edited];
    // Must come before the test for used names, which would find this very row.
    if (sameName(name, node.Name)) {
        // A change of letter case alone is dropped.
        node.ColumnType = columnType;
        return row;
    }
    CUnicodeString error;
    if (IsColumnNameUsed(name) || !CheckName(name, error)) TOBJ_INTERNAL_ERROR();
    const int holder = findNodeByEngineName(name);
    // The name is free in the engine, or it is the one this row's own column still bears; either
    // way the row keeps its column.
    if (holder < 0 || holder == edited) {
        node.Name = name;
        node.ColumnType = columnType;
        return row;
    }
    CColumnListNode& other = *m_nodes[holder];
    if (other.Deleted) {
        // The deleted column comes back in the edited row's place; the edited row's own column
        // goes.
        other.Deleted = false;
        other.Name = name;
        other.ColumnType = columnType;
        // The revived node takes the edited slot and the old node goes to the holder's. That slot
        // counted as no row before and counts as none afterwards, so `row` stays right.
        std::swap(m_nodes[holder], m_nodes[edited]);
        removeNode(holder);
        return row;
    }
    // The two rows exchange their columns: the edited row shows `name` backed by the column
    // already named so, the other row keeps its name and type on the edited row's column.
    const CUnicodeString otherName = other.Name;
    const int otherType = other.ColumnType;
    other.Name = name;
    other.ColumnType = columnType;
    node.Name = otherName;
    node.ColumnType = otherType;
    std::swap(m_nodes[holder], m_nodes[edited]);
    return row;
}

void CTableColumnList::removeNode(int node)
{
    // A node with an engine column must stay listed, or Write would not know to delete that
    // column.
    if (m_nodes[node]->Column) m_nodes[node]->Deleted = true;
    else m_nodes.erase(m_nodes.begin() + node);
}

int CTableColumnList::Delete(int row)
{
    removeNode(nodeOfRow(row));
    const int rows = GetRowCount();
    // The row that moved up into the gap, or else the new last row; with none left this gives -1.
    return row < rows ? row : rows - 1;
}

void CTableColumnList::Move(int row, bool up)
{
    // Moving row 2 up and moving row 1 down are the same exchange, of rows 1 and 2.
    const int upperRow = up ? row - 1 : row;
    if (upperRow < 0 || upperRow + 1 >= GetRowCount()) TOBJ_INTERNAL_ERROR();
    const int upper = nodeOfRow(upperRow);
    const int lower = nodeOfRow(upperRow + 1);
    // Deleted nodes between the two rows keep their places.
    std::unique_ptr<CColumnListNode> moved = std::move(m_nodes[lower]);
    // The lower node lies behind the upper one, so erasing it leaves the index `upper` valid.
    m_nodes.erase(m_nodes.begin() + lower);
    m_nodes.insert(m_nodes.begin() + upper, std::move(moved));
}

void CTableColumnList::Write()
{
    if (m_object->GetChildren() == nullptr) TOBJ_INTERNAL_ERROR();
    int position = 0;
    for (const auto& node : m_nodes) {
        if (node->Deleted) {
            // Column is set here, since removeNode marks only nodes that have one.
            EngineObjectAs<ITemplateObject>(node->Column.Ptr())->Delete();
            continue;
        }
        ITableColumn* column = node->Column.Ptr();
        if (column != nullptr) m_block->MoveColumn(column, position);
        else column = m_block->CreateColumn(node->ColumnType, position);
        // No other engine column holds this name now: Add and Edit give a held name only to the
        // node with that column. The renames can therefore run in list order without temporary
        // names.
        EngineObjectAs<ITemplateObject>(column)->SetName(node->Name);
        column->SetColumnType(node->ColumnType);
        position++;
    }
    // Binds the created columns to their rows and drops the deleted nodes.
    Fill();
}
