// Rendering a 300-dpi A4 black-and-white page to fit a 1000-pixel-wide view, against decoding
// the same file with Leptonica and scaling it to grey with Leptonica's fast area scaling in the
// same run: both read the file and average each output pixel over the page pixels it covers.
// The page is stored as PNG, as a project stores its pages. The figure is the counter "ratio"
// (our time / Leptonica's time).
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "Image/IImageServices.h"
#include "teppaobj/TObj.h"
#include "RatioTimes.h"

namespace {

constexpr int PageWidth = 2480;  // A4 at 300 dpi
constexpr int PageHeight = 3508;
constexpr int ViewWidth = 1000;

// A page of text-like ink: lines of word-sized blocks with ragged letters, written as PNG.
// The file is removed when the program ends.
struct CPageFile {
    std::string path = (std::filesystem::temp_directory_path() / ("praxel-bench-a4-" + std::to_string(::getpid()) + ".png")).string();
    ~CPageFile() { std::filesystem::remove(path); }
};

std::string makePage()
{
    static CPageFile file;
    const std::string& path = file.path;
    Image::CBitmap bits(PageWidth, PageHeight, 1);
    std::mt19937 random(7);
    for (int line = 200; line + 40 < PageHeight - 200; line += 60) {
        for (int x = 200; x < PageWidth - 300;) {
            const int word = 40 + int(random() % 200);
            for (int y = line; y < line + 36; y++)
                for (int px = x; px < x + word; px++)
                    if (random() % 3 == 0)
                        bits.Row(y)[px / 8] |= uint8_t(0x80 >> (px % 8));
            x += word + 25;
        }
    }
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    auto page = services->CreateImage(bits, 300, 300);
    services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(TObj::CUnicodeString(path))->WriteImage(page);
    return path;
}

class CDropPieces : public Image::IGetPictureCallback {
public:
    void OnPicturePiece(const TObj::CRect&, Image::CBitmap* piece) override { benchmark::DoNotOptimize(piece->Bits()); }
};

using Clock = CRatioTimes::Clock;

void BM_RenderA4ToViewWidth(benchmark::State& state)
{
    static const std::string path = makePage();
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    auto modification = TObj::CreateObject<Image::IImageModification>("Image.ImageModification");
    modification->SetScale(ViewWidth, PageWidth);
    modification->SetOption(Image::IImageModification::RO_Smooth);
    CDropPieces pieces;
    CRatioTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto page = services->OpenDocument(TObj::CUnicodeString(path), nullptr)->GetPage(0);
        auto view = services->RenderImage(page, nullptr, modification, 1, &pieces);
        benchmark::DoNotOptimize(view->Bits());
        const auto middle = Clock::now();
        PIX* pix = pixRead(path.c_str());
        PIX* grey = pixScaleToGrayFast(pix, float(ViewWidth) / PageWidth);
        benchmark::DoNotOptimize(pixGetData(grey));
        pixDestroy(&grey);
        pixDestroy(&pix);
        const auto end = Clock::now();
        times.Add(state, start, middle, end);
    }
    times.Report(state, "leptonica");
}

BENCHMARK(BM_RenderA4ToViewWidth)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
