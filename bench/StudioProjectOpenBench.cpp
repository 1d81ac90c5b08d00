// Opening a project of 10,000 pages in the studio until every page has its batch row, against
// the engine's own open of the same file in the same run: the counter "ratio" (studio / engine).
// Memory: the heap the open studio project holds with 10,000 pages against 100 pages
// ("heap_ratio_10000_to_100"), and the process's peak ("peak_rss_mb").
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>

#include "BenchQuick.h"
#include "LargeProject.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/CProject.h"
#include "teppaobj/TObj.h"

namespace {

using namespace MorvathStudio;
using Clock = std::chrono::steady_clock;

// The heap an open studio project of `path` holds.
double openHeapBytes(const std::string& path)
{
    const size_t before = mallinfo2().uordblks;
    CProject project;
    project.Open(TObj::CUnicodeString(path), false, true, nullptr);
    const double bytes = double(mallinfo2().uordblks - before);
    project.Close(nullptr);
    return bytes;
}

void BM_StudioOpensLargeProject(benchmark::State& state)
{
    static const std::string path = BenchProjects::MakeLargeProject(BenchSize(10000, 200));
    static const std::string small = BenchProjects::MakeLargeProject(BenchSize(100, 20));
    double studio = 0, engine = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            CProject project;
            project.Open(TObj::CUnicodeString(path), false, true, nullptr);
            benchmark::DoNotOptimize(project.GetBatch()->GetPageItemCount());
            project.Close(nullptr);
        }
        const auto middle = Clock::now();
        {
            auto project = TObj::CreateObject<IProject>(ON_Project);
            TObj::CArray<TObj::CPtr<IError>> errors;
            project->Open(TObj::CUnicodeString(path), errors);
            benchmark::DoNotOptimize(project->GetBatch()->GetPageItems()->GetCount());
            project->Close(0);
        }
        const auto end = Clock::now();
        studio += std::chrono::duration<double>(middle - start).count();
        engine += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["studio_ms"] = benchmark::Counter(studio * 1000 / double(state.iterations()));
    state.counters["engine_ms"] = benchmark::Counter(engine * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(studio / engine);
    const double large = openHeapBytes(path), few = openHeapBytes(small);
    state.counters["heap_10000_mb"] = benchmark::Counter(large / (1024.0 * 1024.0));
    state.counters["heap_ratio_10000_to_100"] = benchmark::Counter(large / few);
    state.counters["peak_rss_mb"] = benchmark::Counter(double(usage.ru_maxrss) / 1024.0);
}

BENCHMARK(BM_StudioOpensLargeProject)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchMinTime<2000>);

} // namespace

BENCHMARK_MAIN();
