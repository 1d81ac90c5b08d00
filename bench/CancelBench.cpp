// How soon long engine work stops after the user cancels, and what one very large page costs in
// memory. A cancel is asked for from another thread at several moments of the work (as the
// progress dialog's button does); the figure is the time from that moment until the call
// returns, against the one second the user is promised. Large JPEG and TIFF (LZW) scans of 8000 x
// 8000 colour pixels are stopped as well. The large page is the largest colour PNG a page may be
// (11584 x 11584), compressed to well under a megabyte; its peak memory (measured in a child
// process of its own) is set against the bytes of its own pixels. A 16000 x 16000 colour PNG is
// beyond what a page may take: its add is refused, and its peak memory is measured the same way.
//
//   build/bench/bench_cancel [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <leptonica/allheaders.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "BenchQuick.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "SamplePages.h"
#include "engine/matcher/SampleInvoiceLayout.h"
#include "teppaobj/ObjectFactory.h"

namespace {

using namespace MorvathStudio;
using Clock = std::chrono::steady_clock;

// Stops once the cancel flag is up, and keeps the longest time between two questions.
class CCancelProgress : public IProgressCallback {
public:
    std::atomic<bool> Cancelled{false};
    Clock::time_point Last = Clock::now();
    double LongestGap = 0;
    bool Continue() override
    {
        const Clock::time_point now = Clock::now();
        LongestGap = std::max(LongestGap, std::chrono::duration<double>(now - Last).count());
        Last = now;
        return !Cancelled;
    }
    bool SetPercent(int) override { return true; }
    bool SetProgress(int, int) override { return true; }
    void OnPageProcessed(IPageItem*) override {}
    void ReportPagesError(const CPageItems&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const CPageItems&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(IPageItem*) override {}
    void OnPageDeleted(IPageItem*) override {}
};

std::string scratch()
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("praxel-cancel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

// White with coloured bands and a grid: colour, large, small on disk.
std::string largePng(int side)
{
    // Kept between runs: making it takes longer than reading it.
    const std::string path = (std::filesystem::temp_directory_path() / ("praxel-bench-large-" + std::to_string(side) + ".png")).string();
    if (std::filesystem::exists(path))
        return path;
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(side) * 3);
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            png_byte* p = &row[size_t(x) * 3];
            const bool line = x % 400 == 0 || y % 400 == 0;
            p[0] = line ? 0 : 255;
            p[1] = line ? 0 : (y / 2000) % 2 ? 230 : 255;
            p[2] = line ? 120 : 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

// The same pattern as a colour JPEG or LZW TIFF, made once through Leptonica (whole in memory,
// hence the smaller side).
std::string largeScan(int side, int format)
{
    const char* suffix = format == IFF_JFIF_JPEG ? ".jpg" : ".tif";
    const std::string path = (std::filesystem::temp_directory_path() / ("praxel-bench-large-" + std::to_string(side) + suffix)).string();
    if (std::filesystem::exists(path))
        return path;
    PIX* pix = pixCreate(side, side, 32);
    pixSetSpp(pix, 3);
    pixSetResolution(pix, 300, 300);
    for (int y = 0; y < side; y++) {
        l_uint32* line = pixGetData(pix) + size_t(y) * pixGetWpl(pix);
        for (int x = 0; x < side; x++) {
            const bool rule = x % 400 == 0 || y % 400 == 0;
            composeRGBPixel(rule ? 0 : 255, rule ? 0 : (y / 2000) % 2 ? 230 : 255, rule ? 120 : 255, line + x);
        }
    }
    pixWrite(path.c_str(), pix, format);
    pixDestroy(&pix);
    return path;
}

TObj::CPtr<IProject> newProject(const std::string& name)
{
    std::filesystem::remove(scratch() + "/" + name + ".zqm");
    std::filesystem::remove_all(scratch() + "/" + name + "_Images");
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(TObj::CUnicodeString::FromUtf8(scratch() + "/" + name + ".zqm"), PT_Layout);
    return project;
}

// Runs `work` with a cancel asked for `after` seconds in; the seconds from the cancel to its end.
template <typename F>
double cancelLatency(CCancelProgress& progress, double after, F work)
{
    progress.Cancelled = false;
    progress.Last = Clock::now();
    progress.LongestGap = 0;
    Clock::time_point cancelledAt{};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        cancelledAt = Clock::now();
        progress.Cancelled = true;
    });
    work();
    const Clock::time_point end = Clock::now();
    canceller.join();
    return end < cancelledAt ? -1 : std::chrono::duration<double>(end - cancelledAt).count();
}

void report(benchmark::State& state, std::vector<double> latencies, double longestGap)
{
    std::sort(latencies.begin(), latencies.end());
    state.counters["cancel_ms_min"] = latencies.front() * 1000;
    state.counters["cancel_ms_median"] = latencies[latencies.size() / 2] * 1000;
    state.counters["cancel_ms_max"] = latencies.back() * 1000;
    state.counters["max_ms_between_questions"] = longestGap * 1000;
    // Against the promised second: below 1 keeps the promise.
    state.counters["max_against_1s"] = latencies.back();
}

void cancelAdd(benchmark::State& state, const std::string& file)
{
    std::vector<double> latencies;
    double gap = 0;
    for (auto _ : state) {
        for (double after : BenchQuick() ? std::vector<double>{0.05} : std::vector<double>{0.3, 1.0, 2.0, 3.5, 5.0, 7.0}) {
            auto project = newProject("add");
            CCancelProgress progress;
            project->SetProgressCallback(&progress);
            CPageItems added;
            const double latency = cancelLatency(progress, after, [&] {
                project->GetBatch()->AddFiles({TObj::CUnicodeString::FromUtf8(file)}, added, nullptr, nullptr);
            });
            if (latency >= 0)
                latencies.push_back(latency);
            gap = std::max(gap, progress.LongestGap);
            project->Close(0);
        }
    }
    if (latencies.empty())
        state.SkipWithError("the add ended before every cancel");
    else
        report(state, latencies, gap);
}

// The largest colour page a page may be: its pixels at four bytes each just within the limit.
constexpr int LargestColourSide = 11584;

void BM_CancelLargeImageAdd(benchmark::State& state)
{
    cancelAdd(state, largePng(BenchSize(LargestColourSide, 3000)));
}

void BM_CancelLargeJpegAdd(benchmark::State& state)
{
    cancelAdd(state, largeScan(BenchSize(8000, 2000), IFF_JFIF_JPEG));
}

void BM_CancelLargeTiffAdd(benchmark::State& state)
{
    cancelAdd(state, largeScan(BenchSize(8000, 2000), IFF_TIFF_LZW));
}

// The whole add in a child process: its peak resident memory against the image's pixel bytes.
void largeImageAddMemory(benchmark::State& state, int side)
{
    const std::string file = largePng(side);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            auto project = newProject("memory");
            CPageItems added;
            project->GetBatch()->AddFiles({TObj::CUnicodeString::FromUtf8(file)}, added, nullptr, nullptr);
            _exit(added.Size() == 1 ? 0 : 1);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double pixelBytes = double(side) * side * 3;
        state.counters["added"] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        state.counters["seconds"] = seconds;
        state.counters["peak_mb"] = double(usage.ru_maxrss) / 1024;
        state.counters["pixel_mb"] = pixelBytes / (1024 * 1024);
        state.counters["peak_against_pixels"] = double(usage.ru_maxrss) * 1024 / pixelBytes;
    }
}

void BM_LargeImageAddMemory(benchmark::State& state)
{
    largeImageAddMemory(state, BenchSize(LargestColourSide, 3000));
}

// Beyond the limit: refused from its header, so its peak stays far below its pixels.
void BM_OversizedImageAddMemory(benchmark::State& state)
{
    largeImageAddMemory(state, BenchSize(16000, 12000));
}

void BM_CancelMatchOf200Pages(benchmark::State& state)
{
    auto project = newProject("match");
    {
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        TObj::CArray<TObj::CUnicodeString> files;
        for (int i = 0; i < 10; i++) {
            PageGen::CScanSettings scan;
            scan.Resolution = 300;
            scan.Noise = 0.2;
            scan.Seed = 50 + i;
            const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, scan, i);
            const std::string path = scratch() + "/invoice" + std::to_string(i) + ".png";
            services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(TObj::CUnicodeString::FromUtf8(path))
                ->WriteImage(services->CreateImage(*page.Image, page.Resolution, page.Resolution));
            files.Add(TObj::CUnicodeString::FromUtf8(path));
        }
        CPageItems added;
        for (int round = 0; round < BenchSize(20, 1); round++)
            project->GetBatch()->AddFiles(files, added, nullptr, nullptr);
    }
    MatcherTest::BuildSampleInvoiceLayout(project->GetTemplate());
    CPageItems all;
    for (int n = 1; n <= project->GetBatch()->GetPageItems()->GetCount(); n++)
        all.Add(TObj::CPtr<IPageItem>(project->GetBatch()->GetPageItem(n)));
    std::vector<double> latencies;
    double gap = 0;
    for (auto _ : state) {
        for (double after : BenchQuick() ? std::vector<double>{0.05} : std::vector<double>{0.5, 1.3, 2.2, 3.1, 4.4, 6.0, 8.0}) {
            CCancelProgress progress;
            project->SetProgressCallback(&progress);
            // Each run starts from pages not analysed yet, as a fresh batch does.
            project->GetBatch()->DeletePageData(all, 0xFFFF);
            const double latency = cancelLatency(progress, after, [&] {
                project->GetBatch()->Match(all, project->GetTemplate(), 0, nullptr);
            });
            if (latency >= 0)
                latencies.push_back(latency);
            gap = std::max(gap, progress.LongestGap);
        }
    }
    state.counters["pages"] = all.Size();
    report(state, latencies, gap);
}

} // namespace

BENCHMARK(BM_CancelLargeImageAdd)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelLargeJpegAdd)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelLargeTiffAdd)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeImageAddMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OversizedImageAddMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelMatchOf200Pages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
