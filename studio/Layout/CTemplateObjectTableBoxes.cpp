/*
 * Turns a found table into presentation boxes and works out the grid drawn over it.
 * AddTableElementBoxes adds the body first, then the cells column by column, the extra part, and
 * the header with its parts; the boxes after the body keep a reference to it. The body box
 * supplies column captions, and the block box supplies captions and lines, in view pixels.
 * Captions are placed above the table where the least is printed, and the block box takes that
 * place from the body box with the same rectangle, so that both agree.
 */
#include "Layout/CTemplateObjectTableBoxes.h"

#include <algorithm>
#include <cmath>

#include "Image/IRegion.h"
#include "Layout/CHypothesesLayout.h"
#include "Layout/CLayoutPresentation.h"
#include "Layout/CPageLayers.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CPropertyRowList.h"

using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {
// Half the side of a resize handle, in view pixels.
constexpr int HALF_HANDLE = 3;

MorvathStudio::ITableBodyBox* BodyOf(MorvathStudio::IBox* box)
{
    auto* body = dynamic_cast<MorvathStudio::ITableBodyBox*>(box);
    TOBJ_PRESUME(body);
    return body;
}
} // namespace

CTableCaption MakeColumnCaption(const CPageCoordinates& page, TObj::IObject* column, int left, int right, int top)
{
    auto* object = dynamic_cast<MorvathStudio::ITemplateObject*>(column);
    TOBJ_PRESUME(object);
    // The rectangle has no height, so its bottom is the line the caption stands on. The text
    // height is in view pixels and is therefore subtracted only after the conversion.
    CRect r = page.LayoutRectToView(page.ImageRectToLayout(CRect(left, top, right, top)));
    r.top = r.bottom - CBoxPresentation::GetTextLineHeight();
    return {object->GetName(), r};
}

CRect GetCaptionedBoundingRect(const CBoxPresentation& box, int captionTop)
{
    CRect r = box.GetViewRegion().GetBoundingRect();
    if (r.IsRectEmpty()) return {};
    // INT_MAX stands for no captions and must not go through the coordinate conversion.
    if (captionTop != INT_MAX) {
        const CPageCoordinates& page = box.GetPage()->Coordinates();
        r.top = std::min(r.top, page.LayoutToView(page.ImageToLayout({0, captionTop})).y);
    }
    r.InflateRect(1, 1);
    // The caption stands above captionTop, so the height grows by a text line as well as by the
    // pen and the handles.
    r.InflateRect(box.GetPenWidth() + HALF_HANDLE, box.GetPenWidth() + CBoxPresentation::GetTextLineHeight() + HALF_HANDLE);
    return r;
}

int ClearBandBottom(const std::vector<int>& inkAbove, int top, int height, int width)
{
    const int rows = static_cast<int>(inkAbove.size());
    // A few dark pixels in a row are specks of the scan, not print.
    const int speck = std::max(3, width / 400);
    const int margin = std::max(2, height / 8);
    const int band = height + 2 * margin;
    // Without room for a whole band, or without a text height, the captions go right above the
    // given top.
    if (height <= 0 || band > rows) return top;
    // The band with the fewest printed rows, the lowest of equals: the lowest clear one when
    // there is one. `end` is one past the band's last row in `inkAbove`.
    int best = rows, bestPrinted = INT_MAX, printed = 0;
    for (int r = rows - band; r < rows; r++) printed += inkAbove[r] > speck;
    for (int end = rows;; end--) {
        if (printed < bestPrinted) best = end, bestPrinted = printed;
        if (end - band == 0 || bestPrinted == 0) break;
        // Slides the band up one row: the row above it enters and its last row leaves. The break
        // before this keeps the index from going below 0 when the band has reached the first row.
        printed += (inkAbove[end - band - 1] > speck) - (inkAbove[end - 1] > speck);
    }
    // The band includes a margin on both sides, so the text ends one margin above its lower edge.
    // With top 300, height 16 and 100 rows of which only row 95 is printed, the margin is 2, the
    // band is 20 rows and the first clear end is 95: 300 - 5 - 2 = 293.
    return top - (rows - best) - margin;
}

// ---- Table body ----

CTemplateObjectTableBox::CTemplateObjectTableBox(MorvathStudio::IBox* body, CLayoutPresentation* layer, TObj::COLORREF color, int headerTop)
    : CTemplateObjectBox(body, layer, color, true), m_headerTop(headerTop)
{
}

int CTemplateObjectTableBox::GetCaptionTop() const
{
    const CRect table = GetImageRegion().GetBoundingRect();
    // m_headerTop is INT_MAX for a table without a header, and then the body's top is taken.
    const int top = std::min(m_headerTop, int(table.top));
    const CPageLayers* page = GetPage();
    if (!page || table.IsRectEmpty()) return top;
    // What is printed over the table, read once: a ruling line closing the table or a line of
    // text set close above it would run through captions drawn just over the header.
    const int reach = page->Coordinates().GetResolution();
    // The flag is separate from the rows so that an empty result also counts as read. Only the ink
    // is kept; the band is searched at each call because it depends on the scale.
    if (!m_inkRead) {
        m_inkAbove = page->GetInkRows(CRect(table.left, top - reach, table.right, top));
        m_inkRead = true;
    }
    const double viewPerImage = page->Coordinates().GetRenderScale().ToDouble();
    // The text height is fixed on the screen, so it covers more image rows the smaller the view:
    // 16 view pixels are 64 rows at scale 0.25 and 8 at scale 2. A scale of 0 gives height 0, for
    // which ClearBandBottom returns the top unchanged.
    const int height = viewPerImage > 0 ? int(std::ceil(CBoxPresentation::GetTextLineHeight() / viewPerImage)) : 0;
    return ClearBandBottom(m_inkAbove, top, height, table.Width());
}

void CTemplateObjectTableBox::GetGrid(CTableGrid& grid) const
{
    grid = {};
    CArray<MorvathStudio::CTableBoxColumn> columns;
    BodyOf(GetEngineBox())->GetColumns(columns);
    const int top = GetCaptionTop();
    for (const MorvathStudio::CTableBoxColumn& c : columns)
        grid.Captions.Add(MakeColumnCaption(GetPage()->Coordinates(), c.Column, c.Left, c.Right, top));
}

// ---- Table block ----

CTemplateObjectTableBlockBox::CTemplateObjectTableBlockBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color)
    : CTemplateObjectBox(box, layer, color, false)
{
}

int CTemplateObjectTableBlockBox::GetCaptionTop() const
{
    const CRect own = GetImageRegion().GetBoundingRect();
    // The body box is recognised by its equal rectangle. Until the elements layer holds such a
    // box, the block's own top serves.
    if (const CLayoutPresentation* elements = GetPage() ? GetPage()->GetLayer(CPageLayers::LS_Elements) : nullptr)
        for (int i = 0; i < elements->GetCount(); i++)
            if (const auto* body = dynamic_cast<const CTemplateObjectTableBox*>(elements->GetAt(i)))
                if (body->GetImageRegion().GetBoundingRect() == own) return body->GetCaptionTop();
    return own.top;
}

void CTemplateObjectTableBlockBox::GetGrid(CTableGrid& grid) const
{
    grid = {};
    const MorvathStudio::ITableBodyBox* body = BodyOf(GetEngineBox());
    CArray<MorvathStudio::CTableBoxColumn> columns;
    CArray<int> separators;
    body->GetColumns(columns);
    body->GetRowSeparators(separators);
    const CRect r = GetImageRegion().GetBoundingRect();
    const int captionTop = GetCaptionTop();
    const CPageCoordinates& page = GetPage()->Coordinates();
    const auto view = [&](int x, int y) { return page.LayoutToView(page.ImageToLayout({x, y})); };
    // Separators are drawn per column, so a gap between columns stays free of lines. Three columns
    // and four separators give 3 * (2 + 4) = 18 lines.
    for (const MorvathStudio::CTableBoxColumn& c : columns) {
        grid.Lines.Add({view(c.Left, r.top), view(c.Left, r.bottom)});
        grid.Lines.Add({view(c.Right, r.top), view(c.Right, r.bottom)});
        for (int y : separators) grid.Lines.Add({view(c.Left, y), view(c.Right, y)});
        grid.Captions.Add(MakeColumnCaption(page, c.Column, c.Left, c.Right, captionTop));
    }
}

// ---- Parts and cells ----

CTemplateObjectTableChildBox::CTemplateObjectTableChildBox(MorvathStudio::IBox* part, CLayoutPresentation* layer, TObj::COLORREF color,
    MorvathStudio::IBox* body)
    : CTemplateObjectBox(part, layer, color, false), m_body(body)
{
    TOBJ_PRESUME(body);
}

void CTemplateObjectTableChildBox::FillPropertyList(CPropertyRowList& rows)
{
    MorvathStudio::ITemplateObject* table = m_body->GetTemplateObject();
    TOBJ_PRESUME(table);
    rows.Title = TObj::CMessage("MSG_SH_PROPERTY_BOX_ELEMENT").UnicodeStr();
    TObj::CUnicodeString name;
    table->GetFullName(name);
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_PARENT_TABLE_NAME"), name, TObj::CMessage("MSG_SH_PROPERTY_PARENT_TABLE_NAME_HINT"));
    // Calls past CTemplateObjectBox, whose version would set the title and add a name from this
    // box's own object instead of the table's.
    CBoxPresentation::FillPropertyList(rows);
}

void AddTableElementBoxes(CLayoutPresentation& layer, MorvathStudio::ITableElementBox& table, TObj::COLORREF color)
{
    auto* bodyBox = dynamic_cast<MorvathStudio::IBox*>(table.GetBodyBox());
    MorvathStudio::IBox* extra = table.GetExtraPartBox();
    auto* header = table.GetHeaderBox();
    // A header or an extra part without a body breaks the contract; a table with none of them was
    // not found on the page and gets no boxes.
    TOBJ_PRESUME(bodyBox || (!extra && !header));
    if (!bodyBox) return;
    auto* headerBox = dynamic_cast<MorvathStudio::IBox*>(header);
    TOBJ_PRESUME(!header || headerBox);
    const CRect headerRect = headerBox ? headerBox->GetRegion()->GetBoundingRect() : CRect();
    // An empty header rectangle counts as no header, otherwise its top of 0 could pull the
    // captions to the page's upper edge.
    const int headerTop = headerRect.IsRectEmpty() ? INT_MAX : int(headerRect.top);
    layer.AddBox(new CTemplateObjectTableBox(bodyBox, &layer, color, headerTop));
    const MorvathStudio::ITableBodyBox* body = BodyOf(bodyBox);
    CArray<MorvathStudio::CTableBoxColumn> columns;
    CArray<int> separators;
    body->GetColumns(columns);
    body->GetRowSeparators(separators);
    const int bottom = bodyBox->GetRegion()->GetBoundingRect().bottom;
    for (const MorvathStudio::CTableBoxColumn& column : columns) {
        CArray<CPtr<MorvathStudio::IBox>> cells;
        CollectColumnCells(*body, column, separators, bottom, cells);
        for (MorvathStudio::IBox* cell : cells) layer.AddBox(new CTemplateObjectTableCellBox(cell, &layer, color, bodyBox));
    }
    if (extra) layer.AddBox(new CTemplateObjectTableChildBox(extra, &layer, color, bodyBox));
    if (header) {
        layer.AddBox(new CTemplateObjectTableChildBox(headerBox, &layer, color, bodyBox));
        // The parts are added after the header box itself, and the list may be null.
        if (MorvathStudio::IBoxes* parts = header->GetPartBoxes())
            for (int i = 0; i < parts->GetSize(); i++) layer.AddBox(new CTemplateObjectTableChildBox(parts->GetAt(i), &layer, color, bodyBox));
    }
}
