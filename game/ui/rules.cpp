// The rules viewer. The first page is set in the triplex font, every later
// one in the sans-serif font.
#include "game/ui/rules.h"

#include <string>

#include "game/core/state.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/layout.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr TRect kPageWeiter = {200, 420, 290, 440};

// Writes the page that starts after line k; k ends at the page's last line.
void WritePage(int& k) {
  int place = 0;
  do {
    ++k;
    ++place;
    graph::OutTextXY(0, 20 * (place + 1), RulesLineText(k));
  } while (!RulesLineEndsPage(k) && k < kRulesLines);
}

// The counter stands beside "WEITER", level with it, where it has room.
void DrawPageControls(int page) {
  Button(kPageWeiter, 6, "WEITER");
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 4);
  graph::SetColor(14);
  const std::string counter = "Seite " + Decimal(page) + " von " + Decimal(RulesPageCount);
  mouse::HideMouse();
  graph::OutTextXY(kPageWeiter.x2 + 10,
                   (kPageWeiter.y1 + kPageWeiter.y2 - graph::TextHeight(counter)) / 2, counter);
  mouse::ShowMouse();
  Button(100, 420, 180, 440, 6, "ABBRUCH");
}

}  // namespace

std::string RulesLineText(int line) {
  if (line < 1 || line > kRulesLines || RulesLineEndsPage(line)) return {};
  const TRulesLine& words = RulesText[static_cast<std::size_t>(line - 1)];
  std::string text;
  for (int l = 1; l <= kRulesColumns; ++l) {
    text += static_cast<char>(words[static_cast<std::size_t>(l - 1)] - l);
  }
  return text;
}

bool RulesLineEndsPage(int line) {
  return line >= 1 && line <= kRulesLines &&
         RulesText[static_cast<std::size_t>(line - 1)][0] == kPageEnd;
}

void RulesViewer() {
  graph::SetColor(2);
  graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 1);
  int k = 0, page = 0;
  mouse::HideMouse();
  for (;;) {
    WritePage(k);
    DrawPageControls(++page);
    mouse::ShowMouse();
    do ReadMouseState();
    while (Work.MouseButtons == 0);
    mouse::HideMouse();
    if ((Work.MouseX >= 101 && Work.MouseX <= 179) || Work.MouseButtons == 2) {
      Button(100, 420, 180, 440, 6, "ABBRUCH", true);
      break;
    }
    Button(kPageWeiter, 6, "WEITER", true);
    graph::ClearViewPort();
    if (k == kRulesLines) break;
    graph::SetColor(2);
    graph::SetTextStyle(graph::SansSerifFont, graph::HorizDir, 1);
  }
  mouse::ShowMouse();  // the panel leaves the pointer as it found it
}

}  // namespace lexikulo
