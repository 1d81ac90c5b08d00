// Training from markup: draft boxes kept with pages, parameters and relations learnt from the
// reference boxes of pages, an element adjusted to a region, and layout alternatives generated
// from drafts and used to predict drafts on pages not marked. The invoices go through the real
// page analysis and matcher.
#include <map>

#include "CDraftSet.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/Types.h"
#include "SearchAreaGeometry.h"
#include "TemplateGeneration/IDraft.h"
#include "TemplateGeneration/ITemplateAdjuster.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"

#include "TrainingTestSupport.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace TemplateGeneration;
using namespace TrainingTest;
using TObj::CPtr;
using TObj::CRect;

namespace {

// Puts one box for object into the page's reference layout, the markup that training learns from.
// The rectangle must be in pixels of the page image, so callers convert truth boxes with Pixels
// first. Draft boxes, in contrast, are given unconverted in page units, and on a 200 dpi page the
// two differ.
void markReference(IPage* page, ITemplateObject* object, const CRect& imagePixels)
{
    auto* boxes = dynamic_cast<ITemplateObjectBoxes*>(page->GetReferenceLayout()->GetElementBoxes());
    boxes->AddBox(object, RegionOf(imagePixels), {}, 0);
}

// Looks through the page's field boxes, then its reference boxes, for the one that belongs to
// draft. There are three outcomes: the bounding rectangle of a marked box, (-1, -1, -1, -1) when
// the draft is marked as not present, and an empty rectangle when the page has no box for it.
// Tests rely on telling the last two apart.
CRect draftBoxOf(IPage* page, IDraftElement* draft)
{
    // A draft's box is in one of two lists depending on its kind, so both are searched and the
    // caller need not know the kind.
    for (IBoxes* boxes : {page->GetDraftLayout()->GetFieldBoxes(), page->GetDraftLayout()->GetReferenceBoxes()})
        for (int i = 0; i < boxes->GetSize(); i++)
            if (dynamic_cast<TemplateGeneration::IBox*>(boxes->GetAt(i))->GetDraftElement() == draft)
                return boxes->GetAt(i)->IsNotPresent() ? CRect(-1, -1, -1, -1) : boxes->GetAt(i)->GetRegion()->GetBoundingRect();
    return {};
}

// Collects the names in list order as UTF-8, which gives tests a plain copy to count or compare.
std::vector<std::string> names(IDraftElements* list)
{
    std::vector<std::string> all;
    for (int i = 0; i < list->GetCount(); i++)
        all.push_back(list->GetItem(i)->GetName().ToUtf8());
    return all;
}

// The fields and references a user would mark on an invoice, from the truth.
struct CDraftSpec {
    // Becomes the draft's initial name, and the generation test later looks for generated elements
    // under this same name.
    const char* Name;
    // DK_Field makes a field draft; any other value is passed on as the kind of reference.
    int Kind;
    // Finds the true box on a given page, in page units. It is worked out for each page anew
    // because the same item sits elsewhere on another invoice.
    CRect (*Where)(const PageGen::CSamplePage&);
};
// The order is part of the contract: markDrafts returns its drafts in this order and the tests
// index both together. Entries 0 to 2 are references and 3 to 6 are fields, so drafts[3] is
// InvoiceNumber and drafts[6] is Total. An entry added or moved shifts those indices, and a new
// field also changes the expected count of four.
const CDraftSpec InvoiceDrafts[] = {
    {"NumberLabel", DK_StaticTextReference, [](const PageGen::CSamplePage& p) { return WordsBox(p, {"Invoice", "No:"}); }},
    {"TotalLabel", DK_StaticTextReference, [](const PageGen::CSamplePage& p) { return WordsBox(p, {"Total", "due:"}); }},
    {"HeadRule", DK_SeparatorReference, [](const PageGen::CSamplePage& p) { return FirstOf(p, PageGen::TItemKind::Separator); }},
    {"InvoiceNumber", DK_Field, [](const PageGen::CSamplePage& p) { return FieldBox(p, "InvoiceNumber"); }},
    {"InvoiceDate", DK_Field, [](const PageGen::CSamplePage& p) { return FieldBox(p, "InvoiceDate"); }},
    {"CustomerId", DK_Field, [](const PageGen::CSamplePage& p) { return FieldBox(p, "CustomerId"); }},
    {"Total", DK_Field, [](const PageGen::CSamplePage& p) { return FieldBox(p, "Total"); }},
};

// Makes the drafts and marks them on the first `marked` pages, boxes grown as a user draws them.
std::vector<IDraftElement*> markDrafts(CInvoiceProject& p, int marked)
{
    // Holds the drafts at the same positions as their entries in InvoiceDrafts, so drafts[d] and
    // InvoiceDrafts[d] speak of the same item.
    std::vector<IDraftElement*> drafts;
    IDraftSet* set = p.Project->GetDraftSet();
    for (const CDraftSpec& spec : InvoiceDrafts) {
        // Fields and references are made by different calls and end up in separate lists of the
        // set; only the reference call needs the kind.
        IDraftElement* draft = spec.Kind == DK_Field ? set->CreateFieldDraft() : set->CreateReferenceDraft(spec.Kind);
        draft->SetInitialName(TObj::CUnicodeString::FromUtf8(spec.Name));
        drafts.push_back(draft);
        // Only pages 0 to marked - 1 get boxes. With marked = 3 on five invoices, pages 3 and 4
        // stay without markup and can serve as unseen pages.
        for (int k = 0; k < marked; k++)
            p.Page(k)->GetDraftLayout()->AddBox(RegionOf(Grown(spec.Where(p.Pages[k]), 12)), draft);
    }
    return drafts;
}

} // namespace

// Follows draft markup through its whole life: boxes are added, replaced and marked not present,
// the batch is asked which pages count as marked, and the project is saved and reopened twice to
// show that both the boxes and their removal last.
TEST(DraftBoxes, KeptWithThePageAndCountedAsMarkup)
{
    CInvoiceProject p({{0, 0, 200, 0, 0}, {1, 0, 200, 0, 0}, {2, 0, 200, 0, 0}});
    IDraftSet* set = p.Project->GetDraftSet();
    // Made first, so it is item 0 of the field drafts, which is how it is found again after the
    // project is reopened.
    IDraftElement* number = set->CreateFieldDraft();
    IDraftElement* label = set->CreateReferenceDraft(DK_StaticTextReference);
    // Never marked on any page. Once the first field draft is deleted below, this one remains as
    // item 0 of the list, so the last query still has a draft to ask about.
    IDraftElement* unused = set->CreateFieldDraft();
    // Names stay unique across both lists, so that a draft is found by its name alone.
    number->SetInitialName(u"Number");
    label->SetInitialName(u"number");
    // The clash is found without regard to case: "number" meets the existing "Number", so a 1 is
    // appended while the spelling given is kept.
    EXPECT_EQ(label->GetName().ToUtf8(), "number1");
    // Page 1 marks both, page 2 marks the number not present, page 3 nothing.
    p.Page(0)->GetDraftLayout()->AddBox(RegionOf(CRect(10, 10, 200, 60)), number);
    p.Page(0)->GetDraftLayout()->AddBox(RegionOf(CRect(300, 10, 400, 60)), number);   // replaces the first
    p.Page(0)->GetDraftLayout()->AddBox(RegionOf(CRect(10, 100, 200, 160)), label);
    // Saying that a field is absent is markup too: it is stored with the page and makes the page
    // count as a source below.
    p.Page(1)->GetDraftLayout()->AddNotPresentBox(number);
    // Two boxes were added for the same draft, yet one remains, since a page holds a single box
    // for a draft.
    EXPECT_EQ(p.Page(0)->GetDraftLayout()->GetFieldBoxes()->GetSize(), 1);
    TObj::CArray<CPtr<IDraftElement>> both;
    both.Add(CPtr<IDraftElement>(number));
    both.Add(CPtr<IDraftElement>(label));
    CPageItems marked, sources;
    // The two lists answer different questions. Page 1 has boxes for both drafts and is in each
    // list. Page 2 has only a not-present mark for one of them, so it is missing from the first
    // list but is still a source. Page 3 is in neither.
    p.Project->GetBatch()->GetPagesMarkedWithDrafts(both, marked, sources);
    ASSERT_EQ(marked.Size(), 1);
    // Page numbers count from 1 while p.Page counts from 0, so page number 1 is p.Page(0).
    EXPECT_EQ(marked[0]->GetPageNumber(), 1);
    ASSERT_EQ(sources.Size(), 2);
    EXPECT_EQ(sources[1]->GetPageNumber(), 2);
    EXPECT_TRUE(p.Project->IsModified());

    // The path is taken while the project is open, because it is needed to open the same project
    // again after Close.
    const TObj::CUnicodeString path = p.Project->GetFilePath();
    p.Project->Save();
    p.Project->Close(0);
    TObj::CArray<CPtr<IError>> errors;
    p.Project->Open(path, errors);
    // The draft set, drafts and pages are fetched again from the reopened project, as the earlier
    // pointers belong to what was closed. Position is enough to find them: each draft was the
    // first made in its list.
    set = p.Project->GetDraftSet();
    number = set->GetFieldDrafts()->GetItem(0);
    label = set->GetReferenceDrafts()->GetItem(0);
    IPage* first = p.Project->GetBatch()->GetPageItems()->GetItem(0)->GetPage();
    IPage* second = p.Project->GetBatch()->GetPageItems()->GetItem(1)->GetPage();
    // The second rectangle given for the number comes back, so the replaced one was not saved
    // beside it.
    EXPECT_EQ(draftBoxOf(first, number), CRect(300, 10, 400, 60));
    EXPECT_EQ(draftBoxOf(first, label), CRect(10, 100, 200, 160));
    // The not-present mark survives saving as a mark of its own and does not turn into a missing
    // box, which would give an empty rectangle here.
    EXPECT_EQ(draftBoxOf(second, number), CRect(-1, -1, -1, -1));
    // A removed box and a deleted draft's box are gone; the last box gone, the page is no source.
    dynamic_cast<TemplateGeneration::IBox*>(first->GetDraftLayout()->GetReferenceBoxes()->GetAt(0))->Remove();
    // Deleting the draft has to take its box on page 1 along. Nothing removes that box directly,
    // and the check for it comes only after another save and reopen.
    set->GetFieldDrafts()->GetItem(0)->Delete();
    p.Project->Save();
    p.Project->Close(0);
    p.Project->Open(path, errors);
    EXPECT_EQ(p.Project->GetBatch()->GetPageItems()->GetItem(0)->GetPage()->GetDraftLayout()->GetFieldBoxes()->GetSize(), 0);
    TObj::CArray<CPtr<IDraftElement>> rest;
    rest.Add(CPtr<IDraftElement>(p.Project->GetDraftSet()->GetFieldDrafts()->GetItem(0)));
    // The call has to refill its output lists and not append to them: sources still holds two
    // pages from the first query, and 0 is expected now.
    p.Project->GetBatch()->GetPagesMarkedWithDrafts(rest, marked, sources);
    EXPECT_EQ(sources.Size(), 0);
    (void)unused;
}

// Writes a draft set by hand in the version 1 layout, loads it with CDraftSet and checks the ids
// given on loading. The order of the writes is the format itself, so it must stay as it is even
// when the current format changes.
TEST(DraftBoxes, DraftsOfTheFirstFormatGetIdsInOrder)
{
    // As projects saved before drafts had ids keep them: version 1, then per list kind and name.
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        archive.SerializeVersion(1);
        // The number of field drafts comes first and must agree with the two names written in the
        // loop, or the reader would take the following values for something else.
        archive.WriteSmallValue(2);
        for (const char16_t* name : {u"Total", u"Date"}) {
            archive.WriteSmallValue(DK_Field);
            archive.WriteString(name);
        }
        // The second list has the same layout, a count and then kind and name for each draft. Here
        // it holds a single reference.
        archive.WriteSmallValue(1);
        archive.WriteSmallValue(DK_BarcodeReference);
        archive.WriteString(u"Code");
        // Closing ends the writing, so that all values are in the memory file before its bytes are
        // read below.
        archive.Close();
    }
    TObj::CPtr<CDraftSet> set(new CDraftSet);
    // Loading goes through a second file over the stored bytes, so reading begins at their start
    // and not where writing ended.
    TObj::CMemoryFile stored(memory.Data().data(), int64_t(memory.Data().size()));
    TObj::CArchive archive(stored, TObj::CArchive::Load);
    set->Load(archive);
    // The numbering runs on from the fields into the references: Total gets 1, Date 2 and Code 3.
    // Id 3 is tested for null first because it is dereferenced below.
    ASSERT_NE(set->FindById(3), nullptr);
    EXPECT_EQ(set->FindById(1)->GetName().ToUtf8(), "Total");
    EXPECT_EQ(set->FindById(3)->GetName().ToUtf8(), "Code");
    // New drafts never take an id already given.
    EXPECT_EQ(dynamic_cast<CDraftElement*>(set->CreateFieldDraft())->Id(), 4);
}

// Marks a number and its label on three invoices, then checks what is learnt from the marks: the
// parameters of each element and the relations that place the number by its label. The pages
// differ in resolution and skew, so a result has to hold for all of them and not fit just one.
TEST(Training, ParametersAndRelationsFromReferenceBoxes)
{
    CInvoiceProject p({{0, 0, 300, 0.3, 0.2}, {1, 0, 200, -0.6, 0.2}, {2, 0, 300, 0.8, 0.2}});
    ITemplate* layout = p.Project->GetTemplate();
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* number = root->CreateSubElement(ET_LetterChain, false, u"Number", -1);
    IElement* label = root->CreateSubElement(ET_StaticText, false, u"Label", -1);
    for (int k = 0; k < 3; k++) {
        // Reference boxes are stored in image pixels, hence the conversion; the relation checks
        // further down use the same truth boxes unconverted, in page units.
        markReference(p.Page(k), dynamic_cast<ITemplateObject*>(number), Pixels(p.Pages[k], FieldBox(p.Pages[k], "InvoiceNumber")));
        markReference(p.Page(k), dynamic_cast<ITemplateObject*>(label), Pixels(p.Pages[k], WordsBox(p.Pages[k], {"Invoice", "No:"})));
    }
    ITemplateAdjuster* adjuster = p.Project->GetTemplateAdjuster();
    CPtr<IElement> trained;
    // The result is a new element handed back through trained. The element passed in serves as the
    // pattern and must stay as it was, which the checks below confirm.
    adjuster->TrainElementParameters(trained, number, p.Items);
    ASSERT_TRUE(trained);
    EXPECT_EQ(trained->GetElementType(), ET_LetterChain);
    EXPECT_FALSE(trained.Ptr() == number);
    auto* chain = dynamic_cast<ILetterChainElement*>(trained.Ptr());
    // "INV-20260" and the like: nine characters, one word, capitals and digits.
    EXPECT_LE(chain->GetChainLength().B, 9);
    // Together with the check before it, this puts nine inside the inner range B to C of the fuzzy
    // interval. The range may be wider than the samples but must not leave out their length.
    EXPECT_GE(chain->GetChainLength().C, 9);
    EXPECT_EQ(chain->GetWordsCount().C, 1);
    EXPECT_GE(chain->GetAlphabetParts()->GetCount(), 2);
    // The element itself is untouched.
    EXPECT_EQ(dynamic_cast<ILetterChainElement*>(number)->GetChainLength(), (CFuzzyInterval{1, 1, 30, 40}));
    // Reuses trained, whose chain element is replaced by a static text element, so chain must not
    // be used after this call.
    adjuster->TrainElementParameters(trained, label, p.Items);
    TObj::CUnicodeString text;
    dynamic_cast<IStaticTextElement*>(trained.Ptr())->GetText(text);
    EXPECT_EQ(text.ToUtf8(), "Invoice No:");

    // Four relations to the label, each holding on every page for the number's whole box.
    TObj::CArray<CPtr<ITemplateObject>> references;
    references.Add(CPtr<ITemplateObject>(dynamic_cast<ITemplateObject*>(label)));
    TObj::CArray<CRelation> relations;
    adjuster->CreateElementRelations(number, references, p.Items, relations);
    ASSERT_EQ(relations.Size(), 4);
    // Tells whether relation r allows the number's true box on page k. RelationRect gives the part
    // of a 2480 by 3508 page the relation leaves open. Intersecting that with the box returns the
    // box unchanged only when it lies wholly inside.
    auto holds = [&](const CRelation& r, int k) {
        const CRect e = FieldBox(p.Pages[k], "InvoiceNumber"), ref = WordsBox(p.Pages[k], {"Invoice", "No:"});
        const CRect allowed = RelationRect(CRect(0, 0, 2480, 3508), ref, r.Type, r.Part, r.Offset);
        return (allowed & e) == e;
    };
    for (const CRelation& r : relations)
        for (int k = 0; k < 3; k++)
            EXPECT_TRUE(holds(r, k)) << "type " << r.Type << " part " << r.Part << " offset " << r.Offset << " page " << k;
    // The number is printed to the right of its label, so this relation is expected first; the
    // order of the result is therefore part of what is tested.
    EXPECT_EQ(relations[0].Type, RT_RightOf);
    EXPECT_EQ(relations[0].Part, RP_Right);
    // Corrected offsets: only the offsets change, records and order kept.
    TObj::CArray<CRelation> corrected = relations;
    // 5000 is more than the page's height of 3508, so a learnt offset cannot equal it by chance
    // and one left uncorrected would show.
    for (CRelation& r : corrected)
        r.Offset = 5000;
    // No list of references is passed, since each record already names its own; the offsets are
    // worked out again from the marked pages and should equal those first created.
    adjuster->CorrectElementRelations(number, p.Items, corrected);
    for (int i = 0; i < corrected.Size(); i++) {
        EXPECT_EQ(corrected[i].Type, relations[i].Type);
        EXPECT_EQ(corrected[i].Part, relations[i].Part);
        EXPECT_TRUE(corrected[i].Reference.Element == relations[i].Reference.Element);
        EXPECT_EQ(corrected[i].Offset, relations[i].Offset);
    }
}

// Adjusts a static text element to a region drawn loosely around a label and checks its three
// effects: the text is read from the page, an absolute search area is set, and a reference box is
// added to the page.
TEST(Training, AdjustsAnElementToARegion)
{
    CInvoiceProject p({{3, 0, 300, 0, 0.2}});
    auto* root = dynamic_cast<ICompoundElement*>(p.Project->GetTemplate()->GetAlternative(0));
    IElement* total = root->CreateSubElement(ET_StaticText, false, u"TotalLabel", -1);
    const CRect label = WordsBox(p.Pages[0], {"Total", "due:"});
    // Unlike TrainElementParameters, this changes the element it is given. The region is in page
    // units and 25 wider than the label, so the text must come from the words inside it.
    p.Project->GetTemplateAdjuster()->AdjustElement(total, p.Page(0), RegionOf(Grown(label, 25)));
    TObj::CUnicodeString text;
    dynamic_cast<IStaticTextElement*>(total)->GetText(text);
    EXPECT_EQ(text.ToUtf8(), "Total due:");
    ASSERT_TRUE(total->GetUseAbsoluteSearchArea());
    const CRect area = total->GetAbsoluteSearchAreas()->GetAt(0)->Rects[0];
    // The area may be larger than the label but has to contain it, otherwise the search would miss
    // the very text it was made from.
    EXPECT_EQ(area & label, label);
    IBoxes* boxes = p.Page(0)->GetReferenceLayout()->GetElementBoxes();
    ASSERT_EQ(boxes->GetSize(), 1);
    // The reference box is in image pixels, so the truth is converted before the overlap is
    // measured. It has to fit the printed words closely, not the looser region drawn.
    EXPECT_GE(IoU(boxes->GetAt(0)->GetRegion()->GetBoundingRect(), Pixels(p.Pages[0], label)), 0.8);
}

// Runs the whole course: drafts are marked on three invoices, an alternative is generated from
// them, matched on two pages it has not seen, regenerated in place and finally used to predict
// drafts on those pages. The steps build on each other, so their order matters.
TEST(Generation, FromDraftsFindsTheFieldsOnUnseenPagesAndPredictsDrafts)
{
    // Three pages marked, two kept apart.
    CInvoiceProject p({{0, 0, 300, 0.5, 0.2}, {1, 0, 200, -0.8, 0.3}, {2, 0, 300, 0.2, 0.2}, {5, 0, 200, 1.0, 0.3},
        {6, 0, 300, -0.4, 0.2}});
    const std::vector<IDraftElement*> drafts = markDrafts(p, 3);
    ITemplate* layout = p.Project->GetTemplate();
    ITemplateAdjuster* adjuster = p.Project->GetTemplateAdjuster();
    CPageItems training, unseen;
    for (int k = 0; k < 5; k++)
        (k < 3 ? training : unseen).Add(p.Items[k]);

    // Nothing marked on the pages given: refused, nothing added.
    EXPECT_THROW(adjuster->GenerateTemplate(unseen, -1), TObj::CCheckException);
    // Only the alternative the template began with is there, so a refused call leaves no half-made
    // one behind.
    EXPECT_EQ(layout->GetAlternativeCount(), 1);
    // A cancel half-way changes nothing either.
    p.Progress.StopAfter = 3;
    EXPECT_THROW(adjuster->GenerateTemplate(training, -1), TObj::CUserException);
    // Switches the cancelling off again, otherwise the generation that follows would be stopped as
    // well.
    p.Progress.StopAfter = -1;
    EXPECT_EQ(layout->GetAlternativeCount(), 1);

    // An index of -1 adds a new alternative; an existing index, as used further down, replaces
    // that one.
    adjuster->GenerateTemplate(training, -1);
    ASSERT_EQ(layout->GetAlternativeCount(), 2);
    ITemplateObject* generated = layout->GetAlternative(1);
    for (const char* name : {"InvoiceNumber", "InvoiceDate", "CustomerId", "Total", "NumberLabel", "HeadRule"}) {
        bool found = false;
        for (int i = 0; i < generated->GetItems()->GetCount(); i++)
            found = found || generated->GetItems()->GetItem(i)->GetName().ToUtf8() == name;
        EXPECT_TRUE(found) << name;
    }
    // A draft an element was generated from is in use: deleting it is refused, nothing changes.
    EXPECT_TRUE(drafts[3]->IsInUse());
    EXPECT_THROW(drafts[3]->Delete(), TObj::CCheckException);
    EXPECT_FALSE(drafts[3]->IsDeleted());
    // All four fields of InvoiceDrafts are still listed after the refused deletion.
    EXPECT_EQ(names(p.Project->GetDraftSet()->GetFieldDrafts()).size(), 4u);

    // The generated alternative on the pages it never saw: every field within a millimetre.
    p.Project->GetBatch()->Match(unseen, layout, 1, nullptr);
    int found = 0, total = 0;
    for (int k = 3; k < 5; k++) {
        IBoxes* boxes = p.Page(k)->GetMatchedLayout()->GetElementBoxes();
        for (const char* field : {"InvoiceNumber", "InvoiceDate", "CustomerId", "Total"}) {
            const CRect truth = Pixels(p.Pages[k], FieldBox(p.Pages[k], field));
            // Stays empty when no matched box carries the field's name, and near is then false.
            CRect box;
            bool value = false;
            for (int i = 0; i < boxes->GetSize(); i++)
                if (boxes->GetAt(i)->GetTemplateObject() && boxes->GetAt(i)->GetTemplateObject()->GetName().ToUtf8() == field) {
                    box = boxes->GetAt(i)->GetRegion()->GetBoundingRect();
                    value = boxes->GetAt(i)->GetExtraProperties() != nullptr;
                }
            // A millimetre in image pixels, rounded down: 300 dpi gives 3000 / 254 = 11 and 200
            // dpi gives 2000 / 254 = 7. The tolerance follows the page's resolution because the
            // boxes compared are in pixels too.
            const int mm = p.Pages[k].Resolution * 10 / 254;
            const bool near = !box.IsRectEmpty() && std::abs(box.left - truth.left) <= mm && std::abs(box.top - truth.top) <= mm &&
                std::abs(box.right - truth.right) <= mm && std::abs(box.bottom - truth.bottom) <= mm;
            total++;
            // A field counts only when its box is in place and the match also gave it properties.
            found += near && value;
            EXPECT_TRUE(near && value) << field << " on page " << k + 1;
        }
    }
    EXPECT_EQ(found, total);

    // Replacing alternative 1 keeps the count and the alternative's name.
    const TObj::CUnicodeString name = layout->GetAlternative(1)->GetName();
    adjuster->GenerateTemplate(training, 1);
    EXPECT_EQ(layout->GetAlternativeCount(), 2);
    EXPECT_EQ(layout->GetAlternative(1)->GetName(), name);

    // Prediction on the unseen pages: a box near each true one; a box already there stays.
    p.Page(3)->GetDraftLayout()->AddBox(RegionOf(CRect(5, 5, 50, 50)), drafts[3]);
    // With false as the last argument, drafts already marked on a page keep their boxes. The
    // training pages are the source and the unseen ones receive the predictions.
    adjuster->PredictTemplate(unseen, training, false);
    EXPECT_EQ(draftBoxOf(p.Page(3), drafts[3]), CRect(5, 5, 50, 50));
    // Covers InvoiceDate, CustomerId and Total. InvoiceNumber, index 3, is left out because its
    // box was placed by hand just before.
    for (size_t d = 4; d < 7; d++)
        EXPECT_GE(IoU(draftBoxOf(p.Page(3), drafts[d]), InvoiceDrafts[d].Where(p.Pages[3])), 0.5) << InvoiceDrafts[d].Name;
    // With true, existing boxes are replaced: the hand-placed (5, 5, 50, 50) has to give way to
    // one near the true number.
    adjuster->PredictTemplate(unseen, training, true);
    EXPECT_GE(IoU(draftBoxOf(p.Page(3), drafts[3]), InvoiceDrafts[3].Where(p.Pages[3])), 0.5);
}

// An element adjusted to a region reaching the ends of the range of int is set up as for the
// region cut at far edges beyond the page: what it holds is the same, and so is where it searches.
TEST(Training, AdjustsAnElementToARegionReachingTheEndsOfTheRange)
{
    CInvoiceProject p({{3, 0, 300, 0, 0.2}});
    auto* root = dynamic_cast<ICompoundElement*>(p.Project->GetTemplate()->GetAlternative(0));
    // Each case is a pair: Drawn reaches the ends of the range of int, Near is the same box cut at
    // far edges beyond the page. Both should have the same effect.
    for (const CFarBox& c : FarBoxesAround(WordsBox(p.Pages[0], {"Total", "due:"})))
        for (int type : {ET_StaticText, ET_Separator, ET_WhiteGap, ET_ImageObject, ET_Date}) {
            SCOPED_TRACE(std::string(c.What) + " element type " + std::to_string(type));
            // Two fresh elements of one type, so that any difference between them can come only
            // from the regions.
            IElement* drawn = root->CreateSubElement(type, false, u"Drawn", -1);
            IElement* near = root->CreateSubElement(type, false, u"Near", -1);
            p.Project->GetTemplateAdjuster()->AdjustElement(drawn, p.Page(0), RegionOf(c.Drawn));
            p.Project->GetTemplateAdjuster()->AdjustElement(near, p.Page(0), RegionOf(c.Near));
            ASSERT_EQ(drawn->GetUseAbsoluteSearchArea(), near->GetUseAbsoluteSearchArea());
            // Areas are compared only when they are in use, as otherwise there need be none at
            // index 0.
            if (drawn->GetUseAbsoluteSearchArea())
                EXPECT_EQ(drawn->GetAbsoluteSearchAreas()->GetAt(0)->Rects[0], near->GetAbsoluteSearchAreas()->GetAt(0)->Rects[0]);
            if (type == ET_StaticText) {
                TObj::CUnicodeString text, textNear;
                dynamic_cast<IStaticTextElement*>(drawn)->GetText(text);
                dynamic_cast<IStaticTextElement*>(near)->GetText(textNear);
                EXPECT_EQ(text, textNear);
            }
            // Both elements are removed so that the next round starts from the same empty
            // alternative and can use the same names.
            dynamic_cast<ITemplateObject*>(drawn)->Delete();
            dynamic_cast<ITemplateObject*>(near)->Delete();
        }
}

// A field drafted as "Date" beside its label's reference drafted as "Date:" (whose name, taken
// from the text, reads "Date" too): the field keeps the name the user gave it.
TEST(Generation, AFieldKeepsItsNameBesideAReferenceWhoseTextReadsTheSame)
{
    CInvoiceProject p({{0, 0, 300, 0.5, 0.2}, {1, 0, 200, -0.8, 0.3}});
    IDraftSet* set = p.Project->GetDraftSet();
    // The reference is made before the field, so the label comes first in the set while the names
    // "Date:" and "Date" still differ.
    IDraftElement* label = set->CreateReferenceDraft(DK_StaticTextReference);
    label->SetInitialName(u"Date:");
    IDraftElement* field = set->CreateFieldDraft();
    field->SetInitialName(u"Date");
    CPageItems training;
    for (int k = 0; k < 2; k++) {
        const CRect labelBox = WordsBox(p.Pages[k], {"Date:"});
        // Without the label on the page there would be no clash of names to test, so the test
        // stops here.
        ASSERT_FALSE(labelBox.IsRectEmpty());
        p.Page(k)->GetDraftLayout()->AddBox(RegionOf(Grown(labelBox, 12)), label);
        p.Page(k)->GetDraftLayout()->AddBox(RegionOf(Grown(FieldBox(p.Pages[k], "InvoiceDate"), 12)), field);
        training.Add(p.Items[k]);
    }
    ITemplate* layout = p.Project->GetTemplate();
    p.Project->GetTemplateAdjuster()->GenerateTemplate(training, -1);
    ASSERT_EQ(layout->GetAlternativeCount(), 2);
    ITemplateObject* generated = layout->GetAlternative(1);
    // Maps each element's name to its type. Two elements sharing a name would fall into one entry,
    // so the size of 2 checked below also shows that the names differ.
    std::map<std::string, int> types;
    for (int i = 0; i < generated->GetItems()->GetCount(); i++) {
        ITemplateObject* item = generated->GetItems()->GetItem(i);
        types[item->GetName().ToUtf8()] = dynamic_cast<IElement*>(item)->GetElementType();
    }
    ASSERT_EQ(types.size(), 2u) << testing::PrintToString(types);
    ASSERT_TRUE(types.count("Date")) << testing::PrintToString(types);
    // The name alone does not tell which element got it; the type does, since the label becomes a
    // static text and the field does not.
    EXPECT_NE(types["Date"], ET_StaticText) << "the label took the field's name";
}
