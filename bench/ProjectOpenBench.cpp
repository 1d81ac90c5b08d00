// Opening a project of 10,000 pages and reading every page's number, documents and flags
// through the engine's interfaces, against reading what opening reads straight from SQLite in
// the same run: the project's fields, its stored objects and every column of every page row
// (opening keeps them all), in page order. The figures are the counter "ratio" (our time / SQLite's time), and the peak memory:
// the heap the open project holds ("project_heap_mb") and the process's peak ("peak_rss_mb").
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BenchQuick.h"
#include "LargeProject.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/TObj.h"
#include "RatioTimes.h"

namespace {

using namespace MorvathStudio;

const int PageCount = BenchSize(10000, 50);

std::string makeProject() { return BenchProjects::MakeLargeProject(PageCount); }

using Clock = CRatioTimes::Clock;

void BM_OpenProjectAndReadPages(benchmark::State& state)
{
    static const std::string path = makeProject();
    CRatioTimes times;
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
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            int64_t sum = 0;
            // Integers are summed, texts and blobs are read whole (their bytes touched by length).
            auto readAll = [&](const char* sql) {
                sqlite3_stmt* query = nullptr;
                sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
                const int columns = sqlite3_column_count(query);
                while (sqlite3_step(query) == SQLITE_ROW)
                    for (int c = 0; c < columns; c++) {
                        if (sqlite3_column_type(query, c) == SQLITE_INTEGER) {
                            sum += sqlite3_column_int64(query, c);
                        } else {
                            benchmark::DoNotOptimize(sqlite3_column_blob(query, c));
                            sum += sqlite3_column_bytes(query, c);
                        }
                    }
                sqlite3_finalize(query);
            };
            readAll("SELECT key, value FROM project_info");
            readAll("SELECT name, content FROM objects");
            readAll("SELECT id, number, image_file, source_path, source_page, width, height, x_resolution, y_resolution,"
                " source_document, reference_document, flags, data_kinds, comment, error_text, reference_object,"
                " result_objects FROM pages ORDER BY number");
            benchmark::DoNotOptimize(sum);
            sqlite3_close(db);
        }
        const auto end = Clock::now();
        times.Add(state, start, middle, end);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    times.Report(state, "sqlite");
    state.counters["project_heap_mb"] = benchmark::Counter(heapBytes / (1024.0 * 1024.0));
    state.counters["peak_rss_mb"] = benchmark::Counter(double(usage.ru_maxrss) / 1024.0);
}

BENCHMARK(BM_OpenProjectAndReadPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchMinTime<2000>);

} // namespace

BENCHMARK_MAIN();
