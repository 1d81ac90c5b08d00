#pragma once
// The reference box of a table block. Beside the moves and resizes of every editable box, the user
// splits it into parts with vertical splitters and into rows with horizontal ones, moves and
// deletes splitters, takes a placed column out and puts one of the block's columns into a free
// part. The engine keeps the truth; the box mirrors it in two ordered lists of shapes, which are
// rebuilt from the engine after every edit. All positions are image pixels.
#include "Layout/CAlterableTemplateObjectBox.h"
#include "Layout/CTemplateObjectTableBoxes.h"

// A shape of the box. Shapes are counted, so that an operation holding one across a refresh of
// the box never points at a freed shape; a shape the lists let go says so (IsInList false).
class CShapeListNode : public TObj::IObject {
public:
    bool IsInList() const { return m_inList; }
    void SetInList(bool in) { m_inList = in; }

private:
    bool m_inList = false;
};

enum TSplitterOrientation { SO_Horizontal = 1, SO_Vertical = 2 };
// Flags of HitTestSplitter.
enum TSplitterFlags { SF_Horizontal = 1, SF_Vertical = 2, SF_Both = 3 };

class CSplitterShape : public CShapeListNode {
public:
    explicit CSplitterShape(int at) : position(at) {}
    virtual int GetOrientation() const = 0;
    int position;  // x of a vertical splitter, y of a horizontal one
};

class CVerticalSplitterShape : public CSplitterShape {
public:
    using CSplitterShape::CSplitterShape;
    int GetOrientation() const override { return SO_Vertical; }
};

class CHorizontalSplitterShape : public CSplitterShape {
public:
    using CSplitterShape::CSplitterShape;
    int GetOrientation() const override { return SO_Horizontal; }
};

// A part of the block between splitters: a placed column, or free (no column, colour 0).
class CColumnShape : public CShapeListNode {
public:
    CColumnShape(TObj::IObject* column, const TObj::CRect& rect, TObj::COLORREF color) : Column(column), Rect(rect), Color(color) {}
    TObj::CPtr<TObj::IObject> Column;
    TObj::CRect Rect;
    TObj::COLORREF Color;
};

// Column shapes and vertical splitters, alternating, beginning and ending with a column shape;
// a splitter's position is the right edge of the shape before it and the left edge of the next.
class CVerticalShapesList {
public:
    ~CVerticalShapesList() { Clear(); }
    // A column needs an empty list or one ending with a splitter, a splitter one ending with a
    // column (internal errors otherwise).
    void AppendColumn(CColumnShape* shape);
    void AppendSplitter(CVerticalSplitterShape* shape);
    void Clear();
    int Count() const { return m_nodes.Size(); }
    CShapeListNode* GetAt(int index) const { return m_nodes[index]; }
    int IndexOf(const CShapeListNode* node) const;
    // The column shapes in order.
    void GetColumns(TObj::CArray<CColumnShape*>& columns) const;
    CVerticalSplitterShape* FirstSplitter() const;
    // Two places on (over the column between); null at either end.
    CVerticalSplitterShape* NextSplitter(const CSplitterShape* splitter) const;
    CColumnShape* ColumnBefore(const CSplitterShape* splitter) const;
    CColumnShape* ColumnAfter(const CSplitterShape* splitter) const;

private:
    TObj::CArray<TObj::CPtr<CShapeListNode>> m_nodes;
};

// A column the block's free-part menu offers, with its command id.
struct CFreeColumnItem {
    int CommandId;
    TObj::CUnicodeString Name;
};

// How a column shape is painted: its rectangle filled by a bitwise AND with the page, and the
// column's caption above the block when it holds one.
struct CColumnShapePaint {
    TObj::CRect Rect;  // view pixels, one pixel wider and taller than the shape
    TObj::COLORREF Fill;
    bool HasCaption;
    CTableCaption Caption;
};

constexpr int ID_ASSIGN_COLUMN_FIRST = 40275;
constexpr int ID_ASSIGN_COLUMN_LAST = 40375;
constexpr int ID_REMOVE_TABLE_COLUMN = 40273;
// Splitters and edges keep this far from their neighbours, in image pixels.
constexpr int SPLITTER_MARGIN = 20;

class CAlterableTableBlockBox : public CAlterableTemplateObjectBox {
public:
    // The engine box must be a table block's box (internal error otherwise).
    CAlterableTableBlockBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color);
    ~CAlterableTableBlockBox() override;

    int GetKind() const override { return BK_AlterableTableBlock; }
    TObj::CRect GetBoundingRect() const override { return GetCaptionedBoundingRect(*this); }
    void SetImageRegion(const TObj::CArray<TObj::CRect>& rects) override;
    void Move(TObj::CSize imageOffset) override;

    // The splitter nearest the point within the view's hit tolerance; horizontal ones first.
    CSplitterShape* HitTestSplitter(TObj::CPoint imagePoint, int flags) const;
    bool IsNearSplitter(TObj::CPoint layoutPoint, int flags) const;
    // Limits the point along the splitter's axis to 20 pixels from its neighbours (or the box's
    // edges). When there is no such room the splitter stays where it is: it never passes a
    // neighbour. A null splitter or another orientation is an internal error.
    void ClampSplitterPosition(TObj::CPoint& imagePoint, const CSplitterShape* splitter, int orientation) const;
    // Edits written into the engine; the lists are rebuilt afterwards. A point outside the box,
    // a splitter the box no longer holds or without neighbours is an internal error.
    void MoveSplitter(CSplitterShape* splitter, int orientation, TObj::CPoint imagePoint);
    void AddSplitter(TObj::CPoint imagePoint, int orientation);
    void DeleteSplitter(CSplitterShape* splitter, int orientation);
    // The column shape under the point becomes the selected one (none when the point is on no
    // shape).
    void SelectColumnAt(TObj::CPoint imagePoint);
    CColumnShape* GetSelectedShape() const { return m_selected; }
    bool IsColumnSelected() const { return m_selected && m_selected->Column; }
    // The placed column of the selected shape is taken out of the block (internal error without).
    void RemoveSelectedColumn();
    // With a free part selected: the block's columns placed nowhere in the box, at most 101,
    // which the menu offers under their command ids; nothing otherwise.
    void GetFreeColumns(TObj::CArray<CFreeColumnItem>& items);
    // The column of a menu command goes into the selected free part. An id the last menu did not
    // offer does nothing and answers false; a selection that is not a free part is an internal
    // error.
    bool AssignColumn(int commandId);
    // A dragged outline edge stops 20 pixels before the nearest inner splitter or column edge.
    void ClampResizePoint(TObj::CPoint grab, TObj::CPoint& proposed) const;

    const CVerticalShapesList& GetVerticalShapes() const { return m_vertical; }
    const TObj::CArray<TObj::CPtr<CHorizontalSplitterShape>>& GetHorizontalSplitters() const { return m_horizontal; }
    // What the view paints over the outline: the column shapes and the horizontal splitters.
    void GetShapesPaint(TObj::CArray<CColumnShapePaint>& columns, TObj::CArray<CTableLine>& lines) const;

private:
    CVerticalShapesList m_vertical;
    TObj::CArray<TObj::CPtr<CHorizontalSplitterShape>> m_horizontal;
    TObj::CArray<TObj::CPtr<TObj::IObject>> m_menuColumns;
    CColumnShape* m_selected = nullptr;

    MorvathStudio::ITableBlockBox* block() const;
    TObj::CRect bounds() const { return GetImageRegion().GetBoundingRect(); }
    void rebuild();
    void clearHorizontal();
    // Rebuild, then the box reloads and repaints.
    void afterEdit();
    int horizontalIndex(const CSplitterShape* splitter) const;
    CColumnShape* columnAt(TObj::CPoint imagePoint) const;
};
