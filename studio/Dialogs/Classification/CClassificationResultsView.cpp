/*
 * Turns the classification of the open project's batch into sortable list rows. Fill reads the
 * batch, has MakeClassificationResultRows build the rows and gives the list a raw pointer to each,
 * while m_rows holds the row objects themselves. When the list sorts, those pointers come back to
 * CompareItems together with the column layout, which names the sort column and direction.
 */
#include "Dialogs/Classification/CClassificationResultsView.h"

#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/TemplateObjectRows.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

void CClassificationResultsLayout::SetDefaultColumns()
{
    static const struct {
        const char* Caption;
        int Image, Width;
    } columns[] = {{"MSG_SH_COL_ETALON_CLASSIFICATION_RES", 31, 172}, {"MSG_SH_COL_CLASSIFICATION_RES", 31, 172},
        {"MSG_SH_CLASSIFICATION_RESULTS_VIEW_NUM_OF_PAGES", 2, 115}};
    // The constructor and Load both come here, so without clearing a second call would leave six
    // columns instead of three.
    m_columns.DeleteAll();
    for (int id = 0; id < 3; id++) {
        CListColumnInfo column;
        // The id is the index in the table above and reaches CompareResultRows as the sort key, so
        // reordering the table changes what each column sorts by.
        column.ColumnId = id;
        column.Caption = CMessage(columns[id].Caption).UnicodeStr();
        column.HeaderImage = columns[id].Image;
        column.Width = columns[id].Width;
        column.DisplayOrder = id;
        column.Type = LCT_Text;
        AddColumn(column);
    }
    m_sortColumn = 0;
}

CClassificationResultsView::CClassificationResultsView(CTemplateObjectPres* presentation, bool singleName)
    : CListItemView(&m_layout, &CClassificationResultsView::CompareItems), m_presentation(presentation), m_singleName(singleName)
{
    if (presentation == nullptr || presentation->GetObject() == nullptr) TOBJ_INTERNAL_ERROR();
}

CClassificationResultsView::~CClassificationResultsView() = default;

bool CClassificationResultsView::Create(CWindow* parent, const CRect& rect, UINT id)
{
    if (!CListItemView::Create(parent, id)) return false;
    MoveWindow(rect);
    return true;
}

void CClassificationResultsView::Fill()
{
    m_rows.DeleteAll();
    const CProject* project = GetCurrentProject();
    // Without a project or batch the view just keeps no rows; the statistics dialog treats the
    // same state as an internal error.
    if (project == nullptr || project->GetBatch() == nullptr) return;
    m_rows = MakeClassificationResultRows(
        ReadBatchClassification(*project->GetBatch()), m_presentation->GetObject(), m_singleName);
    for (const auto& row : m_rows) InsertItem(row.Ptr());
}

int CClassificationResultsView::CompareItems(LPARAM item1, LPARAM item2, LPARAM layout)
{
    if (layout == 0) TOBJ_INTERNAL_ERROR();
    // The item data is first taken back as CListItem, the type it was inserted as, and only then
    // cast to the row class; a foreign item gives null and ends in the error below.
    const auto* a = dynamic_cast<const CClassificationResultPres*>(reinterpret_cast<CListItem*>(item1));
    const auto* b = dynamic_cast<const CClassificationResultPres*>(reinterpret_cast<CListItem*>(item2));
    if (a == nullptr || b == nullptr) TOBJ_INTERNAL_ERROR();
    const CListColumnInfo& column = reinterpret_cast<const CColumnsLayout*>(layout)->GetSortColumnInfo();
    return CompareResultRows(*a, *b, column.ColumnId, column.IsSortAscending);
}
