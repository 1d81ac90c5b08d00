// How well the trainer does on generated invoices it was not trained on, as figures (not times):
// snapping drawn boxes, suggesting element types, parameters trained on 1, 3 and 5 pages
// against the defaults, relations, and generation and prediction from drafts. Training pages
// and unseen pages differ in content, resolution, skew and noise; each arrangement of the
// invoice is a form of its own. Run: build/bench/eval_training [arrangements, default 0 1].
#include <cstdio>
#include <cstdlib>
#include <map>

#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/Types.h"
#include "SearchAreaGeometry.h"
#include "TemplateGeneration/IDraft.h"
#include "TemplateGeneration/ITemplateAdjuster.h"

#include "engine/training/TrainingTestSupport.h"

using namespace MorvathStudio;
using namespace TemplateGeneration;
using namespace TrainingTest;
using TObj::CPtr;
using TObj::CRect;

namespace {

// Pages 0 to 4 of a project are the training pages and 5 to 14 the unseen ones. Every loop below
// relies on this split, and printed page numbers subtract TrainingPages, so index 5 shows as
// unseen page 1.
constexpr int TrainingPages = 5;
constexpr int UnseenPages = 10;

// Counts hits over cases for one printed figure. With no cases Percent gives 0 instead of dividing
// by zero, so a figure of 0 has to be read together with its count.
struct CShare {
    int Hits = 0, All = 0;
    void Add(bool hit) { Hits += hit; All++; }
    double Percent() const { return All ? 100.0 * Hits / All : 0.0; }
};

// What is printed on an invoice, where, and the element type that should read it.
struct CTarget {
    const char* Name;
    int Kind;            // draft kind
    int Type;            // expected element type
    // Gives the box in dots of 1/300 inch whatever the page's resolution. Pixels() has to be
    // applied before the box is compared with, or stored among, the pixel boxes of a reference or
    // matched layout.
    CRect (*Where)(const PageGen::CSamplePage&);
};
// The order matters: parameters() picks its targets by index. The names matter too, since
// relations() looks targets up by name and generation() finds the generated elements by it.
const CTarget Targets[] = {
    {"InvoiceNumber", DK_Field, ET_LetterChain, [](const PageGen::CSamplePage& p) { return FieldBox(p, "InvoiceNumber"); }},
    {"InvoiceDate", DK_Field, ET_Date, [](const PageGen::CSamplePage& p) { return FieldBox(p, "InvoiceDate"); }},
    {"CustomerId", DK_Field, ET_LetterChain, [](const PageGen::CSamplePage& p) { return FieldBox(p, "CustomerId"); }},
    {"Total", DK_Field, ET_Currency, [](const PageGen::CSamplePage& p) { return FieldBox(p, "Total"); }},
    {"CustomerName", DK_Field, ET_LetterChain, [](const PageGen::CSamplePage& p) { return FieldBox(p, "CustomerName"); }},
    {"CustomerAddress", DK_Field, ET_TextChain, [](const PageGen::CSamplePage& p) { return FieldBox(p, "CustomerAddress"); }},
    {"NumberLabel", DK_StaticTextReference, ET_StaticText, [](const PageGen::CSamplePage& p) { return WordsBox(p, {"Invoice", "No:"}); }},
    {"TotalLabel", DK_StaticTextReference, ET_StaticText, [](const PageGen::CSamplePage& p) { return WordsBox(p, {"Total", "due:"}); }},
    {"BillTo", DK_StaticTextReference, ET_StaticText, [](const PageGen::CSamplePage& p) { return WordsBox(p, {"Bill", "to:"}); }},
    {"HeadRule", DK_SeparatorReference, ET_Separator, [](const PageGen::CSamplePage& p) { return FirstOf(p, PageGen::TItemKind::Separator); }},
    {"Code", DK_BarcodeReference, ET_Barcode, [](const PageGen::CSamplePage& p) { return FirstOf(p, PageGen::TItemKind::Barcode); }},
};

std::vector<CInvoiceScan> scansOf(int arrangement)
{
    // Resolution alternates, the fourth value runs from -1.4 to 1.4 in a cycle of five and the
    // fifth from 0.2 to 0.35 in a cycle of four. The three together repeat only after 20 pages, so
    // no two of the 15 pages share a combination. Page 7, for example, gets 200, 0.0 and 0.35.
    std::vector<CInvoiceScan> scans;
    for (int k = 0; k < TrainingPages + UnseenPages; k++)
        scans.push_back({k * 7 + arrangement, arrangement, k % 2 ? 200 : 300, (k % 5 - 2) * 0.7, 0.2 + 0.05 * (k % 4)});
    return scans;
}

// Truth boxes grown by 5 to 60 pixels snap back to the field; rectangles with nothing printed
// stay empty.
void snapping(CInvoiceProject& p, ITemplateAdjuster* adjuster)
{
    // Keyed by growth in page pixels, so the report comes out in ascending order. The IoU sum is
    // kept apart because CShare holds only hits and cases; dividing it by All gives the mean.
    std::map<int, CShare> byGrowth;
    std::map<int, double> iouSum;
    CShare empty;
    for (int k = TrainingPages; k < TrainingPages + UnseenPages; k++) {
        const PageGen::CSamplePage& truth = p.Pages[k];
        // Growth is given in page pixels but the boxes are in dots. On a 200-dpi page one pixel is
        // 1.5 dots, so a growth of 15 pixels becomes 22 dots after truncation.
        const double dotsPerPixel = 300.0 / truth.Resolution;
        for (const CTarget& t : Targets) {
            // Separators and barcodes are left out, which leaves nine targets and so 90 boxes for
            // each growth over the ten unseen pages.
            if (t.Kind != DK_Field && t.Kind != DK_StaticTextReference)
                continue;
            for (int grow : {5, 15, 30, 45, 60}) {
                CRect location;
                adjuster->CalculateElementLocation(location, t.Kind, p.Page(k), Grown(t.Where(truth), int(grow * dotsPerPixel)));
                byGrowth[grow].Add(IoU(location, t.Where(truth)) >= 0.9);
                // EVAL_VERBOSE is only tested for being set, so even an empty value turns the
                // details on. They change no figure.
                if (IoU(location, t.Where(truth)) < 0.9 && std::getenv("EVAL_VERBOSE"))
                    std::printf("    snapped %s on unseen page %d grown by %d px: IoU %.2f\n", t.Name, k - TrainingPages + 1, grow,
                        IoU(location, t.Where(truth)));
                iouSum[grow] += IoU(location, t.Where(truth));
            }
        }
        // Empty places: a grid of 240 x 150 dots cells without any printed item near them.
        for (int y = 150; y + 150 < 3400; y += 170)
            for (int x = 100; x + 240 < 2400; x += 260) {
                // Cells are stepped by 260 and 170 dots, which leaves 20 dots between neighbours.
                // The loop limits give 8 columns and 19 rows, so at most 152 cells a page are
                // tried before the printed ones are dropped.
                const CRect cell(x, y, x + 240, y + 150);
                bool printed = false;
                for (const PageGen::CTruthItem& item : truth.Truth)
                    printed = printed || !(Grown(item.Box, 20) & cell).IsRectEmpty();
                // A cell counts as printed if it overlaps any truth item grown by 20 dots. Without
                // that margin a cell right beside some text could snap to it and be counted as a
                // failure.
                if (printed)
                    continue;
                CRect location;
                adjuster->CalculateElementLocation(location, DK_Field, p.Page(k), cell);
                empty.Add(location.IsRectEmpty());
            }
    }
    for (const auto& [grow, share] : byGrowth)
        std::printf("  snapping, grown by %2d px: IoU >= 0.9 for %5.1f%% of %d boxes, mean IoU %.3f\n", grow, share.Percent(), share.All,
            iouSum[grow] / share.All);
    std::printf("  snapping, empty areas: %5.1f%% of %d left empty\n", empty.Percent(), empty.All);
}

// Asks the adjuster for types on every target's box, grown by 20 dots to imitate a loosely drawn
// one, and scores the answer by its order: the first entry for top-1, the first three for top-3.
// Shares are kept per target name, ten pages each.
void typeSuggestion(CInvoiceProject& p, ITemplateAdjuster* adjuster)
{
    std::map<std::string, std::pair<CShare, CShare>> byTarget;
    for (int k = TrainingPages; k < TrainingPages + UnseenPages; k++)
        for (const CTarget& t : Targets) {
            TObj::CArray<int> types;
            adjuster->SuggestElementTypes(Grown(t.Where(p.Pages[k]), 20), p.Page(k), types);
            bool top3 = false;
            for (int i = 0; i < types.Size() && i < 3; i++)
                top3 = top3 || types[i] == t.Type;
            // An empty list of suggestions is a miss in both shares. The emptiness test must come
            // first, as it guards the access to types[0].
            byTarget[t.Name].first.Add(!types.IsEmpty() && types[0] == t.Type);
            byTarget[t.Name].second.Add(top3);
        }
    for (const auto& [name, shares] : byTarget)
        std::printf("  type suggestion, %-16s top-1 %5.1f%%  top-3 %5.1f%%\n", name.c_str(), shares.first.Percent(), shares.second.Percent());
}

// Trained on the first 1, 3 and 5 pages against an element with the defaults (a static text
// given the text of the first page): matched alone on the unseen pages inside the true box grown
// by a centimetre.
void parameters(CInvoiceProject& p, ITemplateAdjuster* adjuster)
{
    ITemplate* layout = p.Project->GetTemplate();
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    // InvoiceNumber, CustomerId, CustomerName, CustomerAddress, TotalLabel and HeadRule. These are
    // positions in Targets, so inserting or moving an entry there silently changes what is
    // measured here.
    const CTarget* trained[] = {&Targets[0], &Targets[2], &Targets[4], &Targets[5], &Targets[7], &Targets[9]};
    for (const CTarget* t : trained) {
        IElement* element = root->CreateSubElement(t->Type, false, TObj::CUnicodeString::FromUtf8(t->Name), -1);
        // A static text element has to be told what to look for, so even the untrained baseline
        // gets the text read from the first training page.
        if (t->Type == ET_StaticText) {
            TObj::CUnicodeString text;
            adjuster->GetTextInRectangle(text, t->Where(p.Pages[0]), p.Page(0));
            dynamic_cast<IStaticTextElement*>(element)->SetText(text);
        }
        // The true boxes go into the reference layout of all five training pages at once. How many
        // of them a run learns from is decided later by the items passed to the training.
        for (int k = 0; k < TrainingPages; k++)
            dynamic_cast<ITemplateObjectBoxes*>(p.Page(k)->GetReferenceLayout()->GetElementBoxes())
                ->AddBox(dynamic_cast<ITemplateObject*>(element), RegionOf(Pixels(p.Pages[k], t->Where(p.Pages[k]))), {}, 0);
        std::printf("  parameters, %-16s", t->Name);
        // Zero pages stands for the untrained element and is the baseline the other three columns
        // are read against.
        for (int n : {0, 1, 3, 5}) {
            CPtr<IElement> candidate;
            CPageItems some;
            for (int k = 0; k < n; k++)
                some.Add(p.Items[k]);
            if (n == 0) {
                candidate = element;
            } else {
                adjuster->TrainElementParameters(candidate, element, some);
                // The trained result is replaced by a copy placed under the root, giving each run
                // a template object of its own: its boxes are told apart by that object, and it
                // can be deleted afterwards without touching the element it was trained from.
                candidate = root->CopySubElement(candidate, -1);
            }
            CShare found;
            for (int k = TrainingPages; k < TrainingPages + UnseenPages; k++) {
                CAbsoluteSearchArea area;
                // 120 dots at 300 dpi are about 10.2 mm. The area is set anew for each page
                // because the true box lies elsewhere on each.
                area.Rects.Add(Grown(t->Where(p.Pages[k]), 120));
                TObj::CArray<CAbsoluteSearchArea> areas;
                areas.Add(area);
                candidate->SetAbsoluteSearchAreas(areas);
                candidate->SetUseAbsoluteSearchArea(true);
                CPageItems one;
                one.Add(p.Items[k]);
                p.Project->GetBatch()->MatchElement(one, layout, candidate, nullptr);
                // A page without a matched layout leaves boxes null; the loop then does not run,
                // box stays as constructed and the page is scored like any other.
                IBoxes* boxes = p.Page(k)->GetMatchedLayout() ? p.Page(k)->GetMatchedLayout()->GetElementBoxes() : nullptr;
                CRect box;
                for (int i = 0; boxes && i < boxes->GetSize(); i++)
                    if (boxes->GetAt(i)->GetTemplateObject() == dynamic_cast<ITemplateObject*>(candidate.Ptr()))
                        box = boxes->GetAt(i)->GetRegion()->GetBoundingRect();
                found.Add(IoU(box, Pixels(p.Pages[k], t->Where(p.Pages[k]))) >= 0.5);
                if (IoU(box, Pixels(p.Pages[k], t->Where(p.Pages[k]))) < 0.5 && std::getenv("EVAL_VERBOSE")) {
                    const CRect truth = Pixels(p.Pages[k], t->Where(p.Pages[k]));
                    TObj::CUnicodeString read;
                    adjuster->GetTextInRectangle(read, Grown(t->Where(p.Pages[k]), 20), p.Page(k));
                    // Starts with a line break because the row of percentages for this element is
                    // still being printed and ends only after the last run.
                    std::printf("\n    %s trained on %d missed on unseen page %d: %d,%d,%d,%d for %d,%d,%d,%d reading \"%s\"\n", t->Name, n,
                        k - TrainingPages + 1, box.left, box.top, box.right, box.bottom, truth.left, truth.top, truth.right, truth.bottom,
                        read.ToUtf8().c_str());
                }
            }
            std::printf("  %s %5.1f%%", n == 0 ? "defaults" : (std::to_string(n) + " pages").c_str(), found.Percent());
            // Only the trained copies are removed. With n at 0 the candidate is the element
            // itself, which the later runs still train from.
            if (n > 0)
                dynamic_cast<ITemplateObject*>(candidate.Ptr())->Delete();
        }
        std::printf("\n");
    }
}

// Relations learnt on the training pages: the true box inside every bound on unseen pages.
void relations(CInvoiceProject& p, ITemplateAdjuster* adjuster)
{
    // Works in the same first alternative as parameters(), whose elements are still there. The
    // prefix "R" keeps the names of the two sets apart.
    ITemplate* layout = p.Project->GetTemplate();
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    std::map<std::string, IElement*> elements;
    for (const CTarget& t : Targets) {
        // Plain area elements are enough here, since only the positions of their boxes on the
        // training pages are learnt from, not what is printed in them.
        IElement* e = root->CreateSubElement(ET_Area, false, TObj::CUnicodeString::FromUtf8(std::string("R") + t.Name), -1);
        elements[t.Name] = e;
        for (int k = 0; k < TrainingPages; k++)
            dynamic_cast<ITemplateObjectBoxes*>(p.Page(k)->GetReferenceLayout()->GetElementBoxes())
                ->AddBox(dynamic_cast<ITemplateObject*>(e), RegionOf(Pixels(p.Pages[k], t.Where(p.Pages[k]))), {}, 0);
    }
    CPageItems training;
    for (int k = 0; k < TrainingPages; k++)
        training.Add(p.Items[k]);
    CShare inside;
    // Field first, then the reference it is placed against. Both must be names from Targets: an
    // unknown one would put a null element into the map and leave ft or rt null.
    const std::pair<const char*, const char*> pairs[] = {{"InvoiceNumber", "NumberLabel"}, {"Total", "TotalLabel"},
        {"CustomerName", "BillTo"}, {"InvoiceDate", "NumberLabel"}, {"CustomerId", "HeadRule"}, {"CustomerAddress", "BillTo"}};
    for (const auto& [field, reference] : pairs) {
        TObj::CArray<CPtr<ITemplateObject>> references;
        references.Add(CPtr<ITemplateObject>(dynamic_cast<ITemplateObject*>(elements[reference])));
        TObj::CArray<CRelation> made;
        adjuster->CreateElementRelations(elements[field], references, training, made);
        const CTarget* ft = nullptr;
        const CTarget* rt = nullptr;
        for (const CTarget& t : Targets) {
            ft = std::string(t.Name) == field ? &t : ft;
            rt = std::string(t.Name) == reference ? &t : rt;
        }
        for (int k = TrainingPages; k < TrainingPages + UnseenPages; k++) {
            const CRect e = ft->Where(p.Pages[k]), r = rt->Where(p.Pages[k]);
            // A case is a hit only if every relation holds, and one bound that cuts the box makes
            // it a miss. A pair for which no relations were made counts as inside.
            bool all = true;
            for (const CRelation& rel : made)
                all = all && (RelationRect(CRect(0, 0, 2480, 3508), r, rel.Type, rel.Part, rel.Offset) & e) == e;
            inside.Add(all);
        }
    }
    std::printf("  relations: true box inside the bounds on %5.1f%% of %d unseen cases\n", inside.Percent(), inside.All);
}

// Drafts taken from the truth on the training pages; the generated alternative matched on the
// unseen pages; then drafts predicted there.
void generation(CInvoiceProject& p, ITemplateAdjuster* adjuster)
{
    IDraftSet* set = p.Project->GetDraftSet();
    // Keeps each draft with its target so that the predicted boxes can be matched to the truth at
    // the end by the draft object itself.
    std::vector<std::pair<const CTarget*, IDraftElement*>> drafts;
    for (const CTarget& t : Targets) {
        IDraftElement* d = t.Kind == DK_Field ? set->CreateFieldDraft() : set->CreateReferenceDraft(t.Kind);
        d->SetInitialName(TObj::CUnicodeString::FromUtf8(t.Name));
        drafts.push_back({&t, d});
        for (int k = 0; k < TrainingPages; k++)
            p.Page(k)->GetDraftLayout()->AddBox(RegionOf(Grown(t.Where(p.Pages[k]), 15)), d);
    }
    CPageItems training, unseen;
    for (int k = 0; k < TrainingPages + UnseenPages; k++)
        (k < TrainingPages ? training : unseen).Add(p.Items[k]);
    ITemplate* layout = p.Project->GetTemplate();
    adjuster->GenerateTemplate(training, -1);
    // The generated alternative is taken to be the last one, so the count has to be read after
    // GenerateTemplate and before anything else adds an alternative.
    const int alternative = layout->GetAlternativeCount() - 1;
    if (std::getenv("EVAL_VERBOSE")) {
        ITemplateObjects* items = layout->GetAlternative(alternative)->GetItems();
        for (int i = 0; i < items->GetCount(); i++) {
            auto* e = dynamic_cast<IElement*>(items->GetItem(i));
            std::printf("    generated %s: type %d, %d relations\n", items->GetItem(i)->GetName().ToUtf8().c_str(), e->GetElementType(),
                e->GetRelations()->GetCount());
            for (int r = 0; r < e->GetRelations()->GetCount(); r++) {
                const CRelation* rel = e->GetRelations()->GetAt(r);
                std::printf("      %d/%d %d to %s\n", rel->Type, rel->Part, rel->Offset, rel->Reference.Element->GetName().ToUtf8().c_str());
            }
        }
    }
    p.Project->GetBatch()->Match(unseen, layout, alternative, nullptr);
    CShare fields;
    for (int k = TrainingPages; k < TrainingPages + UnseenPages; k++) {
        IBoxes* boxes = p.Page(k)->GetMatchedLayout()->GetElementBoxes();
        // One millimetre in page pixels, rounded down: 300 * 10 / 254 gives 11 and 200 * 10 / 254
        // gives 7. The tolerance is therefore slightly stricter than a true millimetre.
        const int mm = p.Pages[k].Resolution * 10 / 254;
        for (const CTarget& t : Targets) {
            if (t.Kind != DK_Field)
                continue;
            const CRect truth = Pixels(p.Pages[k], t.Where(p.Pages[k]));
            bool ok = false;
            for (int i = 0; i < boxes->GetSize(); i++) {
                ITemplateObject* o = boxes->GetAt(i)->GetTemplateObject();
                // The generated elements are new objects, so they are found by the initial name
                // given to their draft.
                if (!o || o->GetName().ToUtf8() != t.Name)
                    continue;
                const CRect b = boxes->GetAt(i)->GetRegion()->GetBoundingRect();
                // All four edges must be within the tolerance and the box must carry extra
                // properties. If several boxes bear the name the last one decides, and a field
                // with no box stays a miss.
                ok = std::abs(b.left - truth.left) <= mm && std::abs(b.top - truth.top) <= mm && std::abs(b.right - truth.right) <= mm &&
                    std::abs(b.bottom - truth.bottom) <= mm && boxes->GetAt(i)->GetExtraProperties() != nullptr;
            }
            fields.Add(ok);
            if (!ok && std::getenv("EVAL_VERBOSE"))
                std::printf("    missed %s on unseen page %d\n", t.Name, k - TrainingPages + 1);
        }
    }
    std::printf("  generation from %d pages: fields within 1 mm with values on %5.1f%% of %d unseen\n", TrainingPages, fields.Percent(), fields.All);
    // Runs on the same draft boxes of the training pages that the generation used. All 11 targets
    // are scored this time, references included, which makes 110 cases.
    adjuster->PredictTemplate(unseen, training, true);
    CShare predicted;
    for (int k = TrainingPages; k < TrainingPages + UnseenPages; k++) {
        TemplateGeneration::IPageDraftLayout* layoutOfPage = p.Page(k)->GetDraftLayout();
        for (const auto& [t, d] : drafts) {
            CRect box;
            // A draft may be a field or a reference, and its boxes are kept in separate lists, so
            // both are searched.
            for (IBoxes* list : {layoutOfPage->GetFieldBoxes(), layoutOfPage->GetReferenceBoxes()})
                for (int i = 0; i < list->GetSize(); i++)
                    if (dynamic_cast<TemplateGeneration::IBox*>(list->GetAt(i))->GetDraftElement() == d)
                        box = list->GetAt(i)->GetRegion()->GetBoundingRect();
            // Compared in dots, as draft layouts hold them; the looser limit of 0.5 asks for the
            // right place rather than exact edges.
            predicted.Add(IoU(box, t->Where(p.Pages[k])) >= 0.5);
        }
    }
    std::printf("  prediction: draft boxes with IoU >= 0.5 for %5.1f%% of %d\n", predicted.Percent(), predicted.All);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> arrangements;
    // Text that is not a number becomes arrangement 0, as atoi reports no errors.
    for (int i = 1; i < argc; i++)
        arrangements.push_back(std::atoi(argv[i]));
    if (arrangements.empty())
        arrangements = {0, 1};
    for (int arrangement : arrangements) {
        std::printf("Invoices of arrangement %d: %d training pages, %d unseen pages\n", arrangement, TrainingPages, UnseenPages);
        // A new project for each arrangement, so elements, drafts and reference boxes of one never
        // reach the next. Within it the steps share one template: parameters() and relations() add
        // to its first alternative, and generation() comes last because it adds an alternative of
        // its own.
        CInvoiceProject p(scansOf(arrangement));
        ITemplateAdjuster* adjuster = p.Project->GetTemplateAdjuster();
        snapping(p, adjuster);
        typeSuggestion(p, adjuster);
        parameters(p, adjuster);
        relations(p, adjuster);
        generation(p, adjuster);
        // Output to a pipe or file is held back in a buffer; flushing shows the figures of each
        // arrangement as soon as they are complete.
        std::fflush(stdout);
    }
    // The shares have no pass mark: however low they are, the exit code is 0, so a script has to
    // read the printed figures.
    return 0;
}
