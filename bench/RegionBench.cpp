// Building regions from many rectangles, against pixman building the same band form from the
// same rectangles in the same run (pixman keeps regions as y-x bands as we do). The figures are
// the counter "ratio" (our time / pixman's time) for 8,000 word boxes of a page and for a
// 600-step staircase, whose 180,300 band intervals are near the most a region holds; and the
// time an 8,000-step staircase (32 million intervals) takes to be refused.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <random>
#include <vector>

#include "BenchQuick.h"
#include "Image/IRegion.h"
#include "teppaobj/TObj.h"
#include "RatioTimes.h"

namespace {

using Clock = CRatioTimes::Clock;

TObj::CArray<TObj::CRect> wordBoxes(int count)
{
    // Lines of words across an A4 page at 300 dpi, words of ragged heights.
    TObj::CArray<TObj::CRect> rects;
    std::mt19937 random(11);
    int x = 200, line = 200;
    for (int i = 0; i < count; i++) {
        const int width = 40 + int(random() % 200);
        if (x + width > 2280) {
            x = 200;
            line += 60;
        }
        const int top = line + int(random() % 8);
        rects.Add(TObj::CRect(x, top, x + width, top + 28 + int(random() % 10)));
        x += width + 25;
    }
    return rects;
}

TObj::CArray<TObj::CRect> staircase(int steps)
{
    TObj::CArray<TObj::CRect> rects;
    for (int i = 0; i < steps; i++)
        rects.Add(TObj::CRect(2 * i, i, 2 * i + 1, steps));
    return rects;
}

void compareWithPixman(benchmark::State& state, const TObj::CArray<TObj::CRect>& rects)
{
    std::vector<pixman_box32_t> boxes;
    for (const TObj::CRect& r : rects)
        boxes.push_back({r.left, r.top, r.right, r.bottom});
    CRatioTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto region = TObj::CreateObject<Image::IRegion>("Image.Region");
        region->SetRects(rects);
        benchmark::DoNotOptimize(region->IsEmpty());
        const auto middle = Clock::now();
        pixman_region32_t other;
        pixman_region32_init_rects(&other, boxes.data(), int(boxes.size()));
        int count = 0;
        benchmark::DoNotOptimize(pixman_region32_rectangles(&other, &count));
        pixman_region32_fini(&other);
        const auto end = Clock::now();
        times.Add(state, start, middle, end);
    }
    times.Report(state, "pixman");
}

void BM_RegionFrom8000WordBoxes(benchmark::State& state)
{
    compareWithPixman(state, wordBoxes(8000));
}

void BM_RegionFrom600StepStaircase(benchmark::State& state)
{
    compareWithPixman(state, staircase(600));
}

// Refused with a clear error; pixman has no bound and would build all 32 million intervals.
void BM_Region8000StepStaircaseRefused(benchmark::State& state)
{
    const TObj::CArray<TObj::CRect> rects = staircase(8000);
    for (auto _ : state) {
        auto region = TObj::CreateObject<Image::IRegion>("Image.Region");
        try {
            region->SetRects(rects);
            state.SkipWithError("the staircase was built");
        } catch (const TObj::CCheckException&) {
        }
    }
}

BENCHMARK(BM_RegionFrom8000WordBoxes)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchMinTime<1000>);
BENCHMARK(BM_RegionFrom600StepStaircase)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchMinTime<1000>);
BENCHMARK(BM_Region8000StepStaircaseRefused)->Unit(benchmark::kMillisecond)->Apply(BenchMinTime<1000>);

} // namespace

BENCHMARK_MAIN();
