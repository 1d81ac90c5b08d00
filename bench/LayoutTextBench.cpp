// Reading a layout's text form whose elements refer to each other, against tokenising the same
// text alone in the same run. Each of N static texts holds a relation to the next one, so the
// text has N references; reading them must grow with N, not N*N. The figures are the counter
// "ratio" (our read / the tokeniser) at 1,000 and 4,000 references, which stays flat when
// reading is linear, and "us_per_reference".
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchQuick.h"
#include "CElement.h"
#include "CLayoutText.h"
#include "CLayoutTextReader.h"
#include "CLayoutTextWriter.h"
#include "CTemplate.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/Types.h"
#include "RatioTimes.h"

namespace {

using namespace MorvathStudio;
using Clock = CRatioTimes::Clock;

TObj::CUnicodeString layoutWithReferences(int count)
{
    TObj::CPtr<CTemplate> layout(new CTemplate);
    auto* main = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    std::vector<CElement*> elements;
    for (int i = 0; i < count; i++)
        elements.push_back(dynamic_cast<CElement*>(
            main->CreateSubElement(ET_StaticText, false, (u"Text" + TObj::CUnicodeString::FromInt(i)).Str().c_str(), -1)));
    for (int i = 0; i < count; i++)
        elements[size_t(i)]->Relations().InsertAt(0,
            CRelation{RT_Below, CElementReference(elements[size_t((i + 1) % count)]), RP_Bottom, 5, true});
    return CLayoutTextWriter::WriteTemplate(*layout);
}

void BM_ReadLayoutWithReferences(benchmark::State& state)
{
    const int count = int(state.range(0));
    const TObj::CUnicodeString text = layoutWithReferences(count);
    CRatioTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        CLayoutTextReader::CErrors errors;
        TObj::CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(text, errors);
        if (!read || !errors.IsEmpty())
            state.SkipWithError("the text did not read");
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(ParseLayoutText(text).size());
        const auto end = Clock::now();
        times.Add(state, start, middle, end);
    }
    times.Report(state, "tokenise");
    state.counters["us_per_reference"] = benchmark::Counter(times.Ours() * 1e6 / double(state.iterations()) / count);
}

void layoutSizes(benchmark::internal::Benchmark* b)
{
    for (const int count : {BenchSize(1000, 20), BenchSize(4000, 40)}) b->Arg(count);
    BenchMinTime<1000>(b);
}

BENCHMARK(BM_ReadLayoutWithReferences)->Apply(layoutSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
