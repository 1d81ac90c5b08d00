// Rendering a 300-dpi A4 black-and-white page to fit a 1000-pixel-wide view, against decoding
// and scaling the same file with Leptonica alone in the same run. The figure is the counter
// "ratio" (our time / Leptonica's time).
#include <benchmark/benchmark.h>

#include <chrono>

#include "A4PageFile.h"
#include "Image/IImageServices.h"
#include "teppaobj/TObj.h"

namespace {

constexpr int ViewWidth = 1000;
using namespace BenchPage;

class CDropPieces : public Image::IGetPictureCallback {
public:
    void OnPicturePiece(const TObj::CRect&, Image::CBitmap* piece) override { benchmark::DoNotOptimize(piece->Bits()); }
};

using Clock = std::chrono::steady_clock;

void BM_RenderA4ToViewWidth(benchmark::State& state)
{
    static const std::string path = A4PagePath();
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    auto modification = TObj::CreateObject<Image::IImageModification>("Image.ImageModification");
    modification->SetScale(ViewWidth, PageWidth);
    modification->SetOption(Image::IImageModification::RO_Smooth);
    CDropPieces pieces;
    double ours = 0, reference = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto page = services->OpenDocument(TObj::CUnicodeString(path), nullptr)->GetPage(0);
        auto view = services->RenderImage(page, nullptr, modification, 1, &pieces);
        benchmark::DoNotOptimize(view->Bits());
        const auto middle = Clock::now();
        LeptonicaDecodeAndScale(path, ViewWidth, [](void* data) { benchmark::DoNotOptimize(data); });
        const auto end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / double(state.iterations()));
    state.counters["leptonica_ms"] = benchmark::Counter(reference * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ours / reference);
}

BENCHMARK(BM_RenderA4ToViewWidth)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
