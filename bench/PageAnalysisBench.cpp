// Analysis of one scanned page (binarisation, skew, orientation, separators, components, white
// gaps, barcodes, words) against the recogniser alone reading the same page in the same run.
// Reports "ours_ms", "tesseract_ms", "ratio" (ours / recogniser) and "beyond_pct", the share of
// the recogniser's time the analysis spends on everything else, and the least, quartiles, median
// and greatest ratio of single iterations.
//
// The machine's speed drifts by tens of percent over seconds when other work shares its caches,
// so each iteration times the two back to back, in turns first and second, after both were warmed;
// the ratios of single iterations are what to go by (PRAXEL_BENCH_VERBOSE=1 prints each).
// "our_faults" and "tesseract_faults" count the page faults of each part an iteration. Both parts
// run on one core, the first the benchmark may use.
#include <benchmark/benchmark.h>

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <memory>
#include <thread>

#include <sched.h>
#include <sys/resource.h>

#include "BenchQuick.h"
#include "FormLayout/AnalysisThreads.h"
#include "FormLayout/PageAnalysis.h"
#include "SamplePages.h"
#include "teppaobj/ObjectFactory.h"

namespace {

// The page as the recogniser takes it: black and white, or grey (which it binarises itself).
PIX* pixOf(const Image::CBitmap& bitmap)
{
    const bool grey = bitmap.BitsPerPixel() == 8;
    PIX* pix = pixCreate(bitmap.Width(), bitmap.Height(), grey ? 8 : 1);
    for (int y = 0; y < bitmap.Height(); y++) {
        l_uint32* line = pixGetData(pix) + static_cast<size_t>(y) * pixGetWpl(pix);
        for (int x = 0; x < bitmap.Width(); x++)
            if (grey)
                SET_DATA_BYTE(line, x, bitmap.Row(y)[x]);
            else if (bitmap.Row(y)[x >> 3] & (0x80 >> (x & 7)))
                SET_DATA_BIT(line, x);
    }
    return pix;
}

// Keeps this thread, and the threads it starts from now on, to the first core it may run on. The
// cores of a virtual machine need not run at one speed: two of this machine's read a page in 730
// and 1100 ms, and with both allowed each reading ran at the speed of the core it landed on.
void keepToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
}

void analysePage(benchmark::State& state, PageGen::TSampleKind kind, double skew, double noise, bool grey = false,
    int resolution = 300)
{
    keepToOneCore();
    PageGen::CScanSettings scan;
    scan.Resolution = resolution;
    scan.Skew = skew;
    scan.Noise = noise;
    scan.BlackWhite = !grey;
    const PageGen::CSamplePage page = PageGen::MakeSamplePage(kind, scan, 1);
    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    FormLayout::CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;

    // The analysis keeps to this thread as the recogniser alone does: the separator search would
    // otherwise lend one of its directions to a second thread.
    FormLayout::CAnalysisOnOneThread oneThread;
    // The recogniser as the analysis runs it: English, one thread, started once, each reading on a
    // thread of its own. The thread matters: in one run the same recogniser reading the same page
    // took 40% longer, reading after reading, on the program's first thread than on a thread
    // started for the reading; in another the analysis's reading on its own thread took 40% longer
    // than the first thread's. A reference read on the first thread measured the threads.
    omp_set_max_active_levels(0);
    omp_set_num_threads(1);
    tesseract::TessBaseAPI api;
    api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY);
    api.SetPageSegMode(tesseract::PSM_AUTO);
    PIX* pix = pixOf(*page.Image);
    size_t words = 0;
    // Page faults of the process while each part runs: a freed page image the C library gave back
    // to the system costs one for every 4 KB of it on the next page.
    long ourFaults = 0, referenceFaults = 0;
    auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    };
    auto analyse = [&] {
        const long before = faults();
        const auto start = std::chrono::steady_clock::now();
        words = analyzer->Analyze(*page.Image, resolution, resolution, request, nullptr).Words.size();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ourFaults += faults() - before;
        return seconds;
    };
    auto recognise = [&] {
        const long before = faults();
        const auto start = std::chrono::steady_clock::now();
        std::thread([&] {
            omp_set_max_active_levels(0);
            omp_set_num_threads(1);
            api.SetImage(pix);
            api.SetSourceResolution(resolution);
            api.Recognize(nullptr);
            std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
            size_t read = 0;
            if (it)
                do
                    read += it->Empty(tesseract::RIL_WORD) ? 0 : 1;
                while (it->Next(tesseract::RIL_WORD));
            benchmark::DoNotOptimize(read);
        }).join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        referenceFaults += faults() - before;
        return seconds;
    };
    // Both warmed: the first analysis starts its recogniser, and the first reading of either fills
    // the recogniser's buffers and the heap. (The quick pass only checks that the two still run.)
    analyse();
    if (!BenchQuick())
        recognise();

    ourFaults = referenceFaults = 0;
    double ours = 0, reference = 0;
    std::vector<double> ratios;
    const bool verbose = std::getenv("PRAXEL_BENCH_VERBOSE") != nullptr;
    for (auto _ : state) {
        // In turns first and second, so that neither always follows the other's traces in the caches.
        const bool oursFirst = ratios.size() % 2 == 0;
        const double first = oursFirst ? analyse() : recognise();
        const double second = oursFirst ? recognise() : analyse();
        const double analysed = oursFirst ? first : second, recognised = oursFirst ? second : first;
        ours += analysed;
        reference += recognised;
        ratios.push_back(analysed / recognised);
        if (verbose)
            std::fprintf(stderr, "%s first: ours %.0f ms, recogniser %.0f ms, ratio %.3f\n", oursFirst ? "ours" : "recogniser",
                analysed * 1e3, recognised * 1e3, analysed / recognised);
        state.SetIterationTime(analysed);
    }
    pixDestroy(&pix);
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / double(state.iterations()));
    state.counters["tesseract_ms"] = benchmark::Counter(reference * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ours / reference);
    // Each iteration's own ratio: on a busy machine the spread tells how far the mean can be trusted.
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) {
        auto at = [&ratios](double share) { return ratios[static_cast<size_t>(share * static_cast<double>(ratios.size() - 1) + 0.5)]; };
        state.counters["ratio_min"] = benchmark::Counter(ratios.front());
        state.counters["ratio_q1"] = benchmark::Counter(at(0.25));
        state.counters["ratio_median"] = benchmark::Counter(at(0.5));
        state.counters["ratio_q3"] = benchmark::Counter(at(0.75));
        state.counters["ratio_max"] = benchmark::Counter(ratios.back());
    }
    state.counters["beyond_pct"] = benchmark::Counter((ours - reference) / reference * 100);
    state.counters["words"] = benchmark::Counter(static_cast<double>(words));
    state.counters["our_faults"] = benchmark::Counter(static_cast<double>(ourFaults) / double(state.iterations()));
    state.counters["tesseract_faults"] = benchmark::Counter(static_cast<double>(referenceFaults) / double(state.iterations()));
}

void BM_AnalyseInvoice(benchmark::State& state)
{
    analysePage(state, PageGen::TSampleKind::Invoice, 1.2, 0.3);
}

void BM_AnalyseLetter(benchmark::State& state)
{
    analysePage(state, PageGen::TSampleKind::Letter, -0.8, 0.2);
}

// A grey scan: binarised by the analysis (with its pass for light text) against the recogniser
// binarising it itself.
void BM_AnalyseGreyInvoice(benchmark::State& state)
{
    analysePage(state, PageGen::TSampleKind::Invoice, 1.2, 0.3, true);
}

// A black-and-white scan at 200 dpi, which the analysis reads a second time whole as given.
void BM_AnalyseInvoice200(benchmark::State& state)
{
    analysePage(state, PageGen::TSampleKind::Invoice, 1.2, 0.3, false, 200);
}

} // namespace

BENCHMARK(BM_AnalyseInvoice)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<16>);
BENCHMARK(BM_AnalyseLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<16>);
BENCHMARK(BM_AnalyseGreyInvoice)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<16>);
BENCHMARK(BM_AnalyseInvoice200)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<16>);

BENCHMARK_MAIN();
