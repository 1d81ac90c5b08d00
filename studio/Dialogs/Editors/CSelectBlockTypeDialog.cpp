/*
 * Fills the chooser with one row per offered block type and, on saving, turns the chosen row back
 * into its type.
 */
#include "Dialogs/Editors/CSelectBlockTypeDialog.h"

#include "ostra/CDataExchange.h"

using namespace Ostra;
using namespace TObj;

CSelectBlockTypeDialog::CSelectBlockTypeDialog(CWindow* parent, const CArray<int>& blockTypes) : m_types(blockTypes)
{
    SetTemplate("IDD_SH_BLOCK_TYPE_CHOICE", parent);
}

void CSelectBlockTypeDialog::DoDataExchange(CDataExchange* dx)
{
    if (dx->IsFilling()) {
        // Clearing first keeps row numbers equal to indexes in m_types when the list is filled
        // again.
        GetList().DeleteAllItems();
        for (int type : m_types) GetList().AddRow(GetBlockTypeRowText(type), GetBlockTypeRowImage(type));
        GetList().SelectFirst();
        return;
    }
    const int chosen = ExchangeChosen(dx);
    if (dx->GetStatus() == CDataExchange::Save) m_resultType = m_types[chosen];
}
