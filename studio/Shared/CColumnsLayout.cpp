/*
 * Builds the default columns of the studio's list views, lays stored settings over them and writes
 * them back. The base class does the shared reading and writing; each derived layout supplies its
 * defaults and key names. The column set has to exist before stored values are read, because they
 * are looked up by column id and the sort column is checked against the column count. Two layouts
 * go through loadWithSortKey, which also repairs widths and display order, while the batch layout
 * takes its sort column from a cached setting and calls loadColumns directly.
 */
#include "Shared/CColumnsLayout.h"

#include <algorithm>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"

using namespace TObj;

namespace {

// The widths a stored column may have, in pixels.
constexpr int MIN_COLUMN_WIDTH = 1, MAX_COLUMN_WIDTH = 4000;

const CEnumItem ColumnTypeNames[] = {{"Icon+Text", LCT_IconText}, {"Text", LCT_Text}, {"Icon", LCT_Icon}};

// The id, not the position, ends the key, so columns can be moved within the defaults without
// mixing up stored values. "Column width " and 14 give "Column width 14".
CUnicodeString keyOf(const CUnicodeString& prefix, int columnId)
{
    return prefix + CUnicodeString::FromInt(columnId);
}

// The batch layouts keep their sort column in a setting read once.
const CCacheSetup<int> PacketViewSortBy(u"Shell\\PacketView", u"Sort by", 0);
// Section and key repeat what GetSection and keys give for each variant, so a change to either
// must be made in both places.
const CCacheSetup<int> BatchForClassViewSortBy(u"Shell\\BatchForClassView", u"Sort by", 0);

// One default column for both batch variants; the two In flags choose where it appears. Order is
// the display order, not the place in the table: id 0 stands first there but has order 2.
struct CDefaultColumn {
    int Id;
    const char* Caption;
    const char* ClassifierCaption; // null: the same caption
    int HeaderImage;
    int ClassifierHeaderImage;
    int Width;
    int Order;
    TListColumnType Type;
    bool TextOnDemand;
    bool InOrdinary;
    bool InClassifier;
};

// The batch view's default columns in list order; the classifier layout ends after id 17.
const CDefaultColumn BatchColumns[] = {
    {0, "MSG_SH_COL_NUMBER", nullptr, 0, 0, 90, 2, LCT_IconText, false, true, true},
    {1, "MSG_SH_COL_RECOGNIZED", nullptr, 2, 2, 30, 3, LCT_Icon, false, true, true},
    {14, "MSG_SH_COL_MATCH_RES", "MSG_SH_COL_CLASSIFICATION_RES", 14, 31, 100, 12, LCT_Text, false, true, true},
    {15, "MSG_SH_COL_ETALON_MATCH_RES", "MSG_SH_COL_ETALON_CLASSIFICATION_RES", 14, 31, 100, 13, LCT_Text, false, true, true},
    {6, "MSG_SH_COL_COMMENT", nullptr, 13, 13, 100, 14, LCT_Text, false, true, true},
    {7, "MSG_SH_COL_SOURCE", nullptr, 15, 15, 100, 15, LCT_Text, true, true, true},
    {16, "MSG_SH_COL_USED_FOR_TRAINING", nullptr, 22, 22, 30, 0, LCT_Icon, false, true, true},
    {17, "MSG_SH_COL_CLASSIFIED", nullptr, 27, 27, 30, 1, LCT_Icon, false, false, true},
    {2, "MSG_SH_COL_ANALYZED", nullptr, 3, 3, 30, 4, LCT_Icon, false, true, false},
    {3, "MSG_SH_COL_ETALONED", nullptr, 5, 5, 30, 5, LCT_Icon, false, true, false},
    {13, "MSG_SH_COL_MATCHED_DOC", nullptr, 21, 21, 30, 6, LCT_Text, false, true, false},
    {4, "MSG_SH_COL_MATCHED_TYPE", nullptr, 18, 18, 60, 7, LCT_Text, false, true, false},
    {12, "MSG_SH_COL_ETALON_DOC", nullptr, 20, 20, 30, 8, LCT_Text, false, true, false},
    {5, "MSG_SH_COL_ETALON_TYPE", nullptr, 19, 19, 60, 9, LCT_Text, false, true, false},
    {9, "MSG_SH_COL_AREA_ADDED", nullptr, 16, 16, 90, 10, LCT_Text, false, true, false},
    {10, "MSG_SH_COL_AREA_REMOVED", nullptr, 17, 17, 90, 11, LCT_Text, false, true, false},
};

CListColumnInfo makeColumn(int id, const char* captionKey, int headerImage, int width, TListColumnType type)
{
    CListColumnInfo column;
    column.ColumnId = id;
    column.Caption = CMessage(captionKey).UnicodeStr();
    column.HeaderImage = headerImage;
    column.Width = width;
    // The id doubles as the first display order, which suits lists whose ids are 0, 1 and so on;
    // the batch view overwrites it.
    column.DisplayOrder = id;
    column.Type = type;
    return column;
}

} // namespace

void CColumnsLayout::AddColumn(const CListColumnInfo& column)
{
    CListColumnInfo copy = column;
    copy.ColumnIndex = m_columns.Size();
    if (copy.DefaultWidth == 0) copy.DefaultWidth = copy.Width;
    m_columns.Add(copy);
}

const CListColumnInfo& CColumnsLayout::GetSortColumnInfo() const
{
    // SetSortColumn takes any number, so the range is checked here. An empty layout fails as well,
    // since position 0 is not below a size of 0.
    TOBJ_PRESUME(m_sortColumn >= 0 && m_sortColumn < m_columns.Size());
    return m_columns[m_sortColumn];
}

CListColumnInfo& CColumnsLayout::GetSortColumnInfo()
{
    TOBJ_PRESUME(m_sortColumn >= 0 && m_sortColumn < m_columns.Size());
    return m_columns[m_sortColumn];
}

void CColumnsLayout::keepSortColumnInRange()
{
    // A stored sort column that names no column (edited by hand, or left by a layout with more
    // columns) would make every sort read past the columns.
    if (m_sortColumn < 0 || m_sortColumn >= m_columns.Size()) m_sortColumn = 0;
}

void CColumnsLayout::loadColumns(const CKeys& keys)
{
    for (CListColumnInfo& column : m_columns) {
        const int id = column.ColumnId;
        // The current value is the fallback, so a key that was never stored leaves the default in
        // place.
        const int width = CSetup<int>(keys.Section, keyOf(keys.Width, id), column.Width).Get();
        if (width != 0) column.Width = width;
        column.DisplayOrder = CSetup<int>(keys.Section, keyOf(keys.Order, id), column.DisplayOrder).Get();
        if (!keys.Type.IsEmpty())
            column.Type = CSetupEnum<TListColumnType>(keys.Section, keyOf(keys.Type, id), column.Type, ColumnTypeNames).Get();
        column.IsSortAscending = CSetup<bool>(keys.Section, keyOf(keys.Ascending, id), column.IsSortAscending).Get();
    }
    // Needs the finished column set: with the 8 classifier columns a stored sort column of 12
    // becomes 0, while the 15 ordinary ones keep it.
    keepSortColumnInRange();
}

void CColumnsLayout::saveColumns(const CKeys& keys) const
{
    for (const CListColumnInfo& column : m_columns) {
        const int id = column.ColumnId;
        CSetup<int>(keys.Section, keyOf(keys.Width, id), 0).Set(column.Width);
        CSetup<int>(keys.Section, keyOf(keys.Order, id), 0).Set(column.DisplayOrder);
        if (!keys.Type.IsEmpty())
            CSetupEnum<TListColumnType>(keys.Section, keyOf(keys.Type, id), LCT_IconText, ColumnTypeNames).Set(column.Type);
        CSetup<bool>(keys.Section, keyOf(keys.Ascending, id), true).Set(column.IsSortAscending);
    }
}

void CColumnsLayout::loadWithSortKey(const CKeys& keys)
{
    m_sortColumn = CSetup<int>(keys.Section, keys.SortBy, 0).Get();
    SetDefaultColumns();
    // Copied before loadColumns overwrites the widths, to have something to fall back to.
    CArray<CListColumnInfo> defaults = m_columns;
    loadColumns(keys);
    // Values edited by hand or left by another version: a width no list can show falls back to
    // the default, and the display order becomes the positions 0..n-1 in the stored order.
    std::vector<int> order;
    for (int i = 0; i < m_columns.Size(); i++) {
        if (m_columns[i].Width < MIN_COLUMN_WIDTH || m_columns[i].Width > MAX_COLUMN_WIDTH) m_columns[i].Width = defaults[i].Width;
        order.push_back(i);
    }
    // Positions are sorted and not the columns, because ColumnIndex must keep matching each
    // column's place. Stored orders 7 and 3 become 1 and 0; equal orders keep the default
    // sequence.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return m_columns[a].DisplayOrder < m_columns[b].DisplayOrder; });
    for (int position = 0; position < static_cast<int>(order.size()); position++) m_columns[order[static_cast<size_t>(position)]].DisplayOrder = position;
}

void CColumnsLayout::saveWithSortKey(const CKeys& keys) const
{
    CSetup<int>(keys.Section, keys.SortBy, 0).Set(m_sortColumn);
    saveColumns(keys);
}

// ---- Batch view ----

CUnicodeString CBatchColumnsLayout::GetSection() const
{
    return m_isClassifierVariant ? u"Shell\\BatchForClassView" : u"Shell\\PacketView";
}

CColumnsLayout::CKeys CBatchColumnsLayout::keys() const
{
    // The spaces ending the prefixes are part of the stored key names; without them saved values
    // would no longer be found.
    return {GetSection(), u"Sort by", u"Column width ", u"Column order ", u"Column type ", u"Sort ascendant "};
}

void CBatchColumnsLayout::SetDefaultColumns()
{
    m_columns.DeleteAll();
    for (const CDefaultColumn& d : BatchColumns) {
        if (!(m_isClassifierVariant ? d.InClassifier : d.InOrdinary)) continue;
        // In the classifier layout id 14 gets its own caption, while id 0 has none there and uses
        // the common one.
        const char* caption = m_isClassifierVariant && d.ClassifierCaption ? d.ClassifierCaption : d.Caption;
        CListColumnInfo column = makeColumn(d.Id, caption,
            m_isClassifierVariant ? d.ClassifierHeaderImage : d.HeaderImage, d.Width, d.Type);
        column.DisplayOrder = d.Order;
        column.IsTextOnDemand = d.TextOnDemand;
        AddColumn(column);
    }
}

void CBatchColumnsLayout::Load()
{
    // Picks the cached setting of this variant, the same one Save writes to. The number is checked
    // later, in loadColumns.
    m_sortColumn = (m_isClassifierVariant ? BatchForClassViewSortBy : PacketViewSortBy).Get();
    SetDefaultColumns();
    loadColumns(keys());
}

void CBatchColumnsLayout::Save() const
{
    (m_isClassifierVariant ? BatchForClassViewSortBy : PacketViewSortBy).Set(m_sortColumn);
    saveColumns(keys());
}

// ---- Training draft lists ----

CUnicodeString CDraftColumnsLayout::GetKeyPrefix() const
{
    return m_isClassifierVariant ? u"FieldsDraftView " : u"ReferencesDraftView ";
}

CColumnsLayout::CKeys CDraftColumnsLayout::keys() const
{
    // Both variants share one section, so the prefix keeps them apart, as in "FieldsDraftView
    // ColumnWidth 1". The type prefix is empty, so loading leaves the default types alone.
    const CUnicodeString prefix = GetKeyPrefix();
    return {u"Shell\\Training", prefix + u"SortBy", prefix + u"ColumnWidth ", prefix + u"ColumnOrder ", {},
        prefix + u"SortAscendant "};
}

void CDraftColumnsLayout::SetDefaultColumns()
{
    m_columns.DeleteAll();
    AddColumn(makeColumn(0, m_isClassifierVariant ? "MSG_SH_TRAINING_COL_FIELD" : "MSG_SH_TRAINING_COL_REFERENCE", -1,
        170, LCT_IconText));
    AddColumn(makeColumn(1, "MSG_SH_TRAINING_COL_NUMBER", -1, 30, LCT_Text));
}

void CDraftColumnsLayout::Load() { loadWithSortKey(keys()); }

void CDraftColumnsLayout::Save() const { saveWithSortKey(keys()); }

// ---- Template alternatives ----

CColumnsLayout::CKeys CTemplateChoiceColumnsLayout::keys()
{
    // These keys lie in the same section as those of the draft lists; the TemplateChoice prefix
    // prevents a clash.
    return {u"Shell\\Training", u"TemplateChoiceSortBy", u"TemplateChoiceColumnWidth ", u"TemplateChoiceColumnOrder ",
        {}, u"TemplateChoiceSortAscendant "};
}

void CTemplateChoiceColumnsLayout::SetDefaultColumns()
{
    m_columns.DeleteAll();
    // The ids 0 and 1 are part of the stored key names, so changing them would cut the columns off
    // from their saved widths and orders.
    AddColumn(makeColumn(0, "MSG_SH_TEMPLATE_NAME_CHOICE_NAME", 21, 170, LCT_Text));
    AddColumn(makeColumn(1, "MSG_SH_TEMPLATE_NAME_CHOICE_COMMENT", -1, 100, LCT_Text));
}

void CTemplateChoiceColumnsLayout::Load() { loadWithSortKey(keys()); }

void CTemplateChoiceColumnsLayout::Save() const { saveWithSortKey(keys()); }
