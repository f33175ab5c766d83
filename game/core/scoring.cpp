// Move scoring: a rejected move's tiles go back to their rack slots; a
// valid move's total (a byte that wraps) is booked with its words, or, while
// the computer tries moves, only kept in TrialScore.
#include "game/core/scoring.h"

#include "game/core/state.h"
#include "game/core/validate.h"
#include "game/core/view.h"

namespace lexikulo {
namespace {

constexpr int kMoveValueBar = 1;  // the blue thinking bar
constexpr int kSevenTileBonus = 50;

int BarHeight(std::uint8_t total) {
  return total < 50 ? 4 * total : 200;
}

// Stores the scoring words behind the last logged one. Entry 100 is never
// filled, so the log ends with an empty word.
void LogWords(int count) {
  int entry = 1;
  while (entry < kWordLogSize && !Game.WordLog[entry].Word.Empty()) ++entry;
  for (int k = 0; k <= count && entry < kWordLogSize; ++k) {
    if (WordPoints[k] == 0) continue;
    TWordLogEntry& log = Game.WordLog[entry++];
    log.Word.Assign(Words[k]);
    log.Player = Game.CurrentPlayer;
    log.Points = WordPoints[k];
  }
}

}  // namespace

// A computer player's trial was never shown, so its squares are not drawn
// again.
void TakeBackLaidTiles() {
  const bool shown = !(Work.ComputerMoving && Work.QuietMode);
  for (int i = 1; i <= Work.LaidCount && i <= kMaxLaid; ++i) {
    const int x = Game.LaidX[i], y = Game.LaidY[i];
    if (x >= 1 && x <= kBoardSize && y >= 1 && y <= kBoardSize) {
      Game.Board[x][y] = kEmptySquare;
      if (shown) View().SquareChanged(x, y);
    }
    Game.LaidX[i] = Game.LaidY[i] = 0;
  }
  Work.LaidCount = 0;
  if (Work.BagEmpty) Game.RackFilled = Work.SavedRackFilled;
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Work.BagEmpty == (Game.RackFilled[s] != 0)) {
      Game.RackFilled[s] = 1;
      if (!Work.ComputerMoving) View().SlotChanged(s);
    }
  }
}

void ScoreMove() {
  View().MarkBarForRedraw(kMoveValueBar);
  if (ValidateMove() >= 128) {
    Work.MoveRejected = true;
    TakeBackLaidTiles();
    return;
  }
  Work.MoveRejected = false;
  const int count = static_cast<int>(Words[0].size());
  std::uint8_t total = 0;
  for (int k = 0; k <= count; ++k) total = static_cast<std::uint8_t>(total + WordPoints[k]);
  if (!Work.QuietMode) LogWords(count);
  if (Work.LaidCount == kRackSlots) total = static_cast<std::uint8_t>(total + kSevenTileBonus);
  if (total > 50) {
    View().DrawBar(kMoveValueBar, 200);
    View().Fanfare();
  }
  if (Work.QuietMode) {
    Work.TrialScore = total;
  } else {
    const int p = Game.CurrentPlayer;
    if (p >= 1 && p <= kPlayersMax)
      Game.Scores[p] = static_cast<std::uint16_t>(Game.Scores[p] + total);
    View().DrawBar(kMoveValueBar, BarHeight(total));
  }
  if (Work.HintMode) View().DrawBar(kMoveValueBar, BarHeight(total));
}

}  // namespace lexikulo
