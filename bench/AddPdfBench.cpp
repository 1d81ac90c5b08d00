// Adding a 17-page text PDF to a project at 300 dpi (drawing, depth, compression and files of
// the pages; labels printed in black, light grey or blue), against `pdftoppm -r 300 -mono`
// turning the same file into bitmaps in the same run.
// Reports the times ("ours_ms", "pdftoppm_ms", "ratio": ours / pdftoppm) and the bytes stored a
// page against the same pages as 1-bit G4 TIFF ("bytes_per_page", "g4_bytes_per_page",
// "bytes_ratio"). Needs pdftoppm (poppler-utils).
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "BenchQuick.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "RatioTimes.h"
#include "TextPdf.h"
#include "engine/matcher/QuietProgress.h"
#include "teppaobj/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;
using namespace MorvathStudio;

const int Pages = BenchSize(17, 2);

uintmax_t folderBytes(const fs::path& folder)
{
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        bytes += entry.file_size();
    return bytes;
}

// The bitmaps pdftoppm wrote, as G4 TIFF in memory.
uintmax_t g4Bytes(const fs::path& folder)
{
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        PIX* pix = pixRead(entry.path().c_str());
        if (!pix)
            continue;
        l_uint8* data = nullptr;
        size_t size = 0;
        if (pixWriteMemTiff(&data, &size, pix, IFF_TIFF_G4) == 0)
            bytes += size;
        lept_free(data);
        pixDestroy(&pix);
    }
    return bytes;
}

// Argument: the ink of the labels (0 black, 1 light grey, 2 blue), as `PageGen::TLabelInk`.
void BM_AddTextPdf(benchmark::State& state)
{
    const auto labels = static_cast<PageGen::TLabelInk>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("praxel-bench-pdf-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path pdf = folder / "invoices.pdf";
    PageGen::WriteInvoicePdf(pdf.string(), Pages, 3, labels);
    const fs::path bitmaps = folder / "bitmaps";
    const std::string command = "pdftoppm -r 300 -mono '" + pdf.string() + "' '" + (bitmaps / "page").string() + "'";

    CRatioTimes times;
    uintmax_t stored = 0, reference = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path projectFolder = folder / ("project" + std::to_string(run++));
        fs::create_directories(projectFolder);
        fs::remove_all(bitmaps);
        fs::create_directories(bitmaps);
        TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
        MatcherTest::CQuietProgress progress;
        project->Create(TObj::CUnicodeString((projectFolder / "pdf.zqm").string()), PT_Layout);
        project->SetProgressCallback(&progress);
        state.ResumeTiming();

        const auto start = CRatioTimes::Clock::now();
        CPageItems added;
        project->GetBatch()->AddFiles({TObj::CUnicodeString(pdf.string())}, added, nullptr, nullptr);
        const auto middle = CRatioTimes::Clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("pdftoppm failed (is poppler-utils installed?)");
            break;
        }
        const auto end = CRatioTimes::Clock::now();
        times.Add(state, start, middle, end);
        if (added.Size() != Pages) {
            state.SkipWithError("not every page was added");
            break;
        }
        stored = folderBytes(project->GetBatch()->GetPath().ToUtf8());
        reference = g4Bytes(bitmaps);
        project->Close(0);
    }
    times.Report(state, "pdftoppm");
    state.counters["bytes_per_page"] = static_cast<double>(stored) / Pages;
    state.counters["g4_bytes_per_page"] = static_cast<double>(reference) / Pages;
    state.counters["bytes_ratio"] = reference ? static_cast<double>(stored) / static_cast<double>(reference) : 0.0;
    fs::remove_all(folder);
}

// Drawing the pages alone, the part of adding that runs on the calling thread. Argument: the ink of
// the labels, as above.
void BM_DrawTextPdfPages(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("praxel-bench-draw-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path pdf = folder / "invoices.pdf";
    PageGen::WriteInvoicePdf(pdf.string(), Pages, 3, static_cast<PageGen::TLabelInk>(state.range(0)));
    auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
    for (auto _ : state) {
        TObj::CPtr<Image::IImageDocument> document = services->OpenDocument(TObj::CUnicodeString(pdf.string()), nullptr);
        for (int i = 0; i < Pages; i++)
            benchmark::DoNotOptimize(document->GetPage(i).Ptr());
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_DrawTextPdfPages)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(BenchIterations<3>);
BENCHMARK(BM_AddTextPdf)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<3>);

} // namespace

BENCHMARK_MAIN();
