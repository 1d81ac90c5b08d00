/*
 * Keeps the outline of one engine box in three units and answers the drawing, hit-testing and
 * relation questions about it. The engine region is read in its own unit, the other of image and
 * layout is derived from it, and the view outline comes from the layout one; each conversion goes
 * through a list of bands. A change of the region must be followed by RecalcViewRegion, or
 * painting uses the old outline. Changes of state repaint the box first and then tell the page and
 * the view, or the layer.
 */
#include "Layout/CBoxPresentation.h"

#include <climits>

#include "Image/IRegion.h"
#include "Shared/CConnectedRegion.h"
#include "Layout/CLayoutPresentation.h"
#include "Layout/CPageLayers.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

// Half the side of a resize handle, in view pixels.
static constexpr int HALF_HANDLE = 3;
// A line of the default box font until the view has measured its own.
static int textLineHeight = 15;

TObj::COLORREF LightenColor(TObj::COLORREF color, int k)
{
    TOBJ_PRESUME(k >= 1);
    // With k = 2 a byte of 0 becomes 127 and 255 becomes 254, so 0x8000 turns into 0x7FBF7F. The
    // sum stays within 255 for each k allowed here, so no channel spills into the next one.
    const auto channel = [k](unsigned c) { return static_cast<TObj::COLORREF>(c / k + (255 * k - 255) / k); };
    return channel(color & 0xFF) | channel((color >> 8) & 0xFF) << 8 | channel((color >> 16) & 0xFF) << 16;
}

int CBoxPresentation::GetTextLineHeight() { return textLineHeight; }

void CBoxPresentation::SetTextLineHeight(int height)
{
    // The height is one value shared by all boxes, not a setting of a single box.
    TOBJ_PRESUME(height > 0);
    textLineHeight = height;
}

// Takes a coordinate of r as the reference, then adds the offset for a left or top side and
// subtracts it for a right or bottom side. With r.left = 200 and an offset of 30, type 0 and part
// 0 give 170.
int GetRelationBound(const CRect& r, const CRelationGeometry& relation)
{
    int reference = 0;
    switch (relation.Part) {
    case 0:
        switch (relation.Type) {
        case 0: reference = r.left; break;
        case 1: reference = r.right; break;
        case 2: reference = r.top; break;
        case 3: reference = r.bottom; break;
        default: TOBJ_INTERNAL_ERROR();
        }
        break;
    case 1: reference = r.left; break;
    case 2: reference = r.right; break;
    case 3: reference = r.top; break;
    case 4: reference = r.bottom; break;
    case 5: reference = r.CenterPoint().x; break;
    case 6: reference = r.CenterPoint().y; break;
    default: TOBJ_INTERNAL_ERROR();
    }
    const bool adds = relation.Type == 1 || relation.Type == 3;
    long long offset;
    // For the subtracting types the unbounded values swap: INT_MIN on a right side becomes
    // INT_MAX, the far right. Plain negation of INT_MIN would leave the int range, which is also
    // why the sums are made in long long.
    if (relation.Offset == INT_MAX || relation.Offset == INT_MIN)
        offset = (relation.Offset > 0) == adds ? INT_MAX : INT_MIN;
    else
        offset = adds ? relation.Offset : -static_cast<long long>(relation.Offset);
    if (offset == INT_MAX || offset == INT_MIN) {
        // An unbounded side: saturate when the reference pushes further the same way.
        if (offset > 0 && reference > 0 && reference >= INT_MAX - offset) return INT_MAX;
        if (offset < 0 && reference < 0 && INT_MIN - offset >= reference) return INT_MIN;
    }
    const long long bound = reference + offset;
    return static_cast<int>(std::clamp<long long>(bound, INT_MIN, INT_MAX));
}

int RelationOffsetForEdge(const CRect& r, const CRelationGeometry& relation, int oldEdge, int newEdge)
{
    if (newEdge == oldEdge) return relation.Offset;
    // With a zero offset GetRelationBound returns the bare reference, and the lines below invert
    // its sign rule. For type 0 with a reference of 200, a new edge at 150 gives the offset 50,
    // which leads back to 150.
    CRelationGeometry zero = relation;
    zero.Offset = 0;
    const long long reference = GetRelationBound(r, zero);
    const bool adds = relation.Type == 1 || relation.Type == 3;
    const long long offset = adds ? newEdge - reference : reference - newEdge;
    // A finite drag never produces the values that mean unbounded.
    return static_cast<int>(std::clamp<long long>(offset, INT_MIN + 1LL, INT_MAX - 1LL));
}

CBoxPresentation::CBoxPresentation(MorvathStudio::IBox* box, CLayoutPresentation* layer)
    : m_box(box), m_layer(layer), m_page(layer ? layer->GetPage() : nullptr)
{
    TOBJ_PRESUME(box && layer);
    // During construction the virtual RecalcViewRegion runs in this class's version; an override
    // in a derived class is not reached from here.
    readRegions();
    RecalcViewRegion();
}

CBoxPresentation::CBoxPresentation(MorvathStudio::IBox* box, CLayoutPresentation* layer, bool layoutUnits)
    : m_box(box), m_layer(layer), m_page(layer ? layer->GetPage() : nullptr), m_layoutUnits(layoutUnits)
{
    TOBJ_PRESUME(box && layer);
    readRegions();
    RecalcViewRegion();
}

CBoxPresentation::~CBoxPresentation() = default;

void CBoxPresentation::readRegions()
{
    const Image::IRegion* region = m_box->GetRegion();
    TOBJ_PRESUME(region);
    // The flag decides which outline is the source: the engine's region is copied into that one
    // and the other is converted from it. The view outline is left to the caller.
    if (m_layoutUnits) {
        m_layoutRegion.FromEngineRegion(*region);
        CArray<CRect> bands;
        m_layoutRegion.GetBands(bands);
        m_page->Coordinates().LayoutRectsToImage(bands);
        m_imageRegion.FromBands(bands);
        return;
    }
    m_imageRegion.FromEngineRegion(*region);
    layoutFromImageRegion();
}

void CBoxPresentation::layoutFromImageRegion()
{
    CArray<CRect> bands;
    m_imageRegion.GetBands(bands);
    m_page->Coordinates().ImageRectsToLayout(bands);
    m_layoutRegion.FromBands(bands);
}

void CBoxPresentation::RecalcViewRegion()
{
    CArray<CRect> bands;
    m_layoutRegion.GetBands(bands);
    m_page->Coordinates().LayoutRectsToView(bands);
    m_viewRegion.FromBands(bands);
}

void CBoxPresentation::ReloadFromEngine()
{
    // The first Update repaints the place the box is leaving and the last one the place it has
    // moved to.
    Update();
    readRegions();
    RecalcViewRegion();
    Update();
}

// The edits below refuse in this class. A derived box that answers false to IsReadOnly needs its
// own Move and SetRegion, because CBoxEditOperation calls them on release.
void CBoxPresentation::SetImageRegion(const CArray<CRect>&) { TOBJ_INTERNAL_ERROR(); }
void CBoxPresentation::SetRegion(const CArray<CRect>&) { TOBJ_INTERNAL_ERROR(); }
void CBoxPresentation::Move(CSize) { TOBJ_INTERNAL_ERROR(); }
bool CBoxPresentation::InsertVertex(CPoint, CSize) { TOBJ_INTERNAL_ERROR(); }
void CBoxPresentation::Delete() { TOBJ_INTERNAL_ERROR(); }

void CBoxPresentation::Update()
{
    IPageView* view = m_page->GetView();
    // Without a view the property update is skipped too; an empty box skips just the repaint.
    if (!view) return;
    const CRect bounds = GetBoundingRect();
    if (!bounds.IsRectEmpty()) view->InvalidateDocumentRect(bounds);
    CPropertyPresentation::Update();
}

void CBoxPresentation::FillPropertyList(CPropertyRowList& rows)
{
    const Image::IRegion* region = m_box->GetRegion();
    TOBJ_PRESUME(region);
    // The size shown comes from the engine's region, brought to layout dots unless it is kept in
    // them already.
    const CRect r = m_layoutUnits ? region->GetBoundingRect() : m_page->Coordinates().ImageRectToLayout(region->GetBoundingRect());
    const CShellSettings& settings = GetShellSettings();
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_SURROUND_RECT"), settings.FormatUserUnitsRect(r, true),
        TObj::CMessage("MSG_SH_PROPERTY_SURROUNDRECT_HINT"));
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_WIDTH"), settings.FormatUserUnits(r.Width(), true),
        TObj::CMessage("MSG_SH_PROPERTY_WIDTH_HINT"));
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_HEIGHT"), settings.FormatUserUnits(r.Height(), true),
        TObj::CMessage("MSG_SH_PROPERTY_HEIGHT_HINT"));
    if (const CArray<MorvathStudio::CBoxProperty>* extra = m_box->GetExtraProperties())
        for (const MorvathStudio::CBoxProperty& p : *extra) rows.AddRow(CPropertyRow(p.Name, p.Value));
}

CRect CBoxPresentation::GetBoundingRect() const
{
    CRect r = m_viewRegion.GetBoundingRect();
    if (r.IsRectEmpty()) return {};
    // An inactive box grows by 1 + 1 + 3 = 5 pixels on each side, an active one by 6 because its
    // pen is wider.
    r.InflateRect(1 + GetPenWidth() + HALF_HANDLE, 1 + GetPenWidth() + HALF_HANDLE);
    return r;
}

void CBoxPresentation::SetActive(bool active)
{
    if (m_active == active || (active && !m_visible)) return;
    // The flag is set before the calls below, so listeners see the new state and a repeated call
    // from them returns at once.
    m_active = active;
    Update();
    m_page->OnBoxActivated(active);
    if (IPageView* view = m_page->GetView()) view->OnBoxActiveChanged(this);
}

void CBoxPresentation::SetVisible(bool visible)
{
    if (m_visible == visible) return;
    // Deactivation comes first, so that its listeners never meet an active box that is already
    // hidden.
    if (!visible) SetActive(false);
    m_visible = visible;
    m_layer->OnBoxShown(this);
    Update();
}

bool CBoxPresentation::ContainsPoint(CPoint p) const
{
    if (!m_visible) return false;
    CArray<CRect> bands;
    m_layoutRegion.GetBands(bands);
    for (const CRect& b : bands)
        if (b.bottom > p.y) return b.PtInRect(p);
    return false;
}

bool CBoxPresentation::HitTestOutline(CPoint point, CSize tolerance) const
{
    return m_visible && m_layoutRegion.HitTest(point, tolerance) != CBoxRegion::BP_None;
}

bool CBoxPresentation::HitTest(CPoint point, CSize tolerance) const
{
    return ContainsPoint(point) || HitTestOutline(point, tolerance);
}

long long CBoxPresentation::GetViewArea() const
{
    CArray<CRect> bands;
    m_viewRegion.GetBands(bands);
    long long area = 0;
    // The cast comes before the product, so a large band cannot overflow int.
    for (const CRect& b : bands) area += static_cast<long long>(b.Width()) * b.Height();
    return area;
}

void CBoxPresentation::GetOutlinePoints(CArray<CPoint>& points) const
{
    m_viewRegion.GetVertices(points);
    // The loop changes points as it goes, so whether an edge is horizontal is judged on this
    // untouched copy.
    const CArray<CPoint> read = points;
    const int n = points.Size();
    for (int i = 0; i < n; i++) {
        const int j = (i + 1) % n;
        if (read[i].y == read[j].y) points[i].y = points[j].y = (points[j].y + points[i].y) / 2;
        else points[i].x = points[j].x = (points[j].x + points[i].x) / 2;
    }
}

CRect CBoxPresentation::GetRelationRect(const CRelationGeometry& relation) const
{
    const CRect page = m_page->Coordinates().ViewRectToLayout(m_page->GetRect());
    CRect area = page;
    const int bound = GetRelationBound(m_layoutRegion.GetBoundingRect(), relation);
    switch (relation.Type) {
    case 0: area.right = bound; break;
    case 1: area.left = bound; break;
    case 2: area.bottom = bound; break;
    case 3: area.top = bound; break;
    default: TOBJ_INTERNAL_ERROR();
    }
    CRect result;
    // A bound beyond the page is cut back to it, so an unbounded side leaves the page whole; a
    // bound past the opposite side leaves an empty result.
    result.IntersectRect(area, page);
    return result;
}
