/*
 * Adds to a layout box its search area and the bands that the edited relations allow around it.
 * The relations come from the view's highlighted list, narrowed to those that refer to this box's
 * template object. Bands are computed on demand in layout dots, while the search area is stored in
 * view pixels and fetched again from the engine when the view region is recalculated.
 * HitTestRelation finds the relation whose edge is under a point, and ApplyRelationRect turns a
 * moved edge back into an offset.
 */
#include "Layout/CTemplateObjectBox.h"

#include "Layout/CLayoutPresentation.h"
#include "Layout/CPageLayers.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;

namespace {
CRelationGeometry GeometryOf(const CRelation& r) { return {r.Type, r.Part, r.Offset}; }

// Relation parts are shown in the matched and reference modes only.
bool ShowsRelations(const IPageView* view) { return view && (view->GetViewMode() == 0 || view->GetViewMode() == 1); }
} // namespace

CTemplateObjectBox::CTemplateObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color, bool withSearchArea)
    : CBoxPresentation(box, layer)
{
    SetColor(box->IsNotPresent() ? GetShellSettings().NotFoundHypothesisColor : color);
    if (withSearchArea) {
        // Only the engine's searched boxes carry an area: a box of another kind simply has none.
        auto* owner = dynamic_cast<MorvathStudio::IBoxWithSearchArea*>(box);
        // Cloned because convertSearchArea overwrites the rectangles with view pixels, while the
        // engine's own region has to stay in image pixels.
        if (const Image::IRegion* area = owner ? owner->GetSearchArea() : nullptr) m_searchArea = area->Clone();
    }
    convertSearchArea();
}

bool CTemplateObjectBox::IsSearchAreaShown() const
{
    // The setting is read at each call, so switching it acts on existing boxes without converting
    // the area again.
    return m_searchArea && GetShellSettings().ShouldShowSearchArea;
}

void CTemplateObjectBox::RecalcViewRegion()
{
    CBoxPresentation::RecalcViewRegion();
    // The clone exists only if the constructor found the interface on the engine box, so the
    // checked cast below relies on that.
    if (!m_searchArea) return;
    // The engine's current area, converted afresh: scaling the converted one again would drift.
    auto* owner = TObj::CheckedCast<MorvathStudio::IBoxWithSearchArea>(GetEngineBox());
    m_searchArea->Assign(owner->GetSearchArea());
    convertSearchArea();
}

// Image pixels to layout dots to view pixels, as the page converts rectangles.
void CTemplateObjectBox::convertSearchArea()
{
    // Expects image pixels, so it may run only once after the region is cloned or assigned; a
    // second run would scale view pixels again.
    if (!m_searchArea || m_searchArea->IsEmpty()) return;
    const CPageCoordinates& page = GetPage()->Coordinates();
    TObj::CArray<TObj::CRect> rects;
    m_searchArea->GetRects(rects);
    page.ImageRectsToLayout(rects);
    page.LayoutRectsToView(rects);
    m_searchArea->SetRects(rects);
}

bool CTemplateObjectBox::IsTargetedBy(const CRelation& relation) const
{
    return relation.Reference.Element.Ptr() == GetEngineBox()->GetTemplateObject();
}

CRect CTemplateObjectBox::GetRelationBand(const CRelation& relation) const
{
    TOBJ_PRESUME(IsTargetedBy(relation));
    return GetRelationRect(GeometryOf(relation));
}

void CTemplateObjectBox::GetShownRelations(CArray<const CRelation*>& relations) const
{
    relations.DeleteAll();
    const IPageView* view = GetPage()->GetView();
    if (!ShowsRelations(view) || !view->GetHighlightedRelations()) return;
    // The pointers lead into the view's own list, so they hold only as long as that list is not
    // changed.
    for (const CRelation& r : *view->GetHighlightedRelations())
        if (IsTargetedBy(r)) relations.Add(&r);
}

int CTemplateObjectBox::HitTestRelation(CPoint p, CSize t) const
{
    const IPageView* view = GetPage()->GetView();
    if (!view || !view->GetHighlightedRelations()) return -1;
    // The index returned counts the whole edited list, with the relations that target other boxes,
    // so it can be used on the view's list directly.
    const CArray<CRelation>& edited = *view->GetHighlightedRelations();
    for (int i = 0; i < edited.Size(); i++) {
        if (!IsTargetedBy(edited[i])) continue;
        const CRect r = GetRelationBand(edited[i]);
        // The point and the tolerance are compared with the band as they are, so they must be in
        // layout dots too.
        const bool acrossY = r.top - t.cy <= p.y && p.y <= r.bottom + t.cy;
        const bool acrossX = r.left - t.cx <= p.x && p.x <= r.right + t.cx;
        bool hit = false;
        // Only the edge that the offset moves can be hit. For type 0 with the right edge at 500
        // and a tolerance of 4, x from 496 to 504 hits, provided y lies within the band's height
        // widened by t.cy.
        switch (edited[i].Type) {
        case 0: hit = std::abs(p.x - r.right) <= t.cx && acrossY; break;
        case 1: hit = std::abs(p.x - r.left) <= t.cx && acrossY; break;
        case 2: hit = acrossX && std::abs(p.y - r.bottom) <= t.cy; break;
        case 3: hit = acrossX && std::abs(p.y - r.top) <= t.cy; break;
        default: TOBJ_INTERNAL_ERROR();
        }
        // Where edges of several bands coincide, the first relation in the list wins.
        if (hit) return i;
    }
    return -1;
}

bool CTemplateObjectBox::HitTest(CPoint point, CSize tolerance) const
{
    if (!IsVisible()) return false;
    if (CBoxPresentation::HitTest(point, tolerance)) return true;
    if (!ShowsRelations(GetPage()->GetView())) return false;
    // An active box answers only on the movable edges, so the inside of a band does not catch the
    // point; an inactive one answers on the whole band.
    if (IsActive()) return HitTestRelation(point, tolerance) >= 0;
    CArray<const CRelation*> relations;
    GetShownRelations(relations);
    for (const CRelation* r : relations) {
        CRect band = GetRelationBand(*r);
        band.InflateRect(tolerance.cx, tolerance.cy);
        if (band.PtInRect(point)) return true;
    }
    return false;
}

int CTemplateObjectBox::ApplyRelationRect(const CRelation& relation, const CRect& band) const
{
    TOBJ_PRESUME(IsTargetedBy(relation));
    // The band of the current offset gives the edge before the drag, against which the new edge is
    // compared. Only the edge of the relation's type is read, so changes to the dragged band's
    // other sides have no effect.
    const CRect old = GetRelationBand(relation);
    const CRect reference = GetLayoutRegion().GetBoundingRect();
    switch (relation.Type) {
    case 0: return RelationOffsetForEdge(reference, GeometryOf(relation), old.right, band.right);
    case 1: return RelationOffsetForEdge(reference, GeometryOf(relation), old.left, band.left);
    case 2: return RelationOffsetForEdge(reference, GeometryOf(relation), old.bottom, band.bottom);
    case 3: return RelationOffsetForEdge(reference, GeometryOf(relation), old.top, band.top);
    default: TOBJ_INTERNAL_ERROR();
    }
}

CRect CTemplateObjectBox::GetBoundingRect() const
{
    CRect r = CBoxPresentation::GetBoundingRect();
    const int grow = 1 + GetPenWidth();
    if (IsSearchAreaShown() && !m_searchArea->IsEmpty()) {
        CRect area = m_searchArea->GetBoundingRect();
        area.InflateRect(grow, grow);
        r.UnionRect(r, area);
    }
    CArray<const CRelation*> relations;
    GetShownRelations(relations);
    for (const CRelation* relation : relations) {
        CRect band = GetPage()->Coordinates().LayoutRectToView(GetRelationBand(*relation));
        // Skipped before growing, because an all-zero band grown by 2 would become (-2, -2, 2, 2)
        // and pull the union to the origin.
        if (band.IsRectEmpty()) continue;
        band.InflateRect(grow, grow);
        r.UnionRect(r, band);
    }
    return r;
}

void CTemplateObjectBox::FillPropertyList(CPropertyRowList& rows)
{
    MorvathStudio::ITemplateObject* object = GetEngineBox()->GetTemplateObject();
    TOBJ_PRESUME(object);
    const bool block = object->GetType() == MorvathStudio::TOT_Block;
    // Other kinds of template object have no title or hint here, so a box of one must not get this
    // far.
    TOBJ_PRESUME(block || object->GetType() == MorvathStudio::TOT_Element);
    rows.Title = TObj::CMessage(block ? "MSG_SH_PROPERTY_BOX_BLOCK" : "MSG_SH_PROPERTY_BOX_ELEMENT").UnicodeStr();
    TObj::CUnicodeString name;
    object->GetFullName(name);
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_NAME"), name,
        TObj::CMessage(block ? "MSG_SH_PROPERTY_BOXBLOCKNAME_HINT" : "MSG_SH_PROPERTY_BOXELEMENTNAME_HINT"));
    if (auto* instances = dynamic_cast<MorvathStudio::IInstantiatedBox*>(GetEngineBox())) {
        CArray<int> numbers;
        instances->GetInstanceNumbers(numbers);
        if (!numbers.IsEmpty()) {
            TObj::CUnicodeString text;
            // The separator goes before every number but the first: 1 and 3 give "1;3".
            for (int i = 0; i < numbers.Size(); i++) text += (i ? u";" : u"") + TObj::CUnicodeString::FromInt(numbers[i]);
            rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_BOX_INSTANCE_ON_PAGE"), text,
                TObj::CMessage("MSG_SH_PROPERTY_BOX_INSTANCE_ON_PAGE_HINT"));
        }
    }
    CBoxPresentation::FillPropertyList(rows);
    if (m_searchArea) {
        // Read from the engine and not from m_searchArea, which holds view pixels: the engine's
        // image pixels are converted to layout dots and then formatted in user units.
        auto* owner = TObj::CheckedCast<MorvathStudio::IBoxWithSearchArea>(GetEngineBox());
        const CRect area = GetPage()->Coordinates().ImageRectToLayout(owner->GetSearchArea()->GetBoundingRect());
        rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_SEARCH_AREA_RECT"), GetShellSettings().FormatUserUnitsRect(area, true),
            TObj::CMessage("MSG_SH_PROPERTY_SEARCH_AREA_RECT_HINT"));
    }
}
