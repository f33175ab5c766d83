// The bag, the rack and the bookkeeping of a turn, over the game's record.
#include "game/core/rack.h"

#include <algorithm>

#include "game/core/random.h"
#include "game/core/state.h"
#include "game/core/view.h"
#include "platform/dos/dos.h"

namespace lexikulo {

// The slot's old tile is overwritten, not returned to the bag; a caller that exchanges a tile has
// to keep its number and return it itself.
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
  // The loop ends because TilesInBag counted at least one mark equal to 1, the same test as here.
  // Rack[slot] holds rejected numbers on the way; the last one written is the tile drawn.
  do {
    n = 1 + static_cast<int>(Random(kTileCount));
    Game.Rack[slot] = static_cast<std::uint8_t>(n);
  } while (Game.InBag[n] != 1);
  Game.RackFilled[slot] = 1;
  Game.InBag[n] = 0;
}

void RefillRackSlot(int slot) {
  // Asked before the draw: once the last tile is taken the bag counts 0, yet the slot has changed
  // and has to be shown.
  const bool fromBag = TilesInBag() > 0;
  DrawTile(slot);
  if (fromBag) View().SlotRefilled(slot);
}

void RefillRack() {
  if (Work.BagEmpty) return;
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s] == 0) RefillRackSlot(s);
  }
}

void ExchangeRackTile(int slot) {
  if (!Work.ExchangeAllowed || slot < 1 || slot > kRackSlots || Game.RackFilled[slot] == 0) return;
  if (TilesInBag() == 0) return;
  // The draw overwrites Rack[slot], so the old number is kept for the return; DrawTile also clears
  // BagEmpty, so that is put back too.
  const int old = Game.Rack[slot];
  const bool bagEmpty = Work.BagEmpty;
  RefillRackSlot(slot);
  ReturnTileToBag(old);
  Work.BagEmpty = bagEmpty;
  Work.ExchangeAllowed = false;
}

void ReturnTileToBag(int n) {
  if (n >= 1 && n <= kTileCount) Game.InBag[n] = 1;
}

bool AnyRackTile() {
  return std::any_of(Game.RackFilled.begin() + 1, Game.RackFilled.end(),
                     [](std::uint8_t filled) { return filled != 0; });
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

namespace {

// The nonzero mark of a committed square: the tile number in rack slot i,
// or 1 (readers only test for zero).
std::uint8_t CommitMark(int i) {
  // More tiles can be counted as laid than the rack has slots, so i is checked before it indexes
  // Rack.
  const std::uint8_t tile = i <= kRackSlots ? Game.Rack[i] : 0;
  return tile != 0 ? tile : 1;
}

}  // namespace

void CommitLaidTiles() {
  for (int i = 1; i <= Work.LaidCount && i <= kMaxLaid; ++i) {
    const int x = Game.LaidX[i], y = Game.LaidY[i];
    if (x < 1 || x > kBoardSize || y < 1 || y > kBoardSize) continue;
    Game.Committed[x][y] = CommitMark(i);
    View().TileCommitted(x, y);
  }
  Game.LaidX.fill(0);
  Game.LaidY.fill(0);
}

void PassTurn() {
  Game.CurrentPlayer = static_cast<std::uint8_t>(
      Game.CurrentPlayer >= Game.PlayerCount ? 1 : Game.CurrentPlayer + 1);
  Work.ExchangeAllowed = true;
}

void StartLoadedTurn() {
  Work.GameOver = !AnyRackTile();
  Work.LaidCount = 0;
  Work.ExchangeAllowed = true;
  Work.MoveRejected = false;
  Work.BagEmpty = TilesInBag() == 0;
  // TakeBackLaidTiles restores RackFilled from the snapshot while BagEmpty is set, so a turn with
  // an empty bag needs one before a tile is laid.
  if (Work.BagEmpty) SaveRackSnapshot();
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
  // Marks only: the tile numbers come from the deal in SetUpBoard, which draws for every slot
  // whatever its mark.
  for (int k = 1; k <= kRackSlots; ++k) Game.RackFilled[k] = 1;
  Settings = TSettings{};
  Game.LaidX.fill(0);
  Game.LaidY.fill(0);
  // Length 0 is enough to clear an entry, since LogWords looks for the first empty word.
  for (auto& entry : Game.WordLog) entry.Word.Len = 0;
  for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 1;
  for (auto& column : Game.Board) column.fill(kEmptySquare);
  for (auto& column : Game.Committed) column.fill(0);
  for (int p = 1; p <= Game.PlayerCount && p <= kPlayersMax; ++p) Game.Scores[p] = 0;
  Game.CurrentPlayer = 1;
}

}  // namespace lexikulo
