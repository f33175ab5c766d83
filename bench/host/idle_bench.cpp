// The SDL machine while the program waits for a click the way every screen
// of the game does (ReadMouse in a loop), with the window open and the
// pointer shown: how much of one core it costs (the counter cpu_percent
// should stay under 0.1), also once the speaker has sounded, and how soon a
// pointer move that the X server reports reaches the program after it has
// rested a while (latency_ms). Runs on the display of the session, or on an
// Xvfb of its own when there is none.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "bench/support/statistics.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"
#include "tools/xvfb-session/processes.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// The process's working directory while it runs: a fresh one, since
// closing the window writes its settings file there, not into the tree the
// benchmark was started from.
class TScratchDir {
 public:
  TScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lexikulo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  ~TScratchDir() {
    if (dir_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::filesystem::path dir_;
};

// Runs `body` with the SDL machine's window open and the hand shown.
void InWindow(benchmark::State& state, const std::function<void()>& body) {
  // Before the DOS layer's first call, which takes its drives from it.
  static const TScratchDir scratch;
  std::unique_ptr<xsession::TXvfb> xvfb;
  if (std::getenv("DISPLAY") == nullptr) {
    xvfb = std::make_unique<xsession::TXvfb>();
    if (!xvfb->Running()) return state.SkipWithError("no display and no Xvfb");
    setenv("DISPLAY", xvfb->Display().c_str(), 1);
  }
  setenv("LEXIKULO_VIDEO", "sdl", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bool opened = false;
  dos::RunMain([&] {
    host::Start();
    mouse::MouseInit();
    EnterGraphics();
    if (graph::GetGraphMode() != graph::VGAHi) return 1;
    opened = true;
    mouse::SetMouseCursor(3);
    mouse::ShowMouse();
    body();
    graph::CloseGraph();
    return 0;
  });
  host::Shutdown();
  if (xvfb) unsetenv("DISPLAY");  // its server ends with it: a next run starts its own
  if (!opened) state.SkipWithError("the window did not open");
}

// Reads the mouse as the game does until `end`; the number of reads.
double WaitUntil(Clock::time_point end) {
  std::int16_t x = 0, y = 0, buttons = 0;
  double polls = 0;
  while (Clock::now() < end) {
    mouse::ReadMouse(x, y, buttons);
    ++polls;
  }
  return polls;
}

// Ten seconds of waiting per iteration, after `before`.
void WaitForAClick(benchmark::State& state, void (*before)()) {
  double cpu = 0, wall = 0, polls = 0;
  InWindow(state, [&] {
    before();
    for (auto _ : state) {
      double cpu_start = ProcessSeconds();
      auto start = Clock::now();
      polls += WaitUntil(start + std::chrono::seconds(10));
      cpu += ProcessSeconds() - cpu_start;
      wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
  });
  if (wall <= 0) return;
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["polls_per_second"] = polls / wall;
}

// Each benchmark of the window repeats three times: each run waits long.
void InTheWindow(benchmark::internal::Benchmark* b) {
  b->Apply(lexikulo::bench::MinAndMedian)
      ->Repetitions(3)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

void BM_WaitingForAClick(benchmark::State& state) {
  WaitForAClick(state, [] {});
}
BENCHMARK(BM_WaitingForAClick)->Apply(InTheWindow)->Iterations(1);

// As above after a beep, which opened the speaker's device.
void BM_WaitingAfterABeep(benchmark::State& state) {
  WaitForAClick(state, [] {
    host::Tone(440);
    host::Delay(60);
    host::Tone(0);
  });
}
BENCHMARK(BM_WaitingAfterABeep)->Apply(InTheWindow)->Iterations(1);

// Another client of the X server moves the pointer over the window after
// the program has rested for two seconds; the time until ReadMouse sees it.
void BM_AnsweringAMove(benchmark::State& state) {
  double total_ms = 0, worst_ms = 0, moves = 0;
  InWindow(state, [&] {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return state.SkipWithError("no second X connection");
    for (auto _ : state) {
      WaitUntil(Clock::now() + std::chrono::seconds(2));
      std::int16_t mx = 0, my = 0, buttons = 0;
      mouse::ReadMouse(mx, my, buttons);
      Clock::time_point moved;
      std::thread mover([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well into a rest
        moved = Clock::now();
        XWarpPointer(x, None, None, 0, 0, 0, 0, mx < 320 ? 100 : -100, 0);
        XFlush(x);
      });
      std::int16_t seen = mx;
      while (seen == mx) mouse::ReadMouse(seen, my, buttons);
      const Clock::time_point seen_at = Clock::now();
      mover.join();
      const double ms = std::chrono::duration<double, std::milli>(seen_at - moved).count();
      total_ms += ms;
      worst_ms = std::max(worst_ms, ms);
      ++moves;
    }
    XCloseDisplay(x);
  });
  if (moves == 0) return;
  state.counters["latency_ms"] = total_ms / moves;
  state.counters["worst_ms"] = worst_ms;
}
BENCHMARK(BM_AnsweringAMove)->Apply(InTheWindow)->Iterations(5);

}  // namespace
