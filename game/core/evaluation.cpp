// The evaluation screen: the score chart and the page of words and letters
// left, the buttons of the end of a game (or "Ende" during one), and the way
// back into a finished game ("Zurück").
#include "game/core/evaluation.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "game/ui/textfield.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

enum class TPage { kChart, kWords };
TPage ShownPage = TPage::kChart;

void ResetShownPage() {
  ShownPage = TPage::kChart;
}
[[maybe_unused]] const bool kShownPageReset = (AddStateReset(ResetShownPage), true);

constexpr int kLogShown = 69;  // entry 69 begins a fifth column, beyond the panel

int PlayersShown() {
  return std::min<int>(Game.PlayerCount, kPlayersMax);
}

// The colour of a player's words; a log entry of no player shows in yellow.
int PlayerColour(int player) {
  constexpr std::array<int, kPlayersMax + 1> kColours = {14, 14, 15, 12, 10};
  return player >= 1 && player <= kPlayersMax ? kColours[player] : 14;
}

void Text(int x, int y, std::string_view text) {
  graph::OutTextXY(x, y, text);
}

void DrawButtons() {
  Button(400, 360, 480, 380, 6, ShownPage == TPage::kChart ? "Wörter"_cp437 : "Wertung");
  if (Work.GameFinished) {
    Button(400, 400, 480, 420, 6, "Beenden");
    Button(400, 320, 480, 340, 6, "Neues Spiel");
    Button(400, 280, 480, 300, 6, "Zurück"_cp437);
  } else {
    Button(400, 400, 480, 420, 6, "Ende");
  }
}

// Waits for a click on the buttons' column (or, during a game, a right
// click anywhere); returns its button, MouseX and MouseY hold the release.
int WaitForAcceptedClick() {
  for (;;) {
    const int button = WaitForClick();
    const int x = Work.MouseX, y = Work.MouseY;
    if (x > 400 && x < 500 && y < 420 && (y > 360 || (y > 280 && Work.GameFinished))) {
      return button;
    }
    if (button == 2 && !Work.GameFinished) return button;
  }
}

// "Zurück": the board screen again, with the player who made the last move
// to move once more; play goes on while tiles are left.
void GoBackToGame() {
  mouse::HideMouse();
  const int p = Game.CurrentPlayer;
  Game.CurrentPlayer =
      static_cast<std::uint8_t>(p <= 1 || p > Game.PlayerCount ? Game.PlayerCount : p - 1);
  graph::ClearDevice();
  DrawSidePanel();
  DrawPlayerButton();
  Button(kWeiterButton, 6, "WEITER");
  RedrawBoardInRandomOrder();
  DrawLegend();
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s] != 0) DrawRackTile(s);
  }
  DrawLevelLine(Settings.Level());
  mouse::ShowMouse();
  if (TilesInBag() > 0 || (Work.GameOver && AnyRackTile())) {
    Work.BagEmpty = Work.TurnDone = Work.GameOver = false;
  }
  Work.GameFinished = false;
}

// Word log entry e as a field: columns of 20, 20, 14 and 14 fields.
void DrawLogEntry(int e) {
  constexpr std::array<int, 5> kFirstOfColumn = {1, 21, 41, 55, 69};
  int column = static_cast<int>(kFirstOfColumn.size()) - 1;
  while (e < kFirstOfColumn[column]) --column;
  const int x1 = 105 + 100 * column, r = e - kFirstOfColumn[column] + 1;
  const TWordLogEntry& entry = Game.WordLog[e];
  DrawTextField(x1, 20 * r, x1 + 95, 20 * r + 18, PlayerColour(entry.Player), entry.Word.View(),
                entry.Points);
}

// How many tiles of each letter the bag holds, counted in one pass.
std::array<int, 256> InBagByLetter() {
  std::array<int, 256> counts{};
  for (int n = 1; n <= kTileCount; ++n) {
    if (Game.InBag[n] == 1) ++counts[static_cast<unsigned char>(TileLetter(n))];
  }
  return counts;
}

void DrawLettersLeft() {
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::SetColor(14);
  Text(10, 0, "Restbuchstaben:");
  static const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"_cp437;
  const std::array<int, 256> in_bag = InBagByLetter();
  // Each count stands on a black field that reaches the next one's first
  // row. A count, descenders and all, is less high than that, so the
  // fields may all be one bar (not so in the default font, whose size-5
  // digits reach further).
  const int rows = static_cast<int>(kLetters.size());
  const int height = graph::TextHeight("0");
  const bool one_bar = height + height / 3 < 15;
  graph::SetFillStyle(graph::SolidFill, 0);
  if (one_bar) graph::Bar(50, 20, 70, 20 + 15 * rows);
  for (int k = 0; k < rows; ++k) {
    const int y = 20 + 15 * k;
    Text(10, y, std::string_view(kLetters).substr(static_cast<std::size_t>(k), 1));
    if (!one_bar) graph::Bar(50, y, 70, y + 15);
    Text(50, y, Decimal(in_bag[static_cast<unsigned char>(kLetters[k])]));
  }
  Text(0, 455, "Gesamt:");
  Text(100, 455, Decimal(TilesInBag()));
}

}  // namespace

void ShowEvaluation() {
  if (Work.QuietMode && (!Work.GameOver || !Work.BagEmpty)) {
    Game.PlayerCount = 1;
    Game.PlayerNames[1].Assign("Demo");
  }
  ShowScoreChart();
  for (;;) {
    DrawButtons();
    const int button = WaitForAcceptedClick();
    const int y = Work.MouseY;
    if (y > 360 && y < 380) {
      const bool chart = ShownPage == TPage::kChart;
      Button(400, 360, 480, 380, 6, chart ? "Wörter"_cp437 : "Wertung", true);
      chart ? ShowWordsAndRest() : ShowScoreChart();
    }
    if (Work.GameFinished && y > 320 && y < 340) {
      Button(400, 320, 480, 340, 6, "Neues Spiel", true);
      Work.NewGameRequested = true;
      return;
    }
    if (Work.GameFinished && y > 280 && y < 300) {
      Button(400, 280, 480, 300, 6, "Zurück"_cp437, true);
      GoBackToGame();
      return;
    }
    if (y > 400 && y < 420) {
      Button(400, 400, 480, 420, 6, Work.GameFinished ? "Beenden" : "Ende", true);
      return;
    }
    if (button == 2 && !Work.GameFinished) return;
  }
}

void ShowScoreChart() {
  ShownPage = TPage::kChart;
  mouse::HideMouse();
  graph::ClearViewPort();
  graph::SetColor(14);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  for (int i = 1; i <= PlayersShown(); ++i) {
    const int x = 100 * (i - 1), score = Game.Scores[i];
    graph::Line(x, 400, x, 50);
    Text(x, 10, Game.PlayerNames[i].View());
    Text(x, 400, Decimal(score));
    // Scores of 380 and more are drawn red at a third of their height.
    const bool tall = score >= 380;
    graph::SetFillStyle(graph::LineFill, tall ? 4 : 14);
    graph::Bar3D(x, 400 - (tall ? (score + 1) / 3 : score), x + 50, 400, 10, graph::TopOn);
  }
  mouse::ShowMouse();
}

void ShowWordsAndRest() {
  ShownPage = TPage::kWords;
  mouse::HideMouse();
  graph::ClearViewPort();
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 4);
  for (int i = 1; i <= PlayersShown(); ++i) {
    graph::SetFillStyle(graph::SolidFill, PlayerColour(i));
    graph::Bar(70 * i + 60, 5, 70 * i + 70, 15);
    graph::SetColor(14);
    Text(70 * i + 75, 3, Game.PlayerNames[i].View());
  }
  for (int e = 1; e <= kLogShown && !Game.WordLog[e].Word.Empty(); ++e) DrawLogEntry(e);
  DrawLettersLeft();
  mouse::ShowMouse();
}

}  // namespace lexikulo
