#pragma once
// One box drawn over a page image: the outline of an engine box kept in image pixels (as the
// engine stores it), layout dots (hit testing) and view pixels (painting). Boxes start hidden and
// inactive; only a visible box can be active, and hiding a box deactivates it.
#include "Layout/CBoxRegion.h"
#include "MorvathStudio/IBox.h"
#include "Project/CPropertyPresentation.h"
#include "teppaobj/WinDefs.h"

class CLayoutPresentation;
class CPageLayers;

// One value per box class.
enum TBoxKind {
    BK_Box = 0, BK_ImageObject = 1, BK_TemplateObject = 2, BK_TemplateObjectTable = 3, BK_TemplateObjectTableChild = 4,
    BK_TemplateObjectTableCell = 5, BK_TemplateObjectTableBlock = 6, BK_Draft = 7, BK_AlterableTableBlock = 8,
    BK_Hypothesis = 9, BK_HypothesisArea = 10, BK_HypothesisTableBody = 11, BK_HypothesisTableChild = 12,
    BK_HypothesisTableBodyCell = 13, BK_Difference = 14, BK_DifferenceTableCell = 15, BK_PrerecognitionArea = 16
};

// The side of an element's area a relation bounds, and the part of the referenced box it measures from.
struct CRelationGeometry {
    int Type = 0;    // 0 right side bounded (offset to the left), 1 left side, 2 bottom side, 3 top side
    int Part = 0;    // 0 by type, 1 left, 2 right, 3 top, 4 bottom, 5 centre x, 6 centre y
    int Offset = 0;  // layout dots; INT_MIN and INT_MAX are unbounded
};
// The coordinate a relation bounds, measured from the rectangle r of the referenced box.
int GetRelationBound(const TObj::CRect& r, const CRelationGeometry& relation);
// The offset that puts the bounded edge at newEdge. An edge left where it was keeps the old
// offset, so an unbounded relation stays unbounded; otherwise it is measured from the reference
// coordinate, never added to the old offset.
int RelationOffsetForEdge(const TObj::CRect& r, const CRelationGeometry& relation, int oldEdge, int newEdge);

// Each of the red, green and blue bytes c becomes c / k + (255k - 255) / k: the colour lighter
// by the factor k (2 for active boxes, 3 for areas, 8 for inactive cells and image objects).
TObj::COLORREF LightenColor(TObj::COLORREF color, int k);

class CBoxPresentation : public CPropertyPresentation {
public:
    // The height of a line of box text in view pixels (the box font's height plus 2); the view
    // measures its font and sets it.
    static int GetTextLineHeight();
    static void SetTextLineHeight(int height);

    CBoxPresentation(MorvathStudio::IBox* box, CLayoutPresentation* layer);
    // `layoutUnits`: the engine keeps the box's region in layout dots (draft boxes), not in image
    // pixels; the image outline is derived from it.
    CBoxPresentation(MorvathStudio::IBox* box, CLayoutPresentation* layer, bool layoutUnits);
    ~CBoxPresentation() override;

    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>&) override {}
    void FillPropertyList(CPropertyRowList& rows) override;
    void Update() override;

    virtual void RecalcViewRegion();
    virtual int GetKind() const { return BK_Box; }
    virtual bool HitTest(TObj::CPoint point, TObj::CSize tolerance) const;
    virtual bool IsReadOnly() const { return true; }
    virtual bool CanBeHidden() const { return true; }
    // The bounding rectangle in view pixels with room for the pen and the handles; empty for an
    // empty box.
    virtual TObj::CRect GetBoundingRect() const;
    virtual void ReloadFromEngine();

    // Edits, written straight into the engine box; a read-only box refuses them (internal error).
    // New outline from rectangles in image pixels, or in layout dots.
    virtual void SetImageRegion(const TObj::CArray<TObj::CRect>& rects);
    virtual void SetRegion(const TObj::CArray<TObj::CRect>& rects);
    virtual void Move(TObj::CSize imageOffset);
    // A corner on the outline at a point in image pixels; false when the point is off the outline.
    virtual bool InsertVertex(TObj::CPoint imagePoint, TObj::CSize tolerance);
    virtual void Delete();

    void SetActive(bool active);
    void SetVisible(bool visible);
    bool IsActive() const { return m_active; }
    bool IsVisible() const { return m_visible; }
    MorvathStudio::IBox* GetEngineBox() const { return m_box; }
    CLayoutPresentation* GetLayer() const { return m_layer; }
    CPageLayers* GetPage() const { return m_page; }
    int GetPenWidth() const { return m_penWidth + (m_active ? 1 : 0); }
    TObj::COLORREF GetColor() const { return m_color; }
    void SetColor(TObj::COLORREF color) { m_color = color; }

    bool ContainsPoint(TObj::CPoint point) const;
    bool HitTestOutline(TObj::CPoint point, TObj::CSize tolerance) const;
    // Square view pixels covered by the box.
    long long GetViewArea() const;
    // The view outline as a closed list of vertices with every edge axis-parallel.
    void GetOutlinePoints(TObj::CArray<TObj::CPoint>& points) const;
    const CBoxRegion& GetImageRegion() const { return m_imageRegion; }
    const CBoxRegion& GetLayoutRegion() const { return m_layoutRegion; }
    const CBoxRegion& GetViewRegion() const { return m_viewRegion; }
    // The part of the page, in layout dots, that the relation allows relative to this box; empty
    // when it leaves nothing of the page.
    TObj::CRect GetRelationRect(const CRelationGeometry& relation) const;

protected:
    void readRegions();
    // The image outline changed here, not in the engine: the layout outline follows it.
    CBoxRegion& imageRegion() { return m_imageRegion; }
    void layoutFromImageRegion();

private:
    TObj::CPtr<MorvathStudio::IBox> m_box;
    CLayoutPresentation* m_layer;
    CPageLayers* m_page;
    CBoxRegion m_viewRegion;
    CBoxRegion m_imageRegion;
    CBoxRegion m_layoutRegion;
    int m_penWidth = 1;
    bool m_active = false;
    TObj::COLORREF m_color = 0x8000;
    bool m_visible = false;
    bool m_layoutUnits = false;
};
