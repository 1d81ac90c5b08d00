/*
 * Edits a table block: the places of its columns, its vertical splitters and its row separators.
 * The engine's box holds the real state, and the shapes here only mirror it: an alternating list
 * of column parts and splitters from left to right, and a separate list of horizontal splitters.
 * An edit reads positions from the shapes, changes the engine's box and then builds all shapes
 * anew. A shape pointer taken before an edit is therefore out of the lists after it, and the
 * selection is gone. Positions are in image pixels until painting converts them.
 */
#include "Layout/CAlterableTableBlockBox.h"

#include <cstdlib>

#include "Layout/CPageLayers.h"
#include "Layout/IToolView.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;
using TObj::CSize;

// ---- The vertical list ----

void CVerticalShapesList::AppendColumn(CColumnShape* shape)
{
    // Column parts and splitters must alternate, beginning with a part: the lookups below step by
    // one or two places and rely on it.
    TOBJ_PRESUME(shape && (m_nodes.IsEmpty() || dynamic_cast<CSplitterShape*>(m_nodes[m_nodes.Size() - 1].Ptr())));
    shape->SetInList(true);
    m_nodes.Add(CPtr<CShapeListNode>(shape));
}

void CVerticalShapesList::AppendSplitter(CVerticalSplitterShape* shape)
{
    // A splitter needs a part before it, so the list cannot begin with one.
    TOBJ_PRESUME(shape && !m_nodes.IsEmpty() && dynamic_cast<CColumnShape*>(m_nodes[m_nodes.Size() - 1].Ptr()));
    shape->SetInList(true);
    m_nodes.Add(CPtr<CShapeListNode>(shape));
}

void CVerticalShapesList::Clear()
{
    // A shape can outlive the list through another pointer to it; the cleared flag is how
    // MoveSplitter and DeleteSplitter tell that it is out of date.
    for (const CPtr<CShapeListNode>& node : m_nodes) node->SetInList(false);
    m_nodes.DeleteAll();
}

int CVerticalShapesList::IndexOf(const CShapeListNode* node) const
{
    for (int i = 0; i < m_nodes.Size(); i++)
        if (m_nodes[i].Ptr() == node) return i;
    return -1;
}

// Free parts are included: they are column shapes too, with a null Column.
void CVerticalShapesList::GetColumns(CArray<CColumnShape*>& columns) const
{
    columns.DeleteAll();
    for (const CPtr<CShapeListNode>& node : m_nodes)
        if (auto* column = dynamic_cast<CColumnShape*>(node.Ptr())) columns.Add(column);
}

CVerticalSplitterShape* CVerticalShapesList::FirstSplitter() const
{
    // Index 0 is a part, so the first splitter is at 1; a list of a single part has none.
    return m_nodes.Size() > 1 ? dynamic_cast<CVerticalSplitterShape*>(m_nodes[1].Ptr()) : nullptr;
}

CVerticalSplitterShape* CVerticalShapesList::NextSplitter(const CSplitterShape* splitter) const
{
    const int at = IndexOf(splitter);
    // The next node is a part, so the next splitter is two places on. In a list of five nodes the
    // splitter at 1 leads to the one at 3, and that one to null, since 5 is past the end.
    return at >= 0 && at + 2 < m_nodes.Size() ? dynamic_cast<CVerticalSplitterShape*>(m_nodes[at + 2].Ptr()) : nullptr;
}

CColumnShape* CVerticalShapesList::ColumnBefore(const CSplitterShape* splitter) const
{
    const int at = IndexOf(splitter);
    // The test also turns away -1, the index of a splitter that is not in the list.
    return at > 0 ? dynamic_cast<CColumnShape*>(m_nodes[at - 1].Ptr()) : nullptr;
}

CColumnShape* CVerticalShapesList::ColumnAfter(const CSplitterShape* splitter) const
{
    const int at = IndexOf(splitter);
    return at >= 0 && at + 1 < m_nodes.Size() ? dynamic_cast<CColumnShape*>(m_nodes[at + 1].Ptr()) : nullptr;
}

// ---- The box ----

CAlterableTableBlockBox::CAlterableTableBlockBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color)
    : CAlterableTemplateObjectBox(box, layer, color)
{
    // Later code uses the results of these two casts without a check, so a box lacking either
    // interface must be refused here.
    TOBJ_PRESUME(dynamic_cast<MorvathStudio::ITableBlockBox*>(box) && dynamic_cast<MorvathStudio::ITableBodyBox*>(box));
    rebuild();
}

CAlterableTableBlockBox::~CAlterableTableBlockBox() { clearHorizontal(); }

MorvathStudio::ITableBlockBox* CAlterableTableBlockBox::block() const
{
    return dynamic_cast<MorvathStudio::ITableBlockBox*>(GetEngineBox());
}

void CAlterableTableBlockBox::clearHorizontal()
{
    for (const CPtr<CHorizontalSplitterShape>& s : m_horizontal) s->SetInList(false);
    m_horizontal.DeleteAll();
}

// The engine's placed columns and splitters merged left to right; a splitter on a column's left
// edge comes before the column and stands for both.
void CAlterableTableBlockBox::rebuild()
{
    // The selection points into the list about to be cleared, so it goes first.
    m_selected = nullptr;
    m_vertical.Clear();
    const CRect b = bounds();
    CArray<MorvathStudio::CTableBoxColumn> columns;
    dynamic_cast<MorvathStudio::ITableBodyBox*>(GetEngineBox())->GetColumns(columns);
    CArray<int> splitters;
    block()->GetVerticalSplitters(splitters);
    // A free part has no column, and its colour 0 is never used: GetShapesPaint picks another for
    // it.
    const auto freePart = [&](int left, int right) { return new CColumnShape(nullptr, CRect(left, b.top, right, b.bottom), 0); };
    // The right end of what is laid out so far. For a block from 0 to 100 with a column at 20 to
    // 60 and a splitter at 80, the loop gives a free part 0 to 20, the column, and a free part 60
    // to 80, with splitters at 20, 60 and 80; the rest, 80 to 100, is added after the loop.
    int a = b.left;
    for (int s = 0, c = 0; s < splitters.Size() || c < columns.Size();) {
        if (s < splitters.Size() && (c >= columns.Size() || splitters[s] <= columns[c].Left)) {
            m_vertical.AppendColumn(freePart(a, splitters[s]));
            m_vertical.AppendSplitter(new CVerticalSplitterShape(splitters[s]));
            a = splitters[s++];
            continue;
        }
        const MorvathStudio::CTableBoxColumn& column = columns[c++];
        // Nothing laid out so far ends at this column's left edge, so a free part fills the gap
        // and a splitter is made for the edge.
        if (a != column.Left) {
            m_vertical.AppendColumn(freePart(a, column.Left));
            m_vertical.AppendSplitter(new CVerticalSplitterShape(column.Left));
        }
        m_vertical.AppendColumn(new CColumnShape(column.Column, CRect(column.Left, b.top, column.Right, b.bottom), GetColor()));
        a = column.Right;
        // The block's own right edge gets no splitter, because no part would follow it, and moving
        // or deleting a splitter needs a part on both sides.
        if (a != b.right) m_vertical.AppendSplitter(new CVerticalSplitterShape(a));
    }
    // With neither columns nor splitters this is one free part across the whole block.
    if (a != b.right) m_vertical.AppendColumn(freePart(a, b.right));

    clearHorizontal();
    CArray<int> rows;
    dynamic_cast<MorvathStudio::ITableBodyBox*>(GetEngineBox())->GetRowSeparators(rows);
    for (int y : rows) {
        auto* shape = new CHorizontalSplitterShape(y);
        shape->SetInList(true);
        m_horizontal.Add(CPtr<CHorizontalSplitterShape>(shape));
    }
}

void CAlterableTableBlockBox::afterEdit()
{
    // The reload comes first, so that the rebuild works from the box as the edit left it.
    ReloadFromEngine();
    rebuild();
    Update();
}

int CAlterableTableBlockBox::horizontalIndex(const CSplitterShape* splitter) const
{
    for (int i = 0; i < m_horizontal.Size(); i++)
        if (m_horizontal[i].Ptr() == splitter) return i;
    return -1;
}

CSplitterShape* CAlterableTableBlockBox::HitTestSplitter(CPoint p, int flags) const
{
    const CSize tolerance = GetImageTolerance(*GetPage());
    // From the first splitter on, until the distance grows past the best: of two at the same
    // distance the later wins.
    const auto nearest = [](auto first, auto next, int coordinate, int within) -> CSplitterShape* {
        CSplitterShape* best = nullptr;
        int bestDistance = 0;
        for (CSplitterShape* s = first; s; s = next(s)) {
            const int d = std::abs(s->position - coordinate);
            // Relies on positions growing along the list: once the distance grows, no later
            // splitter can be nearer. With splitters at 100 and 110 and the pointer at 101, the
            // search ends at 110 and keeps the first.
            if (best && d > bestDistance) break;
            if (d <= within) best = s, bestDistance = d;
        }
        return best;
    };
    // Row separators are tried first, so near a crossing, with both flags given, the horizontal
    // splitter is found.
    if (flags & SF_Horizontal) {
        CSplitterShape* found = nearest(m_horizontal.IsEmpty() ? nullptr : m_horizontal[0].Ptr(),
            [this](CSplitterShape* s) -> CSplitterShape* {
                const int i = horizontalIndex(s);
                return i + 1 < m_horizontal.Size() ? m_horizontal[i + 1].Ptr() : nullptr;
            },
            p.y, tolerance.cy);
        if (found) return found;
    }
    if (flags & SF_Vertical)
        return nearest(m_vertical.FirstSplitter(), [this](CSplitterShape* s) -> CSplitterShape* { return m_vertical.NextSplitter(s); },
            p.x, tolerance.cx);
    return nullptr;
}

bool CAlterableTableBlockBox::IsNearSplitter(CPoint layoutPoint, int flags) const
{
    return HitTestSplitter(GetPage()->Coordinates().LayoutToImage(layoutPoint), flags) != nullptr;
}

void CAlterableTableBlockBox::ClampSplitterPosition(CPoint& p, const CSplitterShape* splitter, int orientation) const
{
    TOBJ_PRESUME(splitter);
    const CRect b = bounds();
    int lower, upper;
    int* coordinate;
    if (orientation == SO_Horizontal) {
        const int i = horizontalIndex(splitter);
        TOBJ_PRESUME(i >= 0);
        // A row separator is held between its two neighbours, where the block's bottom and top
        // stand in for those the last and first one lack.
        upper = (i + 1 == m_horizontal.Size() ? b.bottom : m_horizontal[i + 1]->position) - SPLITTER_MARGIN;
        lower = (i == 0 ? b.top : m_horizontal[i - 1]->position) + SPLITTER_MARGIN;
        coordinate = &p.y;
    } else if (orientation == SO_Vertical) {
        const CColumnShape* before = m_vertical.ColumnBefore(splitter);
        const CColumnShape* after = m_vertical.ColumnAfter(splitter);
        TOBJ_PRESUME(before && after);
        // The limits are the far edges of the two adjoining parts. With parts at 20 to 60 and 60
        // to 90, the splitter at 60 may go from 20 + SPLITTER_MARGIN to 90 - SPLITTER_MARGIN.
        upper = after->Rect.right - SPLITTER_MARGIN;
        lower = before->Rect.left + SPLITTER_MARGIN;
        coordinate = &p.x;
    } else {
        TOBJ_INTERNAL_ERROR();
    }
    // Too little room on either side: wherever the pointer goes, the splitter keeps its place
    // rather than pass a neighbour, which would turn the column order round.
    if (lower > upper) *coordinate = splitter->position;
    else *coordinate = std::clamp(*coordinate, lower, upper);
}

void CAlterableTableBlockBox::MoveSplitter(CSplitterShape* splitter, int orientation, CPoint p)
{
    TOBJ_PRESUME(splitter && splitter->IsInList() && splitter->GetOrientation() == orientation);
    const CRect b = bounds();
    const int old = splitter->position;
    if (orientation == SO_Horizontal) {
        TOBJ_PRESUME(horizontalIndex(splitter) >= 0 && p.y >= b.top && p.y <= b.bottom);
        // The engine knows a separator by its position alone, so a move is a deletion at the old
        // place and an addition at the new one.
        block()->DeleteHorizontalSplitter(old);
        block()->AddHorizontalSplitter(p.y);
    } else {
        TOBJ_PRESUME(orientation == SO_Vertical && p.x >= b.left && p.x <= b.right);
        const CColumnShape* before = m_vertical.ColumnBefore(splitter);
        const CColumnShape* after = m_vertical.ColumnAfter(splitter);
        TOBJ_PRESUME(before && after);
        const int x = p.x;
        // A splitter beside a column is that column's edge and moves by placing the column anew;
        // only between two free parts is it moved as a splitter in its own right.
        if (before->Column) {
            block()->UnplaceColumn(before->Column);
            if (after->Column) {
                // Both columns are taken out before either is placed, so their places never
                // overlap. With columns at 20 to 60 and 60 to 90 and x at 70, the right one goes
                // to 70 to 90, then the left one to 20 to 70.
                block()->UnplaceColumn(after->Column);
                block()->PlaceColumn(after->Column, x, after->Rect.right);
            }
            block()->PlaceColumn(before->Column, before->Rect.left, x);
        } else if (!after->Column) {
            block()->DeleteVerticalSplitter(old);
            block()->AddVerticalSplitter(x);
        } else {
            block()->UnplaceColumn(after->Column);
            block()->PlaceColumn(after->Column, x, after->Rect.right);
        }
    }
    // The rebuild drops the shapes that splitter, before and after point to, so nothing may use
    // them past this call.
    afterEdit();
}

CColumnShape* CAlterableTableBlockBox::columnAt(CPoint p) const
{
    for (int i = 0; i < m_vertical.Count(); i++)
        if (auto* shape = dynamic_cast<CColumnShape*>(m_vertical.GetAt(i)); shape && shape->Rect.PtInRect(p)) return shape;
    return nullptr;
}

void CAlterableTableBlockBox::AddSplitter(CPoint p, int orientation)
{
    const CRect b = bounds();
    TOBJ_PRESUME(p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom);
    if (orientation == SO_Horizontal) {
        block()->AddHorizontalSplitter(p.y);
    } else {
        TOBJ_PRESUME(orientation == SO_Vertical);
        // A point on a splitter belongs to no part.
        CColumnShape* shape = nullptr;
        for (int i = 0; i < m_vertical.Count() && !shape; i++)
            if (auto* s = dynamic_cast<CColumnShape*>(m_vertical.GetAt(i)); s && s->Rect.left < p.x && p.x < s->Rect.right) shape = s;
        // A point on the block's left or right edge passes the bounds check above but lies
        // strictly inside no part, and fails here.
        TOBJ_PRESUME(shape);
        // The column keeps the left part; the right part is free up to where the column ended.
        if (shape->Column) {
            block()->PlaceColumn(shape->Column, shape->Rect.left, p.x);
            // This marks where the column used to end, so that the freed part does not run on into
            // a free part beyond it. A column at 20 to 60 split at 40 is placed at 20 to 40, with
            // splitters added at 60 and 40.
            if (shape->Rect.right != b.right) block()->AddVerticalSplitter(shape->Rect.right);
        }
        block()->AddVerticalSplitter(p.x);
    }
    afterEdit();
}

void CAlterableTableBlockBox::DeleteSplitter(CSplitterShape* splitter, int orientation)
{
    TOBJ_PRESUME(splitter && splitter->IsInList() && splitter->GetOrientation() == orientation);
    if (orientation == SO_Horizontal) {
        TOBJ_PRESUME(horizontalIndex(splitter) >= 0);
        block()->DeleteHorizontalSplitter(splitter->position);
    } else {
        TOBJ_PRESUME(orientation == SO_Vertical);
        const CColumnShape* before = m_vertical.ColumnBefore(splitter);
        const CColumnShape* after = m_vertical.ColumnAfter(splitter);
        TOBJ_PRESUME(before && after);
        const CRect b = bounds();
        block()->DeleteVerticalSplitter(splitter->position);
        // The right column gives up its place, and a splitter at its right edge keeps the border
        // to the part beyond, unless that edge is the block's own.
        if (after->Column) {
            block()->UnplaceColumn(after->Column);
            if (after->Rect.right != b.right) block()->AddVerticalSplitter(after->Rect.right);
        }
        // A column on the left takes over both widths: with columns at 20 to 60 and 60 to 90, the
        // left one is placed at 20 to 90. With a free part on the left nothing is placed, and the
        // joined width is free.
        if (before->Column) {
            block()->UnplaceColumn(before->Column);
            block()->PlaceColumn(before->Column, before->Rect.left, after->Rect.right);
        }
    }
    afterEdit();
}

void CAlterableTableBlockBox::SelectColumnAt(CPoint p)
{
    Update();
    // The part found may be free, which is what GetFreeColumns needs, or null when the point is in
    // no part, which clears the selection.
    m_selected = columnAt(p);
    Update();
}

void CAlterableTableBlockBox::RemoveSelectedColumn()
{
    TOBJ_PRESUME(IsColumnSelected());
    const CRect b = bounds();
    const CRect r = m_selected->Rect;
    block()->UnplaceColumn(m_selected->Column);
    // The column's edges go with it, so splitters take their place; without them the freed part
    // would merge with a free part beside it. The block's own edges need none.
    if (r.left != b.left) block()->AddVerticalSplitter(r.left);
    if (r.right != b.right) block()->AddVerticalSplitter(r.right);
    afterEdit();
}

void CAlterableTableBlockBox::GetFreeColumns(CArray<CFreeColumnItem>& items)
{
    items.DeleteAll();
    // Only a selected free part can take a column; in the other cases the list comes back empty.
    if (!m_selected || m_selected->Column) return;
    m_menuColumns.DeleteAll();
    CArray<CColumnShape*> shapes;
    m_vertical.GetColumns(shapes);
    MorvathStudio::ITemplateObject* table = GetEngineBox()->GetTemplateObject();
    TOBJ_PRESUME(table);
    MorvathStudio::ITemplateObjects* columns = table->GetItems();
    for (int i = 0; columns && i < columns->GetCount(); i++) {
        MorvathStudio::ITemplateObject* column = columns->GetItem(i);
        TOBJ_PRESUME(dynamic_cast<MorvathStudio::ITableColumn*>(column));
        const TObj::IObject* object = column;
        // A column that already has a place in the block is left out, so none is offered twice.
        if (std::any_of(shapes.begin(), shapes.end(), [&](const CColumnShape* s) { return s->Column.Ptr() == object; })) continue;
        // The menu has room for 101 columns: ids 40275 to 40375.
        if (ID_ASSIGN_COLUMN_FIRST + m_menuColumns.Size() > ID_ASSIGN_COLUMN_LAST) break;
        // The id is the first id plus the index in m_menuColumns, so the two lists must grow
        // together. The third column offered gets 40277, from which AssignColumn gets index 2.
        items.Add({ID_ASSIGN_COLUMN_FIRST + m_menuColumns.Size(), column->GetName()});
        m_menuColumns.Add(CPtr<TObj::IObject>(column));
    }
}

bool CAlterableTableBlockBox::AssignColumn(int commandId)
{
    const int index = commandId - ID_ASSIGN_COLUMN_FIRST;
    // False tells the caller that the command is not one of the columns last offered.
    if (index < 0 || index >= m_menuColumns.Size()) return false;
    TOBJ_PRESUME(m_selected && !m_selected->Column);
    // Copied out before the list is cleared, since clearing destroys the entry it is read from.
    const CPtr<TObj::IObject> column = m_menuColumns[index];
    m_menuColumns.DeleteAll();
    block()->PlaceColumn(column, m_selected->Rect.left, m_selected->Rect.right);
    afterEdit();
    return true;
}

void CAlterableTableBlockBox::ClampResizePoint(CPoint grab, CPoint& proposed) const
{
    const CRect b = bounds();
    CArray<CColumnShape*> shapes;
    m_vertical.GetColumns(shapes);
    // Four separate limits, one for each edge of the block, and not a real rectangle: its left may
    // well be greater than its right.
    CRect limit;
    // The left edge must stay SPLITTER_MARGIN short of the first part's right end: with a first
    // part ending at 30, it stops at 30 - SPLITTER_MARGIN. With a single part that end is the
    // block's right edge, so the block keeps some width.
    limit.left = (shapes.IsEmpty() ? b.right : shapes[0]->Rect.right) - SPLITTER_MARGIN;
    limit.right = (shapes.IsEmpty() ? b.left : shapes[shapes.Size() - 1]->Rect.left) + SPLITTER_MARGIN;
    limit.top = (m_horizontal.IsEmpty() ? b.bottom : m_horizontal[0]->position) - SPLITTER_MARGIN;
    limit.bottom = (m_horizontal.IsEmpty() ? b.top : m_horizontal[m_horizontal.Size() - 1]->position) + SPLITTER_MARGIN;
    // The edge nearer to the grab point counts as the one dragged, the left or top one on a tie.
    // Both coordinates are limited, even when only one edge is being dragged.
    if (std::abs(grab.x - b.left) <= std::abs(grab.x - b.right)) proposed.x = std::min(proposed.x, limit.left);
    else proposed.x = std::max(proposed.x, limit.right);
    if (std::abs(grab.y - b.top) <= std::abs(grab.y - b.bottom)) proposed.y = std::min(proposed.y, limit.top);
    else proposed.y = std::max(proposed.y, limit.bottom);
}

void CAlterableTableBlockBox::Move(CSize offset)
{
    // The shapes hold absolute positions, so after the engine's box has moved they have to be
    // built again.
    block()->Move(offset);
    afterEdit();
}

void CAlterableTableBlockBox::SetImageRegion(const CArray<CRect>& rects)
{
    CAlterableTemplateObjectBox::SetImageRegion(rects);
    // The shapes still have the old bounds after the base class has set the new outline.
    rebuild();
    Update();
}

void CAlterableTableBlockBox::GetShapesPaint(CArray<CColumnShapePaint>& columns, CArray<CTableLine>& lines) const
{
    columns.DeleteAll();
    lines.DeleteAll();
    const CPageCoordinates& page = GetPage()->Coordinates();
    const CRect b = bounds();
    CArray<CColumnShape*> shapes;
    m_vertical.GetColumns(shapes);
    for (const CColumnShape* shape : shapes) {
        CColumnShapePaint paint{};
        paint.Rect = page.ImageRectToView(shape->Rect);
        // One view pixel more makes each part reach into its right-hand neighbour, so that no gap
        // shows between them.
        paint.Rect.right++, paint.Rect.bottom++;
        // A free part has no usable colour of its own: selected, it takes the one from the
        // settings; otherwise it is plain white.
        if (shape == m_selected) paint.Fill = LightenColor(shape->Column ? shape->Color : GetShellSettings().TableColumnColor, 2);
        else paint.Fill = shape->Column ? LightenColor(shape->Color, 8) : TObj::RGB(255, 255, 255);
        paint.HasCaption = shape->Column != nullptr;
        if (paint.HasCaption) paint.Caption = MakeColumnCaption(page, shape->Column, shape->Rect.left, shape->Rect.right, b.top);
        columns.Add(paint);
    }
    const auto view = [&](int x, int y) { return page.LayoutToView(page.ImageToLayout({x, y})); };
    // Only row separators become lines; the vertical splitters show as the borders between the
    // column rectangles.
    for (const CPtr<CHorizontalSplitterShape>& s : m_horizontal) lines.Add({view(b.left, s->position), view(b.right, s->position)});
}
