// Documents found by matching: three scanned pages of one file, a two-page invoice and a
// one-page invoice, go through the batch with the real page analysis. The layout's header and
// footer elements cut them into two documents; each page tells its document, its page type and
// where the header and footer were found, the two-page document's table gives all its rows, and
// all of it survives saving and reopening the project.
#include "FormLayout/PageAnalysis.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "SamplePages.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/QuietProgress.h"
#include "engine/matcher/SampleInvoiceLayout.h"
#include "engine/project/ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace MorvathStudio;
using TObj::CPtr;

namespace {

IElement* staticText(ICompoundElement* root, const char16_t* name, const char16_t* text)
{
    IElement* e = root->CreateSubElement(ET_StaticText, false, name, -1);
    dynamic_cast<IStaticTextElement*>(e)->SetText(text);
    return e;
}

// "Bill to:" opens an invoice, "Total due" closes it; the items table lies between, below the
// address. Answers the header element.
IElement* buildLayout(ITemplate* layout)
{
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* billTo = staticText(root, u"BillTo", u"Bill to:");
    billTo->SetHeaderElement(true);
    // Below the address on the first page, and on over the next.
    IElement* items = dynamic_cast<IElement*>(MatcherTest::AddItemsTable(layout));
    CRelation below;
    below.Type = RT_Below;
    below.Reference = CElementReference(dynamic_cast<ITemplateObject*>(billTo));
    below.Part = RP_Whole;
    items->GetRelations()->InsertAt(0, below);
    staticText(root, u"TotalDue", u"Total due:")->SetFooterElement(true);
    return billTo;
}

// The number of rows of the table on the page's matched layout, and whether the box is a table.
int tableRows(IPage* page, bool* parts)
{
    *parts = false;
    IBoxes* boxes = page->GetMatchedLayout()->GetElementBoxes();
    for (int i = 0; i < boxes->GetSize(); i++) {
        ITemplateObject* object = boxes->GetAt(i)->GetTemplateObject();
        if (!object || object->GetName() != u"Items")
            continue;
        auto* table = dynamic_cast<ITableElementBox*>(boxes->GetAt(i));
        *parts = table && table->GetBodyBox() && table->GetHeaderBox();
        for (const CBoxProperty& p : *boxes->GetAt(i)->GetExtraProperties())
            if (p.Name == u"Rows")
                return std::stoi(p.Value.ToUtf8());
    }
    return 0;
}

// The page numbers of every box of the hypotheses and their search areas.
void collectPages(IHypothesisSet* set, std::set<int>& numbers, int depth = 0)
{
    for (int i = 0; set && depth < 200 && i < set->GetCount(); i++) {
        IHypothesis* h = set->GetHypothesis(i);
        for (const CPageBox& box : *h->GetPageBoxes())
            numbers.insert(box.PageNumber);
        if (IHypothesisSearchArea* area = h->GetSearchArea())
            for (const CPageBox& box : *area->GetPageBoxes())
                numbers.insert(box.PageNumber);
        collectPages(h->GetSubHypotheses(), numbers, depth + 1);
        collectPages(h->GetNextSet(), numbers, depth + 1);
    }
}

} // namespace

TEST(DocumentMatch, TwoInvoicesInOneFileAreFoundAsTwoDocuments)
{
    ProjectTest::CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("documents.zqm");
    PageGen::CScanSettings scan;
    scan.Skew = 0.7;
    scan.Noise = 0.2;
    std::vector<PageGen::CSamplePage> pages = PageGen::MakeInvoicePages(scan, 1, {24, true});
    ASSERT_EQ(pages.size(), 2u);
    scan.Seed = 9;
    pages.push_back(PageGen::MakeInvoicePages(scan, 2, {6, false})[0]);
    {
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        CPtr<Image::IImageWriter> writer = services->GetImageFormats()->FindByCode(Image::IFF_Tiff)->CreateWriter(folder.File("scan.tif"));
        for (const PageGen::CSamplePage& p : pages)
            writer->WriteImage(services->CreateImage(*p.Image, p.Resolution, p.Resolution));
    }
    CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
    MatcherTest::CQuietProgress progress;
    project->Create(path, PT_Layout);
    project->SetProgressCallback(&progress);
    CPageItems added;
    project->GetBatch()->AddFiles({folder.File("scan.tif")}, added, nullptr, nullptr);
    ASSERT_EQ(added.Size(), 3);
    project->GetBatch()->JoinIntoDocument(added, 0, 0);
    IElement* billTo = buildLayout(project->GetTemplate());
    project->GetBatch()->Match(added, project->GetTemplate(), -1, nullptr);

    auto check = [&](IProject* p) {
        struct CExpected { CPageDocument Document; int Type; int Place; bool Header, Footer; int Rows; };
        const CExpected expected[] = {
            {{1, 1, 2}, 1, 1, true, false, 21},
            {{1, 1, 2}, 2, 2, false, true, 3},
            {{2, 3, 3}, 1, 1, true, true, 6},
        };
        for (int n = 1; n <= 3; n++) {
            SCOPED_TRACE("page " + std::to_string(n));
            const CExpected& e = expected[n - 1];
            IPageItem* item = p->GetBatch()->GetPageItem(n);
            const CPageDocument d = item->GetMatchedDocument();
            EXPECT_EQ(d.Document, e.Document.Document);
            EXPECT_EQ(d.FirstPage, e.Document.FirstPage);
            EXPECT_EQ(d.LastPage, e.Document.LastPage);
            EXPECT_EQ(item->GetMatchedPageType(), e.Type);
            EXPECT_EQ(item->GetMatchedDocumentIndex(), e.Place);
            EXPECT_EQ(item->IsMatchedHeaderPage(), e.Header);
            EXPECT_EQ(item->IsMatchedFooterPage(), e.Footer);
            bool parts = false;
            EXPECT_EQ(tableRows(p->GetBatch()->GetPage(item), &parts), e.Rows);
            EXPECT_TRUE(parts);
        }
    };
    check(project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Save();

    // An element test finds one element, not documents: every page keeps the document the match
    // put it in, the tested one too, so the documents after it keep their numbers. Not saved.
    CPageItems tested;
    tested.Add(TObj::CPtr<IPageItem>(project->GetBatch()->GetPageItem(1)));
    project->GetBatch()->MatchElement(tested, project->GetTemplate(), billTo, nullptr);
    const CPageDocument documents[] = {{1, 1, 2}, {1, 1, 2}, {2, 3, 3}};
    for (int n = 1; n <= 3; n++) {
        SCOPED_TRACE("page " + std::to_string(n) + " after the element test");
        const CPageDocument d = project->GetBatch()->GetPageItem(n)->GetMatchedDocument();
        EXPECT_EQ(d.Document, documents[n - 1].Document);
        EXPECT_EQ(d.FirstPage, documents[n - 1].FirstPage);
        EXPECT_EQ(d.LastPage, documents[n - 1].LastPage);
    }
    EXPECT_TRUE(project->GetBatch()->GetPageItem(1)->IsMatchedHeaderPage());
    project->Close(0);
    CPtr<IProject> again = TObj::CreateObject<IProject>(ON_Project);
    again->Open(path, errors);
    ASSERT_TRUE(errors.IsEmpty());
    check(again);

    // Deleting the matching results takes the documents along.
    CPageItems first;
    first.Add(TObj::CPtr<IPageItem>(again->GetBatch()->GetPageItem(1)));
    again->GetBatch()->DeletePageData(first, PDK_MatchingResult);
    EXPECT_EQ(again->GetBatch()->GetPageItem(1)->GetMatchedPageType(), -1);
    EXPECT_EQ(again->GetBatch()->GetPageItem(3)->GetMatchedDocument().Document, 2);

    // The hypotheses of a document follow its pages: with the one-page invoice moved to the
    // front, the two-page invoice's lie on its pages' new numbers; with its first page deleted,
    // on its second alone, also once saved and read again. Nothing is matched anew.
    auto resultPages = [](IBatch* batch, IPageItem* item) {
        batch->GetPage(item);
        std::set<int> numbers;
        collectPages(batch->GetMatchingResult(), numbers);
        return numbers;
    };
    {
        IBatch* batch = again->GetBatch();
        CPtr<IPageItem> firstOfTwo(batch->GetPageItem(1)), second(batch->GetPageItem(2)), single(batch->GetPageItem(3));
        ASSERT_EQ(resultPages(batch, second), (std::set<int>{1, 2}));
        batch->MovePages({single}, 0);
        ASSERT_EQ(second->GetPageNumber(), 3);
        EXPECT_EQ(resultPages(batch, second), (std::set<int>{2, 3}));
        EXPECT_EQ(resultPages(batch, single), (std::set<int>{1}));
        batch->DeletePages({firstOfTwo});
        ASSERT_EQ(second->GetPageNumber(), 2);
        EXPECT_EQ(resultPages(batch, second), (std::set<int>{2}));
        again->Save();
        again->Close(0);
        again = TObj::CreateObject<IProject>(ON_Project);
        again->Open(path, errors);
        ASSERT_TRUE(errors.IsEmpty());
        ASSERT_EQ(again->GetBatch()->GetPageItems()->GetCount(), 2);
        EXPECT_EQ(resultPages(again->GetBatch(), again->GetBatch()->GetPageItem(2)), (std::set<int>{2}));
        EXPECT_EQ(resultPages(again->GetBatch(), again->GetBatch()->GetPageItem(1)), (std::set<int>{1}));
    }
}
