#include "LayoutMatcherImpl.h"

namespace MorvathStudio::Matching {

std::vector<int> CLayoutMatcher::TImpl::pagesOf(IElement* e)
{
    if (e->IsHeaderElement())
        return {firstPage()};
    if (e->IsFooterElement())
        return {lastPage()};
    std::vector<int> pages;
    for (const CPageContent* p : Pages)
        pages.push_back(p->PageNumber);
    return pages;
}

// The element's area on a page before relations: the page, or its absolute areas there.
std::vector<TObj::CRect> CLayoutMatcher::TImpl::staticAreas(IElement* e, const CPageContent& pc)
{
    if (!e->GetUseAbsoluteSearchArea())
        return {pc.Page};
    std::vector<CAbsoluteSearchArea> areas;
    if (IAbsoluteSearchAreas* list = e->GetAbsoluteSearchAreas())
        for (int i = 0; i < list->GetCount(); i++)
            areas.push_back(*list->GetAt(i));
    return AbsoluteAreasOnPage(areas, pc.PageNumber, firstPage(), lastPage(), pc.Page);
}

// Whether a reference leads to an element that takes part; reports one that does not.
bool CLayoutMatcher::TImpl::usable(const ITemplateObject* owner, const CElementReference& ref, const char* what)
{
    const ITemplateObject* target = ref.Element;
    if (!target)
        return false;
    if (target->IsDeleted() || target->IsReadOnly()) {
        report(text("MSG_MTC_REFERENCE_DELETED", text(what), nameOf(owner)));
        return false;
    }
    bool disabled = false;
    for (const ITemplateObject* o = target; o; o = o->GetParent())
        disabled = disabled || o->IsDisabled();
    if (disabled) {
        report(text("MSG_MTC_REFERENCE_DISABLED", text(what), nameOf(owner), nameOf(target)));
        return false;
    }
    return true;
}

std::vector<CRelation> CLayoutMatcher::TImpl::relationsOf(IElement* e)
{
    std::vector<CRelation> relations;
    if (IRelations* list = e->GetRelations())
        for (int i = 0; i < list->GetCount(); i++)
            if (const CRelation* r = list->GetAt(i); r && r->Enabled && usable(asObject(e), r->Reference, "MSG_MTC_RELATION"))
                relations.push_back(*r);
    return relations;
}

std::vector<CElementReference> CLayoutMatcher::TImpl::excludesOf(IElement* e)
{
    std::vector<CElementReference> refs;
    if (IElementReferences* list = e->GetExcludedElements())
        for (int i = 0; i < list->GetCount(); i++)
            if (const CElementReference* r = list->GetAt(i); r && usable(asObject(e), *r, "MSG_MTC_EXCLUDED_ELEMENT"))
                refs.push_back(*r);
    return refs;
}

TObj::CPtr<CHypothesis> CLayoutMatcher::TImpl::nullHypothesis(IElement* e, bool optional)
{
    TObj::CPtr<CHypothesis> h(new CHypothesis);
    h->Element = e;
    h->Null = true;
    h->ParametersQuality = optional ? e->GetNullHypothesisQuality() : 0;
    h->RelationsQuality = 1;
    return h;
}

TObj::CPtr<CMatchBox> CLayoutMatcher::TImpl::boxOf(IElement* e, const CPageContent& pc, const TObj::CRect& dots, std::vector<CBoxProperty> properties,
    const std::vector<TObj::CRect>& area)
{
    TObj::CPtr<CMatchBox> box(new CMatchBox(asObject(e), {pc.ToPixels(dots)}, std::move(properties)));
    std::vector<TObj::CRect> pixels;
    for (const TObj::CRect& r : area)
        pixels.push_back(pc.ToPixels(r));
    box->SetSearchAreaRects(pixels);
    return box;
}

// The hypotheses of element `e` after the path `ctx`, best first, each with the path that
// follows it. `onlyNull`: a first-found group already has its part.
auto CLayoutMatcher::TImpl::search(IElement* e, const PPath& ctx, bool optional, bool onlyNull) -> std::vector<TFound>
{
    checkContinue();
    std::vector<TFound> found;
    const ITemplateObject* self = asObject(e);
    const int type = e->GetElementType();
    const bool isOptional = optional || e->GetPurpose() == EP_Optional;
    if (!onlyNull) {
        if (isGroup(type))
            found = searchGroup(e, ctx);
        else if (type == ET_Repeatable)
            found = searchRepeatable(e, ctx);
        else
            found = searchSimple(e, ctx);
    }
    if (found.empty() || isOptional) {
        TFound f;
        f.Hyp = nullHypothesis(e, isOptional);
        f.Quality = f.Hyp->ParametersQuality;
        TEntry entry;
        entry.Object = self;
        f.Path = extendHere(ctx, entry);
        found.push_back(f);
    }
    return found;
}

auto CLayoutMatcher::TImpl::searchSimple(IElement* e, const PPath& ctx) -> std::vector<TFound>
{
    Resolved.clear();
    const ITemplateObject* self = asObject(e);
    const int type = e->GetElementType();
    static const int searchable[] = {ET_StaticText, ET_LetterChain, ET_TextChain, ET_Separator, ET_Barcode, ET_Date, ET_Currency,
        ET_Telephone, ET_Area, ET_Table, ET_Logo, ET_WhiteGap, ET_ImageObject};
    if (std::find(std::begin(searchable), std::end(searchable), type) == std::end(searchable)) {
        report(text("MSG_MTC_KIND_NOT_SEARCHED", nameOf(self)));
        return {};
    }
    const std::vector<CRelation> relations = relationsOf(e);
    const std::vector<CElementReference> excludes = excludesOf(e);
    const CNearestCondition* nearest = e->GetNearestCondition();
    std::vector<TCandidate> all;
    // By candidate, shared by the candidates of one page: a page may have thousands.
    std::vector<std::shared_ptr<const std::vector<TObj::CRect>>> areaOf;
    std::vector<std::shared_ptr<const std::u16string>> printOf;
    std::map<int, std::vector<TObj::CRect>> tableAreas;
    std::map<int, std::u16string> tablePrints;
    std::map<int, std::vector<TObj::CRect>> tableBlocked;
    for (int pageNumber : pagesOf(e)) {
        if (FullPages.count(pageNumber))
            continue;
        const CPageContent& pc = *page(pageNumber);
        std::vector<TObj::CRect> areas = staticAreas(e, pc);
        // Relations to elements already found bound the area; those found on another page
        // rule this page out.
        bool pageAllowed = true;
        for (const CRelation& r : relations) {
            const TEntry* target = findRef(ctx, r.Reference);
            if (!target || target->Null)
                continue;
            // A table goes on over the pages after the one its relation points to.
            if (type == ET_Table && target->Page < pageNumber)
                continue;
            if (target->Page != pageNumber) {
                pageAllowed = false;
                break;
            }
            for (TObj::CRect& a : areas)
                a = ApplyRelation(a, target->Box, r);
        }
        if (!pageAllowed)
            continue;
        areas.erase(std::remove_if(areas.begin(), areas.end(), [](const TObj::CRect& a) { return a.IsRectEmpty(); }), areas.end());
        if (areas.empty())
            continue;
        // The value of a key-value element lies beside its key, on the key's page.
        const TKeyValue kv = keyValueOf(e);
        TObj::CRect keyBox;
        if (kv.Manager) {
            const TEntry* key = findRef(ctx, CElementReference(kv.Key));
            if (!key || key->Null || key->Page != pageNumber)
                continue;
            keyBox = key->Box;
            const TObj::CRect beside = ValueArea(keyBox, kv.Placement);
            for (TObj::CRect& a : areas)
                a &= beside;
            areas.erase(std::remove_if(areas.begin(), areas.end(), [](const TObj::CRect& a) { return a.IsRectEmpty(); }), areas.end());
            if (areas.empty())
                continue;
        }
        // Pre-search code may change the area.
        std::vector<TObj::CRect> codeExcluded;
        std::u16string print;
        if (!userCode(e->GetPreSearchCode()).IsEmpty()) {
            CCodeEvaluationInput in;
            fillCodeInput(in, pc, ctx, areas);
            CCodeEvaluationResult out;
            if (runCode(e->GetPreSearchCode(), self, "MSG_MTC_PRE_SEARCH", in, out)) {
                areas.assign(out.SearchArea.begin(), out.SearchArea.end());
                codeExcluded.assign(out.Excluded.begin(), out.Excluded.end());
            }
            print = out.Print.Str();
        }
        // Exclusions both ways: this element's excluded elements, and elements found that
        // exclude this one.
        std::vector<TObj::CRect> blocked = codeExcluded;
        for (const CElementReference& ref : excludes)
            if (const TEntry* t = findRef(ctx, ref); t && !t->Null && t->Page == pageNumber)
                blocked.push_back(t->Box);
        for (const TPath* p = ctx.get(); p; p = p->Parent.get()) {
            auto* other = dynamic_cast<IElement*>(const_cast<ITemplateObject*>(p->Entry.Object));
            if (!other || p->Entry.Null || p->Entry.Page != pageNumber)
                continue;
            // What this element found in an earlier instance of its repeatable group.
            if (p->Entry.Object == self && p->Entry.Instances != Current.Numbers) {
                blocked.push_back(p->Entry.Box);
                continue;
            }
            if (IElementReferences* list = other->GetExcludedElements())
                for (int i = 0; i < list->GetCount(); i++)
                    if (list->GetAt(i)->Element.Ptr() == self)
                        blocked.push_back(p->Entry.Box);
        }
        if (type == ET_Table)
            tableBlocked[pageNumber] = blocked;
        const CBoxIndex blockedIndex(std::move(blocked));
        // Overlapping a blocked box by more than a fifth of the smaller of the two.
        auto blockedAt = [&](const TObj::CRect& box) {
            return blockedIndex.Any(box, [&](const TObj::CRect& b) { return overlapsBlocked(box, b); });
        };
        std::vector<TCandidate> candidates;
        if (kv.Manager && kv.ContentType == VCT_Any) {
            candidates = anyValueCandidates(pc, areas, kv.MaxGap);
        } else if (kv.Manager && kv.ContentType == VCT_Number) {
            // Runs of a few words: a number may be printed in digit groups.
            ForEachWordRun(pc, 4, kv.MaxGap, [&](const TObj::CRect& box) { return LiesIn(box, areas); }, [&](const CWordRun& run) {
                candidates.push_back({pageNumber, run.Box, 1.0, {{u"Text", run.Text}, {u"Value", run.Text}}, run.Words});
            });
        } else if (type == ET_Separator) {
            candidates = separatorCandidates(e, pc, areas);
        } else if (type == ET_TextChain) {
            candidates = textChainCandidates(e, pc, areas);
        } else if (type == ET_Table) {
            // A table may go on over the next pages: searched once every page's area is known.
            tableAreas[pageNumber] = areas;
            tablePrints[pageNumber] = print;
        } else if (type == ET_WhiteGap || type == ET_ImageObject) {
            candidates = imageObjectCandidates(e, pc, areas);
        } else if (type == ET_Area) {
            TObj::CRect box;
            for (const TObj::CRect& a : areas)
                box = box.IsRectEmpty() ? (a & pc.Page) : (box | (a & pc.Page));
            if (!box.IsRectEmpty()) {
                // Its value is the text printed in it.
                std::vector<int> inside;
                for (const CTextLine& line : pc.Lines)
                    for (int w : line.Words)
                        if (LiesIn(pc.Words[w].Box, areas))
                            inside.push_back(w);
                const std::u16string read = wordsText(pc, inside);
                candidates.push_back({pageNumber, box, 1.0, {{u"Text", read}, {u"Value", read}}, {}});
            }
        } else {
            // Blocked ones are left out before they are copied: in a repeatable group most
            // of a page's candidates may be taken by earlier instances.
            for (const TCandidate& c : cachedCandidates(e, pc))
                if (LiesIn(c.Box, areas) && !blockedAt(c.Box))
                    candidates.push_back(c);
            KeepDisjoint(candidates, [](const TCandidate& c) -> const TCandidate& { return c; });
        }
        if (kv.Manager)
            fitKeyValue(kv, keyBox, candidates);
        const auto pageArea = std::make_shared<const std::vector<TObj::CRect>>(areas);
        const auto pagePrint = std::make_shared<const std::u16string>(print);
        for (TCandidate& c : candidates) {
            if (!blockedAt(c.Box)) {
                all.push_back(std::move(c));
                areaOf.push_back(pageArea);
                printOf.push_back(pagePrint);
            }
        }
    }
    if (type == ET_Table)
        for (TCandidate& c : tableCandidates(e, tableAreas, ctx)) {
            if (clashes(c.Box, tableBlocked[c.Page]))
                continue;
            areaOf.push_back(std::make_shared<const std::vector<TObj::CRect>>(tableAreas[c.Page]));
            printOf.push_back(std::make_shared<const std::u16string>(tablePrints[c.Page]));
            all.push_back(std::move(c));
        }
    // Relation qualities: relations of elements found before to this one are scored now.
    std::vector<double> relationQuality(all.size(), 1.0);
    for (const TPath* p = ctx.get(); p; p = p->Parent.get()) {
        auto* other = dynamic_cast<IElement*>(const_cast<ITemplateObject*>(p->Entry.Object));
        if (!other || p->Entry.Null || isGroup(other->GetElementType()))
            continue;
        IRelations* list = other->GetRelations();
        for (int i = 0; list && i < list->GetCount(); i++) {
            const CRelation* r = list->GetAt(i);
            // A relation to another instance than the one being searched is not this one's.
            if (!r->Enabled || r->Reference.Element.Ptr() != self || !ReferenceMayMean(r->Reference, Current))
                continue;
            for (size_t k = 0; k < all.size(); k++)
                if (all[k].Page != p->Entry.Page || !RelationHolds(p->Entry.Box, all[k].Box, *r, RelationSlack))
                    relationQuality[k] *= 0.3;
        }
    }
    {
        std::vector<std::pair<int, TObj::CRect>> places;
        for (const TCandidate& c : all)
            places.push_back({c.Page, c.Box});
        const std::vector<double> factors = nearestFactors(nearest, ctx, places);
        const std::vector<double> level = levelFactors(relations, ctx, all);
        for (size_t k = 0; k < all.size(); k++)
            relationQuality[k] *= factors[k] * level[k];
    }
    std::vector<size_t> order(all.size());
    for (size_t k = 0; k < order.size(); k++)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const double qa = all[a].Quality * relationQuality[a], qb = all[b].Quality * relationQuality[b];
        if (qa != qb)
            return qa > qb;
        return betterCandidate(all[a], all[b]);
    });
    const int maxCount = std::max(1, e->GetMaxHypothesesCount());
    std::vector<TFound> found;
    for (size_t k : order) {
        if (int(found.size()) >= maxCount)
            break;
        const TCandidate& c = all[k];
        const CPageContent& pc = *page(c.Page);
        TObj::CPtr<CHypothesis> h = c.Table ? MakeTableHypothesis(e, *c.Table, Pages) : TObj::CPtr<CHypothesis>(new CHypothesis);
        h->Element = e;
        h->ParametersQuality = c.Quality;
        h->RelationsQuality = relationQuality[k];
        if (c.Table) {
            h->SearchArea->PreSearchPrint = *printOf[k];
        } else {
            h->Boxes.Add(c.Page, boxOf(e, pc, c.Box, c.Properties, *areaOf[k]));
            h->SearchArea = new CHypothesisSearchArea;
            std::vector<TObj::CRect> pixels;
            for (const TObj::CRect& r : *areaOf[k])
                pixels.push_back(pc.ToPixels(r));
            h->SearchArea->Boxes.Add(c.Page, TObj::CPtr<CMatchBox>(new CMatchBox(asObject(e), pixels)));
            h->SearchArea->PreSearchPrint = *printOf[k];
        }
        // Post-search code may refuse the hypothesis or scale its quality.
        if (!userCode(e->GetPostSearchCode()).IsEmpty()) {
            CCodeEvaluationInput in;
            fillCodeInput(in, pc, ctx, *areaOf[k]);
            CCodeHypothesis me;
            me.Element = self;
            me.Region.Add(c.Box);
            me.Quality = c.Quality;
            me.Value = valueOf(c.Properties);
            in.This = &me;
            CCodeEvaluationResult out;
            if (runCode(e->GetPostSearchCode(), self, "MSG_MTC_POST_SEARCH", in, out)) {
                if (!out.Accepted)
                    continue;
                h->ParametersQuality *= std::clamp(out.QualityFactor, 0.0, 1.0);
            }
            h->PostSearchPrint = out.Print;
        }
        TFound f;
        f.Hyp = h;
        f.Quality = h->ParametersQuality * h->RelationsQuality;
        TEntry entry{self, c.Page, c.Box, false, {}, nullptr};
        entry.Value = valueOf(c.Properties);
        entry.Quality = f.Quality;
        if (c.Table) {
            // What comes after a table (its total) refers to where it ends.
            entry.Page = c.Table->Pages.back().Page;
            entry.Box = c.Table->Pages.back().Table.Box;
            entry.Table = c.Table;
        }
        f.Path = extendHere(ctx, entry);
        found.push_back(f);
    }
    std::stable_sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.Quality > b.Quality; });
    if (type == ET_Table) {
        std::vector<CHypothesis*> tables;
        for (const TFound& f : found)
            tables.push_back(f.Hyp);
        LinkTablePages(tables, e);
    }
    return found;
}

// The factor a nearest condition gives each place (page, box): 1 / (1 + (d - d_min) / 150),
// d the distance to what the condition names; 1 where it names nothing known.
std::vector<double> CLayoutMatcher::TImpl::nearestFactors(const CNearestCondition* nearest, const PPath& ctx, const std::vector<std::pair<int, TObj::CRect>>& places)
{
    std::vector<double> factors(places.size(), 1.0);
    if (!nearest || !nearest->Enabled || places.empty())
        return factors;
    std::vector<double> distance(places.size(), -1);
    for (size_t k = 0; k < places.size(); k++) {
        const TObj::CRect& b = places[k].second;
        const TObj::CPoint c = b.CenterPoint();
        const CPageContent& pc = *page(places[k].first);
        switch (nearest->Kind) {
        case NK_Element:
            if (const TEntry* t = findRef(ctx, nearest->Element); t && !t->Null && t->Page == places[k].first) {
                const TObj::CPoint tc = t->Box.CenterPoint();
                distance[k] = std::hypot(double(c.x - tc.x), double(c.y - tc.y));
            }
            break;
        case NK_X: distance[k] = std::abs(c.x - nearest->X); break;
        case NK_Y: distance[k] = std::abs(c.y - nearest->Y); break;
        case NK_Point: distance[k] = std::hypot(double(c.x - nearest->X), double(c.y - nearest->Y)); break;
        case NK_Top: distance[k] = b.top - pc.Page.top; break;
        case NK_Bottom: distance[k] = pc.Page.bottom - b.bottom; break;
        case NK_Left: distance[k] = b.left - pc.Page.left; break;
        case NK_Right: distance[k] = pc.Page.right - b.right; break;
        default: break;
        }
    }
    return NearnessFactors(distance, 150.0);
}

// Where the element's relations to one found box make a band around that box's line, the
// candidates in the band level with it rank first: 1 / (1 + (d - d_min) / h), d the
// LevelDistance and h the box's height, so a tolerance for skew and uneven print does not
// let the line above or below win a tie.
std::vector<double> CLayoutMatcher::TImpl::levelFactors(const std::vector<CRelation>& relations, const PPath& ctx, const std::vector<TCandidate>& all)
{
    std::map<std::pair<int, std::array<int, 4>>, std::vector<CRelation>> byBox;
    for (const CRelation& r : relations)
        if (const TEntry* t = findRef(ctx, r.Reference); t && !t->Null && t->Table == nullptr)
            byBox[{t->Page, {t->Box.left, t->Box.top, t->Box.right, t->Box.bottom}}].push_back(r);
    std::vector<double> factors(all.size(), 1.0);
    for (const auto& [where, band] : byBox) {
        const TObj::CRect reference(where.second[0], where.second[1], where.second[2], where.second[3]);
        if (!BandAroundLine(band, reference))
            continue;
        const double slope = std::tan(page(where.first)->SkewDegrees * M_PI / 180.0);
        std::vector<double> distance(all.size(), -1);
        for (size_t k = 0; k < all.size(); k++)
            if (all[k].Page == where.first && !all[k].Table)
                distance[k] = LevelDistance(all[k].Box, reference, slope);
        const std::vector<double> level = NearnessFactors(distance, std::max(1, reference.Height()));
        for (size_t k = 0; k < all.size(); k++)
            factors[k] *= level[k];
    }
    return factors;
}

// A group: the chain of its parts; each of the best complete chains is one hypothesis.
auto CLayoutMatcher::TImpl::searchGroup(IElement* e, const PPath& ctx) -> std::vector<TFound>
{
    const int type = e->GetElementType();
    const int mode = type == ET_And ? CM_All : type == ET_Or ? CM_Any : CM_First;
    auto* compound = dynamic_cast<ICompoundElement*>(e);
    const int minCount = compound ? compound->GetMinSubElementsCount() : 0;
    TObj::CPtr<CHypothesisSet> inner;
    std::vector<TLive> complete = chain(partsOf(e), ctx, mode, minCount, inner);
    std::vector<TFound> found;
    const int keep = std::min(std::max(1, e->GetMaxHypothesesCount()), Limits.GroupHypotheses);
    // The group's nearest condition (a key-value element's among them) ranks its chains
    // by where the whole of each lies.
    std::vector<double> nearness(complete.size(), 1.0);
    if (const CNearestCondition* nearest = e->GetNearestCondition(); nearest && nearest->Enabled) {
        std::vector<std::pair<int, TObj::CRect>> places;
        for (const TLive& l : complete) {
            const int first = firstPageOf(l.Trail);
            places.push_back({first, unionDots(l.Trail, first)});
        }
        nearness = nearestFactors(nearest, ctx, places);
        std::vector<size_t> order(complete.size());
        for (size_t k = 0; k < order.size(); k++)
            order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return complete[a].Value * nearness[a] > complete[b].Value * nearness[b];
        });
        std::vector<TLive> sorted;
        std::vector<double> factors;
        for (size_t k : order) {
            sorted.push_back(complete[k]);
            factors.push_back(nearness[k]);
        }
        complete = std::move(sorted);
        nearness = std::move(factors);
    }
    for (size_t k = 0; k < complete.size(); k++) {
        const TLive& l = complete[k];
        if (int(found.size()) >= keep)
            break;
        if (l.Score.Found == 0 || (mode == CM_All && l.Score.Found < minCount))
            continue;
        TObj::CPtr<CHypothesis> h(new CHypothesis);
        h->Element = e;
        h->ParametersQuality = l.Value;
        h->RelationsQuality = nearness[k];
        h->Inner = inner;
        h->InnerPath = l.Trail;
        addUnionBoxes(e, h, l.Trail);
        TFound f;
        f.Hyp = h;
        f.Quality = l.Value * nearness[k];
        TEntry entry;
        entry.Object = asObject(e);
        entry.Quality = f.Quality;
        entry.Null = h->Boxes.IsEmpty();
        if (!entry.Null) {
            entry.Page = h->Boxes.Boxes()[0].PageNumber;
            entry.Box = unionDots(l.Trail, entry.Page);
        }
        f.Path = extendHere(l.Path, entry);
        found.push_back(f);
    }
    if (found.empty() && inner) {
        // Nothing complete: the group is not found, but the tree inside stays to be seen.
        TFound f;
        f.Hyp = nullHypothesis(e, e->GetPurpose() == EP_Optional);
        f.Hyp->Inner = inner;
        TEntry entry;
        entry.Object = asObject(e);
        f.Path = extendHere(ctx, entry);
        f.Quality = f.Hyp->ParametersQuality;
        found.push_back(f);
        // The caller adds no second null hypothesis for the same group.
        found.back().Hyp->Null = true;
    }
    return found;
}

// A repeatable group: its parts are searched as one instance after another, each instance
// continuing the path of the one before, until an instance finds nothing or a limit is
// reached. One element's finds in different instances must not overlap (searchSimple
// blocks them), so every instance is new. Each instance's set holds the complete chains
// of that instance (its best first); the best one is continued by the next instance.
auto CLayoutMatcher::TImpl::searchRepeatable(IElement* e, const PPath& ctx) -> std::vector<TFound>
{
    auto* repeatable = dynamic_cast<IRepeatableElement*>(e);
    const ITemplateObject* self = asObject(e);
    if (!repeatable)
        return {};
    const int unlimited = 2147483647;
    CRepetitionLimits limits;
    limits.PerPage = repeatable->HasMinRepetitionsPerPage();
    limits.Min = limits.PerPage ? 0 : repeatable->GetMinRepetitions();
    limits.Max = limits.PerPage ? unlimited : repeatable->GetMaxRepetitions();
    limits.MinPerPage = limits.PerPage ? repeatable->GetMinRepetitionsPerPage() : 0;
    limits.MaxPerPage = limits.PerPage ? repeatable->GetMaxRepetitionsPerPage() : unlimited;
    // Code for all instances may set the limits.
    if (!userCode(repeatable->GetPreSearchCodeForAllInstances()).IsEmpty()) {
        CCodeEvaluationInput in;
        fillCodeInput(in, *page(firstPage()), ctx, {page(firstPage())->Page});
        CCodeEvaluationResult out;
        if (runCode(repeatable->GetPreSearchCodeForAllInstances(), self, "MSG_MTC_PRE_SEARCH", in, out))
            limits.FromCode(out.MinInstances, out.MaxInstances, out.InstancesPerPage);
    }
    const std::vector<IElement*> parts = partsOf(e);
    auto* compound = dynamic_cast<ICompoundElement*>(e);
    const int minCount = compound ? compound->GetMinSubElementsCount() : 0;
    std::vector<bool> required;
    for (IElement* part : parts)
        required.push_back(part->GetPurpose() != EP_Optional);

    std::vector<int> documentPages;
    for (const CPageContent* p : Pages)
        documentPages.push_back(p->PageNumber);
    CInstanceCounter counter(limits, Limits.Instances, documentPages);
    PPath path = ctx;
    std::vector<TObj::CPtr<CHypothesis>> chosen;
    TObj::CPtr<CHypothesisSet> first;
    CHypothesis* previous = nullptr;
    const std::set<int> fullBefore = FullPages;
    Current.Groups.push_back(self);
    Current.Numbers.push_back(0);
    while (!parts.empty() && counter.MayAddInstance()) {
        Current.Numbers.back() = counter.Count() + 1;
        for (int p : counter.FullPages())
            FullPages.insert(p);
        TObj::CPtr<CHypothesisSet> inner;
        std::vector<TLive> complete = chain(parts, path, CM_All, minCount, inner);
        // An instance needs every required part and at least its minimum count found.
        std::vector<const TLive*> instances;
        for (const TLive& l : complete) {
            bool whole = l.Score.Found > 0 && l.Score.Found >= minCount;
            for (size_t k = 0; whole && k < l.Trail.size() && k < required.size(); k++)
                whole = !(required[k] && l.Trail[k]->Null);
            if (whole)
                instances.push_back(&l);
        }
        if (instances.empty())
            break;
        // Of the chains nearly as good as the best, the first in reading order goes on, so
        // that instances are numbered as they are printed.
        std::vector<TObj::CRect> boxes;
        std::vector<int> pages;
        for (const TLive* l : instances) {
            pages.push_back(firstPageOf(l->Trail));
            boxes.push_back(unionDots(l->Trail, pages.back()));
        }
        size_t pick = 0;
        for (size_t k = 1; k < instances.size(); k++) {
            if (instances[k]->Value < instances[0]->Value * 0.9)
                continue;
            // Side by side (sharing half their height, as on a skewed page): the left one.
            const TObj::CRect& b = boxes[k];
            const TObj::CRect& p = boxes[pick];
            const bool sideBySide = std::min(b.bottom, p.bottom) - std::max(b.top, p.top) > std::min(b.Height(), p.Height()) / 2;
            const bool earlier = pages[k] != pages[pick] ? pages[k] < pages[pick]
                : sideBySide ? b.left < p.left : b.top < p.top;
            if (earlier)
                pick = k;
        }
        TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
        set->Element = e;
        set->Inner = inner;
        TObj::CPtr<CHypothesis> best = chainHypothesis(e, *instances[pick], inner);
        set->Items.push_back(best);
        for (size_t k = 0; k < instances.size() && int(set->Items.size()) < Limits.GroupHypotheses; k++)
            if (k != pick)
                set->Items.push_back(chainHypothesis(e, *instances[k], inner));
        if (previous)
            previous->Next = set;
        else
            first = set;
        previous = best;
        TEntry entry{self, pages[pick], boxes[pick], false, Current.Numbers, nullptr};
        entry.Quality = instances[pick]->Value;
        path = extend(instances[pick]->Path, entry);
        chosen.push_back(best);
        counter.Add(pages[pick], instances[pick]->Value);
    }
    Current.Groups.pop_back();
    Current.Numbers.pop_back();
    FullPages = fullBefore;
    if (counter.HitCeiling())
        report(text("MSG_MTC_REPEATABLE_CEILING", nameOf(self), TObj::CUnicodeString::FromInt(Limits.Instances).Str()));
    if (chosen.empty())
        return {};
    TObj::CPtr<CHypothesis> h(new CHypothesis);
    h->Element = e;
    h->ParametersQuality = counter.Quality();
    h->RelationsQuality = 1;
    h->Inner = first;
    for (const auto& instance : chosen)
        h->InnerPath.push_back(instance);
    addUnionBoxes(e, h, h->InnerPath);
    // Code for all instances may refuse the whole or scale its quality.
    if (!userCode(repeatable->GetPostSearchCodeForAllInstances()).IsEmpty()) {
        CCodeEvaluationInput in;
        fillCodeInput(in, *page(firstPage()), path, {page(firstPage())->Page});
        CCodeHypothesis me;
        me.Element = self;
        me.Quality = h->ParametersQuality;
        for (const auto& instance : chosen)
            for (const CPageBox& pb : instance->Boxes.Boxes())
                if (pb.PageNumber == firstPage())
                    me.Region.Add(page(firstPage())->ToDots(dynamic_cast<CMatchBox*>(pb.Box.Ptr())->GetRegion()->GetBoundingRect()));
        in.This = &me;
        CCodeEvaluationResult out;
        if (runCode(repeatable->GetPostSearchCodeForAllInstances(), self, "MSG_MTC_POST_SEARCH", in, out)) {
            if (!out.Accepted)
                return {};
            h->ParametersQuality *= std::clamp(out.QualityFactor, 0.0, 1.0);
        }
        h->PostSearchPrint = out.Print;
    }
    TFound f;
    f.Hyp = h;
    f.Quality = h->ParametersQuality;
    f.Path = path;
    return {f};
}

// The hypothesis of `e` that stands for one complete chain through its parts' tree `inner`.
TObj::CPtr<CHypothesis> CLayoutMatcher::TImpl::chainHypothesis(IElement* e, const TLive& l, const TObj::CPtr<CHypothesisSet>& inner)
{
    TObj::CPtr<CHypothesis> h(new CHypothesis);
    h->Element = e;
    h->ParametersQuality = l.Value;
    h->ChainQuality = l.Value;
    h->Inner = inner;
    h->InnerPath = l.Trail;
    addUnionBoxes(e, h, l.Trail);
    return h;
}

int CLayoutMatcher::TImpl::firstPageOf(const std::vector<CHypothesis*>& trail) const
{
    int first = -1;
    for (const CHypothesis* t : trail)
        for (const CPageBox& pb : t->Boxes.Boxes())
            if (first < 0 || pb.PageNumber < first)
                first = pb.PageNumber;
    return first < 0 ? firstPage() : first;
}

// The union, in dots, of what a path found on `pageNumber` (reading boxes back from pixels).
TObj::CRect CLayoutMatcher::TImpl::unionDots(const std::vector<CHypothesis*>& trail, int pageNumber)
{
    TObj::CRect u;
    const CPageContent& pc = *page(pageNumber);
    for (const CHypothesis* h : trail)
        for (const CPageBox& pb : h->Boxes.Boxes())
            if (pb.PageNumber == pageNumber) {
                const TObj::CRect r = pc.ToDots(dynamic_cast<CMatchBox*>(pb.Box.Ptr())->GetRegion()->GetBoundingRect());
                u = u.IsRectEmpty() ? r : (u | r);
            }
    return u;
}

void CLayoutMatcher::TImpl::addUnionBoxes(IElement* e, CHypothesis* h, const std::vector<CHypothesis*>& trail)
{
    std::set<int> pages;
    for (const CHypothesis* t : trail)
        for (const CPageBox& pb : t->Boxes.Boxes())
            pages.insert(pb.PageNumber);
    for (int p : pages) {
        const CPageContent& pc = *page(p);
        h->Boxes.Add(p, TObj::CPtr<CMatchBox>(new CMatchBox(asObject(e), {pc.ToPixels(unionDots(trail, p))})));
    }
}

// Chains `parts` after `ctx`: the set of the first part goes to `first`; returns the
// complete chains kept, best first.
auto CLayoutMatcher::TImpl::chain(const std::vector<IElement*>& parts, const PPath& ctx, int mode, int minCount, TObj::CPtr<CHypothesisSet>& first) -> std::vector<TLive>
{
    std::vector<TLive> live(1);
    live[0].Path = ctx;
    for (IElement* part : parts) {
        std::vector<TLive> next;
        for (TLive& l : live) {
            TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
            set->Element = part;
            const bool onlyNull = mode == CM_First && l.Score.Found > 0;
            std::vector<TFound> found = search(part, l.Path, mode != CM_All, onlyNull);
            for (TFound& f : found) {
                TLive n;
                n.Hyp = f.Hyp;
                n.Path = f.Path;
                n.Score = l.Score;
                n.Score.Sum += f.Quality;
                n.Score.Count++;
                if (!f.Hyp->Null) {
                    n.Score.FoundSum += f.Quality;
                    n.Score.Found++;
                }
                n.Value = chainValue(n.Score, mode, minCount);
                f.Hyp->ChainQuality = n.Value;
                n.Trail = l.Trail;
                n.Trail.push_back(f.Hyp);
                if (!set->Inner)
                    set->Inner = f.Hyp->Inner;
                set->Items.push_back(f.Hyp);
                next.push_back(std::move(n));
            }
            if (l.Hyp)
                l.Hyp->Next = set;
            else
                first = set;
        }
        std::stable_sort(next.begin(), next.end(), [](const TLive& a, const TLive& b) { return a.Value > b.Value; });
        if (int(next.size()) > Limits.Beam)
            next.resize(Limits.Beam);
        live = std::move(next);
    }
    if (parts.empty())
        return {};
    return live;
}

} // namespace MorvathStudio::Matching
