#pragma once
// A reference box of the editable layout. Every edit goes straight into the engine box, and the
// box then reloads itself from the engine; there is no undo.
#include "Layout/CTemplateObjectBox.h"

class CAlterableTemplateObjectBox : public CTemplateObjectBox {
public:
    CAlterableTemplateObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color);

    bool IsReadOnly() const override { return false; }
    void SetImageRegion(const TObj::CArray<TObj::CRect>& rects) override;
    void SetRegion(const TObj::CArray<TObj::CRect>& rects) override;
    void Move(TObj::CSize imageOffset) override;
    // The new corner reaches the engine with the next change of the region.
    bool InsertVertex(TObj::CPoint imagePoint, TObj::CSize tolerance) override;
    // Hides the box and removes it from the page's reference layout and from its layer.
    void Delete() override;
};

// The reference box of a white gap, which carries its own editable search area and a direction
// (1 horizontal, 0 vertical): the area spans the gap along its direction.
class CAlterableWhiteGapBox : public CAlterableTemplateObjectBox {
public:
    // Edges of HitTestSearchAreaEdge.
    enum TAreaEdge { AE_Top = 0, AE_Bottom = 1, AE_Left = 2, AE_Right = 3, AE_None = 4 };

    CAlterableWhiteGapBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color);

    void RecalcViewRegion() override;
    bool HitTest(TObj::CPoint point, TObj::CSize tolerance) const override;
    TObj::CRect GetBoundingRect() const override;
    void FillPropertyList(CPropertyRowList& rows) override;
    void SetImageRegion(const TObj::CArray<TObj::CRect>& rects) override;
    void Move(TObj::CSize imageOffset) override;

    int GetDirection() const { return m_direction; }
    // The engine search area's bounding rectangle in image pixels.
    TObj::CRect GetSearchAreaRect() const;
    // The area in view pixels, as drawn.
    const TObj::CRect& GetSearchAreaViewRect() const { return m_areaView; }
    // A horizontal gap's area is dragged by its top and bottom edges, a vertical one's by its left
    // and right edges; a point in layout dots.
    int HitTestSearchAreaEdge(TObj::CPoint point, TObj::CSize tolerance) const;
    void SetSearchAreaRect(const TObj::CRect& imageRect);
    // The area's margins above and below the gap become its margins left and right, or back.
    void ToggleDirection();

private:
    MorvathStudio::IBoxWithSearchArea* m_owner;
    TObj::CRect m_areaView;
    int m_direction;

    void setSearchArea(const TObj::CRect& imageRect);
};
