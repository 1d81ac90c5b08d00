// Paging operations keep page numbers consecutive and reference documents whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBatchPages.h"
#include "ProjectErrors.h"
#include "ProjectTestSupport.h"

using namespace MorvathStudio;

namespace {

// A batch of `count` pages; page i (from 1) has id 100 + i so that moves can be followed.
struct CBatchFixture {
    CBatchPages Pages;
    explicit CBatchFixture(int count)
    {
        for (int i = 1; i <= count; i++) {
            TObj::CPtr<CPageRecord> page(new CPageRecord);
            page->Id = 100 + i;
            Pages.Append(page);
        }
    }
    CBatchPages::TPageList Numbers(std::initializer_list<int> numbers) const
    {
        CBatchPages::TPageList list;
        for (int n : numbers)
            list.Add(TObj::CPtr<CPageRecord>(Pages.FindByNumber(n)));
        return list;
    }
    // The ids in page order, less 100: the original page numbers.
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (int i = 0; i < Pages.GetCount(); i++) {
            EXPECT_EQ(Pages.GetAt(i)->Number, i + 1);
            order.push_back(static_cast<int>(Pages.GetAt(i)->Id - 100));
        }
        return order;
    }
    // Reference documents as text: "[1-3 HF] [4-5 H.]" - spans with their marks, "." for none.
    std::string Documents() const
    {
        std::string text;
        for (int i = 0; i < Pages.GetCount(); i++) {
            const CPageRecord* page = Pages.GetAt(i);
            const CDocumentSpan span = Pages.GetReferenceDocument(page);
            if (span.Id == -1) {
                EXPECT_FALSE(page->HasFlag(PF_Header) || page->HasFlag(PF_Footer)) << "mark outside a document";
                continue;
            }
            if (span.FirstPage != page->Number)
                continue;
            const CPageRecord* last = Pages.FindByNumber(span.LastPage);
            for (int n = span.FirstPage; n <= span.LastPage; n++)
                EXPECT_EQ(Pages.FindByNumber(n)->ReferenceDocument, span.Id) << "document is not one run";
            text += (text.empty() ? "[" : " [") + std::to_string(span.FirstPage) + "-" + std::to_string(span.LastPage) +
                " " + (page->HasFlag(PF_Header) ? "H" : ".") + (last->HasFlag(PF_Footer) ? "F" : ".") + "]";
        }
        return text;
    }
};

} // namespace

TEST(BatchPages, MovePlacesPagesBehindThePositionInPageOrder)
{
    struct Case {
        std::initializer_list<int> moved;
        int position;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{3, 2}, 0, {2, 3, 1, 4, 5}},
        {{2, 3}, 5, {1, 4, 5, 2, 3}},
        {{2, 4}, 3, {1, 3, 2, 4, 5}},
        // A position inside the moved pages means the nearest earlier page that stays.
        {{2, 3}, 3, {1, 2, 3, 4, 5}},
        {{5}, 1, {1, 5, 2, 3, 4}},
        {{1, 5}, 99, {2, 3, 4, 1, 5}},
    };
    for (const Case& c : cases) {
        CBatchFixture batch(5);
        batch.Pages.Move(batch.Numbers(c.moved), c.position);
        EXPECT_EQ(batch.Order(), c.order) << "position " << c.position;
        EXPECT_TRUE(batch.Pages.OrderChanged);
    }
}

TEST(BatchPages, DeleteRenumbersAndReportsEachPageInOrder)
{
    CBatchFixture batch(6);
    std::vector<int> reported;
    batch.Pages.Delete(batch.Numbers({5, 2, 2}), [&](CPageRecord* page) {
        EXPECT_EQ(batch.Pages.FindById(page->Id), nullptr) << "reported while still in the batch";
        reported.push_back(static_cast<int>(page->Id - 100));
    });
    EXPECT_EQ(reported, (std::vector<int>{2, 5}));
    EXPECT_EQ(batch.Order(), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(batch.Pages.Deleted.Size(), 2);
    // A page already gone is ignored.
    CBatchPages::TPageList gone;
    gone.Add(batch.Pages.Deleted[0]);
    batch.Pages.Delete(gone);
    EXPECT_EQ(batch.Pages.GetCount(), 4);
}

TEST(BatchPages, AssemblingMakesDocumentsOfRunsWithMarks)
{
    {
        // Fixed count over a whole run: full documents, then the rest.
        CBatchFixture batch(7);
        batch.Pages.AssembleDocuments(batch.Numbers({1, 2, 3, 4, 5, 6, 7}), false, 3);
        EXPECT_EQ(batch.Documents(), "[1-3 HF] [4-6 HF] [7-7 HF]");
    }
    {
        // Fixed count: runs of two, never across a gap in the selection.
        CBatchFixture batch(7);
        batch.Pages.AssembleDocuments(batch.Numbers({1, 2, 3, 5, 6, 7}), false, 2);
        EXPECT_EQ(batch.Documents(), "[1-2 HF] [3-3 HF] [5-6 HF] [7-7 HF]");
        EXPECT_EQ(batch.Pages.GetReferencePageType(batch.Pages.FindByNumber(5)), 1);
        EXPECT_EQ(batch.Pages.GetReferencePageType(batch.Pages.FindByNumber(6)), 2);
        EXPECT_EQ(batch.Pages.GetReferencePageType(batch.Pages.FindByNumber(4)), -1);
    }
    {
        // Without a fixed count: one document per run of one source document; a page without
        // a source document stands alone.
        CBatchFixture batch(6);
        batch.Pages.JoinIntoSourceDocument(batch.Numbers({1, 2, 3}));
        batch.Pages.JoinIntoSourceDocument(batch.Numbers({4, 5}));
        batch.Pages.AssembleDocuments(batch.Numbers({1, 2, 3, 4, 5, 6}), true, 0);
        EXPECT_EQ(batch.Documents(), "[1-3 HF] [4-5 HF] [6-6 HF]");
        // Assembling again over part of a document leaves the rest of it a document of its own.
        batch.Pages.AssembleDocuments(batch.Numbers({2, 3, 4}), false, 3);
        EXPECT_EQ(batch.Documents(), "[1-1 H.] [2-4 HF] [5-5 .F] [6-6 HF]");
    }
}

TEST(BatchPages, MarksBelongToFirstAndLastPagesOnly)
{
    CBatchFixture batch(4);
    batch.Pages.AssembleDocuments(batch.Numbers({1, 2, 3, 4}), false, 4);
    batch.Pages.SetHeaderMarks(batch.Numbers({1, 2, 3, 4}), false);
    batch.Pages.SetFooterMarks(batch.Numbers({1, 2, 3, 4}), false);
    EXPECT_EQ(batch.Documents(), "[1-4 ..]");
    batch.Pages.SetHeaderMarks(batch.Numbers({1, 2, 3}), true);
    batch.Pages.SetFooterMarks(batch.Numbers({2, 3}), true);
    EXPECT_EQ(batch.Documents(), "[1-4 H.]");
    EXPECT_FALSE(batch.Pages.FindByNumber(2)->HasFlag(PF_Header));
    batch.Pages.RemoveDocumentAssembling(batch.Numbers({1, 2, 3, 4}));
    EXPECT_EQ(batch.Documents(), "");
}

TEST(BatchPages, MovingAndDeletingKeepDocumentsOneRun)
{
    CBatchFixture batch(6);
    batch.Pages.AssembleDocuments(batch.Numbers({1, 2, 3}), false, 3);
    batch.Pages.AssembleDocuments(batch.Numbers({4, 5}), false, 2);
    EXPECT_EQ(batch.Documents(), "[1-3 HF] [4-5 HF]");

    // Page 5 into the first document splits it; each part keeps only the marks of its ends.
    batch.Pages.Move(batch.Numbers({5}), 1);
    EXPECT_EQ(batch.Order(), (std::vector<int>{1, 5, 2, 3, 4, 6}));
    EXPECT_EQ(batch.Documents(), "[1-1 H.] [2-2 .F] [3-4 .F] [5-5 H.]");

    // Deleting the page between two parts of one document does not join them again.
    CBatchFixture joined(6);
    joined.Pages.AssembleDocuments(joined.Numbers({1, 2, 3, 4, 5}), false, 5);
    joined.Pages.Move(joined.Numbers({6}), 2);
    EXPECT_EQ(joined.Documents(), "[1-2 H.] [4-6 .F]");
    joined.Pages.Delete(joined.Numbers({3}));
    EXPECT_EQ(joined.Documents(), "[1-2 H.] [3-5 .F]");
    // Ids handed out for the split parts never meet those of later documents.
    const int next = joined.Pages.NextDocumentId;
    EXPECT_GT(next, joined.Pages.FindByNumber(3)->ReferenceDocument);
}

TEST(BatchPages, CountersAtTheirEndsRefusePagesAndReuseFreeDocumentNumbers)
{
    CBatchFixture batch(6);
    // The last id is handed out; a new page after it is refused before anything changes.
    batch.Pages.NextPageId = CBatchPages::LastPageId;
    TObj::CPtr<CPageRecord> last(new CPageRecord);
    batch.Pages.Append(last);
    EXPECT_EQ(last->Id, CBatchPages::LastPageId);
    EXPECT_FALSE(batch.Pages.HasRoomForPage());
    TObj::CPtr<CPageRecord> refused(new CPageRecord);
    EXPECT_EQ(ProjectTest::CheckErrorOf([&] { batch.Pages.Append(refused); }), ERR_PRJ_NO_PAGE_IDS.Key());
    EXPECT_EQ(batch.Pages.GetCount(), 7);
    EXPECT_EQ(refused->Id, 0);
    EXPECT_EQ(batch.Pages.NextPageId, CBatchPages::LastPageId + 1);

    // Once the last document number is out, new documents and the parts of split ones take
    // numbers no page uses, and the counter stays where it is saved and opens again.
    batch.Pages.NextDocumentId = CBatchPages::LastDocumentId;
    batch.Pages.AssembleDocuments(batch.Numbers({1, 2, 3, 4, 5, 6, 7}), false, 2);
    EXPECT_EQ(batch.Documents(), "[1-2 HF] [3-4 HF] [5-6 HF] [7-7 HF]");
    batch.Pages.JoinIntoSourceDocument(batch.Numbers({1, 2}));
    batch.Pages.Move(batch.Numbers({1}), 3);
    EXPECT_EQ(batch.Documents(), "[1-1 .F] [2-2 H.] [3-3 H.] [4-4 .F] [5-6 HF] [7-7 HF]");
    EXPECT_EQ(batch.Pages.NextDocumentId, CBatchPages::LastDocumentId + 1);
    for (int i = 0; i < batch.Pages.GetCount(); i++) {
        const CPageRecord* page = batch.Pages.GetAt(i);
        EXPECT_TRUE(page->ReferenceDocument >= 1 && page->ReferenceDocument <= CBatchPages::LastDocumentId);
        EXPECT_TRUE(page->SourceDocument == -1 || (page->SourceDocument >= 1 && page->SourceDocument <= CBatchPages::LastDocumentId));
        if (page->SourceDocument != -1)
            EXPECT_NE(page->SourceDocument, page->ReferenceDocument) << "a number in use was handed out again";
    }
}
