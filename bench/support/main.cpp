// The benchmarks' main program: Google Benchmark's, with kRepetitions
// repetitions and only their statistics reported by default.
#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/statistics.h"

namespace lexikulo::bench {

void MinAndMedian(benchmark::internal::Benchmark* benchmark) {
  benchmark->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

}  // namespace lexikulo::bench

// The defaults go first, so that the command line overrides them.
int main(int argc, char** argv) {
  std::string repetitions =
      "--benchmark_repetitions=" + std::to_string(lexikulo::bench::kRepetitions);
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args = {argv[0], repetitions.data(), aggregates.data()};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
