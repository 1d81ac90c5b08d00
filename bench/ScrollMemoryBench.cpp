// Peak memory of page bitmaps while the image view scrolls through a strip of 1,000 pages,
// against the same scroll through 50 pages in the same run. The view's own decisions run without
// the window: the strip layout at fit width, painting what is visible (which renders it), and the
// idle steps that load near pages and unload far ones. The figure is the counter "ratio" (the
// peak with 1,000 pages / the peak with 50); bitmaps out of view are dropped, so it stays near 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchQuick.h"
#include "Image/IImageServices.h"
#include "Layout/CPageRenderer.h"
#include "Layout/PageLoading.h"
#include "Layout/PageStrip.h"
#include "teppaobj/TObj.h"

namespace {

constexpr int PageWidth = 1240;  // A4 at 150 dpi
constexpr int PageHeight = 1754;
const TObj::CRect Client(0, 0, 440, 700);

class CNoPieces : public IPicturePieceTarget {
public:
    void DrawPiece(const TObj::CPoint&, const Image::CBitmap& piece) override { benchmark::DoNotOptimize(piece.Bits()); }
};

// Scrolls a strip of `count` pages from top to bottom a client height at a time; returns the
// largest number of bytes the page bitmaps held at once.
size_t ScrollThrough(int count)
{
    auto services = TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
    Image::CBitmap ink(PageWidth, PageHeight, 1);
    for (int y = 100; y < PageHeight - 100; y += 30) std::fill_n(ink.Bits() + static_cast<size_t>(y) * ink.Stride() + 12, 120, uint8_t(0xAA));
    TObj::CPtr<Image::IImage> image = services->CreateImage(ink, 150, 150);

    const TObj::rational zoom(400, PageWidth * 2);  // 400 view pixels across a page of 2480 dots
    TObj::CArray<PageStrip::CPageSource> sources;
    for (int i = 0; i < count; i++) sources.Add({TObj::CRect(0, 0, PageWidth, PageHeight), 150, false});
    const PageStrip::CStripLayout strip = PageStrip::LayoutPages(sources, zoom, Client.Width());

    std::vector<std::unique_ptr<CPageRenderer>> renderers;
    std::vector<CPageCoordinates> coordinates(static_cast<size_t>(count), CPageCoordinates(150));
    TObj::CArray<CPageLoadState> states;
    for (int i = 0; i < count; i++) {
        renderers.push_back(std::make_unique<CPageRenderer>(services, image));
        coordinates[static_cast<size_t>(i)].SetScale(zoom);
        coordinates[static_cast<size_t>(i)].SetRect(strip.PageRects[i]);
        CPageLoadState s;
        s.Rect = strip.PageRects[i];
        s.PageNumber = i + 1;
        states.Add(s);
    }
    const auto liveBytes = [&] {
        size_t bytes = 0;
        for (const auto& r : renderers)
            if (r->GetBitmap()) bytes += static_cast<size_t>(r->GetBitmap()->Stride()) * static_cast<size_t>(r->GetBitmap()->Height());
        return bytes;
    };
    CNoPieces target;
    size_t peak = 0;
    for (TObj::CRect visible = Client; visible.top < strip.StripRect.bottom; visible.OffsetRect(0, Client.Height())) {
        // Painting renders the visible pages and loads them.
        for (int i = 0; i < count; i++) {
            TObj::CRect common;
            if (!common.IntersectRect(states[i].Rect, visible)) continue;
            renderers[static_cast<size_t>(i)]->EnsureRendered(&target, coordinates[static_cast<size_t>(i)]);
            states[i].HasPresentation = states[i].Loaded = states[i].LayersBuilt = true;
        }
        peak = std::max(peak, liveBytes());
        // Idle steps until there is nothing left to do.
        for (;;) {
            const PageLoading::CStep step = PageLoading::ChooseIdleStep(PageLoading::CountLoaded(states),
                PageLoading::NextPageToLoad(states, visible), PageLoading::PageToUnload(states, visible, {}));
            if (step.Kind == PageLoading::SK_None) break;
            CPageLoadState& s = states[step.Index];
            if (step.Kind == PageLoading::SK_Load) {
                s.HasPresentation = s.Loaded = s.LayersBuilt = true;
            } else {
                s.Loaded = s.LayersBuilt = false;
                renderers[static_cast<size_t>(step.Index)]->DropBitmap();
            }
        }
    }
    return peak;
}

void BM_ScrollMemory1000Against50(benchmark::State& state)
{
    size_t many = 0, few = 0;
    for (auto _ : state) {
        few = ScrollThrough(BenchSize(50, 5));
        many = ScrollThrough(BenchSize(1000, 20));
    }
    state.counters["peak_50_MB"] = benchmark::Counter(double(few) / (1 << 20));
    state.counters["peak_1000_MB"] = benchmark::Counter(double(many) / (1 << 20));
    state.counters["ratio"] = benchmark::Counter(double(many) / double(few));
}

BENCHMARK(BM_ScrollMemory1000Against50)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
