/*
 * Learns a layout alternative from the boxes marked on sample pages and either copies it into the
 * project's layout or uses it to mark other pages. Both ways start with build, which collects the
 * marks and the analysed pages, then makes the references, then the fields, in a scratch layout.
 * The marks carry the result: a draft whose Element stays null produced nothing and is passed over
 * later. Pages and marks are appended and never cleared, so one object serves one call of Generate
 * or Predict.
 */
#include "TemplateGenerator.h"

#include <algorithm>
#include <climits>

#include "CEngineBatch.h"
#include "CEnginePage.h"
#include "CEngineProject.h"
#include "CPageLayout.h"
#include "ElementLearning.h"
#include "ElementTypeSuggestion.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ILayoutMatcher.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "ProjectErrors.h"
#include "RelationLearning.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// A field type is taken when it finds at least this share of the field's boxes.
constexpr double AcceptedShare = 0.9;
// What a found box must share with a marked one to count as found there (intersection over union).
constexpr double FoundOverlap = 0.6;
// Room around where an element was seen, for its absolute search area, in dots (about 1.3 cm).
constexpr int SearchMargin = 150;

// Casts across from the element interface to the object interface, which has the name and
// deletion; a null pointer gives null.
ITemplateObject* asObject(IElement* e)
{
    return dynamic_cast<ITemplateObject*>(e);
}

TObj::CRect unionOf(const std::vector<TObj::CRect>& boxes)
{
    TObj::CRect all;
    for (const TObj::CRect& b : boxes)
        all |= b;
    return all;
}

// Any kind other than a separator or a barcode becomes a static text.
int elementTypeOfReference(int kind)
{
    switch (kind) {
    case TemplateGeneration::DK_SeparatorReference: return ET_Separator;
    case TemplateGeneration::DK_BarcodeReference: return ET_Barcode;
    default: return ET_StaticText;
    }
}

// The child of `root` named `name`; null when none.
ITemplateObject* childNamed(ITemplateObject* root, const TObj::CUnicodeString& name)
{
    ITemplateObjects* items = root->GetItems();
    for (int i = 0; items && i < items->GetCount(); i++)
        if (items->GetItem(i)->GetName() == name)
            return items->GetItem(i);
    return nullptr;
}

} // namespace

// Project and progress are held as plain pointers and must outlive the generator. The progress may
// be null, the project may not.
CTemplateGenerator::CTemplateGenerator(CEngineProject* project, IProgressCallback* progress, double flex)
    : m_project(project), m_progress(progress), m_flex(flex)
{
    TOBJ_PRESUME(project != nullptr);
}

// Reports the count before raising it, so the first call shows 0. The count is held at the total,
// and the total at 1 or more, so the callback never gets a zero total. When the callback asks to
// stop, the exception unwinds the whole run.
void CTemplateGenerator::step()
{
    if (m_progress && !m_progress->SetProgress(std::min(m_done++, m_total), std::max(1, m_total)))
        TObj::ThrowUserException();
}

// Fills m_pages and m_marks. Boxes and Contents of every mark have one entry per source page, in
// the order of m_pages, with an empty rectangle where the draft is not marked; the other methods
// rely on these shared indexes.
void CTemplateGenerator::readMarks(const std::vector<TObj::CPtr<IPageItem>>& pages)
{
    auto* drafts = dynamic_cast<CDraftSet*>(m_project->GetDraftSet());
    TOBJ_PRESUME(drafts != nullptr);
    // These two lists grow together, so layouts[p] and the later m_pages[p] speak of the same
    // page. Pages without any draft box are left out of both.
    std::vector<CPageDraftLayout*> layouts;
    std::vector<TObj::CPtr<IPageItem>> sources;
    for (const auto& item : pages) {
        CEnginePage* page = TrainingPageOf(item);
        CPageDraftLayout* layout = page ? page->DraftLayout() : nullptr;
        if (layout && !layout->IsEmpty()) {
            layouts.push_back(layout);
            sources.push_back(item);
        }
    }
    // References first, so that fields can be related to them.
    TObj::CArray<TObj::CPtr<CDraftElement>> all;
    for (auto* list : {drafts->GetReferenceDrafts(), drafts->GetFieldDrafts()})
        for (int i = 0; i < list->GetCount(); i++)
            all.Add(TObj::CPtr<CDraftElement>(dynamic_cast<CDraftElement*>(list->GetItem(i))));
    for (const auto& draft : all) {
        CDraftMarks marks;
        marks.Draft = draft;
        bool marked = false;
        for (CPageDraftLayout* layout : layouts) {
            CDraftBox* box = layout->BoxOf(draft);
            // A "not present" box adds no rectangle but is remembered, and makes the element
            // optional in place. A draft that has only such boxes is dropped below, as there is
            // nothing to learn from.
            marks.NotPresentSomewhere = marks.NotPresentSomewhere || (box && box->IsNotPresent());
            const TObj::CRect rect = box && !box->IsNotPresent() ? box->GetRegion()->GetBoundingRect() : TObj::CRect();
            marks.Boxes.push_back(rect);
            marked = marked || !rect.IsRectEmpty();
        }
        if (marked)
            m_marks.push_back(std::move(marks));
    }
    m_total = int(sources.size() + m_marks.size() * 2);
    for (const auto& item : sources) {
        step();
        m_pages.push_back(AnalysedPageOf(item.Ptr(), m_progress));
    }
    for (CDraftMarks& marks : m_marks)
        for (size_t p = 0; p < m_pages.size(); p++)
            marks.Contents.push_back(marks.Boxes[p].IsRectEmpty() ? TObj::CRect() : [&] {
                const TObj::CRect snapped = m_pages[p].Content->Snap(marks.Draft->GetKind(), marks.Boxes[p]);
                return snapped.IsRectEmpty() ? marks.Boxes[p] : snapped;
            }());
}

// Sets the final search area, in place of the narrow ones used in a field's trials, and records
// the element in the marks. Contents that reach from 200 to 500 across are searched from 50 to
// 650, cut off at the bounds of the first source page.
void CTemplateGenerator::place(CDraftMarks& marks, IElement* element)
{
    TObj::CRect area = unionOf(marks.Contents);
    area.InflateRect(SearchMargin, SearchMargin);
    SearchOnlyIn(element, area & m_pages.front().Content->Page());
    if (marks.NotPresentSomewhere)
        element->SetPurpose(EP_Optional);
    marks.Element = element;
}

// Creates the element of the draft's kind and learns its parameters from every page that marks it.
// Its name is provisional until build has made the fields.
void CTemplateGenerator::makeReference(CDraftMarks& marks, ICompoundElement* root)
{
    step();
    std::vector<Training::CObservation> seen;
    for (size_t p = 0; p < m_pages.size(); p++)
        if (!marks.Boxes[p].IsRectEmpty())
            seen.push_back(Training::Observe(*m_pages[p].Content, marks.Contents[p]));
    // Named after the fields (build): a label's text ("Date:") must not take the name the user
    // gave a field ("Date").
    IElement* element = root->CreateSubElement(elementTypeOfReference(marks.Draft->GetKind()), false, u"Reference", -1);
    Training::LearnParameters(element, seen, m_flex);
    place(marks, element);
}

// Tries the suggested types one after another and keeps the one that finds the draft on the most
// pages. A later type must find strictly more to replace an earlier one, so a tie goes to the
// earlier suggestion. When no type finds even one box, the mark keeps a null Element.
void CTemplateGenerator::makeField(CDraftMarks& marks, ICompoundElement* root)
{
    step();
    // Never empty, since readMarks keeps only drafts marked on at least one page; the calls of
    // front() below depend on that.
    std::vector<size_t> present;
    for (size_t p = 0; p < m_pages.size(); p++)
        if (!marks.Boxes[p].IsRectEmpty())
            present.push_back(p);
    std::vector<Training::CObservation> seen;
    for (size_t p : present)
        seen.push_back(Training::Observe(*m_pages[p].Content, marks.Contents[p]));
    // The types the first pages suggest, tried in their order on every box.
    std::vector<int> candidates;
    // Only the first page that yields any suggestion is used; later pages are asked just when the
    // earlier ones gave none.
    for (size_t k = 0; k < present.size() && candidates.empty(); k++)
        candidates = FoundElementTypes(m_pages[present[k]], marks.Boxes[present[k]], m_progress, m_flex);
    IElement* chosen = nullptr;
    int chosenFound = 0;
    for (int type : candidates) {
        IElement* element = root->CreateSubElement(type, false, u"Trial", -1);
        // The first marked page gives the basic setup, then the observations from all marked pages
        // shape the parameters.
        SetUpForContent(element, *m_pages[present.front()].Content, marks.Contents[present.front()], m_flex);
        Training::LearnParameters(element, seen, m_flex);
        int found = 0;
        for (size_t p : present) {
            // The trial searches only close to the marked spot, so that it tests whether the type
            // fits this content and not whether it can be told apart from the rest of the page.
            TObj::CRect area = marks.Contents[p] | marks.Boxes[p];
            area.InflateRect(15, 15);
            SearchOnlyIn(element, area);
            // A miss comes back from MatchAlone as an empty rectangle, so its overlap stays below
            // the limit.
            found += Training::Overlap(MatchAlone(m_scratch, element, m_pages[p], m_progress), marks.Contents[p]) >= FoundOverlap;
        }
        // At most one trial besides the best so far exists at a time; the loser is deleted at
        // once, so the scratch layout ends up with one element for the field.
        if (found > chosenFound) {
            if (chosen)
                asObject(chosen)->Delete();
            chosen = element;
            chosenFound = found;
        } else {
            asObject(element)->Delete();
        }
        // With 10 marked pages 9 finds are enough to stop, with 5 all 5 are needed (the limit is
        // 4.5). If no type gets there, the best one is still used.
        if (chosenFound >= AcceptedShare * double(present.size()))
            break;
    }
    if (!chosen)
        return;
    // Named once the trials are gone, so that the draft's name is free.
    asObject(chosen)->SetNameFromText(marks.Draft->GetName());
    place(marks, chosen);
    relate(marks);
}

// Compares the field with each finished reference on the pages that show both. A reference must
// share at least half of the source pages, rounded up: 3 of 5, 2 of 4. A field marked on fewer
// pages than that gets no relations.
void CTemplateGenerator::relate(CDraftMarks& field)
{
    struct CCandidate {
        const CDraftMarks* Reference;
        std::vector<Training::CBoxPair> Pairs;
        long Score;
    };
    std::vector<CCandidate> candidates;
    for (const CDraftMarks& ref : m_marks) {
        if (ref.Draft->GetKind() == TemplateGeneration::DK_Field || !ref.Element)
            continue;
        CCandidate c{&ref, {}, 0};
        long distance = 0;
        for (size_t p = 0; p < m_pages.size(); p++)
            if (!field.Contents[p].IsRectEmpty() && !ref.Contents[p].IsRectEmpty()) {
                c.Pairs.push_back({field.Contents[p], ref.Contents[p]});
                const TObj::CPoint a = field.Contents[p].CenterPoint(), b = ref.Contents[p].CenterPoint();
                distance += std::abs(a.x - b.x) + std::abs(a.y - b.y);
            }
        // A reference seen with the field on every page, moving least against it, and near.
        if (c.Pairs.size() < std::max<size_t>(1, (field.Contents.size() + 1) / 2))
            continue;
        // Lower is better. Spread weighs four times as much as the mean distance: a reference with
        // spread 5 at a mean distance of 300 scores 320 and beats one with spread 100 right beside
        // the field, at 400.
        c.Score = long(Training::Spread(c.Pairs)) * 4 + distance / long(c.Pairs.size());
        candidates.push_back(std::move(c));
    }
    // Stable, so that references with equal scores keep the order of the drafts and the same marks
    // give the same choice.
    std::stable_sort(candidates.begin(), candidates.end(), [](const CCandidate& a, const CCandidate& b) { return a.Score < b.Score; });
    IRelations* relations = field.Element->GetRelations();
    for (size_t k = 0; k < candidates.size() && k < 2; k++)
        for (const CRelation& r : Training::RelationsThatHold(CElementReference(asObject(candidates[k].Reference->Element)),
                 candidates[k].Pairs, m_flex))
            relations->InsertAt(relations->GetCount(), r);
}

// The order of the steps matters: relate needs the references' elements, so they are made before
// any field, and they take their own names last, when the fields have theirs.
bool CTemplateGenerator::build(const std::vector<TObj::CPtr<IPageItem>>& pages)
{
    readMarks(pages);
    if (m_pages.empty() || m_marks.empty())
        return false;
    m_scratch = TObj::CreateObject<ITemplate>(ON_Template);
    // The scratch layout takes the project's recognition parameters, so that trials run under the
    // same ones.
    if (ITemplate* layout = m_project->GetTemplate())
        m_scratch->SetPreRecognitionParams(layout->GetPreRecognitionParams());
    auto* root = dynamic_cast<ICompoundElement*>(m_scratch->GetAlternative(0));
    for (CDraftMarks& marks : m_marks)
        if (marks.Draft->GetKind() != TemplateGeneration::DK_Field)
            makeReference(marks, root);
    for (CDraftMarks& marks : m_marks)
        if (marks.Draft->GetKind() == TemplateGeneration::DK_Field)
            makeField(marks, root);
    for (CDraftMarks& marks : m_marks)
        if (marks.Draft->GetKind() != TemplateGeneration::DK_Field && marks.Element)
            asObject(marks.Element)->SetNameFromText(marks.Draft->GetName());
    return true;
}

// Everything that may fail on the marks comes first; the project's layout is not touched until the
// alternative is complete and has at least one element.
void CTemplateGenerator::Generate(const std::vector<TObj::CPtr<IPageItem>>& pages, int alternative)
{
    ITemplate* layout = m_project->GetTemplate();
    TOBJ_PRESUME(layout != nullptr);
    if (alternative < -1 || alternative >= layout->GetAlternativeCount())
        TObj::GenerateCheck(ERR_PRJ_NO_ALTERNATIVE, TObj::CUnicodeString::FromInt(alternative));
    if (!build(pages))
        TObj::GenerateCheck(ERR_PRJ_NO_DRAFT_MARKUP);
    if (std::none_of(m_marks.begin(), m_marks.end(), [](const CDraftMarks& m) { return m.Element != nullptr; }))
        TObj::GenerateCheck(ERR_PRJ_NOTHING_GENERATED);
    // Complete: now the project's layout takes it.
    auto* alternatives = dynamic_cast<ICompoundElement*>(layout);
    IElement* generated = alternatives->CopySubElement(dynamic_cast<IElement*>(m_scratch->GetAlternative(0)), alternative);
    // Read after the copy: with 3 alternatives and -1, the new one is the fourth and its index is
    // 3.
    const int index = alternative < 0 ? layout->GetAlternativeCount() - 1 : alternative;
    if (alternative >= 0) {
        // The copy was put in at the old one's place and pushed it one further. The old one is
        // deleted before its name is passed on, so that the name is free.
        ITemplateObject* old = layout->GetAlternative(alternative + 1);
        const TObj::CUnicodeString name = old->GetName();
        const TObj::CUnicodeString comment = dynamic_cast<IElement*>(old)->GetComment();
        old->Delete();
        asObject(generated)->SetName(name);
        generated->SetComment(comment);
    }
    auto* blocks = dynamic_cast<IBlocks*>(layout->GetBlocks());
    for (CDraftMarks& marks : m_marks) {
        if (!marks.Element)
            continue;
        // The marks still point into the scratch layout, so the element's counterpart in the copy
        // is looked up by name.
        ITemplateObject* element = childNamed(asObject(generated), asObject(marks.Element)->GetName());
        if (!element)
            continue;
        TObj::CArray<TObj::CUnicodeString>& keys = marks.Draft->GeneratedElements();
        // Paths that no longer lead to an object are dropped, from the back so that a deletion
        // does not shift those still to be checked.
        for (int k = keys.Size() - 1; k >= 0; k--)
            if (!m_project->FindLayoutObject(keys[k]))
                keys.DeleteAt(k);
        keys.Add(CPageLayout::ObjectPath(element));
        // A text block that takes the field's value: the one of its name when generation made
        // it before, else a new one.
        if (blocks && marks.Draft->GetKind() == TemplateGeneration::DK_Field) {
            auto* block = dynamic_cast<IBlock*>(childNamed(layout->GetBlocks(), element->GetName()));
            // A block of that name but of another type is left alone, and a text block is made
            // beside it.
            if (!block || block->GetBlockType() != BT_Text) {
                block = blocks->CreateBlock(BT_Text, false, -1);
                dynamic_cast<ITemplateObject*>(block)->SetNameFromText(element->GetName());
            }
            // The source is set for this alternative only; a block found again keeps its sources
            // for the others.
            if (IBlockAlternativeSource* source = block->GetAlternativeSource(index)) {
                source->SetSourceElement(CElementReference(element));
                source->SetSourceElementUsed(true);
            }
        }
    }
    dynamic_cast<CDraftSet*>(m_project->GetDraftSet())->SetModified();
}

// Builds the alternative from the training pages and matches each page against it in the scratch
// layout, without changing the project's layout.
void CTemplateGenerator::Predict(const std::vector<TObj::CPtr<IPageItem>>& pages, const std::vector<TObj::CPtr<IPageItem>>& trainingPages,
    bool replaceBoxes)
{
    if (!build(trainingPages))
        TObj::GenerateCheck(ERR_PRJ_NO_DRAFT_MARKUP);
    // build has set the total for its own work; the pages to mark are added to it.
    m_total += int(pages.size());
    TObj::CPtr<ILayoutMatcher> matcher = TObj::CreateObject<ILayoutMatcher>(ON_LayoutMatcher);
    matcher->SetBaseFolder(m_project->GetProjectFolder());
    for (const auto& item : pages) {
        step();
        const CAnalysedPage page = AnalysedPageOf(item.Ptr(), m_progress);
        std::vector<CMatchPage> match(1);
        match[0].Item = item;
        match[0].PageNumber = item->GetPageNumber();
        match[0].Analysis = page.Content->Analysis();
        std::vector<CMatchedPage> results;
        matcher->Match(match, m_scratch, 0, nullptr, nullptr, m_progress, results);
        CEnginePage* enginePage = TrainingPageOf(item);
        CPageDraftLayout* drafts = enginePage ? enginePage->DraftLayout() : nullptr;
        if (!drafts || results.empty())
            continue;
        for (const CDraftMarks& marks : m_marks) {
            // A "not present" box counts as a box here, so without replaceBoxes that mark stays as
            // well. A draft that is not found leaves the page as it was.
            if (!marks.Element || (!replaceBoxes && drafts->BoxOf(marks.Draft)))
                continue;
            for (const CMatchedLayoutBox& box : results.front().Boxes)
                if (box.Object.Ptr() == asObject(marks.Element) && !box.Block) {
                    TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
                    // The matcher gives its boxes in image pixels, while draft boxes are kept in
                    // dots. Only the first box found for the element is taken.
                    region->SetRect(ImageToDots(*page.Item, box.Box));
                    drafts->AddBox(region, marks.Draft);
                    break;
                }
        }
    }
}

} // namespace MorvathStudio
