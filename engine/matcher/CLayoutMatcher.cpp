/*
 * Turns the hypotheses found for a layout's alternatives, or for one element, into a match result
 * with its boxes in page dots. For an alternative, `matchRoot` chains the root's parts into
 * hypotheses, marks the best path, then reads element boxes from that path and block boxes from
 * those element boxes, so the order is fixed. `MatchAlternative` repeats this per alternative and
 * keeps the result of highest quality. The implementation object carries state between these
 * steps: the cache is emptied for each root or element, the alternative index selects block
 * sources, and the limits are copied in when a match starts.
 */
#include "LayoutMatcherImpl.h"

namespace MorvathStudio::Matching {

// Walks the hypothesis and its `InnerPath` depth first, so a group's own box comes before the
// boxes of its parts.
void CLayoutMatcher::TImpl::collectBoxes(const CHypothesis* h, std::vector<CMatchedBox>& out)
{
    // A repeatable group shows as its instances, each with a box of its own.
    const bool instances = h->Element && h->Element->GetElementType() == ET_Repeatable && h->Inner && h->Inner->Element.Ptr() == h->Element.Ptr();
    // Only the box of a null hypothesis is left out; the walk over `InnerPath` below still runs
    // for it.
    if (!h->Null && !instances)
        for (const CPageBox& pb : h->Boxes.Boxes()) {
            auto* box = dynamic_cast<CMatchBox*>(pb.Box.Ptr());
            const CPageContent& pc = *page(pb.PageNumber);
            CMatchedBox m;
            m.Object = box->GetTemplateObject();
            m.Page = pb.PageNumber;
            // The region is reduced to its bounding rectangle and converted from image pixels to
            // dots. The table layout copied below stays in pixels, so its users must convert it
            // themselves.
            m.Box = pc.ToDots(box->GetRegion()->GetBoundingRect());
            if (const auto* props = box->GetExtraProperties())
                m.Properties.assign(props->begin(), props->end());
            if (box->TablePart() == CMatchBox::TP_Table)
                m.Table = box->TableLayout();
            if (Image::IRegion* area = box->GetSearchArea()) {
                TObj::CArray<TObj::CRect> rects;
                area->GetRects(rects);
                for (const TObj::CRect& r : rects)
                    m.SearchArea.push_back(pc.ToDots(r));
            }
            out.push_back(std::move(m));
        }
    for (const CHypothesis* inner : h->InnerPath)
        collectBoxes(inner, out);
}

// `boxes` is both input and output: element boxes are read from it and block boxes appended. The
// `Block` flag keeps the two apart, so a block never serves as the source of another. An inactive
// block is skipped together with everything nested in it.
void CLayoutMatcher::TImpl::collectBlocks(ITemplateObject* container, std::vector<CMatchedBox>& boxes)
{
    ITemplateObjects* items = container ? container->GetItems() : nullptr;
    for (int i = 0; items && i < items->GetCount(); i++) {
        ITemplateObject* item = items->GetItem(i);
        auto* block = dynamic_cast<IBlock*>(item);
        if (!block || !active(item))
            continue;
        if (const IBlockAlternativeSource* source = block->GetAlternativeSource(AlternativeIndex)) {
            if (source->IsSourceElementUsed()) {
                const CElementReference ref = source->GetSourceElement();
                // Matches are copied out first because appending to `boxes` while iterating over
                // it would invalidate the iterators. A source element with boxes on two pages
                // gives the block two boxes, one on each page.
                std::vector<CMatchedBox> fromSource;
                for (const CMatchedBox& b : boxes)
                    if (!b.Block && ref.Element && b.Object.Ptr() == ref.Element.Ptr())
                        fromSource.push_back(b);
                for (CMatchedBox b : fromSource) {
                    b.Object = item;
                    b.Block = true;
                    // A table's block holds its rows: the body, without heading and footer.
                    if (b.Table && !b.Table->Body.IsRectEmpty())
                        b.Box = page(b.Page)->ToDots(b.Table->Body);
                    b.SearchArea.clear();
                    boxes.push_back(std::move(b));
                }
            } else if (!source->GetSourceElement().Element && isDefaultRegion(block, userCode(source->GetRegionExpression()))) {
                // The expression the block starts with names its source element, which this
                // variant lacks: that, not the code, is what the author has to mend.
                report(text("MSG_MTC_BLOCK_NO_SOURCE", nameOf(item)));
            } else {
                const TObj::CUnicodeString code = userCode(source->GetRegionExpression());
                // The expression works on the first page alone: it gets that page's content, and
                // the loop below passes on only element boxes lying there.
                CCodeEvaluationInput in;
                in.Page = Pages.front()->Page;
                in.PageCount = int(Pages.size());
                // What the best path found, for the expression to refer to.
                for (const CMatchedBox& b : boxes)
                    if (!b.Block && b.Page == firstPage()) {
                        CCodeHypothesis h;
                        h.Element = b.Object;
                        h.Region.Add(b.Box);
                        h.Quality = 1;
                        for (const CBoxProperty& p : b.Properties)
                            if (p.Name == u"Value")
                                h.Value = p.Value;
                        in.Hypotheses.Add(h);
                    }
                CCodeEvaluationResult out;
                if (!code.IsEmpty() && runCode(source->GetRegionExpression(), item, "MSG_MTC_REGION_EXPRESSION", in, out)) {
                    // A block gets one box, the union of the returned rectangles: two spanning
                    // 0..10 and 20..30 horizontally give 0..30. While `u` is empty it is replaced,
                    // not united, so the empty start value does not count. If nothing but empty
                    // rectangles come back, no box is added.
                    TObj::CRect u;
                    for (const TObj::CRect& r : out.Region)
                        u = u.IsRectEmpty() ? r : (u | r);
                    if (!u.IsRectEmpty()) {
                        CMatchedBox b;
                        b.Object = item;
                        b.Page = firstPage();
                        b.Box = u;
                        b.Block = true;
                        boxes.push_back(std::move(b));
                    }
                }
            }
        }
        // Nested blocks are visited even when this one has no source for the alternative or ended
        // up without a box.
        collectBlocks(item, boxes);
    }
}

// The hypotheses of an alternative's root element: one per complete chain kept.
CMatchResult CLayoutMatcher::TImpl::matchRoot(IElement* root, int index)
{
    Cache.clear();
    // Must be set before `collectBlocks` runs, which picks each block's source by this index.
    AlternativeIndex = index;
    CMatchResult result;
    result.Alternative = asObject(root);
    std::vector<IElement*> parts = partsOf(root);
    // Header and footer are found first, so that the other parts can refer to them.
    PPath base;
    for (IElement* part : parts)
        if (part->IsHeaderElement() || part->IsFooterElement()) {
            std::vector<TFound> found = search(part, base, false, false);
            // Only the first hypothesis of a header or footer extends `base`, and a null one
            // leaves it as it was. The extended path also serves the next header or footer in the
            // loop.
            if (!found.empty() && !found[0].Hyp->Null)
                base = extend(base, found[0].Path->Entry);
        }
    TObj::CPtr<CHypothesisSet> inner;
    auto* compound = dynamic_cast<ICompoundElement*>(root);
    const int minCount = compound ? compound->GetMinSubElementsCount() : 0;
    std::vector<TLive> complete = chain(parts, base, CM_All, minCount, inner);
    TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
    set->Element = root;
    set->Inner = inner;
    for (const TLive& l : complete) {
        // With the default limit of 3, ten complete chains leave the first three in the set.
        if (int(set->Items.size()) >= Limits.GroupHypotheses)
            break;
        set->Items.push_back(chainHypothesis(root, l, inner));
    }
    // A null hypothesis stands in when no chain completes, so `Items[0]` exists for the steps
    // below.
    if (set->Items.empty()) {
        TObj::CPtr<CHypothesis> h = nullHypothesis(root, false);
        h->Inner = inner;
        set->Items.push_back(h);
    }
    set->Items[0]->MarkBestPath();
    result.Result = set;
    result.Quality = set->Items[0]->ChainQuality;
    collectBoxes(set->Items[0], result.Boxes);
    collectBlocks(Layout->GetBlocks(), result.Boxes);
    // Kept rather than reported, since this alternative may still lose to another.
    AlternativeTablesNotFound = tablesNotFound(result.Boxes);
    return result;
}

//////////////////////////////////////////////////////////////////////////////////////////////

CLayoutMatcher::CLayoutMatcher(ITemplate* layout, std::vector<const CPageContent*> pages, IMatchReport* report)
    : m(new TImpl)
{
    TOBJ_PRESUME(layout && !pages.empty());
    m->Layout = layout;
    m->Pages = std::move(pages);
    m->Report = report;
}

CLayoutMatcher::~CLayoutMatcher() = default;

void CLayoutMatcher::SetCompiler(ILayoutCompiler* compiler)
{
    m->Compiler = compiler;
}

void CLayoutMatcher::SetBaseFolder(const TObj::CUnicodeString& folder)
{
    m->BaseFolder = folder;
}

CMatchResult CLayoutMatcher::MatchAlternative(int index)
{
    m->Limits = m_limits;
    CMatchResult best;
    std::vector<std::u16string> bestTablesNotFound;
    bool any = false;
    for (int i = 0; i < m->Layout->GetAlternativeCount(); i++) {
        if (index >= 0 && i != index)
            continue;
        ITemplateObject* root = m->Layout->GetAlternative(i);
        // An alternative asked for by index is matched even when switched off; the active check
        // applies only when trying them all.
        if (!root || (index < 0 && !TImpl::active(root)))
            continue;
        CMatchResult r = m->matchRoot(dynamic_cast<IElement*>(root), i);
        // Ties keep the earlier alternative.
        if (!any || r.Quality > best.Quality) {
            best = std::move(r);
            // Taken along with the result, because the next `matchRoot` call overwrites the
            // member.
            bestTablesNotFound = std::move(m->AlternativeTablesNotFound);
            any = true;
        }
    }
    // Also reached when `index` is beyond the last alternative, as the loop then skips every one.
    if (!any)
        TObj::GenerateCheck(TObj::CError("ERR_MTC_NO_ALTERNATIVE"));
    for (const std::u16string& message : bestTablesNotFound)
        m->report(message);
    return best;
}

// Searches with no path of earlier elements. Block boxes are not collected, and `Alternative`
// stays null in the result.
CMatchResult CLayoutMatcher::MatchElement(IElement* element)
{
    TOBJ_PRESUME(element);
    m->Limits = m_limits;
    m->Cache.clear();
    CMatchResult result;
    TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
    set->Element = element;
    for (TImpl::TFound& f : m->search(element, nullptr, false, false)) {
        if (!set->Inner)
            set->Inner = f.Hyp->Inner;
        // With no chain around the element, its own quality serves as the chain quality.
        f.Hyp->ChainQuality = f.Quality;
        set->Items.push_back(f.Hyp);
    }
    set->Items[0]->MarkBestPath();
    result.Result = set;
    result.Quality = set->Items[0]->ChainQuality;
    m->collectBoxes(set->Items[0], result.Boxes);
    for (const std::u16string& message : m->tablesNotFound(result.Boxes))
        m->report(message);
    return result;
}

} // namespace MorvathStudio::Matching
