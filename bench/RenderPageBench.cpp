// Rendering a 300-dpi A4 black-and-white page to fit a 1000-pixel-wide view, against decoding
// the same file with Leptonica and scaling it to grey with Leptonica's fast area scaling in the
// same run: both read the file and average each output pixel over the page pixels it covers.
// The page is stored as PNG, as a project stores its pages. The figure is the counter "ratio"
// (our time / Leptonica's time).
#include <benchmark/benchmark.h>

#include "BenchQuick.h"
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

void BM_RenderA4ToViewWidth(benchmark::State& state)
{
    static const std::string path = A4PagePath();
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    auto modification = TObj::CreateObject<Image::IImageModification>("Image.ImageModification");
    modification->SetScale(ViewWidth, PageWidth);
    modification->SetOption(Image::IImageModification::RO_Smooth);
    CDropPieces pieces;
    TimeAgainstLeptonica(state, path, ViewWidth, [&] {
        auto page = services->OpenDocument(TObj::CUnicodeString(path), nullptr)->GetPage(0);
        auto view = services->RenderImage(page, nullptr, modification, 1, &pieces);
        benchmark::DoNotOptimize(view->Bits());
    });
}

BENCHMARK(BM_RenderA4ToViewWidth)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchMinTime<2000>);

} // namespace

BENCHMARK_MAIN();
