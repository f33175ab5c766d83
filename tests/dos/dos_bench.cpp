// The text reader on a large file, line by line, as the dictionary tools
// and the installer read theirs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/statistics.h"
#include "platform/dos/dos.h"

namespace {

// Times the text reader from open to end of file, so each iteration pays for the open as well as
// for the lines. The file is written once before the timed loop and removed after it, which keeps
// its making out of the figures.
void BM_ReadLines(benchmark::State& state) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("dos_bench." + std::to_string(::getpid()) + ".txt"))
                         .string();
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < state.range(0); ++i) out << "WORTLISTE" << i << "\r\n";
  }
  std::string dos_path = dos::FromHostPath(path).value_or("");
  for (auto _ : state) {
    dos::TFile file;
    file.Open(dos_path, dos::OpenMode::kRead);
    std::string line;
    std::size_t lines = 0;
    while (!file.Eof()) {
      file.ReadLine(line);
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  // One item is one line, so the reported rate is lines per second over all iterations.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadLines)->Apply(lexikulo::bench::MinAndMedian)->Arg(100000);

}  // namespace
