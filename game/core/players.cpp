// Player entry. Until the dialog is built, every game is one player
// against the computer.
#include "game/core/players.h"

#include "game/core/state.h"

namespace lexikulo {

void EnterPlayers() {
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("1.SPIELER");
  Game.PlayerNames[2].Assign("COMPUTER");
  for (int p = 3; p <= kPlayersMax; ++p) Game.PlayerNames[p].Assign("");
  Game.Scores[1] = Game.Scores[2] = 0;
}

}  // namespace lexikulo
