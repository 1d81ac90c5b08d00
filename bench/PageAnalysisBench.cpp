// Analysis of one scanned page (binarisation, skew, orientation, separators, components, white
// gaps, barcodes, words) against the recogniser alone reading the same page in the same run.
// Reports "ours_ms", "tesseract_ms", "ratio" (ours / recogniser) and "beyond_pct", the share of
// the recogniser's time the analysis spends on everything else, and the least, median and
// greatest ratio of single iterations.
#include <benchmark/benchmark.h>

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <memory>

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

void analysePage(benchmark::State& state, PageGen::TSampleKind kind, double skew, double noise, bool grey = false)
{
    PageGen::CScanSettings scan;
    scan.Resolution = 300;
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
    // The recogniser as the analysis runs it: English, one thread, started once.
    omp_set_max_active_levels(0);
    omp_set_num_threads(1);
    tesseract::TessBaseAPI api;
    api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY);
    api.SetPageSegMode(tesseract::PSM_AUTO);
    PIX* pix = pixOf(*page.Image);
    analyzer->Analyze(*page.Image, 300, 300, request, nullptr);   // starts the analysis' recogniser

    double ours = 0, reference = 0;
    std::vector<double> ratios;
    size_t words = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const FormLayout::CPageAnalysis analysis = analyzer->Analyze(*page.Image, 300, 300, request, nullptr);
        const auto middle = std::chrono::steady_clock::now();
        api.SetImage(pix);
        api.SetSourceResolution(300);
        api.Recognize(nullptr);
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        size_t read = 0;
        if (it)
            do
                read += it->Empty(tesseract::RIL_WORD) ? 0 : 1;
            while (it->Next(tesseract::RIL_WORD));
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read);
        words = analysis.Words.size();
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        ratios.push_back(std::chrono::duration<double>(middle - start) / std::chrono::duration<double>(end - middle));
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    pixDestroy(&pix);
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / double(state.iterations()));
    state.counters["tesseract_ms"] = benchmark::Counter(reference * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ours / reference);
    // Each iteration's own ratio: on a busy machine the spread tells how far the mean can be trusted.
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) {
        state.counters["ratio_min"] = benchmark::Counter(ratios.front());
        state.counters["ratio_median"] = benchmark::Counter(ratios[ratios.size() / 2]);
        state.counters["ratio_max"] = benchmark::Counter(ratios.back());
    }
    state.counters["beyond_pct"] = benchmark::Counter((ours - reference) / reference * 100);
    state.counters["words"] = benchmark::Counter(static_cast<double>(words));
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

} // namespace

BENCHMARK(BM_AnalyseInvoice)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<8>);
BENCHMARK(BM_AnalyseLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<8>);
BENCHMARK(BM_AnalyseGreyInvoice)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<8>);

BENCHMARK_MAIN();
