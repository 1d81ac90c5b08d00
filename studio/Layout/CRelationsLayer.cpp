/*
 * Collects, for one page, pairs of an element and an element its relations refer to, with both
 * rectangles in layout dots. Toggle empties the list and, when showing, rebuilds it by walking the
 * template tree from the root. Highlight then flags the pairs whose source lies at or below the
 * chosen object, and IsDrawn combines that flag with the shown state and the rectangles. Rebuilt
 * pairs start without the flag, so Highlight has to be called again after the layer is shown.
 */
#include "Layout/CRelationsLayer.h"

#include "Image/IRegion.h"
#include "Layout/CPageLayers.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/Types.h"

using MorvathStudio::ITemplateObject;
using TObj::CRect;

bool IsDescendantOf(const ITemplateObject* object, const ITemplateObject* ancestor)
{
    TOBJ_PRESUME(object && ancestor);
    for (const ITemplateObject* o = object->GetParent(); o; o = o->GetParent())
        if (o == ancestor) return true;
    return false;
}

CRelationsLayer::CRelationsLayer(CPageLayers* page, ITemplateObject* templateRoot, MorvathStudio::IPageLayout* matchedLayout)
    : m_page(page), m_root(templateRoot), m_layout(matchedLayout)
{
    TOBJ_PRESUME(page && templateRoot && matchedLayout);
}

void CRelationsLayer::repaint()
{
    if (IPageView* view = m_page->GetView()) view->InvalidateDocumentRect(m_page->GetRect());
}

void CRelationsLayer::Toggle()
{
    m_shown = !m_shown;
    m_items.DeleteAll();
    if (m_shown) build(m_root);
    repaint();
}

void CRelationsLayer::SetShown(bool shown)
{
    if (shown != m_shown) Toggle();
}

void CRelationsLayer::build(ITemplateObject* object)
{
    if (object->GetType() == MorvathStudio::TOT_Element) {
        auto* element = dynamic_cast<MorvathStudio::IElement*>(object);
        TOBJ_PRESUME(element);
        // Each related element counts once, however many relations point to it.
        TObj::CArray<ITemplateObject*> related;
        if (MorvathStudio::IRelations* relations = element->GetRelations())
            for (int i = 0; i < relations->GetCount(); i++) {
                ITemplateObject* other = relations->GetAt(i)->Reference.Element;
                if (other && !related.Has(other)) related.Add(other);
            }
        // Finding a rectangle scans the page's boxes, so the element's own is looked up once, and
        // only when there is a pair to store it in.
        const CRect rect = related.IsEmpty() ? CRect() : GetElementRect(object);
        for (ITemplateObject* other : related)
            m_items.Add({TObj::CPtr<ITemplateObject>(object), rect, GetElementRect(other), false});
    }
    if (MorvathStudio::ITemplateObjects* items = object->GetItems())
        for (int i = 0; i < items->GetCount(); i++)
            if (ITemplateObject* item = items->GetItem(i)) build(item);
}

CRect CRelationsLayer::GetElementRect(ITemplateObject* element) const
{
    auto* asElement = dynamic_cast<MorvathStudio::IElement*>(element);
    TOBJ_PRESUME(asElement);
    const int kind = asElement->GetElementType();
    const bool group = kind == MorvathStudio::ET_And || kind == MorvathStudio::ET_FirstFound;
    CRect rect;
    MorvathStudio::IBoxes* boxes = m_layout->GetElementBoxes();
    for (int i = 0; boxes && i < boxes->GetSize(); i++) {
        MorvathStudio::IBox* box = boxes->GetAt(i);
        ITemplateObject* object = box->GetTemplateObject();
        if (!object || !box->GetRegion()) continue;
        // A box of the element itself replaces the union gathered so far and ends the scan, so a
        // group's own box wins even when its sub-elements' boxes come first.
        if (object == element) {
            rect = box->GetRegion()->GetBoundingRect();
            break;
        }
        if (group && IsDescendantOf(object, element)) rect.UnionRect(rect, box->GetRegion()->GetBoundingRect());
    }
    // An element not found must stay all zero, because IsDrawn tests for that; the null rectangle
    // is therefore kept out of the conversion.
    return rect.IsRectNull() ? CRect() : m_page->Coordinates().ImageRectToLayout(rect);
}

void CRelationsLayer::Highlight(const ITemplateObject* object)
{
    TOBJ_PRESUME(object);
    // The flag is overwritten on every item, which also clears the former highlight. Only the
    // source element counts, not the related one.
    for (CItem& item : m_items) item.Highlighted = item.Element.Ptr() == object || IsDescendantOf(item.Element, object);
    if (m_shown) repaint();
}

bool CRelationsLayer::IsDrawn(const CItem& item) const
{
    return m_shown && item.Highlighted && !item.ElementRect.IsRectNull() && !item.RelatedRect.IsRectNull();
}
