#include "game/core/rack.h"

#include "game/core/random.h"
#include "game/core/state.h"
#include "platform/dos/dos.h"

namespace lexikulo {

void DrawTile(int slot) {
  if (slot < 1 || slot > kRackSlots) return;
  if (TilesInBag() == 0) {
    Work.BagEmpty = true;
    return;
  }
  Work.BagEmpty = false;
  // Retry on drawn tiles rather than pick from a compacted list, so that
  // every tile left has the same chance.
  int n;
  do {
    n = 1 + static_cast<int>(Random(kTileCount));
    Game.Rack[slot] = static_cast<std::uint8_t>(n);
  } while (Game.InBag[n] != 1);
  Game.RackFilled[slot] = 1;
  Game.InBag[n] = 0;
}

void ReturnTileToBag(int n) {
  if (n >= 1 && n <= kTileCount) Game.InBag[n] = 1;
}

int TilesInBag() {
  int count = 0;
  for (int n = 1; n <= kTileCount; ++n) count += Game.InBag[n] == 1;
  return count;
}

void SaveRackSnapshot() {
  Work.SavedRackFilled = Game.RackFilled;
  Work.SavedRack = Game.Rack;
}

void RestoreRackSnapshot() {
  Game.RackFilled = Work.SavedRackFilled;
  Game.Rack = Work.SavedRack;
}

void NewGameState(std::uint32_t seed) {
  RandSeed = seed;
  Work.HintMode = false;
  Work.LaidCount = 0;
  Work.QuietMode = false;
  dos::TFile userList;
  Work.UserListExists = userList.Open("lexikulo.neu", dos::OpenMode::kRead) == dos::kOk;
  userList.Close();
  Work.ExchangeAllowed = true;
  Work.GameFinished = false;
  Work.BagEmpty = false;
  Work.GameOver = false;
  for (int k = 1; k <= kRackSlots; ++k) Game.RackFilled[k] = 1;
  Settings = TSettings{};
  Game.LaidX.fill(0);
  Game.LaidY.fill(0);
  for (auto& entry : Game.WordLog) entry.Word.Len = 0;
  for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 1;
  for (auto& column : Game.Board) column.fill(kEmptySquare);
  for (auto& column : Game.Committed) column.fill(0);
  for (int p = 1; p <= Game.PlayerCount && p <= kPlayersMax; ++p) Game.Scores[p] = 0;
  Game.CurrentPlayer = 1;
}

}  // namespace lexikulo
