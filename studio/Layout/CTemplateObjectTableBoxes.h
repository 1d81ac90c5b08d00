#pragma once
// The parts of a table on a page layout: a table element's body with its column captions, its
// cells, header, header parts and further part, and a table block with its grid. The view draws
// what these boxes compute; the boxes are read only. A part or cell stands for its table element.
#include <climits>
#include <vector>

#include "Layout/CTemplateObjectBox.h"
#include "Shared/PageCoordinates.h"

// A column's name drawn centred on the bottom of its band, one text line above the table.
struct CTableCaption {
    TObj::CUnicodeString Name;
    TObj::CRect Rect;  // view pixels
};
// A line of a table grid in view pixels.
struct CTableLine {
    TObj::CPoint From;
    TObj::CPoint To;
};
// What a table box draws over its outline.
struct CTableGrid {
    TObj::CArray<CTableLine> Lines;
    TObj::CArray<CTableCaption> Captions;
};

// The caption of a column spanning left to right (image pixels) over a table whose top is `top`:
// a band of one text line directly above the converted top line. The column must be a template
// object (internal error otherwise).
CTableCaption MakeColumnCaption(const CPageCoordinates& page, TObj::IObject* column, int left, int right, int top);
// The bounding rectangle of a box whose column captions stand above it: without search area or
// relation bands, grown by the caption band. `captionTop` (image pixels) is where the captions
// stand when that is above the box (over a table's header); otherwise they stand over the box.
TObj::CRect GetCaptionedBoundingRect(const CBoxPresentation& box, int captionTop = INT_MAX);
// Where captions `height` rows tall stand over a table whose top is `top` (image pixels): the
// bottom of the lowest band above it clear of print, a little apart from what is printed, as
// `inkAbove` tells (the dark pixels of each row above `top` across the table's `width`, top to
// bottom, the last just above it); where nothing is clear, the band that strikes the fewest
// printed rows. Without room to look, `top`.
int ClearBandBottom(const std::vector<int>& inkAbove, int top, int height, int width);

// The body of a table element, with the search area; it shows its columns' captions.
class CTemplateObjectTableBox : public CTemplateObjectBox {
public:
    // `headerTop`: the top of the table's header on the page (image pixels), INT_MAX without one.
    CTemplateObjectTableBox(MorvathStudio::IBox* body, CLayoutPresentation* layer, TObj::COLORREF color, int headerTop = INT_MAX);
    int GetKind() const override { return BK_TemplateObjectTable; }
    TObj::CRect GetBoundingRect() const override { return GetCaptionedBoundingRect(*this, GetCaptionTop()); }
    virtual void GetGrid(CTableGrid& grid) const;
    // Where the captions stand (image pixels): over the header, where they strike no heading,
    // and clear of what is printed above it (a ruling line, a line of text) at the view's scale.
    int GetCaptionTop() const;

private:
    int m_headerTop;
    mutable std::vector<int> m_inkAbove;   // read from the page the first time it is asked for
    mutable bool m_inkRead = false;
};

// A table block of a matched layout: its columns' edges, the row separators inside each column
// and the captions.
class CTemplateObjectTableBlockBox : public CTemplateObjectBox {
public:
    CTemplateObjectTableBlockBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color);
    int GetKind() const override { return BK_TemplateObjectTableBlock; }
    TObj::CRect GetBoundingRect() const override { return GetCaptionedBoundingRect(*this, GetCaptionTop()); }
    virtual void GetGrid(CTableGrid& grid) const;
    // A block filled from a table element's body puts its captions where the element's stand,
    // over the table's header; another over its own top.
    int GetCaptionTop() const;
};

// The header, a header part or the further part of a table element, tied to the table's body.
class CTemplateObjectTableChildBox : public CTemplateObjectBox {
public:
    // A null body is an internal error.
    CTemplateObjectTableChildBox(MorvathStudio::IBox* part, CLayoutPresentation* layer, TObj::COLORREF color, MorvathStudio::IBox* body);
    int GetKind() const override { return BK_TemplateObjectTableChild; }
    // The table's full name as the parent table, then the geometry rows.
    void FillPropertyList(CPropertyRowList& rows) override;
    MorvathStudio::IBox* GetBody() const { return m_body; }

private:
    TObj::CPtr<MorvathStudio::IBox> m_body;
};

// A cell of a table body, drawn filled: stronger while active.
class CTemplateObjectTableCellBox : public CTemplateObjectTableChildBox {
public:
    using CTemplateObjectTableChildBox::CTemplateObjectTableChildBox;
    int GetKind() const override { return BK_TemplateObjectTableCell; }
    TObj::COLORREF GetFillColor() const { return LightenColor(GetColor(), IsActive() ? 2 : 8); }
};

// The boxes of a table element's box on a page, in drawing order: the body, its cells column by
// column (top to bottom), the further part, the header and its parts. A part without a body, or a
// probe the engine answers with no cell, is an internal error.
void AddTableElementBoxes(CLayoutPresentation& layer, MorvathStudio::ITableElementBox& table, TObj::COLORREF color);
