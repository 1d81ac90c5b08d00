// The image view's part in tables and areas: drawing the grid, splitters, parts and captions of
// table boxes and the pre-recognition areas, the table block's context menu and its column
// commands, the box font, and letting the tool's operations go with dropped layers.
#include "Views/CImageView.h"

#include "Layout/CAlterableTableBlockBox.h"
#include "Layout/CHypothesesLayout.h"
#include "Layout/CImageObjectsLayout.h"
#include "Shared/CShellSettings.h"
#include "ostra/CBrush.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CFont.h"
#include "ostra/CMenu.h"
#include "ostra/CPen.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

namespace {
// The menu of a table block's reference box.
constexpr UINT MENU_TABLE_BLOCK = 285;
// The hatches of the three pre-recognition areas.
constexpr int AREA_HATCHES[CPrerecognitionAreaBox::PA_Count] = {HS_BDIAGONAL, HS_VERTICAL, HS_FDIAGONAL};
// The order they are painted in: read, to be read, read at run time.
constexpr int AREA_ORDER[] = {CPrerecognitionAreaBox::PA_Prerecognized, CPrerecognitionAreaBox::PA_ToBePrerecognized,
    CPrerecognitionAreaBox::PA_Runtime};
} // namespace

// ---- Operations and dropped layers ----

void CImageView::OnLayersDropped(CPageLayers* page)
{
    // Without a current tool there is nothing to drop. Otherwise the tool is asked for its drag,
    // because a drag can belong to a page that is no longer the current one.
    CBaseTool* tool = m_tools->GetCurrentTool();
    if (!tool) return;
    const CDragOperation* drag = tool->GetDragOperation();
    // Clicks act on the current page; a drag on the page it began on.
    if (page != GetCurrentPage() && !(drag && drag->GetPage() == page)) return;
    // The operations end first, then the mouse is let go. Capture is released only when this view
    // holds it, so another window's capture is left alone.
    tool->DropOperations();
    if (GetSafeHwnd() && GetCapture() == this) ReleaseCapture();
}

// ---- Box font ----

void CImageView::rebuildBoxFont()
{
    // The font is the default GUI font scaled by the zoom. If a step fails before the new font is
    // moved into m_boxFont, the old font and the old line height stay in use.
    CFont base;
    if (!base.CreateDefaultGuiFont()) return;
    auto font = std::make_unique<CFont>();
    // Adding 50 before the division rounds to the nearest point: 9 points at 150 percent give
    // (1350 + 50) / 100 = 14. At 5 percent the result would be 0, so the lower limit of 1 applies.
    const int points = std::max(1, (base.GetPointSize() * GetZoomPercent() + 50) / 100);
    if (!font->CreatePointFont(TObj::CUnicodeString(), points, FW_NORMAL)) return;
    m_boxFont = std::move(font);
    // Measuring needs a window's device context. Without a window the new font is kept, but the
    // line height is not renewed.
    if (!GetSafeHwnd()) return;
    CClientDC measure(this);
    if (!measure.IsValid()) return;
    CFont* old = measure.SelectObject(m_boxFont.get());
    // The line height is set through a static call, so it is shared by the boxes and not kept per
    // view. Two pixels are added to the font's own height: 15 gives 17.
    CBoxPresentation::SetTextLineHeight(measure.GetTextExtent(u"Ag").cy + 2);
    measure.SelectObject(old);
}

// ---- Drawing ----

void CImageView::drawCaptions(CDC& dc, const CArray<CTableCaption>& captions, COLORREF color)
{
    if (captions.IsEmpty()) return;
    // The font is made on first use. If that fails, the captions are drawn in the font the context
    // already has, and the same test at the end skips the restore.
    if (!m_boxFont) rebuildBoxFont();
    CFont* oldFont = m_boxFont ? dc.SelectObject(m_boxFont.get()) : nullptr;
    const COLORREF oldText = dc.SetTextColor(color);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_BOTTOM);
    // Each caption is a copy, so DrawText gets a rectangle of its own and the caller's array stays
    // as it was. DT_NOPREFIX keeps an ampersand in a column name as a plain character.
    for (CTableCaption caption : captions)
        dc.DrawText(caption.Name, &caption.Rect, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    if (m_boxFont) dc.SelectObject(oldFont);
}

// Brings four kinds of table box to one grid of lines and captions, then draws both in the box's
// own colour. A hypothesis box gives captions only, so its line part is skipped; a box of another
// class draws nothing.
void CImageView::drawTableParts(CDC& dc, CBoxPresentation& box)
{
    CTableGrid grid;
    if (auto* body = dynamic_cast<CTemplateObjectTableBox*>(&box)) body->GetGrid(grid);
    else if (auto* block = dynamic_cast<CTemplateObjectTableBlockBox*>(&box)) block->GetGrid(grid);
    else if (auto* hypothesis = dynamic_cast<CHypothesisTableBodyBox*>(&box)) hypothesis->GetColumnCaptions(grid.Captions);
    else if (auto* editable = dynamic_cast<CAlterableTableBlockBox*>(&box)) {
        // Only the captions and lines are used here. The rectangles and fills of the same column
        // parts are collected in addTableAndAreaFills.
        CArray<CColumnShapePaint> columns;
        editable->GetShapesPaint(columns, grid.Lines);
        for (const CColumnShapePaint& column : columns)
            if (column.HasCaption) grid.Captions.Add(column.Caption);
    } else {
        return;
    }
    if (!grid.Lines.IsEmpty()) {
        CPen pen(PS_INSIDEFRAME, box.GetPenWidth(), box.GetColor());
        CPen* old = dc.SelectObject(&pen);
        for (const CTableLine& line : grid.Lines) {
            dc.MoveTo(line.From.x, line.From.y);
            dc.LineTo(line.To.x, line.To.y);
        }
        // The old pen goes back before the local one is destroyed, since a pen must not be deleted
        // while a context has it selected.
        dc.SelectObject(old);
    }
    drawCaptions(dc, grid.Captions, box.GetColor());
}

// Paints nothing itself: it appends shapes to the caller's array. A shape is a list of coloured
// rectangles whose order counts, because a later one has to cover the earlier ones.
void CImageView::addTableAndAreaFills(CPagePresentation& page, CArray<CFillShape>& shapes)
{
    for (CPageLayers::TSlot slot : {CPageLayers::LS_Blocks, CPageLayers::LS_Elements}) {
        CLayoutPresentation* layer = page.GetLayer(slot);
        // A missing layer starts the index at -1, so the loop does not run.
        for (int i = layer ? layer->GetCount() - 1 : -1; i >= 0; i--) {
            CBoxPresentation* box = layer->GetAt(i);
            if (!box->IsVisible()) continue;
            if (auto* cell = dynamic_cast<CTemplateObjectTableCellBox*>(box)) {
                CArray<TObj::CRect> bands;
                // A cell's region can consist of several bands. They go into one shape, all in the
                // cell's fill colour.
                cell->GetViewRegion().GetBands(bands);
                CFillShape shape;
                for (const TObj::CRect& band : bands) shape.Add({band, cell->GetFillColor()});
                shapes.Add(shape);
            } else if (auto* table = dynamic_cast<CAlterableTableBlockBox*>(box)) {
                // Each part framed in the box's colour; the shared frames are the vertical splitters.
                CArray<CColumnShapePaint> columns;
                // The call fills this too, but the lines are drawn by drawTableParts.
                CArray<CTableLine> lines;
                table->GetShapesPaint(columns, lines);
                for (const CColumnShapePaint& column : columns) {
                    // The frame is what the inner rectangle leaves uncovered: with a pen of 2, a
                    // part from x = 100 to 150 is filled from 102 to 148.
                    TObj::CRect inner = column.Rect;
                    inner.DeflateRect(table->GetPenWidth(), table->GetPenWidth());
                    shapes.Add(CFillShape{{column.Rect, table->GetColor()}, {inner, column.Fill}});
                }
            }
        }
    }
    // The frame of each pre-recognition area around the union of its rectangles.
    CLayoutPresentation* objects = page.GetLayer(CPageLayers::LS_ImageObjects);
    for (int i = objects ? objects->GetCount() - 1 : -1; i >= 0; i--) {
        auto* area = dynamic_cast<CPrerecognitionAreaBox*>(objects->GetAt(i));
        if (!area || !area->IsVisible()) continue;
        const int pen = area->GetPenWidth();
        for (int which : AREA_ORDER) {
            const CArray<TObj::CRect>& rects = area->GetViewRects(which);
            if (rects.IsEmpty()) continue;
            CFillShape shape;
            // First all rectangles are grown by the pen width in the frame colour. With a pen of
            // 2, neighbours 0 to 50 and 50 to 100 become -2 to 52 and 48 to 102.
            for (TObj::CRect r : rects) {
                r.InflateRect(pen, pen);
                shape.Add({r, GetShellSettings().HypothesisAreaColor});
            }
            // White goes on only after all the grown rectangles. Taken in turn, the second grown
            // one would leave a coloured strip from 48 to 50 inside the union.
            for (const TObj::CRect& r : rects) shape.Add({r, RGB(255, 255, 255)});
            shapes.Add(shape);
        }
    }
}

void CImageView::drawPrerecognitionHatches(CDC& dc, CPagePresentation& page)
{
    CLayoutPresentation* objects = page.GetLayer(CPageLayers::LS_ImageObjects);
    if (!objects) return;
    TObj::CRect clip;
    dc.GetClipBox(&clip);
    // With a transparent background only the hatch lines are painted, and what lies under them
    // stays visible between them.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < objects->GetCount(); i++) {
        auto* area = dynamic_cast<CPrerecognitionAreaBox*>(objects->GetAt(i));
        if (!area || !area->IsVisible()) continue;
        for (int which : AREA_ORDER) {
            // The hatch is looked up by the area's constant, not by its place in AREA_ORDER, so
            // the painting order can change without changing the hatches.
            CBrush hatch(AREA_HATCHES[which], area->GetColor());
            // Rectangle by rectangle, and only where the paint reaches.
            for (const TObj::CRect& r : area->GetViewRects(which)) {
                TObj::CRect part;
                if (part.IntersectRect(r, clip)) dc.FillRect(part, &hatch);
            }
        }
    }
    dc.SetBkMode(oldMode);
}

// ---- The table block's menu and commands ----

CAlterableTableBlockBox* CImageView::activeTableBlock()
{
    // The column commands and their updates find their box here and must take null as nothing to
    // do.
    if (m_activeBoxes.Size() != 1 || m_activeBoxes[0]->GetKind() != BK_AlterableTableBlock) return nullptr;
    return dynamic_cast<CAlterableTableBlockBox*>(m_activeBoxes[0].Ptr());
}

// True means the request is dealt with, even when the menu fails to load, and OnContextMenu stops
// there; false lets it choose another menu.
bool CImageView::showTableBlockMenu(CBoxPresentation* box, CPoint screen, TObj::CPoint document)
{
    auto* table = box && box->GetKind() == BK_AlterableTableBlock ? dynamic_cast<CAlterableTableBlockBox*>(box) : nullptr;
    if (!table) return false;
    // Keeps the box alive across ActivateBox, because table is still used after it.
    CPtr<CAlterableTableBlockBox> keep(table);
    ActivateBox(table);
    const CPageCoordinates& c = table->GetPage()->Coordinates();
    // The column is selected before the menu opens, as the menu's commands work on the selected
    // part. The point goes from document to layout to image coordinates.
    table->SelectColumnAt(c.LayoutToImage(c.ViewToLayout(document)));
    CMenu menu;
    if (!menu.LoadMenu(MENU_TABLE_BLOCK)) return true;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return true;
    CArray<CFreeColumnItem> items;
    table->GetFreeColumns(items);
    // The separator is added only when free columns follow, so the menu does not end in a bare
    // line.
    if (!items.IsEmpty()) popup->AppendSeparator();
    for (const CFreeColumnItem& item : items) popup->AppendItem(static_cast<UINT>(item.CommandId), item.Name);
    trackContextMenu(*popup, screen);
    return true;
}

void CImageView::OnRemoveTableColumn()
{
    // The selection is tested here as well as in the update handler, so a command that arrives
    // with no column selected does nothing.
    if (CAlterableTableBlockBox* table = activeTableBlock(); table && table->IsColumnSelected()) table->RemoveSelectedColumn();
}

void CImageView::OnUpdateRemoveTableColumn(CCmdUI* cmdUI)
{
    CAlterableTableBlockBox* table = activeTableBlock();
    cmdUI->Enable(table && table->IsColumnSelected());
}

void CImageView::OnAssignTableColumn(UINT id)
{
    // Only a selected part that has no column yet takes one.
    CAlterableTableBlockBox* table = activeTableBlock();
    // A column the menu no longer offers (the box was rebuilt since) is left alone.
    if (table && table->GetSelectedShape() && !table->GetSelectedShape()->Column) table->AssignColumn(static_cast<int>(id));
}

// The box alone enables the item; whether the selected part is still free is tested when the
// command runs.
void CImageView::OnUpdateAssignTableColumn(CCmdUI* cmdUI) { cmdUI->Enable(activeTableBlock() != nullptr); }
