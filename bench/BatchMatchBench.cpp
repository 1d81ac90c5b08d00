// Fifty generated pages analysed and matched through the batch of a project, with one thread
// (the calling thread alone) and with one worker per core the process may use, in the same run,
// after an untimed pass that starts the recognisers. Reports "cores" (those the process may use)
// and "machine_cores" (all the machine has), the times of both, "ratio" (all cores / one
// thread) and "speedup" (one thread / all cores), "busy_cores", the process's processor time
// over the wall time with all cores (on a machine others use as well it shows how many cores the
// run actually got), and "one_thread_busy_cores", the same for the one-thread run (1 when it kept
// to one thread and had its core to itself), and "processor_ratio", the processor time of the
// all-core run over that of the one-thread run (the same work: above 1 by what working side by
// side costs each page, as caches and memory shared). speedup = busy_cores / (one_thread_busy_cores
// * processor_ratio): what is lost is either cores left idle or dearer pages. Pin the run with
// taskset to choose the cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "BenchQuick.h"
#include "CEngineBatch.h"
#include "CPageWorkers.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "RatioTimes.h"
#include "SamplePages.h"
#include "engine/matcher/QuietProgress.h"
#include "engine/matcher/SampleInvoiceLayout.h"
#include "teppaobj/ObjectFactory.h"

#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace MorvathStudio;

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_BatchMatchFiftyPages(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("praxel-bench-batch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
    MatcherTest::CQuietProgress progress;
    project->Create(TObj::CUnicodeString((folder / "batch.zqm").string()), PT_Layout);
    project->SetProgressCallback(&progress);
    MatcherTest::BuildSampleInvoiceLayout(project->GetTemplate());
    auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
    TObj::CArray<TObj::CUnicodeString> files;
    for (int i = 0; i < BenchSize(50, 4); i++) {
        PageGen::CScanSettings scan;
        scan.Resolution = i % 2 ? 200 : 300;
        scan.Skew = (i % 5 - 2) * 0.6;
        scan.Noise = 0.3;
        scan.Seed = 500 + i;
        const PageGen::CSamplePage page =
            PageGen::MakeSamplePage(i % 5 == 4 ? PageGen::TSampleKind::Letter : PageGen::TSampleKind::Invoice, scan, i);
        files.Add(TObj::CUnicodeString((folder / ("page" + std::to_string(i) + ".png")).string()));
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(files.Last())->WriteImage(
            services->CreateImage(*page.Image, page.Resolution, page.Resolution));
    }
    CPageItems pages;
    project->GetBatch()->AddFiles(files, pages, nullptr, nullptr);
    auto* batch = dynamic_cast<CEngineBatch*>(project->GetBatch());
    const int cores = CPageWorkers::DefaultThreads();

    CRatioTimes times;
    double busy = 0, wall = 0;
    auto matchWith = [&](int threads, const CPageItems& which) {
        batch->DeletePageData(which, PageDataKindsAll);
        batch->SetWorkerThreads(threads);
        batch->Match(which, project->GetTemplate(), -1, nullptr);
    };
    // Recognisers, once started, stay with the process for later requests, and so does the
    // memory a run first touches. An untimed pass with all cores starts one recogniser per worker
    // first: otherwise the all-core run pays for starting every worker's (a few tenths of a
    // second each, side by side) and the one-thread run after it starts none.
    CPageItems warmUp;
    for (int i = 0; i < std::min(pages.Size(), 2 * cores); i++)
        warmUp.Add(pages[i]);
    matchWith(cores, warmUp);
    double aloneBusy = 0, aloneWall = 0;
    for (auto _ : state) {
        const double processor = processorSeconds();
        const auto start = CRatioTimes::Clock::now();
        matchWith(cores, pages);
        const auto middle = CRatioTimes::Clock::now();
        const double processorBetween = processorSeconds();
        busy += processorBetween - processor;
        wall += std::chrono::duration<double>(middle - start).count();
        matchWith(1, pages);
        const auto end = CRatioTimes::Clock::now();
        aloneBusy += processorSeconds() - processorBetween;
        aloneWall += std::chrono::duration<double>(end - middle).count();
        times.Add(state, start, middle, end);
    }
    times.Report(state, "one_thread");
    state.counters["cores"] = cores;
    state.counters["machine_cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["speedup"] = 1.0 / state.counters["ratio"];
    state.counters["speedup_per_core"] = state.counters["speedup"] / cores;
    state.counters["busy_cores"] = busy / wall;
    state.counters["one_thread_busy_cores"] = aloneBusy / aloneWall;
    state.counters["processor_ratio"] = busy / aloneBusy;
    project->Close(0);
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_BatchMatchFiftyPages)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
