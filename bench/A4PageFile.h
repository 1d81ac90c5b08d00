#pragma once
// A 300-dpi A4 black-and-white page of text-like ink for the rendering benchmarks, written once
// per run as PNG (as a project stores its pages) and removed when the program ends, and
// Leptonica's own decode and fast grey scaling of it to a view width: the reference those
// benchmarks measure against (both read the file and average each output pixel over the page
// pixels it covers).
#include <leptonica/allheaders.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "Image/IImageServices.h"
#include "teppaobj/TObj.h"
#include "RatioTimes.h"

namespace BenchPage {

constexpr int PageWidth = 2480;
constexpr int PageHeight = 3508;

// Lines of word-sized blocks with ragged letters.
inline const std::string& A4PagePath()
{
    struct CPageFile {
        std::string path = (std::filesystem::temp_directory_path() / ("praxel-bench-a4-" + std::to_string(::getpid()) + ".png")).string();
        CPageFile()
        {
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
            services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(TObj::CUnicodeString(path))->WriteImage(page);
        }
        ~CPageFile() { std::filesystem::remove(path); }
    };
    static CPageFile file;
    return file.path;
}

// Leptonica alone: read the file and scale it to grey at the view width.
template <class Keep>
void LeptonicaDecodeAndScale(const std::string& path, int viewWidth, Keep keep)
{
    PIX* pix = pixRead(path.c_str());
    PIX* grey = pixScaleToGrayFast(pix, float(viewWidth) / PageWidth);
    keep(pixGetData(grey));
    pixDestroy(&grey);
    pixDestroy(&pix);
}

// Times `ours` against Leptonica's decode and scale of the same file to the view width, one after
// the other in every iteration, and reports both and their ratio (ours / Leptonica's).
template <class Ours>
void TimeAgainstLeptonica(benchmark::State& state, const std::string& path, int viewWidth, Ours ours)
{
    using Clock = CRatioTimes::Clock;
    CRatioTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        LeptonicaDecodeAndScale(path, viewWidth, [](void* data) { benchmark::DoNotOptimize(data); });
        times.Add(state, start, middle, Clock::now());
    }
    times.Report(state, "leptonica");
}

} // namespace BenchPage
