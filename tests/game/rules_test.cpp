// The rules viewer and its encoded text: the pages, the counter's total,
// turning pages with a click anywhere but over "ABBRUCH", and cancelling.
#include "game/ui/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/core/state.h"
#include "platform/clock/clock.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"
#include "tests/game/game_fixture.h"
#include "tests/game/shot.h"

namespace lexikulo {
namespace {
using testing::EntryColour;

// The viewer in the left panel, as the top menu opens it. Returns the
// virtual time it ran.
std::uint64_t RunViewer(const std::string& script) {
  testing::FreshMachine(script);
  testing::EnterGraphics();
  mouse::SetMouseWindow(0, 0, 490, 480);
  graph::SetViewPort(0, 0, 490, graph::GetMaxY(), graph::ClipOn);
  const auto start = timing::Milliseconds();
  RulesViewer();
  return timing::Milliseconds() - start;
}

// The text drawn on a page, in colour 2 above the buttons.
int PageInk() {
  return testing::ScreenNow().Count(0, 30, 490, 410, EntryColour(2));
}

TEST(RulesText, SixPagesOfShortLinesThatFitThePanel) {
  testing::FreshMachine();
  testing::EnterGraphics();
  int pages = 1, page = 1, onPage = 0;
  for (int line = 1; line <= kRulesLines; ++line) {
    ++onPage;
    if (RulesLineEndsPage(line)) {
      EXPECT_LE(onPage, 19) << "page " << page;  // the page stays above its buttons
      ++pages;
      ++page;
      onPage = 0;
      continue;
    }
    const std::string text = RulesLineText(line);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kRulesColumns));
    for (unsigned char c : text) EXPECT_GE(c, 32) << "line " << line;
    graph::SetTextStyle(page == 1 ? graph::TriplexFont : graph::SansSerifFont, graph::HorizDir, 1);
    EXPECT_LE(graph::TextWidth(text), 490) << "line " << line;
  }
  EXPECT_EQ(pages, 6);
  EXPECT_EQ(RulesPageCount, 6);
  EXPECT_EQ(RulesText[0][0] - 1, 'L');  // word l holds the character plus l
  EXPECT_EQ(RulesText[0][1] - 2, 'E');
  EXPECT_EQ(RulesLineText(0), "");
  EXPECT_EQ(RulesLineText(101), "");
}

TEST(RulesViewerTest, CancelsOverAbbruchOrWithTheRightButton) {
  for (const char* click :
       {"click 140 430", "click 101 20", "click 179 300", "click 400 100 right"}) {
    RunViewer(std::string("wait 100\n") + click + "\n");
    EXPECT_GT(PageInk(), 500) << click;  // the first page stays on the screen
  }
}

TEST(RulesViewerTest, AnyOtherLeftClickTurnsThePage) {
  RunViewer("wait 100\nclick 140 430 right\n");
  const int firstPage = PageInk();
  for (const char* click : {"click 245 430", "click 100 20", "click 180 300", "click 480 10"}) {
    RunViewer(std::string("wait 100\n") + click + "\nwait 600\nclick 400 100 right\n");
    EXPECT_GT(PageInk(), 500) << click;
    EXPECT_NE(PageInk(), firstPage) << click;  // the second page
  }
}

// "WEITER" centred on its face, the counter beside the button, level with
// it and clear of its frame: nothing of the one crowds the other.
TEST(RulesViewerTest, TheCounterStandsClearOfWeiter) {
  RunViewer("wait 100\nmove 400 100\nwait 10\nclick 140 430\n");
  const testing::TShot screen = testing::ScreenNow();
  const std::uint32_t black = EntryColour(0), yellow = EntryColour(14);
  int left = 999, right = -1;
  for (int y = 421; y <= 439; ++y) {
    for (int x = 201; x <= 289; ++x) {
      if (screen.At(x, y) != black) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_LE(left, right) << "no caption";
  EXPECT_LE(std::abs((left - 201) - (289 - right)), 3) << left << ".." << right;

  int inkLeft = 999, inkTop = 999, inkBottom = -1, ink = 0;
  for (int y = 405; y <= 479; ++y) {
    for (int x = 292; x <= 490; ++x) {
      const std::uint32_t c = screen.At(x, y);
      if (c == black) continue;
      EXPECT_EQ(c, yellow) << x << "," << y;
      ++ink;
      inkLeft = std::min(inkLeft, x);
      inkTop = std::min(inkTop, y);
      inkBottom = std::max(inkBottom, y);
    }
  }
  EXPECT_GT(ink, 40) << "no counter";
  EXPECT_GE(inkLeft, 295);
  EXPECT_GE(inkTop, 421);
  EXPECT_LE(inkBottom, 439);
}

TEST(RulesViewerTest, TurningPastTheLastPageReturns) {
  std::string script = "wait 100\n";
  for (int page = 1; page <= 6; ++page) script += "click 400 100\nwait 600\n";
  const std::uint64_t took = RunViewer(script);
  EXPECT_GT(took, 100u + 5 * 720u);  // it waited for all six clicks
  EXPECT_EQ(PageInk(), 0);           // the panel is cleared
}

}  // namespace
}  // namespace lexikulo
