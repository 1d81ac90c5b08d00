/*
 * Carries the settings of a table element's columns between the engine and editable copies, and
 * works out which columns a selection holds. Loading takes a snapshot per engine column that also
 * keeps a pointer to its source; edits stay in the snapshot until saving writes them back through
 * that pointer, so a load must come first. Text helpers turn lists into multi-line or separated
 * text and back. The selection model keeps an available and a chosen list, and a column moved
 * between them is in just one of them afterwards.
 */
#include "Project/ColumnParamsDataHolder.h"

#include <algorithm>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CUnicodeString;

void CColumnParams::Load(ITableElementColumn* column)
{
    if (column == nullptr) TOBJ_INTERNAL_ERROR();
    Column = column;
    HeaderByElement = column->GetHeaderByElement();
    HeaderElement = column->GetHeaderElement();
    column->GetHeaderKeywords(HeaderKeywords);
    MissingKeywordPenalty = column->GetMissingKeywordPenalty();
    WholeWords = column->GetWholeWords();
    Multiline = column->GetMultiline();
    CheckContent = column->GetCheckContent();
    ContentType = column->GetContentType();
    RegularExpression = column->GetRegularExpression();
    MissingContentPenalty = column->GetMissingContentPenalty();
    HasAbsoluteConstraints = column->GetHasAbsoluteConstraints();
    LowerBound = column->GetLowerBound();
    UpperBound = column->GetUpperBound();
    Disabled = column->GetIsDisabled();
}

void CColumnParams::Save(IElement* owner) const
{
    if (!Column || owner == nullptr) TOBJ_INTERNAL_ERROR();
    // Checked before the first setter, so a bad reference is caught while the column is still
    // unchanged. With HeaderByElement off, HeaderElement is not checked but is still written
    // below.
    if (HeaderByElement && (HeaderElement.IsEmpty() || !owner->IsValidReference(HeaderElement))) TOBJ_INTERNAL_ERROR();
    Column->SetHeaderByElement(HeaderByElement);
    Column->SetHeaderElement(HeaderElement);
    Column->SetHeaderKeywords(HeaderKeywords);
    Column->SetMissingKeywordPenalty(MissingKeywordPenalty);
    Column->SetWholeWords(WholeWords);
    Column->SetMultiline(Multiline);
    Column->SetCheckContent(CheckContent);
    Column->SetContentType(ContentType);
    Column->SetRegularExpression(RegularExpression);
    Column->SetMissingContentPenalty(MissingContentPenalty);
    Column->SetHasAbsoluteConstraints(HasAbsoluteConstraints);
    Column->SetLowerBound(LowerBound);
    Column->SetUpperBound(UpperBound);
    Column->SetIsDisabled(Disabled);
}

// The name is read from the engine's table column at each call, not from the loaded snapshot.
CUnicodeString CColumnParams::GetName() const
{
    if (!Column) TOBJ_INTERNAL_ERROR();
    return EngineObjectAs<ITemplateObject>(Column->GetTableColumn())->GetName();
}

void CColumnParamsDataHolder::Load(const ITableElement* element)
{
    // Loading again replaces the earlier snapshots, so unsaved edits in them are lost.
    m_params.clear();
    const CTableColumns* columns = element->GetColumnParameters();
    if (columns == nullptr) TOBJ_INTERNAL_ERROR();
    for (const auto& column : *columns) {
        CColumnParams params;
        params.Load(column.Ptr());
        m_params.push_back(std::move(params));
    }
}

void CColumnParamsDataHolder::Save(IElement* owner) const
{
    for (const CColumnParams& params : m_params) params.Save(owner);
}

CArray<CUnicodeString> SplitLines(const CUnicodeString& text)
{
    CArray<CUnicodeString> lines;
    int start = 0;
    // The bound is inclusive, so text ending in a line break gives one last empty piece, which is
    // dropped like other blank lines. For "a\r\n\r\nb" the pieces start at 0, 3 and 5, and the
    // result is "a", "b"; start then becomes 7, past the length 6, and the loop ends.
    while (start <= text.Length()) {
        int end = text.Find(u'\n', start);
        if (end < 0) end = text.Length();
        CUnicodeString line = text.Mid(start, end - start);
        line.Trim();
        if (!line.IsEmpty()) lines.Add(line);
        start = end + 1;
    }
    return lines;
}

CUnicodeString JoinLines(const CArray<CUnicodeString>& lines)
{
    CUnicodeString text;
    for (int i = 0; i < lines.Size(); i++) {
        if (i > 0) text += u"\r\n";
        text += lines[i];
    }
    return text;
}

CUnicodeString JoinColumnNames(const CTableColumns& columns, const CUnicodeString& separator)
{
    CUnicodeString text;
    for (int i = 0; i < columns.Size(); i++) {
        if (i > 0) text += separator;
        text += EngineObjectAs<ITemplateObject>(columns[i]->GetTableColumn())->GetName();
    }
    return text;
}

// The result follows the order of `columns`, not the element's own order.
CTableColumns KeepElementColumns(const ITableElement* element, const CTableColumns& columns)
{
    const CTableColumns* known = element->GetColumnParameters();
    if (known == nullptr) TOBJ_INTERNAL_ERROR();
    CTableColumns kept;
    for (const auto& column : columns)
        if (known->Find(column) >= 0) kept.Add(column);
    return kept;
}

// Disabled columns are kept out of the available list only; one already in `chosen` stays there.
CSelectColumnsModel::CSelectColumnsModel(const ITableElement* element, const CTableColumns& chosen) : m_chosen(chosen)
{
    CTableColumns selectable;
    element->GetSelectableColumns(selectable);
    for (const auto& column : selectable)
        if (!column->GetIsDisabled() && chosen.Find(column) < 0) m_available.Add(column);
}

// Columns are appended in the order of `rows`. A row listed twice is an internal error, because
// its column is already in `to` the second time.
void CSelectColumnsModel::move(CTableColumns& from, CTableColumns& to, const std::vector<int>& rows)
{
    for (int row : rows) {
        if (row < 0 || row >= from.Size() || to.Find(from[row]) >= 0) TOBJ_INTERNAL_ERROR();
        to.Add(from[row]);
    }
    std::vector<int> sorted(rows);
    // Rows are deleted from the highest down, so that a deletion does not shift those still to go.
    // From A, B, C, D with rows 2, 0, `to` gains C, A; deleting 2 and then 0 leaves B, D.
    std::sort(sorted.rbegin(), sorted.rend());
    for (int row : sorted) from.DeleteAt(row);
}

void CSelectColumnsModel::ChooseAll()
{
    std::vector<int> rows;
    for (int i = 0; i < m_available.Size(); i++) rows.push_back(i);
    move(m_available, m_chosen, rows);
}

void CSelectColumnsModel::UnchooseAll()
{
    std::vector<int> rows;
    for (int i = 0; i < m_chosen.Size(); i++) rows.push_back(i);
    move(m_chosen, m_available, rows);
}

int CSelectColumnsModel::MoveChosen(int row, bool up)
{
    const int target = up ? row - 1 : row + 1;
    if (row < 0 || row >= m_chosen.Size() || target < 0 || target >= m_chosen.Size()) TOBJ_INTERNAL_ERROR();
    // A copy of the pointer is needed, as DeleteAt removes the slot it came from.
    const TObj::CPtr<ITableElementColumn> column = m_chosen[row];
    m_chosen.DeleteAt(row);
    // The target needs no correction after the deletion: moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    m_chosen.InsertAt(target, column);
    return target;
}

// Returns a message identifier, or null when the choice is accepted. The minimum counts apply only
// while columns remain available: with none left, even a single chosen column passes for
// SCM_OrderRule.
const char* CSelectColumnsModel::CheckConfirm(int mode) const
{
    if (m_available.IsEmpty()) return nullptr;
    if (mode == SCM_FixedSet && m_chosen.IsEmpty()) return "MSG_SH_TABLE_ELEMENT_FIXED_ORDER_MUST_CONSIT_OF_NO_LESS_ONE_COLUMN";
    if (mode == SCM_OrderRule && m_chosen.Size() < 2)
        return "MSG_SH_TABLE_ELEMENT_COLUMN_ORDER_RULE_MUST_CONSIT_OF_NO_LESS_TWO_COLUMNS";
    return nullptr;
}
