/*
 * Writes moves, reshapes and deletions of reference boxes into the engine, then refreshes the
 * presentation from what the engine holds. Regions are replaced, not changed in place: a clone of
 * the engine region takes the new rectangles or the offset and is handed to SetRegion before
 * ReloadFromEngine runs. Inserting a corner is the exception and touches just the presentation's
 * own region. Calls in layout dots are converted and join the image pixel path, so overrides of
 * SetImageRegion serve them too. A white gap writes its search area before the gap itself and
 * caches the area's view rectangle.
 */
#include "Layout/CAlterableTemplateObjectBox.h"

#include "Image/IRegion.h"
#include "Layout/CAlterableTemplateObjectsLayout.h"
#include "Layout/CPageLayers.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {
// Half the side of a resize handle, in view pixels.
constexpr int HALF_HANDLE = 3;

// A new engine region of the same kind as the box's own, holding the rectangles.
TObj::CPtr<Image::IRegion> RegionOf(const MorvathStudio::IBox* box, const CArray<CRect>& rects)
{
    const Image::IRegion* current = box->GetRegion();
    TOBJ_PRESUME(current);
    // Cloning keeps the concrete region class, which this code knows just by its interface.
    TObj::CPtr<Image::IRegion> region = current->Clone();
    region->SetRects(rects);
    return region;
}
} // namespace

CAlterableTemplateObjectBox::CAlterableTemplateObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color)
    : CTemplateObjectBox(box, layer, color, false)
{
}

void CAlterableTemplateObjectBox::SetImageRegion(const CArray<CRect>& rects)
{
    GetEngineBox()->SetRegion(RegionOf(GetEngineBox(), rects));
    ReloadFromEngine();
}

void CAlterableTemplateObjectBox::SetRegion(const CArray<CRect>& rects)
{
    // The conversion works in place, so it runs on a copy and the caller's list stays in layout
    // dots.
    CArray<CRect> image = rects;
    GetPage()->Coordinates().LayoutRectsToImage(image);
    SetImageRegion(image);
}

void CAlterableTemplateObjectBox::Move(CSize imageOffset)
{
    const Image::IRegion* current = GetEngineBox()->GetRegion();
    TOBJ_PRESUME(current);
    TObj::CPtr<Image::IRegion> moved = current->Clone();
    moved->Offset(imageOffset.cx, imageOffset.cy);
    GetEngineBox()->SetRegion(moved);
    ReloadFromEngine();
}

bool CAlterableTemplateObjectBox::InsertVertex(CPoint imagePoint, CSize tolerance)
{
    // A refused point returns before anything has changed. After a success the layout and view
    // forms are recalculated here, because no reload from the engine follows.
    if (!imageRegion().InsertVertex(imagePoint, tolerance)) return false;
    layoutFromImageRegion();
    RecalcViewRegion();
    SetActive(true);
    if (IPageView* view = GetPage()->GetView()) {
        const CPoint p = GetPage()->Coordinates().LayoutToView(GetPage()->Coordinates().ImageToLayout(imagePoint));
        // Six view pixels to each side cover a handle of half side 3 at the new corner.
        view->InvalidateDocumentRect(CRect(p.x - 6, p.y - 6, p.x + 6, p.y + 6));
    }
    return true;
}

void CAlterableTemplateObjectBox::Delete()
{
    auto* layer = dynamic_cast<CAlterableTemplateObjectsLayout*>(GetLayer());
    TOBJ_PRESUME(layer);
    // Deactivating and hiding come first, while the layer still holds the box. RemoveBox may drop
    // the last reference, so nothing here may touch the box after that call.
    SetActive(false);
    SetVisible(false);
    layer->RemoveBox(this);
}

// ---- White gaps ----

CAlterableWhiteGapBox::CAlterableWhiteGapBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color)
    : CAlterableTemplateObjectBox(box, layer, color), m_owner(dynamic_cast<MorvathStudio::IBoxWithSearchArea*>(box))
{
    TOBJ_PRESUME(m_owner && m_owner->GetSearchArea());
    m_direction = m_owner->GetDirection();
    RecalcViewRegion();
}

CRect CAlterableWhiteGapBox::GetSearchAreaRect() const
{
    const Image::IRegion* area = m_owner->GetSearchArea();
    TOBJ_PRESUME(area);
    return area->GetBoundingRect();
}

void CAlterableWhiteGapBox::RecalcViewRegion()
{
    CAlterableTemplateObjectBox::RecalcViewRegion();
    // The base constructor recalculates before this box knows its engine box.
    if (m_owner) m_areaView = GetPage()->Coordinates().ImageRectToView(GetSearchAreaRect());
}

bool CAlterableWhiteGapBox::HitTest(CPoint point, CSize tolerance) const
{
    if (!IsVisible()) return false;
    if (CAlterableTemplateObjectBox::HitTest(point, tolerance)) return true;
    // The point is in layout dots, so the area is converted to those and not taken from
    // m_areaView. The whole inside of the area counts as a hit, not just its edges.
    CRect area = GetPage()->Coordinates().ImageRectToLayout(GetSearchAreaRect());
    area.InflateRect(tolerance.cx, tolerance.cy);
    return area.PtInRect(point);
}

CRect CAlterableWhiteGapBox::GetBoundingRect() const
{
    CRect area = m_areaView;
    // Room for the outline and the handles: a pen of width 2 gives 1 + 2 + 3 = 6 view pixels on
    // each side.
    area.InflateRect(1 + GetPenWidth() + HALF_HANDLE, 1 + GetPenWidth() + HALF_HANDLE);
    CRect r;
    r.UnionRect(area, CAlterableTemplateObjectBox::GetBoundingRect());
    return r;
}

void CAlterableWhiteGapBox::FillPropertyList(CPropertyRowList& rows)
{
    CAlterableTemplateObjectBox::FillPropertyList(rows);
    const CShellSettings& settings = GetShellSettings();
    const CRect area = GetPage()->Coordinates().ImageRectToLayout(GetSearchAreaRect());
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_SEARCH_AREA_RECT"), settings.FormatUserUnitsRect(area, true),
        TObj::CMessage("MSG_SH_PROPERTY_SEARCH_AREA_RECT_HINT"));
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_DIRECTION"),
        TObj::CMessage(m_direction != 0 ? "MSG_SH_PROPERTY_HORIZONTAL" : "MSG_SH_PROPERTY_VERTICAL").UnicodeStr(),
        TObj::CMessage("MSG_SH_PROPERTY_DIRECTION_HINT"));
}

void CAlterableWhiteGapBox::setSearchArea(const CRect& imageRect)
{
    // The area's region is cloned from the box's own, so both are of the same kind.
    m_owner->SetSearchArea(RegionOf(GetEngineBox(), {imageRect}));
}

// Across its direction the area can grow here but not shrink. Take a horizontal gap with the area
// (100,150)-(300,260), reshaped to (120,140)-(340,220): the union is (100,140)-(340,260), and
// taking left and right from the gap makes it (120,140)-(340,260).
void CAlterableWhiteGapBox::SetImageRegion(const CArray<CRect>& rects)
{
    CRect b;
    for (const CRect& r : rects) b.UnionRect(b, r);
    CRect s;
    s.UnionRect(GetSearchAreaRect(), b);
    // Along its direction the area spans exactly the gap.
    if (m_direction != 0) s.left = b.left, s.right = b.right;
    else s.top = b.top, s.bottom = b.bottom;
    setSearchArea(s);
    CAlterableTemplateObjectBox::SetImageRegion(rects);
}

void CAlterableWhiteGapBox::Move(CSize imageOffset)
{
    // Area and gap shift by the same offset, which keeps the margins between them.
    CRect s = GetSearchAreaRect();
    s.OffsetRect(imageOffset.cx, imageOffset.cy);
    setSearchArea(s);
    CAlterableTemplateObjectBox::Move(imageOffset);
}

int CAlterableWhiteGapBox::HitTestSearchAreaEdge(CPoint p, CSize tolerance) const
{
    const CRect s = GetPage()->Coordinates().ImageRectToLayout(GetSearchAreaRect());
    if (m_direction != 0) {
        if (!(s.left - tolerance.cx < p.x && p.x < s.right + tolerance.cx)) return AE_None;
        // Top is tested before bottom, so it wins in a thin area: with edges at 100 and 104 and a
        // tolerance of 5, a point at 103 answers AE_Top.
        if (std::abs(p.y - s.top) <= tolerance.cy) return AE_Top;
        return std::abs(p.y - s.bottom) <= tolerance.cy ? AE_Bottom : AE_None;
    }
    if (!(s.top - tolerance.cy < p.y && p.y < s.bottom + tolerance.cy)) return AE_None;
    if (std::abs(p.x - s.left) <= tolerance.cx) return AE_Left;
    return std::abs(p.x - s.right) <= tolerance.cx ? AE_Right : AE_None;
}

void CAlterableWhiteGapBox::SetSearchAreaRect(const CRect& imageRect)
{
    // Update runs on both sides of the change, once while m_areaView holds the old rectangle and
    // once when it holds the new one. The rectangle is written as given, so the caller keeps it
    // spanning the gap.
    Update();
    setSearchArea(imageRect);
    m_areaView = GetPage()->Coordinates().ImageRectToView(imageRect);
    Update();
}

void CAlterableWhiteGapBox::ToggleDirection()
{
    const CRect b = GetImageRegion().GetBoundingRect();
    const CRect s = GetSearchAreaRect();
    // A horizontal gap (100,200)-(300,220) with the area (100,150)-(300,260) has margins of 50
    // above and 40 below; they move to the sides and give (50,200)-(340,220). Toggling again leads
    // back to the first area.
    CRect toggled = m_direction != 0
        ? CRect(b.left - (b.top - s.top), b.top, b.right + (s.bottom - b.bottom), b.bottom)
        : CRect(b.left, b.top - (b.left - s.left), b.right, b.bottom + (s.right - b.right));
    // A margin cut off at the page edge is lost: the next toggle starts from the clipped area.
    toggled.IntersectRect(toggled, GetPage()->GetImageRect());
    Update();
    setSearchArea(toggled);
    m_direction = m_direction != 0 ? 0 : 1;
    m_owner->SetDirection(m_direction);
    m_areaView = GetPage()->Coordinates().ImageRectToView(GetSearchAreaRect());
    Update();
}
