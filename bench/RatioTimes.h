#pragma once
// The figure every benchmark here reports: its own time against a reference doing the same work
// in the same run. Each iteration times both parts back to back; the measured part is the
// benchmark's manual time, and at the end the counters "ours_ms", "<reference>_ms" and "ratio"
// (ours / reference) go out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

class CRatioTimes {
public:
    using Clock = std::chrono::steady_clock;

    // One iteration: ours ran from `start` to `middle`, the reference from `middle` to `end`.
    void Add(benchmark::State& state, Clock::time_point start, Clock::time_point middle, Clock::time_point end)
    {
        const double measured = std::chrono::duration<double>(middle - start).count();
        m_ours += measured;
        m_reference += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(measured);
    }

    void Report(benchmark::State& state, const std::string& referenceName) const
    {
        const double iterations = double(state.iterations());
        state.counters["ours_ms"] = benchmark::Counter(m_ours * 1000 / iterations);
        state.counters[referenceName + "_ms"] = benchmark::Counter(m_reference * 1000 / iterations);
        state.counters["ratio"] = benchmark::Counter(m_ours / m_reference);
    }

    double Ours() const { return m_ours; }

private:
    double m_ours = 0;
    double m_reference = 0;
};
