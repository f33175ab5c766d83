// The rules and the move search with nothing else linked: no screen, no
// machine, no input. On an empty board with a full rack, nothing laid is
// no move, and the computer's first move covers the centre and scores.
// Exit code 0 when it does; usage: search_alone DICTIONARY
#include <cstdio>

#include "game/computer/movesearch.h"
#include "game/core/rack.h"
#include "game/core/scoring.h"
#include "game/core/state.h"
#include "game/core/validate.h"
#include "game/dictionary/dictionary.h"

int main(int argc, char** argv) {
  using namespace lexikulo;
  if (argc != 2) return 2;
  auto dictionary = TBitFile::Init(argv[1], 0, true);
  if (!dictionary) return 2;
  UseDictionary(std::move(dictionary));
  ResetAllState();
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("COMPUTER");
  Game.PlayerNames[2].Assign("COMPUTER");
  NewGameState(1);
  for (int s = 1; s <= kRackSlots; ++s) DrawTile(s);
  Work.QuietMode = Work.ComputerMoving = true;
  const bool nothingLaid = ValidateMove() == kNotInLine;
  ScoreMove();
  const bool rejected = Work.MoveRejected;
  ComputerMove();
  const bool moved = Game.Committed[8][8] != 0 && Game.Scores[1] > 0;
  std::printf("nothing laid: %s, rejected: %s, first move: %u points\n",
              nothingLaid ? "no move" : "a move", rejected ? "yes" : "no", Game.Scores[1]);
  CloseDictionary();
  return nothingLaid && rejected && moved ? 0 : 1;
}
