/*
 * Answers questions about rectangles on a page and teaches elements from boxes already marked on
 * pages. The rectangle methods put the rectangle in order, get the page's analysis and pass the
 * question to it. The learning methods sort the pages, collect the marked boxes through MarkedBox
 * and hand them to the Training functions, while generation and prediction go to a
 * CTemplateGenerator made for the call. The flex value and the progress callback are shared by
 * these paths, and a stop asked through the callback leaves the running method by an exception.
 */
#include "CTemplateAdjuster.h"

#include <algorithm>

#include "CEngineBatch.h"
#include "CEnginePage.h"
#include "CEngineProject.h"
#include "ElementLearning.h"
#include "ElementTypeSuggestion.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "ProjectErrors.h"
#include "RelationLearning.h"
#include "TemplateGeneration/IDraft.h"
#include "TemplateGenerator.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// Room left around what an adjusted element was fitted to, in dots (about 5 mm).
constexpr int AdjustMargin = 60;

// Takes the rectangle by value, so the caller's own stays as it was given.
TObj::CRect normalized(TObj::CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

} // namespace

// A missing page, layout or box list gives the empty rectangle, which callers take as "not marked
// here". The first usable box wins: one marked not present or without a region is passed over and
// the search goes on.
TObj::CRect MarkedBox(IPageItem* item, const ITemplateObject* object)
{
    auto* engineItem = dynamic_cast<CEnginePageItem*>(item);
    IPage* page = TrainingPageOf(item);
    IPageLayout* layout = page ? page->GetReferenceLayout() : nullptr;
    IBoxes* boxes = layout ? layout->GetElementBoxes() : nullptr;
    for (int i = 0; boxes && engineItem && i < boxes->GetSize(); i++) {
        IBox* box = boxes->GetAt(i);
        // Box regions are kept in image coordinates, while the analysis and the learning work in
        // dots.
        if (box && box->GetTemplateObject() == object && !box->IsNotPresent() && box->GetRegion())
            return ImageToDots(*engineItem, box->GetRegion()->GetBoundingRect());
    }
    return {};
}

void CTemplateAdjuster::SetParamsAdjustmentFlex(double flex)
{
    // Values outside the range are pulled to its nearer end: 1.7 becomes 1.0 and -0.3 becomes 0.0.
    m_flex = std::clamp(flex, 0.0, 1.0);
}

std::vector<TObj::CPtr<IPageItem>> CTemplateAdjuster::inOrder(const TemplateGeneration::CPageItems& pages)
{
    std::vector<TObj::CPtr<IPageItem>> items;
    // Null, deleted and repeated items are dropped, so that a page given twice does not count
    // twice in what is learned.
    for (const auto& item : pages)
        if (item && !item->IsDeleted() && std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    // Stable, so pages with equal numbers keep the order in which they were given. Pages 3, 1 and
    // 3 again (the same item) come out as 1, 3.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->GetPageNumber() < b->GetPageNumber(); });
    return items;
}

void CTemplateAdjuster::step(int done, int total) const
{
    // Without a callback this does nothing. A false answer means stop, and the throw abandons the
    // caller's work at that point, so what a caller has already written to its output stays.
    if (m_progress && !m_progress->SetProgress(done, total))
        TObj::ThrowUserException();
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Parameters and relations from the reference layouts of pages

void CTemplateAdjuster::TrainElementParameters(TObj::CPtr<IElement>& trained, IElement* element, const TemplateGeneration::CPageItems& pages)
{
    TOBJ_PRESUME(element != nullptr);
    auto* object = dynamic_cast<ITemplateObject*>(element);
    const std::vector<TObj::CPtr<IPageItem>> items = inOrder(pages);
    // These two lists grow together: entry i of one belongs to entry i of the other. A page
    // without a mark is skipped before its analysis and enters neither.
    std::vector<CAnalysedPage> analysed;
    std::vector<TObj::CRect> boxes;
    for (size_t i = 0; i < items.size(); i++) {
        step(int(i), int(items.size()));
        const TObj::CRect box = MarkedBox(items[i], object);
        if (box.IsRectEmpty())
            continue;
        analysed.push_back(AnalysedPageOf(items[i].Ptr(), m_progress));
        boxes.push_back(box);
    }
    std::vector<Training::CObservation> seen;
    for (size_t i = 0; i < analysed.size(); i++)
        seen.push_back(Training::Observe(*analysed[i].Content, boxes[i]));
    // The copy lives in a layout of its own: nothing of the user's layout changes.
    TObj::CPtr<ITemplate> scratch = TObj::CreateObject<ITemplate>(ON_Template);
    // The copy needs a parent, so it goes under the root of the scratch template's first
    // alternative.
    auto* root = dynamic_cast<ICompoundElement*>(scratch->GetAlternative(0));
    TObj::CPtr<IElement> copy = root->CopySubElement(element, -1);
    Training::LearnParameters(copy, seen, m_flex);
    step(int(items.size()), int(items.size()));
    // Assigned last, after the final progress call, so a stop or an error leaves the caller's
    // pointer as it was.
    trained = copy;
}

void CTemplateAdjuster::CreateElementRelations(IElement* element, const TObj::CArray<TObj::CPtr<ITemplateObject>>& references,
    const TemplateGeneration::CPageItems& pages, TObj::CArray<CRelation>& relations)
{
    TOBJ_PRESUME(element != nullptr);
    // Emptied before any work, so a stop part of the way leaves the relations of the references
    // done so far.
    relations.DeleteAll();
    auto* object = dynamic_cast<ITemplateObject*>(element);
    const std::vector<TObj::CPtr<IPageItem>> items = inOrder(pages);
    for (int r = 0; r < references.Size(); r++) {
        step(r, references.Size());
        ITemplateObject* reference = references[r];
        // Null entries are skipped, and so is the element itself, which cannot be placed relative
        // to itself.
        if (!reference || reference == object)
            continue;
        std::vector<Training::CBoxPair> pairs;
        for (const auto& item : items) {
            const TObj::CRect e = MarkedBox(item, object), ref = MarkedBox(item, reference);
            // A page counts only when it marks both boxes. With the element marked on four pages
            // and the reference on three of those, there are three pairs.
            if (!e.IsRectEmpty() && !ref.IsRectEmpty())
                pairs.push_back({e, ref});
        }
        relations.Add(Training::RelationsThatHold(CElementReference(reference), pairs, m_flex));
    }
    step(references.Size(), references.Size());
}

void CTemplateAdjuster::CorrectElementRelations(IElement* element, const TemplateGeneration::CPageItems& pages, TObj::CArray<CRelation>& relations)
{
    TOBJ_PRESUME(element != nullptr);
    auto* object = dynamic_cast<ITemplateObject*>(element);
    const std::vector<TObj::CPtr<IPageItem>> items = inOrder(pages);
    for (int r = 0; r < relations.Size(); r++) {
        step(r, relations.Size());
        // A reference into the caller's array: the offset is changed in place, and the relation's
        // type, part and reference element stay.
        CRelation& relation = relations[r];
        ITemplateObject* reference = relation.Reference.Element;
        std::vector<Training::CBoxPair> pairs;
        for (const auto& item : items) {
            // A relation without a reference element gets an empty rectangle here, hence no pairs,
            // and so keeps its offset.
            const TObj::CRect e = MarkedBox(item, object), ref = reference ? MarkedBox(item, reference) : TObj::CRect();
            if (!e.IsRectEmpty() && !ref.IsRectEmpty())
                pairs.push_back({e, ref});
        }
        // A relation no page measures keeps its offset.
        if (!pairs.empty())
            relation.Offset = Training::OffsetThatHolds(relation.Type, relation.Part, pairs, m_flex);
    }
    step(relations.Size(), relations.Size());
}

void CTemplateAdjuster::AdjustElement(IElement* element, IPage* page, const Image::IRegion* region)
{
    // The region must be in dots: it is compared with the page analysis as it is, and the fitted
    // result is converted to image coordinates only at the end.
    TOBJ_PRESUME(element != nullptr && page != nullptr && region != nullptr);
    const TObj::CRect rect = normalized(region->GetBoundingRect());
    const CAnalysedPage analysed = AnalysedPageOf(page, m_progress);
    const Training::CObservation seen = Training::Observe(*analysed.Content, rect);
    SetUpForContent(element, *analysed.Content, rect, m_flex);
    // Where the observation found no content, the rectangle given by the caller stands in for it.
    const TObj::CRect fitted = seen.Content.IsRectEmpty() ? rect : seen.Content;
    TObj::CRect area = fitted;
    area.InflateRect(AdjustMargin, AdjustMargin);
    // The margin widens each side and the page bounds cut off the excess: on a page starting at 0,
    // a fitted span of 30 to 400 grows to -30 to 460 and is searched from 0 to 460.
    SearchOnlyIn(element, area & analysed.Content->Page());
    // The element's box on the page: where it was fitted, in place of any it had.
    IPageLayout* layout = page->GetReferenceLayout();
    auto* boxes = layout ? dynamic_cast<ITemplateObjectBoxes*>(layout->GetElementBoxes()) : nullptr;
    // The element is already set up at this point; without an editable box list only the recording
    // of its box is left out.
    if (!boxes)
        return;
    auto* object = dynamic_cast<ITemplateObject*>(element);
    // Runs backwards because a removal shifts the later boxes down. With matches at 1 and 2, going
    // forwards would remove 1, move 2 into its place and step past it.
    for (int i = layout->GetElementBoxes()->GetSize() - 1; i >= 0; i--)
        if (layout->GetElementBoxes()->GetAt(i)->GetTemplateObject() == object)
            boxes->RemoveBox(i);
    TObj::CPtr<Image::IRegion> box = TObj::CreateObject<Image::IRegion>(ON_Region);
    // Stores the fitted rectangle without the search margin, in the image coordinates that
    // MarkedBox converts back from.
    box->SetRect(DotsToImage(*analysed.Item, fitted));
    boxes->AddBox(object, box, {}, 0);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Generation and prediction from drafts

void CTemplateAdjuster::GenerateTemplate(const TemplateGeneration::CPageItems& pages, int alternative)
{
    // Generation and prediction need the project, so they may not be called after Detach. The
    // generator is made anew for each call and takes the flex and callback set at that time.
    TOBJ_PRESUME(m_project != nullptr);
    CTemplateGenerator generator(m_project, m_progress, m_flex);
    generator.Generate(inOrder(pages), alternative);
}

void CTemplateAdjuster::PredictTemplate(const TemplateGeneration::CPageItems& pages, const TemplateGeneration::CPageItems& trainingPages,
    bool replaceBoxes)
{
    TOBJ_PRESUME(m_project != nullptr);
    CTemplateGenerator generator(m_project, m_progress, m_flex);
    // Both lists are cleaned and sorted separately; a page may appear in both.
    generator.Predict(inOrder(pages), inOrder(trainingPages), replaceBoxes);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Reading a rectangle of a page

void CTemplateAdjuster::CalculateElementLocation(TObj::CRect& location, int draftKind, IPage* page, const TObj::CRect& rect)
{
    // The kinds form one range, both ends included; a value outside it breaks the precondition.
    TOBJ_PRESUME(draftKind >= TemplateGeneration::DK_Field && draftKind <= TemplateGeneration::DK_BarcodeReference);
    location = AnalysedPageOf(page, m_progress).Content->Snap(draftKind, normalized(rect));
}

void CTemplateAdjuster::FitRectangle(TObj::CRect& fitted, IPage* page, const TObj::CRect& rect)
{
    // The rectangle is copied before the result is assigned, so the same object may serve as input
    // and output.
    fitted = AnalysedPageOf(page, m_progress).Content->Fit(normalized(rect));
}

int CTemplateAdjuster::SuggestReferenceKind(IPage* page, const TObj::CRect& rect)
{
    return AnalysedPageOf(page, m_progress).Content->ReferenceKindAt(normalized(rect));
}

void CTemplateAdjuster::GetTextInRectangle(TObj::CUnicodeString& text, const TObj::CRect& rect, IPage* page)
{
    text = AnalysedPageOf(page, m_progress).Content->TextIn(normalized(rect));
}

void CTemplateAdjuster::SuggestElementTypes(const TObj::CRect& rect, IPage* page, TObj::CArray<int>& elementTypes)
{
    // Cleared before the analysis, so a stop there leaves an empty list and not the types of an
    // earlier call.
    elementTypes.DeleteAll();
    for (int type : FoundElementTypes(AnalysedPageOf(page, m_progress), normalized(rect), m_progress, m_flex))
        elementTypes.Add(type);
}

void CTemplateAdjuster::SuggestFieldName(TObj::CUnicodeString& name, const TObj::CRect& rect, IPage* page)
{
    const CAnalysedPage analysed = AnalysedPageOf(page, m_progress);
    name = Training::NameFromLabel(analysed.Content->LabelOf(normalized(rect)));
    // The label near the rectangle is preferred. Only when it yields no name are the element types
    // looked for, on the same analysis, and the name taken from the kind of value found.
    if (name.IsEmpty())
        name = NameOfValueKind(FoundElementTypes(analysed, normalized(rect), m_progress, m_flex));
}

} // namespace MorvathStudio
