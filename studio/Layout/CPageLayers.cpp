/*
 * Keeps a page's layers in fixed slots and runs the operations that span them: moving the page,
 * activating, dropping, collecting and hit testing boxes, and stepping through them by keyboard.
 * SetLayer replaces and frees the layers, and the destructor and DropLayers both go through it.
 * FindBoxAt narrows down what HitTestBoxes gathers, and the four visible-box methods are thin
 * fronts of walk, which moves from layer to layer through nextShownLayer. Empty slots are normal
 * and are skipped, except in GetRelationArea, which needs the elements layer.
 */
#include "Layout/CPageLayers.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;
using TObj::CSize;

CPageLayers::~CPageLayers()
{
    // The draft, image-object, blocks, elements and hypotheses layers, in that order.
    for (TSlot slot : {LS_Draft, LS_ImageObjects, LS_Blocks, LS_Elements, LS_Hypotheses}) SetLayer(slot, nullptr);
}

void CPageLayers::SetRect(const CRect& rect)
{
    TOBJ_PRESUME(!rect.IsRectEmpty());
    // The coordinates change before the layers recompute, so that the outlines are worked out for
    // the new rectangle.
    m_coordinates.SetRect(rect);
    for (TSlot slot : {LS_Hypotheses, LS_Blocks, LS_Elements, LS_ImageObjects, LS_Draft})
        if (m_layers[slot]) m_layers[slot]->RecalcViewRegions();
}

void CPageLayers::AttachView(IPageView* view)
{
    // One view at a time: DetachView has to come before another view is attached.
    TOBJ_PRESUME(view && !m_view);
    m_view = view;
}

void CPageLayers::SetLayer(TSlot slot, CLayoutPresentation* layer)
{
    // The slot gets its new content before the old layer is deleted, so whatever the old layer's
    // destructor runs finds the new one. The layer passed in must not be the one already in the
    // slot.
    CLayoutPresentation* old = m_layers[slot];
    m_layers[slot] = layer;
    delete old;
}

void CPageLayers::ActivateAll(bool activate)
{
    for (TSlot slot : {LS_Hypotheses, LS_Elements, LS_Draft})
        if (m_layers[slot]) m_layers[slot]->ActivateAll(activate);
    // Image objects are activated one by one, never as a whole.
    if (m_layers[LS_ImageObjects] && !activate) m_layers[LS_ImageObjects]->ActivateAll(false);
    if (m_layers[LS_Blocks]) m_layers[LS_Blocks]->ActivateAll(activate);
}

void CPageLayers::DropLayers(int flags)
{
    // The view hears of it first, while the boxes it may hold still exist.
    if (m_view) m_view->OnLayersDropped(this);
    // Deactivates the layers that the flags keep as well, so a partial drop also clears their
    // active boxes.
    ActivateAll(false);
    if (flags & LF_Hypotheses) SetLayer(LS_Hypotheses, nullptr);
    if (flags & LF_Blocks) SetLayer(LS_Blocks, nullptr);
    if (flags & LF_Elements) {
        SetLayer(LS_Elements, nullptr);
        SetLayer(LS_Draft, nullptr);
    }
    if (flags & LF_ImageObjects) SetLayer(LS_ImageObjects, nullptr);
    // Even a partial drop marks the page as not built, which is what lets a later check build the
    // missing layers again.
    m_layersBuilt = false;
}

// The hypotheses flag alone collects nothing here, since hypotheses come along with the elements:
// flags 8 gives an empty array, flags 2 gives elements, then hypotheses, then drafts.
void CPageLayers::CollectBoxes(CArray<CPtr<CBoxPresentation>>& boxes, int flags) const
{
    boxes.DeleteAll();
    const auto append = [&](TSlot slot) {
        if (!m_layers[slot]) return;
        CArray<CPtr<CBoxPresentation>> some;
        m_layers[slot]->CopyBoxes(some);
        boxes.Add(some);
    };
    if (flags & LF_Elements) {
        append(LS_Elements);
        append(LS_Hypotheses);
        append(LS_Draft);
    }
    if (flags & LF_ImageObjects) append(LS_ImageObjects);
    if (flags & LF_Blocks) append(LS_Blocks);
}

void CPageLayers::HitTestBoxes(CPoint point, CSize tolerance, CArray<CPtr<CBoxPresentation>>& hits, int flags) const
{
    // Emptied once for all layers, so each layer has to append its hits. Their order matters to
    // FindBoxAt, which takes the first match among outlines and the last among equal areas.
    hits.DeleteAll();
    const struct {
        int flag;
        TSlot slot;
    } order[] = {{LF_ImageObjects, LS_ImageObjects}, {LF_Elements, LS_Elements}, {LF_Hypotheses, LS_Hypotheses},
        {LF_Blocks, LS_Blocks}, {LF_Blocks, LS_Draft}};
    for (const auto& o : order)
        if ((flags & o.flag) && m_layers[o.slot]) m_layers[o.slot]->HitTestBoxes(point, tolerance, hits);
}

CBoxPresentation* CPageLayers::FindBoxAt(CPoint point, CSize hitTolerance, int flags) const
{
    CArray<CPtr<CBoxPresentation>> hits;
    HitTestBoxes(point, hitTolerance, hits, flags);
    if (hits.IsEmpty()) return nullptr;
    if (hits.Size() == 1) return hits[0];
    // Closeness outranks the kind of hit: within 1 dot a relation handle beats an outline, but an
    // outline within 1 dot beats a handle that is only within 6. A box that is merely hit inside
    // gets its turn after both rounds.
    for (const CSize near : {CSize(1, 1), CSize(6, 6)}) {
        for (const CPtr<CBoxPresentation>& box : hits)
            if (box->GetKind() == BK_TemplateObject && HitsRelationHandle(*box, point, near)) return box;
        for (const CPtr<CBoxPresentation>& box : hits)
            if (box->HitTestOutline(point, near)) return box;
    }
    CBoxPresentation* smallest = nullptr;
    long long least = 0;
    for (const CPtr<CBoxPresentation>& box : hits) {
        const long long area = box->GetViewArea();
        // With areas 900, 400 and 400 the second 400 wins. Drafts are asked after blocks, so a
        // draft box over a block of the same size is the one found.
        if (!smallest || area <= least) {
            smallest = box;
            least = area;
        }
    }
    return smallest;
}

// The draft layer stands apart from the chain: walking from it stays in it.
CLayoutPresentation* CPageLayers::shownLayer(std::initializer_list<TSlot> order) const
{
    for (TSlot slot : order)
        if (m_layers[slot] && m_layers[slot]->IsVisible()) return m_layers[slot];
    return nullptr;
}

CLayoutPresentation* CPageLayers::nextShownLayer(const CLayoutPresentation* layer, bool forward) const
{
    TOBJ_PRESUME(layer);
    // Returning the same layer makes walk stop at its visited check and wrap inside the draft
    // layer.
    if (layer == m_layers[LS_Draft]) return const_cast<CLayoutPresentation*>(layer);
    static constexpr TSlot chain[] = {LS_Hypotheses, LS_Elements, LS_Blocks, LS_ImageObjects};
    int at = -1;
    for (int i = 0; i < 4; i++)
        if (m_layers[chain[i]] == layer) at = i;
    if (at >= 0) {
        for (int i = forward ? at + 1 : at - 1; i >= 0 && i < 4; i += forward ? 1 : -1)
            if (m_layers[chain[i]] && m_layers[chain[i]]->IsVisible()) return m_layers[chain[i]];
    }
    // Past the end of the chain, or for a layer outside it, the search starts over. Here the draft
    // layer can be entered: going forward only when hypotheses, elements and blocks are all
    // hidden, going back as soon as the image objects are.
    return forward ? shownLayer({LS_Hypotheses, LS_Elements, LS_Blocks, LS_Draft, LS_ImageObjects})
                   : shownLayer({LS_ImageObjects, LS_Draft, LS_Blocks, LS_Elements, LS_Hypotheses});
}

// Each layer is looked at most once: a layer chain that never comes back to where it started
// (a hidden start layer, an empty draft layer) ends instead of going round for ever.
CBoxPresentation* CPageLayers::walk(const CBoxPresentation* from, bool forward) const
{
    const CLayoutPresentation* start = from ? from->GetLayer()
        : forward ? shownLayer({LS_Hypotheses, LS_Elements, LS_Blocks, LS_Draft, LS_ImageObjects})
                  : shownLayer({LS_ImageObjects, LS_Draft, LS_Blocks, LS_Elements, LS_Hypotheses});
    if (!start) return nullptr;
    const auto edge = [forward](const CLayoutPresentation* layer) {
        return forward ? layer->FirstVisibleBox() : layer->LastVisibleBox();
    };
    // Neighbours in the same layer come first; other layers are tried only when this one has no
    // further visible box.
    if (from) {
        if (CBoxPresentation* box = forward ? start->NextVisibleBox(from) : start->PrevVisibleBox(from)) return box;
    } else if (CBoxPresentation* box = edge(start)) {
        return box;
    }
    // LS_Count places are enough because each layer enters once, provided the start layer sits in
    // one of this page's slots.
    const CLayoutPresentation* visited[LS_Count] = {start};
    int count = 1;
    for (const CLayoutPresentation* layer = nextShownLayer(start, forward); layer; layer = nextShownLayer(layer, forward)) {
        if (std::find(visited, visited + count, layer) != visited + count) break;
        visited[count++] = layer;
        if (CBoxPresentation* box = edge(layer)) return box;
    }
    // No other layer had a visible box, so the walk wraps inside the starting layer: after the
    // last of three boxes comes the first. A lone visible box leads back to itself.
    return from ? edge(start) : nullptr;
}

CBoxPresentation* CPageLayers::FirstVisibleBox() const { return walk(nullptr, true); }
CBoxPresentation* CPageLayers::LastVisibleBox() const { return walk(nullptr, false); }

CBoxPresentation* CPageLayers::NextVisibleBox(const CBoxPresentation* box) const
{
    TOBJ_PRESUME(box);
    return walk(box, true);
}

CBoxPresentation* CPageLayers::PrevVisibleBox(const CBoxPresentation* box) const
{
    TOBJ_PRESUME(box);
    return walk(box, false);
}

TObj::CRect CPageLayers::GetRelationArea() const
{
    CLayoutPresentation* elements = m_layers[LS_Elements];
    TOBJ_PRESUME(elements);
    if (!m_view || !m_view->GetHighlightedRelations()) return {};
    // A copy, because relations are struck off as they are used, and each one counts only at the
    // first visible box it refers to.
    CArray<CRelation> remaining = *m_view->GetHighlightedRelations();
    CRect area;
    bool first = true;
    for (CBoxPresentation* box = elements->FirstVisibleBox(); box && !remaining.IsEmpty(); box = elements->NextVisibleBox(box)) {
        const MorvathStudio::ITemplateObject* object = box->GetEngineBox()->GetTemplateObject();
        // The index moves on only past relations that stay; after a deletion the next one has slid
        // into the same place.
        for (int i = 0; i < remaining.Size();) {
            const CRelation& r = remaining[i];
            if (r.Reference.Element.Ptr() != object) {
                i++;
                continue;
            }
            const CRect band = box->GetRelationRect({r.Type, r.Part, r.Offset});
            // The first band is taken whole, including the sides its type does not bound. If it
            // ends at 500 on the right and a later type 0 band ends at 300, the right side becomes
            // 300 and the others stay.
            if (first) {
                area = band;
                first = false;
            } else {
                switch (r.Type) {
                case 0: area.right = std::min(area.right, band.right); break;
                case 1: area.left = std::max(area.left, band.left); break;
                case 2: area.bottom = std::min(area.bottom, band.bottom); break;
                case 3: area.top = std::max(area.top, band.top); break;
                default: TOBJ_INTERNAL_ERROR();
                }
            }
            // Comes last because r refers into this array.
            remaining.DeleteAt(i);
        }
    }
    return area;
}
