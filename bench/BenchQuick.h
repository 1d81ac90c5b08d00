#pragma once
// The quick pass: with PRAXEL_BENCH_QUICK set (the test suite sets it), every benchmark runs once
// on a tiny size, so a benchmark that no longer runs is caught by the tests. Its figures mean
// nothing then; full runs keep their sizes and times.
#include <benchmark/benchmark.h>

#include <cstdlib>

inline bool BenchQuick()
{
    static const bool quick = std::getenv("PRAXEL_BENCH_QUICK") != nullptr;
    return quick;
}

// `full` in a real run, `quick` in the quick pass.
inline int BenchSize(int full, int quick) { return BenchQuick() ? quick : full; }

// For ->Apply(): at least `MilliSeconds` of repetitions in a real run, one iteration in the quick pass.
template <int MilliSeconds>
void BenchMinTime(benchmark::internal::Benchmark* b)
{
    if (BenchQuick()) b->Iterations(1);
    else b->MinTime(MilliSeconds / 1000.0);
}

// For ->Apply(): `N` iterations in a real run, one in the quick pass.
template <int N>
void BenchIterations(benchmark::internal::Benchmark* b)
{
    b->Iterations(BenchQuick() ? 1 : N);
}
