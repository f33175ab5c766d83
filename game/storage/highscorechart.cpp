// The high-score screens: a finished game's results entered and written
// back, or the table as a bar chart during a game.
#include "game/storage/highscorechart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/core/state.h"
#include "game/storage/highscores.h"
#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr int kPlaces = kHighScorePlaces;

void RecordResults() {
  const int players = std::min<int>(Game.PlayerCount, kPlayersMax);
  for (int p = 1; p <= players; ++p) InsertHighScore(p);
  if (HighScoreTableChanged) {
    Button(28, 454, 448, 480, 4, "Neues Höchstergebnis ! - Highscoreeintragung"_cp437);
    timing::Delay(1000);
    WriteHighScoreFile(HighScoreTable);
  }
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(24, 450, 452, 482);
  mouse::ShowMouse();
  mouse::HideMouse();
  mouse::ShowMouse();
}

// Scores from 380 on are drawn at a third of their height, in red.
void DrawScoreBar(int x, std::uint16_t score) {
  const bool tall = score >= 380;
  const int top = tall ? 400 - static_cast<int>(std::lround(score / 3.0)) : 400 - score;
  graph::SetFillStyle(graph::LineFill, tall ? 4 : 14);
  graph::Bar3D(x, top, x + 50, 400, 10, graph::TopOn);
}

void ShowChart() {
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::SetColor(14);
  for (int k = 1; k <= kPlaces; ++k) {
    const int x = 100 * k;
    graph::Line(x, 400, x, 50);
    graph::OutTextXY(x, 10, HighScoreTable.BestNames[k].View());
    graph::OutTextXY(x, 400, Decimal(HighScoreTable.BestScores[k]).substr(0, 4));
    DrawScoreBar(x, HighScoreTable.BestScores[k]);
  }
  Button(120, 450, 200, 469, 6, "Ende");
  mouse::ShowMouse();
  do ReadMouseState();
  while (Work.MouseButtons == 0);
  Button(120, 450, 200, 469, 6, "Ende", true);
  mouse::HideMouse();
  mouse::ShowMouse();
}

}  // namespace

void HighScores() {
  mouse::HideMouse();
  HighScoreTableChanged = false;
  const std::optional<THighScoreTable> table = ReadPresentHighScoreFile();
  if (!table) {
    // The first run only creates the table. A full disk creates nothing;
    // the pointer comes back either way.
    if (dos::DiskFree(0) >= static_cast<std::int64_t>(kHighScoreFileSize)) {
      WriteHighScoreFile(NewHighScoreTable());
    }
    mouse::ShowMouse();
    return;
  }
  HighScoreTable = *table;
  if (Work.GameOver) {
    RecordResults();
  } else {
    ShowChart();
  }
}

}  // namespace lexikulo
