// The image view's first paint of a 300-dpi A4 page at fit width, without the window: the fit
// zoom for a 1000-pixel-wide view, the page coordinates and the rendering in pieces through the
// page renderer, against Leptonica's own decode and scale of the same file in the same run. The
// figure is the counter "ratio" (our time / Leptonica's time).
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "Image/IImageServices.h"
#include "Layout/CPageRenderer.h"
#include "Layout/ImageViewZoom.h"
#include "teppaobj/TObj.h"

namespace {

constexpr int PageWidth = 2480;  // A4 at 300 dpi
constexpr int PageHeight = 3508;
const TObj::CRect Client(0, 0, 1040, 800);  // 1000 pixels of page between the margins

struct CPageFile {
    std::string path = (std::filesystem::temp_directory_path() / ("praxel-bench-first-paint-" + std::to_string(::getpid()) + ".tif")).string();
    ~CPageFile() { std::filesystem::remove(path); }
};

// Lines of word-sized blocks of ragged ink, written as G4 TIFF.
std::string makePage()
{
    static CPageFile file;
    Image::CBitmap bits(PageWidth, PageHeight, 1);
    std::mt19937 random(7);
    for (int line = 200; line + 40 < PageHeight - 200; line += 60) {
        for (int x = 200; x < PageWidth - 300;) {
            const int word = 40 + int(random() % 200);
            for (int y = line; y < line + 36; y++)
                for (int px = x; px < x + word; px++)
                    if (random() % 3 == 0) bits.Row(y)[px / 8] |= uint8_t(0x80 >> (px % 8));
            x += word + 25;
        }
    }
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    auto page = services->CreateImage(bits, 300, 300);
    services->GetImageFormats()->FindByCode(Image::IFF_Tiff)->CreateWriter(TObj::CUnicodeString(file.path))->WriteImage(page);
    return file.path;
}

class CTouchPieces : public IPicturePieceTarget {
public:
    void DrawPiece(const TObj::CPoint&, const Image::CBitmap& piece) override { benchmark::DoNotOptimize(piece.Bits()); }
};

using Clock = std::chrono::steady_clock;

void BM_FirstPaintAtFitWidth(benchmark::State& state)
{
    static const std::string path = makePage();
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    CTouchPieces target;
    double ours = 0, reference = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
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
        const auto middle = Clock::now();
        PIX* pix = pixRead(path.c_str());
        PIX* grey = pixScaleToGray(pix, 1000.0f / PageWidth);
        benchmark::DoNotOptimize(pixGetData(grey));
        pixDestroy(&grey);
        pixDestroy(&pix);
        const auto end = Clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / double(state.iterations()));
    state.counters["leptonica_ms"] = benchmark::Counter(reference * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ours / reference);
}

BENCHMARK(BM_FirstPaintAtFitWidth)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
