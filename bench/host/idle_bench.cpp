// How much of one core the SDL machine costs while the program waits for a
// click the way every screen of the game does (ReadMouse in a loop), with the
// window open and the pointer shown: the counter cpu_percent should stay
// well under 2. Runs on the display of the session, or on an Xvfb of its own
// when there is none.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"
#include "tools/xvfb-session/processes.h"

namespace {

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void EnterGraphics() {
  graph::RegisterBGIdriver(graph::EgaVgaDriverImage());
  int driver = graph::Detect, mode = graph::VGAHi;
  graph::InitGraph(driver, mode, "");
  if (graph::GraphResult() != graph::grOk) return;
  graph::SetFillStyle(graph::SolidFill, graph::Blue);
  graph::Bar(100, 100, 500, 400);
}

void BM_WaitingForAClick(benchmark::State& state) {
  std::unique_ptr<xsession::TXvfb> xvfb;
  if (std::getenv("DISPLAY") == nullptr) {
    xvfb = std::make_unique<xsession::TXvfb>();
    if (!xvfb->Running()) return state.SkipWithError("no display and no Xvfb");
    setenv("DISPLAY", xvfb->Display().c_str(), 1);
  }
  setenv("LEXIKULO_VIDEO", "sdl", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double cpu = 0, wall = 0, polls = 0;
  dos::RunMain([&] {
    host::Start();
    mouse::MouseInit();
    EnterGraphics();
    if (graph::GetGraphMode() != graph::VGAHi) return 1;
    mouse::SetMouseCursor(3);
    mouse::ShowMouse();
    std::int16_t x = 0, y = 0, buttons = 0;
    for (auto _ : state) {
      double cpu_start = ProcessSeconds();
      auto start = std::chrono::steady_clock::now(), end = start + std::chrono::seconds(3);
      while (std::chrono::steady_clock::now() < end) {
        mouse::ReadMouse(x, y, buttons);
        ++polls;
      }
      cpu += ProcessSeconds() - cpu_start;
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    graph::CloseGraph();
    return 0;
  });
  host::Shutdown();
  if (wall <= 0) return state.SkipWithError("the window did not open");
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["polls_per_second"] = polls / wall;
}
BENCHMARK(BM_WaitingForAClick)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
