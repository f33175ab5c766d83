// Speed of the graphics layer on the game's heaviest pictures: the whole
// board redrawn square by square (225 outlined squares, a tile with its
// fitted letter on every square), a full-screen fill, a page of size-1 text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/statistics.h"
#include "game/ui/textfit.h"
#include "platform/graph/graph.h"

namespace {

using namespace graph;

void Start() {
  static const bool started = [] {
    RegisterBGIdriver(EgaVgaDriverImage());
    RegisterBGIfont(SmallFontImage());
    RegisterBGIfont(SansSerifFontImage());
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    return GraphResult() == grOk;
  }();
  if (!started) std::abort();
}

// A raised button with its caption fitted, as the game's buttons are drawn.
void Button(int x1, int y1, int x2, int y2, int colour, const std::string& text) {
  const int w = x2 - x1, h = y2 - y1;
  lexikulo::FitTextSize(text, w, h);
  SetFillStyle(SolidFill, colour + 8);
  Bar(x1, y1, x2, y2);
  SetColor(colour);
  Line(x2, y2, x1, y2);
  Line(x2, y1, x2, y2);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(White);
  Line(x1, y1, x2, y1);
  Line(x1, y2, x1, y1);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(DarkGray);
  Rectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
  SetColor(Black);
  OutTextXY(x1 + (w - TextWidth(text)) / 2 + 2, y1 + (h - TextHeight(text)) / 2 - 2, text);
}

void BM_BoardRedraw(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    for (int x = 1; x <= 15; ++x) {
      for (int y = 1; y <= 15; ++y) {
        SetColor(Black);
        SetFillStyle(SolidFill, 1 + (x * y) % 5);
        Bar3D(28 * x, 28 * y, 28 * x + 28, 28 * y + 28, 0, TopOff);
        Button(28 * x + 2, 28 * y + 2, 28 * x + 26, 28 * y + 26, Brown,
               std::string(1, static_cast<char>('A' + (x + y) % 26)));
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BoardRedraw)->Apply(lexikulo::bench::MinAndMedian)->Unit(benchmark::kMillisecond);

void BM_FullScreenBar(benchmark::State& state) {
  Start();
  SetFillStyle(static_cast<int>(state.range(0)), Yellow);
  for (auto _ : state) {
    Bar(0, 0, 639, 479);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullScreenBar)
    ->Apply(lexikulo::bench::MinAndMedian)
    ->Arg(SolidFill)
    ->Arg(LineFill)
    ->Unit(benchmark::kMicrosecond);

void BM_TextPage(benchmark::State& state) {
  Start();
  SetTextStyle(SansSerifFont, HorizDir, 1);
  SetColor(Green);
  const std::string line = "Jeder Spieler legt abwechselnd Buchstaben auf das Feld.";
  for (auto _ : state) {
    for (int row = 1; row <= 20; ++row) OutTextXY(0, 20 * (row + 1), line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextPage)->Apply(lexikulo::bench::MinAndMedian)->Unit(benchmark::kMillisecond);

}  // namespace
