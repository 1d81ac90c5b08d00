// The image view's first paint of a 300-dpi A4 page at fit width, without the window: the fit
// zoom for a 1000-pixel-wide view, the page coordinates and the rendering in pieces through the
// page renderer, against Leptonica's own decode and scale of the same file in the same run. The
// figure is the counter "ratio" (our time / Leptonica's time).
#include <benchmark/benchmark.h>

#include "BenchQuick.h"
#include "A4PageFile.h"
#include "Image/IImageServices.h"
#include "Layout/CPageRenderer.h"
#include "Layout/ImageViewZoom.h"
#include "teppaobj/TObj.h"

namespace {

const TObj::CRect Client(0, 0, 1040, 800);  // 1000 pixels of page between the margins
using namespace BenchPage;

class CTouchPieces : public IPicturePieceTarget {
public:
    void DrawPiece(const TObj::CPoint&, const Image::CBitmap& piece) override { benchmark::DoNotOptimize(piece.Bits()); }
};

void BM_FirstPaintAtFitWidth(benchmark::State& state)
{
    static const std::string path = A4PagePath();
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    CTouchPieces target;
    TimeAgainstLeptonica(state, path, 1000, [&] {
        auto image = services->OpenDocument(TObj::CUnicodeString(path), nullptr)->GetPage(0);
        CPageCoordinates page(image->GetInfo()->GetXResolution());
        const TObj::CRect dots = page.ImageRectToLayout(TObj::CRect(0, 0, image->GetInfo()->GetWidth(), image->GetInfo()->GetHeight()));
        TObj::rational zoom;
        ImageViewZoom::ComputeFitZoom(1, Client, dots.Size(), TObj::rational(8), zoom);
        page.SetScale(zoom);
        page.SetRect(TObj::CRect(20, 20, 20 + LayoutToViewValue(dots.right, zoom), 20 + LayoutToViewValue(dots.bottom, zoom)));
        CPageRenderer renderer(services, image);
        renderer.EnsureRendered(&target, page);
        benchmark::DoNotOptimize(renderer.GetBitmap()->Bits());
    });
}

BENCHMARK(BM_FirstPaintAtFitWidth)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchMinTime<2000>);

} // namespace

BENCHMARK_MAIN();
