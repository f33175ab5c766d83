// The figures every benchmark reports: each runs kRepetitions times (unless
// the command line says otherwise, --benchmark_repetitions=N) and reports
// the min and the median of the repetitions beside Google Benchmark's mean
// and deviation. Every registration applies MinAndMedian.
#pragma once

#include <benchmark/benchmark.h>

namespace lexikulo::bench {

constexpr int kRepetitions = 9;

// For BENCHMARK(...)->Apply(MinAndMedian).
void MinAndMedian(benchmark::internal::Benchmark* benchmark);

}  // namespace lexikulo::bench
