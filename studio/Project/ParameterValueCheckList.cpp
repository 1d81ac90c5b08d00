/*
 * Keeps the visible rows and the set of checked items apart, so that switching the view rebuilds
 * the first and leaves the second alone. Initialize sets up both and comes before the row calls.
 * Row numbers refer to the current view and change their meaning when it is switched.
 */
#include "Project/ParameterValueCheckList.h"

#include "teppaobj/CException.h"

void CChooseParameterValueModel::Initialize()
{
    m_changedOnly = true;
    m_checked.clear();
    fill();
    for (CChooseParameterValueListItem* item : m_rows)
        if (item->IsChanged()) m_checked.insert(item);
}

// GetItems is asked anew on each fill and checks are stored by pointer, so a derived model must
// return the same objects each time for the checks to survive.
void CChooseParameterValueModel::fill()
{
    m_rows.clear();
    for (CChooseParameterValueListItem* item : GetItems())
        if (!m_changedOnly || IsRowRelevant(item)) m_rows.push_back(item);
}

void CChooseParameterValueModel::SetChangedOnly(bool changedOnly)
{
    if (changedOnly == m_changedOnly) return;
    m_changedOnly = changedOnly;
    // Check states belong to the items, so the rows come back as they were.
    fill();
}

int CChooseParameterValueModel::FindRow(const CChooseParameterValueListItem* item) const
{
    for (size_t row = 0; row < m_rows.size(); row++)
        if (m_rows[row] == item) return static_cast<int>(row);
    // -1 must not be passed on as a row: GetRowItem uses at(), which throws for it.
    return -1;
}

bool CChooseParameterValueModel::IsRowChecked(int row) const { return m_checked.count(GetRowItem(row)) != 0; }

bool CChooseParameterValueModel::SetRowChecked(int row, bool checked)
{
    CChooseParameterValueListItem* item = GetRowItem(row);
    if (!item->IsChanged()) return false;
    if (checked) m_checked.insert(item);
    else m_checked.erase(item);
    return true;
}

void CChooseParameterValueModel::ClickCheckHeader()
{
    // Decided once before the loop, since each SetRowChecked changes the header state.
    const bool check = GetHeaderCheckState() != HCS_All;
    for (int row = 0; row < GetRowCount(); row++)
        if (HasCheckBox(row)) SetRowChecked(row, check);
}

THeaderCheckState CChooseParameterValueModel::GetHeaderCheckState() const
{
    int changed = 0, checked = 0;
    for (int row = 0; row < GetRowCount(); row++) {
        if (!HasCheckBox(row)) continue;
        changed++;
        if (IsRowChecked(row)) checked++;
    }
    // This test comes first so that a view without changed rows answers none, although 0 checked
    // equals 0 changed.
    if (checked == 0) return HCS_None;
    return checked == changed ? HCS_All : HCS_Some;
}

std::vector<CChooseParameterValueListItem*> CChooseParameterValueModel::GetCheckedItems() const
{
    std::vector<CChooseParameterValueListItem*> items;
    // Walks the visible rows, not m_checked, so a checked item outside the current view is left
    // out.
    for (int row = 0; row < GetRowCount(); row++)
        if (IsRowChecked(row)) items.push_back(GetRowItem(row));
    return items;
}
