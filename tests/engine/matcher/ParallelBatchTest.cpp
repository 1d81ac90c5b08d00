// A batch matched with its pages analysed side by side, with the real page analysis on
// generated pages: the same page data, log and progress as with one worker, and a cancel that
// stops the workers in the middle of their pages and keeps what was matched before it.
#include "CEngineBatch.h"
#include "CEnginePageItem.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "SamplePages.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/SampleInvoiceLayout.h"
#include "engine/project/ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <iostream>

using namespace MorvathStudio;
using TObj::CPtr;

namespace {

// Every call but Continue, whose count depends on how long the pages take.
class CRecordingProgress : public IProgressCallback {
public:
    std::vector<std::string> Calls;
    int StopAfterPage = 0;       // cancel once this page was matched,
    int AnswersBeforeStop = 0;   // at the first question after it or after so many more
    bool Stopping = false;
    std::chrono::steady_clock::time_point StoppedAt;

    bool Continue() override
    {
        if (m_pageMatched && !Stopping && AnswersBeforeStop-- <= 0)
            Stopping = true;
        if (Stopping && StoppedAt == std::chrono::steady_clock::time_point())
            StoppedAt = std::chrono::steady_clock::now();
        return !Stopping;
    }
    bool SetPercent(int percent) override { return record("percent " + std::to_string(percent)); }
    bool SetProgress(int done, int total) override { return record("progress " + std::to_string(done) + "/" + std::to_string(total)); }
    void OnPageProcessed(IPageItem* page) override
    {
        record("processed " + std::to_string(page->GetPageNumber()));
        m_pageMatched = m_pageMatched || page->GetPageNumber() == StopAfterPage;
    }
    void ReportPagesError(const CPageItems& pages, const TObj::CUnicodeString& text, bool warning) override
    {
        record((warning ? "warning " : "error ") + numbers(pages) + text.ToUtf8());
    }
    void ReportPagesMessage(const CPageItems& pages, const TObj::CUnicodeString& text) override
    {
        record("message " + numbers(pages) + text.ToUtf8());
    }
    void OnPageChanged(IPageItem* page) override { record("changed " + std::to_string(page->GetPageNumber())); }
    void OnPageDeleted(IPageItem* page) override { record("deleted " + std::to_string(page->GetPageNumber())); }

private:
    bool m_pageMatched = false;

    bool record(std::string call)
    {
        Calls.push_back(std::move(call));
        return Continue();
    }
    static std::string numbers(const CPageItems& pages)
    {
        std::string text;
        for (const auto& page : pages)
            text += std::to_string(page->GetPageNumber()) + " ";
        return text;
    }
};

struct CBatchFixture {
    ProjectTest::CScratchFolder Folder;
    CPtr<IProject> Project = TObj::CreateObject<IProject>(ON_Project);
    CRecordingProgress Progress;
    CPageItems Pages;

    // Adds the pages as one file each, but the pages of one list go into one document.
    explicit CBatchFixture(const std::vector<std::vector<PageGen::CSamplePage>>& files)
    {
        Project->Create(Folder.File("parallel.zqm"), PT_Layout);
        Project->SetProgressCallback(&Progress);
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        for (size_t f = 0; f < files.size(); f++) {
            const TObj::CUnicodeString path = Folder.File("file" + std::to_string(f) + ".tif");
            {
                CPtr<Image::IImageWriter> writer = services->GetImageFormats()->FindByCode(Image::IFF_Tiff)->CreateWriter(path);
                for (const PageGen::CSamplePage& p : files[f])
                    writer->WriteImage(services->CreateImage(*p.Image, p.Resolution, p.Resolution));
            }
            CPageItems added;
            Project->GetBatch()->AddFiles({path}, added, nullptr, nullptr);
            if (added.Size() > 1)
                Project->GetBatch()->JoinIntoDocument(added, 0, 0);
            for (const auto& item : added)
                Pages.Add(item);
        }
        MatcherTest::BuildSampleInvoiceLayout(Project->GetTemplate());
    }
    CEngineBatch* Batch() const { return dynamic_cast<CEngineBatch*>(Project->GetBatch()); }
    // The page data the batch keeps of matching, page by page, and the matched-document flags.
    std::vector<std::vector<uint8_t>> PageData() const
    {
        std::vector<std::vector<uint8_t>> data;
        for (const auto& page : Pages) {
            auto* item = dynamic_cast<CEnginePageItem*>(page.Ptr());
            for (unsigned kind : {PDK_ImageObjects, PDK_MatchingResult, PDK_MatchingResultData})
                data.push_back(Batch()->GetPageData(item, kind));
            data.push_back({uint8_t(item->GetMatchedPageType() + 1), uint8_t(item->IsMatchedHeaderPage()),
                uint8_t(item->IsMatchedFooterPage())});
        }
        return data;
    }
};

PageGen::CSamplePage page(PageGen::TSampleKind kind, int resolution, int variant)
{
    PageGen::CScanSettings scan;
    scan.Resolution = resolution;
    scan.Skew = 0.4 * (variant % 3 - 1);
    scan.Noise = 0.2;
    scan.Seed = 40 + variant;
    return PageGen::MakeSamplePage(kind, scan, variant);
}

} // namespace

TEST(ParallelBatch, OneWorkerAndFourGiveTheSamePageDataLogAndProgress)
{
    PageGen::CScanSettings scan;
    scan.Resolution = 200;
    scan.Noise = 0.2;
    CBatchFixture f({PageGen::MakeInvoicePages(scan, 3, {24, true}), {page(PageGen::TSampleKind::Invoice, 200, 1)},
        {page(PageGen::TSampleKind::Letter, 200, 2)}, {page(PageGen::TSampleKind::Invoice, 200, 4)}});
    ASSERT_EQ(f.Pages.Size(), 5);
    f.Progress.Calls.clear();

    f.Batch()->SetWorkerThreads(1);
    f.Batch()->Match(f.Pages, f.Project->GetTemplate(), -1, nullptr);
    const std::vector<std::vector<uint8_t>> alone = f.PageData();
    const std::vector<std::string> aloneCalls = f.Progress.Calls;

    f.Batch()->DeletePageData(f.Pages, PageDataKindsAll);
    f.Progress.Calls.clear();
    f.Batch()->SetWorkerThreads(4);
    f.Batch()->Match(f.Pages, f.Project->GetTemplate(), -1, nullptr);
    EXPECT_EQ(f.PageData(), alone);
    EXPECT_EQ(f.Progress.Calls, aloneCalls);

    // Every page was analysed and matched, and reported in page order.
    for (size_t i = 0; i < alone.size(); i += 4)
        EXPECT_FALSE(alone[i].empty() || alone[i + 1].empty() || alone[i + 2].empty()) << "page " << i / 4 + 1;
    std::vector<std::string> processed;
    for (const std::string& call : aloneCalls)
        if (call.starts_with("processed "))
            processed.push_back(call);
    EXPECT_EQ(processed, (std::vector<std::string>{"processed 1", "processed 2", "processed 3", "processed 4", "processed 5"}));
}

TEST(ParallelBatch, CancelStopsBusyWorkersInTheirPagesAndKeepsWhatWasMatched)
{
    // A blank scrap is matched at once, while four full pages keep four workers busy. With one
    // thread the calling thread analyses the next page itself: the cancel comes after the two
    // questions it may ask between pages, inside that page's analysis, which must hear it.
    PageGen::CSamplePage scrap;
    scrap.Image = new Image::CBitmap(400, 300, 1);
    std::vector<std::vector<PageGen::CSamplePage>> files{{scrap}};
    for (int i = 0; i < 4; i++)
        files.push_back({page(PageGen::TSampleKind::Invoice, 300, 10 + i)});
    CBatchFixture f(files);
    for (int threads : {4, 1}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        f.Batch()->DeletePageData(f.Pages, PageDataKindsAll);
        f.Progress = CRecordingProgress();
        f.Batch()->SetWorkerThreads(threads);
        f.Progress.StopAfterPage = 1;
        f.Progress.AnswersBeforeStop = threads == 1 ? 2 : 0;
        f.Batch()->Match(f.Pages, f.Project->GetTemplate(), -1, nullptr);
        const auto returned = std::chrono::steady_clock::now();

        ASSERT_TRUE(f.Progress.Stopping);
        EXPECT_TRUE(f.Pages[0]->HasPageData(PDK_MatchingResult));
        for (int i = 1; i < f.Pages.Size(); i++) {
            // Stopped in the middle of their analysis: nothing of them is kept.
            EXPECT_FALSE(f.Pages[i]->HasPageData(PDK_ImageObjects)) << "page " << i + 1;
            EXPECT_FALSE(f.Pages[i]->HasPageData(PDK_MatchingResult)) << "page " << i + 1;
        }
        // How long the work took to stop, for the record: machines differ too much to assert it.
        const double seconds = std::chrono::duration<double>(returned - f.Progress.StoppedAt).count();
        testing::Test::RecordProperty("stop_ms_" + std::to_string(threads), static_cast<int>(seconds * 1000));
        std::cout << threads << " threads stopped " << seconds * 1000 << " ms after the cancel\n";
    }
}
