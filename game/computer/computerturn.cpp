// The end of a computer move and a computer player's turn.
#include "game/computer/computerturn.h"

#include "game/computer/movesearch.h"
#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/view.h"

namespace lexikulo {
namespace {

// With the bag empty the rack stays as it is; an empty rack ends the game,
// and so does a "Stop" that a computer player's move has not yet seen.
void RefillOrEnd() {
  if (!Work.BagEmpty) {
    RefillRack();
    SaveRackSnapshot();
    return;
  }
  SaveRackSnapshot();
  if (!AnyRackTile() || (Work.ComputerMoving && View().StopPending())) Work.GameOver = true;
}

}  // namespace

void FinishComputerMove() {
  if (Work.LaidCount < 2 && Game.Committed[8][8] == 0) Game.Board[8][8] = kEmptySquare;
  if (Work.HintMode) {
    View().HintEnded();  // an accepted proposal stays as laid tiles
  } else {
    CommitLaidTiles();
    if (Work.ComputerMoving) Work.ExchangeAllowed = true;
    View().MoveCommitted();
    Work.LaidCount = 0;
    RefillOrEnd();
  }
  Work.HintMode = false;
  View().MoveFinished();
}

// Once the bag is empty, a game of computer players ends after the next
// computer move; while a human takes part it goes on.
void ComputerTurn() {
  Work.QuietMode = Work.ComputerMoving = true;
  if (Work.BagEmpty) Work.SavedRackFilled = Game.RackFilled;
  if (!Work.GameOver) ComputerMove();
  if (Work.BagEmpty && !Work.GameOver) {
    Work.GameOver = true;
    Work.QuietMode = false;
    for (int p = 1; p <= kPlayersMax; ++p) {
      if (!Game.PlayerNames[p].Empty() && !IsComputer(p)) {
        Work.GameOver = false;
        Work.QuietMode = true;
      }
    }
  }
  Work.TurnDone = true;
}

}  // namespace lexikulo
