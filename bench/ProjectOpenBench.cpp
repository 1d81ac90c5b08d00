// Opening a project of 10,000 pages and reading every page's number, documents and flags
// through the engine's interfaces, against reading the same rows straight from SQLite in the
// same run. The figures are the counter "ratio" (our time / SQLite's time), and the peak memory:
// the heap the open project holds ("project_heap_mb") and the process's peak ("peak_rss_mb").
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "LargeProject.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/TObj.h"

namespace {

using namespace MorvathStudio;

constexpr int PageCount = 10000;

std::string makeProject() { return BenchProjects::MakeLargeProject(PageCount); }

using Clock = std::chrono::steady_clock;

void BM_OpenProjectAndReadPages(benchmark::State& state)
{
    static const std::string path = makeProject();
    double ours = 0, reference = 0;
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        const auto start = Clock::now();
        {
            auto project = TObj::CreateObject<IProject>(ON_Project);
            TObj::CArray<TObj::CPtr<IError>> errors;
            project->Open(TObj::CUnicodeString(path), errors);
            IPageItems* items = project->GetBatch()->GetPageItems();
            int64_t sum = 0;
            for (int i = 0; i < items->GetCount(); i++) {
                IPageItem* item = items->GetItem(i);
                const CPageDocument document = item->GetReferenceDocument();
                sum += item->GetPageNumber() + item->GetSourceDocument() + document.Document + document.FirstPage +
                    item->IsReferenceHeaderPage() + item->IsReferenceFooterPage() + item->IsUsedForTraining() +
                    item->HasPageData(PDK_MatchingResult);
            }
            benchmark::DoNotOptimize(sum);
            heapBytes = double(mallinfo2().uordblks - heapBefore);
            project->Close(0);
        }
        const auto middle = Clock::now();
        {
            sqlite3* db = nullptr;
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(db,
                "SELECT number, source_document, reference_document, flags, data_kinds FROM pages ORDER BY number",
                -1, &query, nullptr);
            int64_t sum = 0;
            while (sqlite3_step(query) == SQLITE_ROW)
                for (int c = 0; c < 5; c++)
                    sum += sqlite3_column_int64(query, c);
            benchmark::DoNotOptimize(sum);
            sqlite3_finalize(query);
            sqlite3_close(db);
        }
        const auto end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / double(state.iterations()));
    state.counters["sqlite_ms"] = benchmark::Counter(reference * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ours / reference);
    state.counters["project_heap_mb"] = benchmark::Counter(heapBytes / (1024.0 * 1024.0));
    state.counters["peak_rss_mb"] = benchmark::Counter(double(usage.ru_maxrss) / 1024.0);
}

BENCHMARK(BM_OpenProjectAndReadPages)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
