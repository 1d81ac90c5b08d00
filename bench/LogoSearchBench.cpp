// Looking for one logo on a scanned A4 page against the analysis of the same page in the same
// run: what a logo element adds to matching a page that must be analysed anyway.
#include <benchmark/benchmark.h>

#include "BenchQuick.h"
#include "CLogoDatabase.h"
#include "CPageCanvas.h"
#include "FormLayout/PageAnalysis.h"
#include "RatioTimes.h"
#include "teppaobj/ObjectFactory.h"

namespace {

using namespace MorvathStudio;

void BM_FindLogoOnA4(benchmark::State& state)
{
    const int resolution = int(state.range(0));
    TObj::CPtr<Logos::CLogoDatabase> db(new Logos::CLogoDatabase);
    {
        PageGen::CPageCanvas canvas(800, 400, PageGen::CScanSettings());
        canvas.Mark(TObj::CRect(100, 100, 700, 250), "N", "NORTHWIND");
        TObj::CUnicodeString error;
        dynamic_cast<Logos::CLogo*>(db->CreateLogo(u"Northwind"))->AddSample(*canvas.Scan(), 300, TObj::CRect(0, 0, 800, 400), error);
    }
    // A letterhead with the logo and a look-alike over a page of text.
    PageGen::CScanSettings scan;
    scan.Resolution = resolution;
    scan.Skew = 0.7;
    scan.Noise = 0.3;
    PageGen::CPageCanvas page(2480, 3508, scan);
    page.Mark(TObj::CRect(150, 150, 750, 300), "N", "NORTHWIND");
    page.Mark(TObj::CRect(1600, 150, 2200, 300), "M", "NORTHWIND");
    for (int line = 0; line < 40; line++)
        page.Text(150, 500 + line * 70, "Thank you for your order of the twelfth of February and for the samples sent with it.",
            "Liberation Serif", 12);
    const TObj::CPtr<Image::CBitmap> image = page.Scan();
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    CRatioTimes times;
    for (auto _ : state) {
        const auto start = CRatioTimes::Clock::now();
        benchmark::DoNotOptimize(db->FindLogo(u"Northwind", *image, resolution, -0.7, {}, 5));
        const auto middle = CRatioTimes::Clock::now();
        benchmark::DoNotOptimize(analyzer->Analyze(*image, resolution, resolution, FormLayout::CPageAnalysisRequest(), nullptr));
        times.Add(state, start, middle, CRatioTimes::Clock::now());
    }
    times.Report(state, "analysis");
}

BENCHMARK(BM_FindLogoOnA4)->Arg(300)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<3>);

} // namespace

BENCHMARK_MAIN();
