// Sorting and scrolling 10,000 rows of the report list's row model. Each benchmark reports its
// time beside a reference measured in the same run and "ratio" (ours / reference):
// - sort: the model's stable sort through a compare callback on item data, against
//   std::stable_sort of the bare keys (the least any sort of these rows can cost);
// - scroll: one whole pass through the list a page at a time, as the body paints it (row
//   rectangles, cell texts, states and a hit test per row in view), against reading the same
//   texts straight from a vector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "ostra/CListModel.h"
#include "RatioTimes.h"

using namespace Ostra;

namespace {

constexpr int kRows = 10000;

std::vector<DWORD_PTR> makeKeys()
{
    std::mt19937 random(3);
    std::vector<DWORD_PTR> keys(kRows);
    for (int i = 0; i < kRows; i++) keys[i] = (static_cast<DWORD_PTR>(random() % 5000) << 16) | static_cast<DWORD_PTR>(i);
    return keys;
}

CListModel makeModel(const std::vector<DWORD_PTR>& keys)
{
    CListModel m;
    m.InsertColumn(0, CListColumn{u"Page", 200});
    m.InsertColumn(1, CListColumn{u"Size", 80});
    m.InsertColumn(2, CListColumn{u"Layout", 150});
    for (int i = 0; i < kRows; i++) {
        m.InsertItem(i, TObj::CUnicodeString::FromUtf8("scan-" + std::to_string(keys[i] >> 16) + ".tif"), 1, keys[i]);
        m.SetItemText(i, 1, TObj::CUnicodeString::FromUtf8(std::to_string(i) + " KB"));
        m.SetItemText(i, 2, u"Invoice layout");
    }
    m.SetHeaderHeight(24);
    m.SetRowHeight(20);
    m.SetClientSize(CSize(600, 24 + 20 * 30));
    return m;
}

using Clock = CRatioTimes::Clock;

void BM_SortTenThousandRows(benchmark::State& state)
{
    const std::vector<DWORD_PTR> keys = makeKeys();
    const CListModel original = makeModel(keys);
    CRatioTimes times;
    bool descending = false;
    for (auto _ : state) {
        state.PauseTiming();
        CListModel m = original;
        std::vector<DWORD_PTR> bare = keys;
        descending = !descending;
        state.ResumeTiming();
        const auto start = Clock::now();
        m.SortItems([descending](DWORD_PTR a, DWORD_PTR b) {
            const int r = static_cast<int>(a >> 16) - static_cast<int>(b >> 16);
            return descending ? -r : r;
        });
        const auto middle = Clock::now();
        std::stable_sort(bare.begin(), bare.end(),
            [descending](DWORD_PTR a, DWORD_PTR b) { return descending ? (a >> 16) > (b >> 16) : (a >> 16) < (b >> 16); });
        const auto end = Clock::now();
        benchmark::DoNotOptimize(m.GetItemData(0));
        benchmark::DoNotOptimize(bare.front());
        times.Add(state, start, middle, end);
    }
    times.Report(state, "reference");
}

void BM_ScrollTenThousandRows(benchmark::State& state)
{
    const std::vector<DWORD_PTR> keys = makeKeys();
    CListModel m = makeModel(keys);
    std::vector<std::vector<TObj::CUnicodeString>> plain(kRows);
    for (int i = 0; i < kRows; i++)
        for (int c = 0; c < 3; c++) plain[i].push_back(m.GetItemText(i, c));
    CRatioTimes times;
    for (auto _ : state) {
        size_t sum = 0, check = 0;
        const auto start = Clock::now();
        const int page = m.GetCountPerPage();
        for (int top = 0; top < kRows; top += page) {
            m.SetTopIndex(top);
            for (int row = m.GetTopIndex(); row < std::min(kRows, m.GetTopIndex() + page); row++) {
                const CRect r = m.GetRowRect(row);
                for (int c : m.GetColumnOrder()) sum += m.GetItemText(row, c).Str().size() + m.GetCellRect(row, c).left;
                sum += m.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
                unsigned flags = 0;
                sum += static_cast<size_t>(m.HitTest(CPoint(10, r.top + 1), &flags, nullptr, 0, 16));
            }
        }
        const auto middle = Clock::now();
        for (int top = 0; top < kRows; top += page)
            for (int row = top; row < std::min(kRows, top + page); row++)
                for (int c = 0; c < 3; c++) check += plain[row][c].Str().size();
        const auto end = Clock::now();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(check);
        times.Add(state, start, middle, end);
    }
    times.Report(state, "reference");
}

} // namespace

BENCHMARK(BM_SortTenThousandRows)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenThousandRows)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
