// The game's timed effects on the machine the environment chooses (the
// window, for the timing test): a fade of one colour over 61 steps, the
// marks of a committed tile with their clicks, the credits and the closing
// animation, one after another. Writes one line "NAME MS" per effect, its
// wall-clock time, to the file named by the first argument.
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "game/core/startup.h"
#include "game/core/state.h"
#include "game/ui/board.h"
#include "game/ui/credits.h"
#include "game/ui/palette.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"

namespace {

using namespace lexikulo;

int Effects(const std::string& report) {
  std::ofstream out(report);
  auto time = [&](const char* name, const std::function<void()>& effect) {
    const auto start = std::chrono::steady_clock::now();
    effect();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    out << name << ' ' << took.count() << '\n' << std::flush;
  };
  host::Start();
  ResetAllState();
  CurrentPalette = GamePalette;
  mouse::MouseInit();
  if (!InitGraphics()) return 1;
  graph::SetFillStyle(graph::SolidFill, 2);
  graph::Bar(0, 0, 639, 479);
  time("fade", [] {
    for (int v = 0; v <= 60; ++v) graph::SetRGBPalette(2, 0, v, 0);
  });
  Game.Board[8][8] = 'A';
  Game.Committed[8][8] = 1;
  time("marks", [] { DrawTileMarks(8, 8, true); });
  mouse::SetMouseWindow(0, 0, 490, 480);
  graph::SetViewPort(0, 0, 490, graph::GetMaxY(), graph::ClipOn);
  time("credits", CreditsScreen);
  graph::SetViewPort(0, 0, graph::GetMaxX(), graph::GetMaxY(), graph::ClipOn);
  time("closing", CloseDownAnimation);
  graph::CloseGraph();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return dos::RunMain([&] { return Effects(argv[1]); });
}
