// The batch list over a project of 10,000 pages, as the list keeps it apart from its window:
// - fill and sort: the rows entered into the list's row model (their texts left to be asked
//   for), then sorted by each of the fifteen columns in turn (keys read from the pages once per
//   sort, rows put in the new order), against std::sort of the same keys with the same
//   comparison, the keys made beforehand (the least sorting these rows can cost);
// - scroll: one whole pass through the list a page of rows at a time, every cell in view asking
//   its page for its text and icon as a paint does, against reading the same texts from strings
//   made beforehand.
// Each reports "ratio" (ours / reference).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchQuick.h"
#include "LargeProject.h"
#include "Project/BatchViewRules.h"
#include "Project/CPageItem.h"
#include "Project/CProject.h"
#include "RatioTimes.h"
#include "ostra/CListModel.h"

namespace {

using Clock = CRatioTimes::Clock;

// The open project and the ordinary batch layout, made once.
struct CBatchFixture {
    CProject Project;
    CBatchColumnsLayout Layout{false};
    std::vector<CPageItem*> Rows;
    CBatchFixture()
    {
        Project.Open(TObj::CUnicodeString(BenchProjects::MakeLargeProject(BenchSize(10000, 50))), false, true, nullptr);
        Layout.SetDefaultColumns();
        CBatch* batch = Project.GetBatch();
        for (int i = 0; i < batch->GetPageItemCount(); i++) Rows.push_back(batch->GetPageItem(i));
    }
};

CBatchFixture& fixture()
{
    static CBatchFixture made;
    return made;
}

Ostra::CListModel fill(const std::vector<CPageItem*>& rows, const CBatchColumnsLayout& layout)
{
    Ostra::CListModel model;
    model.SetTextsOnDemand(true);
    for (const CListColumnInfo& column : layout.Columns()) model.InsertColumn(column.ColumnIndex, Ostra::CListColumn{{}, column.Width});
    for (size_t i = 0; i < rows.size(); i++)
        model.InsertItem(static_cast<int>(i), {}, rows[i]->GetImage(), reinterpret_cast<Ostra::DWORD_PTR>(rows[i]));
    model.SetHeaderHeight(24);
    model.SetRowHeight(20);
    model.SetClientSize(Ostra::CSize(900, 24 + 20 * 40));
    return model;
}

std::vector<CPageItem*> rowsOf(const Ostra::CListModel& model)
{
    std::vector<CPageItem*> rows(static_cast<size_t>(model.GetItemCount()));
    for (int i = 0; i < model.GetItemCount(); i++) rows[static_cast<size_t>(i)] = reinterpret_cast<CPageItem*>(model.GetItemData(i));
    return rows;
}

void BM_FillAndSortTenThousandPages(benchmark::State& state)
{
    CBatchFixture& f = fixture();
    // The reference's keys, per column, made outside the timing.
    std::vector<std::vector<CBatchSortKey>> keys;
    for (const CListColumnInfo& column : f.Layout.Columns()) {
        keys.emplace_back();
        for (const CPageItem* row : f.Rows) keys.back().push_back(MakeBatchSortKey(*row, column));
    }
    CRatioTimes times;
    for (auto _ : state) {
        std::vector<std::vector<CBatchSortKey>> bare = keys;
        const auto start = Clock::now();
        Ostra::CListModel model = fill(f.Rows, f.Layout);
        for (const CListColumnInfo& column : f.Layout.Columns()) model.Reorder(SortBatchRows(rowsOf(model), column));
        const auto middle = Clock::now();
        for (int c = 0; c < f.Layout.Columns().Size(); c++) {
            const CListColumnInfo& column = f.Layout.Columns()[c];
            std::sort(bare[static_cast<size_t>(c)].begin(), bare[static_cast<size_t>(c)].end(),
                [&](const CBatchSortKey& a, const CBatchSortKey& b) { return CompareBatchSortKeys(a, b, column) < 0; });
        }
        const auto end = Clock::now();
        benchmark::DoNotOptimize(model.GetItemData(0));
        benchmark::DoNotOptimize(bare.front().front().Number);
        times.Add(state, start, middle, end);
    }
    times.Report(state, "std_sort");
}

void BM_ScrollTenThousandPages(benchmark::State& state)
{
    CBatchFixture& f = fixture();
    const Ostra::CListModel model = fill(f.Rows, f.Layout);
    std::vector<std::vector<TObj::CUnicodeString>> texts;
    for (const CPageItem* row : f.Rows) {
        texts.emplace_back();
        for (const CListColumnInfo& column : f.Layout.Columns()) texts.back().push_back(row->GetColumnText(column.ColumnId));
    }
    const int perPage = model.GetCountPerPage();
    CRatioTimes times;
    for (auto _ : state) {
        size_t ours = 0, reference = 0;
        const auto start = Clock::now();
        for (int top = 0; top < model.GetItemCount(); top += perPage) {
            for (int row = top; row < std::min(top + perPage, model.GetItemCount()); row++) {
                const auto* item = reinterpret_cast<const CPageItem*>(model.GetItemData(row));
                ours += static_cast<size_t>(model.GetRowRect(row).top);
                for (const CListColumnInfo& column : f.Layout.Columns()) {
                    if (column.Type != LCT_Icon) ours += item->GetColumnText(column.ColumnId).Length();
                    if (column.Type != LCT_Text) ours += static_cast<size_t>(item->GetColumnImage(column.ColumnId));
                }
            }
        }
        const auto middle = Clock::now();
        for (int top = 0; top < model.GetItemCount(); top += perPage)
            for (int row = top; row < std::min(top + perPage, model.GetItemCount()); row++)
                for (const TObj::CUnicodeString& text : texts[static_cast<size_t>(row)]) reference += text.Length();
        const auto end = Clock::now();
        benchmark::DoNotOptimize(ours);
        benchmark::DoNotOptimize(reference);
        times.Add(state, start, middle, end);
    }
    times.Report(state, "prebuilt_texts");
}

} // namespace

BENCHMARK(BM_FillAndSortTenThousandPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<5>);
BENCHMARK(BM_ScrollTenThousandPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(BenchIterations<5>);
BENCHMARK_MAIN();
