// The game's timed effects in the real window (host_window_effects under an
// X server of the test's own) last what their waits describe, within 10 %,
// although the window spends time presenting frames between the steps.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "game/ui/credits.h"
#include "platform/graph/graph.h"
#include "tests/support/test_support.h"
#include "tools/xvfb-session/processes.h"

namespace {

using namespace std::chrono_literals;

// The sanitizers' build draws and presents several times slower than the
// game's own build, by more than the 10 % an effect may take beyond its
// waits: there the effects need only run through.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTimed = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif
#else
constexpr bool kTimed = true;
#endif

// The credits' waits: each line comes in 20 pixels above the bottom of the
// 640 x 350 screen (maxY 349, less the text height) and rolls every line on
// the screen up by its distance + 1 steps of 20 div k ms, k lines standing;
// the top line leaves once its y is no more than its text height. The last
// lines stand for 1000 ms.
double CreditsMs() {
  graph::RegisterBGIfont(graph::GothicFontImage());
  graph::RegisterBGIfont(graph::SmallFontImage());
  struct TLine {
    int y, h;
  };
  std::vector<TLine> standing;
  int ms = 0;
  for (const lexikulo::TCreditLine& line : lexikulo::CreditLines()) {
    graph::SetTextStyle(line.Font, graph::HorizDir, line.Size);
    const int h = graph::TextHeight(line.Text);
    standing.push_back({349 - h - 20, h});
    const int k = static_cast<int>(standing.size());
    for (int step = 0; step <= line.Distance; ++step) {
      for (TLine& l : standing) --l.y;
      ms += 20 / k;
    }
    if (standing.front().y <= standing.front().h) standing.erase(standing.begin());
  }
  return ms + 1000;
}

std::map<std::string, double> RunEffects() {
  xsession::TXvfb xvfb;
  EXPECT_TRUE(xvfb.Running()) << "Xvfb did not start";
  xsession::TChild effects(
      {(testsupport::BinaryDir() / "tests" / "host_window_effects").string(), "effects.txt"},
      {"DISPLAY=" + xvfb.Display(), "LEXIKULO_VIDEO=sdl", "SDL_AUDIODRIVER=dummy",
       "ASAN_OPTIONS=detect_leaks=0"});  // X and SDL keep memory to the end
  EXPECT_EQ(effects.Wait(120s), 0);
  std::map<std::string, double> took;
  std::istringstream report(testsupport::ReadText("effects.txt"));
  std::string name;
  double ms = 0;
  while (report >> name >> ms) took[name] = ms;
  return took;
}

TEST(WindowTiming, EffectsLastWhatTheirWaitsDescribe) {
  const struct {
    const char* name;
    double ms;
  } described[] = {
      {"fade", 60 * 1000.0 / 60},  // 61 colours, one a frame at 60 frames a second
      {"marks", 4 * (5 + 100)},    // four clicks: a 5 ms tone, then 100 ms
      {"credits", CreditsMs()},
      // 100 div (right - left) for right - left = 637, 635, ..., 1: 100 + 33
      // + 20 + 14 + 11 + 9 + 7 + 6 + 5 + 5 + 3 * 4 + 4 * 3 + 8 * 2 + 25 * 1,
      // then 2 ms.
      {"closing", 275 + 2},
  };
  const std::map<std::string, double> took = RunEffects();
  for (const auto& d : described) {
    ASSERT_TRUE(took.count(d.name)) << d.name;
    if (kTimed) {
      EXPECT_NEAR(took.at(d.name), d.ms, d.ms / 10) << d.name;
    }
  }
}

}  // namespace
