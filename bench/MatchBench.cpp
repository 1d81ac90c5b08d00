// Matching a 10-page batch of generated invoices, and invoices whose tables run over two pages,
// against the time the analysis of the same pages takes in the same run: matching (reading the
// analysis, searching every element, building the hypotheses and the matched layout) should
// stay a small share of it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchQuick.h"
#include "AnalysisAdapter.h"
#include "CLayoutMatcher.h"
#include "CHypothesisTree.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/ObjectNames.h"
#include "SamplePages.h"
#include "engine/matcher/SampleInvoiceLayout.h"
#include "teppaobj/ObjectFactory.h"

namespace {

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;
using Clock = std::chrono::steady_clock;

class CQuiet : public IMatchReport {
public:
    void Message(const std::u16string&) override {}
    bool Continue() override { return true; }
};

const std::vector<PageGen::CSamplePage>& pages()
{
    static const std::vector<PageGen::CSamplePage> made = [] {
        std::vector<PageGen::CSamplePage> list;
        for (int i = 0; i < BenchSize(10, 2); i++) {
            PageGen::CScanSettings scan;
            scan.Resolution = i % 2 ? 200 : 300;
            scan.Skew = (i % 5 - 2) * 0.8;
            scan.Noise = 0.3;
            scan.Seed = 100 + i;
            list.push_back(PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, scan, i));
        }
        return list;
    }();
    return made;
}

// Analyses and matches each document (its pages together) and reports matching against
// analysis.
void matchAgainstAnalysis(benchmark::State& state, ITemplate* layout, const std::vector<std::vector<PageGen::CSamplePage>>& documents)
{
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    double analysis = 0, matching = 0;
    for (auto _ : state) {
        double thisMatching = 0;
        for (const auto& document : documents) {
            std::vector<FormLayout::CPageAnalysis> analysed;
            const auto start = Clock::now();
            for (const PageGen::CSamplePage& page : document)
                analysed.push_back(analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr));
            const auto middle = Clock::now();
            std::vector<CPageContent> contents;
            for (size_t p = 0; p < analysed.size(); p++)
                contents.push_back(ContentOf(analysed[p], static_cast<int>(p) + 1));
            std::vector<const CPageContent*> pointers;
            for (const CPageContent& c : contents)
                pointers.push_back(&c);
            CQuiet quiet;
            CLayoutMatcher matcher(layout, pointers, &quiet);
            const CMatchResult matched = matcher.MatchAlternative(0);
            benchmark::DoNotOptimize(SaveHypotheses(matched.Result, nullptr));
            const auto end = Clock::now();
            analysis += std::chrono::duration<double>(middle - start).count();
            thisMatching += std::chrono::duration<double>(end - middle).count();
        }
        matching += thisMatching;
        state.SetIterationTime(thisMatching);
    }
    state.counters["matching_ms"] = benchmark::Counter(matching * 1000 / double(state.iterations()));
    state.counters["analysis_ms"] = benchmark::Counter(analysis * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(matching / analysis);
}

void BM_MatchTenPages(benchmark::State& state)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    MatcherTest::BuildSampleInvoiceLayout(layout);
    std::vector<std::vector<PageGen::CSamplePage>> documents;
    for (const PageGen::CSamplePage& page : pages())
        documents.push_back({page});
    matchAgainstAnalysis(state, layout, documents);
}

// Invoices whose item tables run over two pages: the table search (header lines, every page's
// rows and cells, the parts of each page and their hypotheses) with the other fields.
void BM_MatchTwoPageTables(benchmark::State& state)
{
    std::vector<std::vector<PageGen::CSamplePage>> documents;
    for (int i = 0; i < 4; i++) {
        PageGen::CScanSettings scan;
        scan.Resolution = i % 2 ? 200 : 300;
        scan.Skew = (i - 1.5) * 0.8;
        scan.Noise = 0.3;
        scan.Seed = 200 + i;
        documents.push_back(PageGen::MakeInvoicePages(scan, i, {28 + 4 * i, i % 2 == 0}));
    }
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    MatcherTest::BuildSampleInvoiceLayout(layout);
    MatcherTest::AddItemsTable(layout);
    matchAgainstAnalysis(state, layout, documents);
}

BENCHMARK(BM_MatchTenPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatchTwoPageTables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
