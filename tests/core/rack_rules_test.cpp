// The rack's rules that every kind of player shares: the refill, the
// exchange, the commit of the laid tiles, the turn passed on and a loaded
// game's first turn, with what they show on the recording front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "tests/core/rules_fixture.h"

namespace lexikulo {
namespace {

using TCalls = std::vector<std::string>;

// Tile 12 in slot 3, tile 57 the only one in the bag, the exchange unused.
void OneTileInTheBag() {
  ResetAllState();
  for (int s = 1; s <= kRackSlots; ++s) Game.RackFilled[s] = 1;
  Game.Rack[3] = 12;
  Game.InBag[57] = 1;
  Work.ExchangeAllowed = true;
}

TEST(ExchangeRackTile, TakesTheNewTileBeforeGivingTheOldOneBack) {
  OneTileInTheBag();
  testing::TRecorder& shown = testing::RecordView();
  ExchangeRackTile(3);
  EXPECT_EQ(Game.Rack[3], 57);  // the only tile there was: 12 was not yet back
  EXPECT_EQ(Game.InBag[57], 0);
  EXPECT_EQ(Game.InBag[12], 1);
  EXPECT_FALSE(Work.ExchangeAllowed);
  EXPECT_FALSE(Work.BagEmpty);
  EXPECT_EQ(shown.Calls, TCalls{"SlotRefilled 3"});
}

TEST(ExchangeRackTile, OnceATurnAndOnlyAFilledSlotForATileOfTheBag) {
  const struct {
    const char* what;
    void (*arrange)();
    int slot;
  } cases[] = {
      {"used already", [] { Work.ExchangeAllowed = false; }, 3},
      {"an empty slot", [] { Game.RackFilled[3] = 0; }, 3},
      {"an empty bag", [] { Game.InBag[57] = 0; }, 3},
      {"no slot 0", [] {}, 0},
      {"no slot 8", [] {}, 8},
  };
  for (const auto& c : cases) {
    OneTileInTheBag();
    c.arrange();
    const TGameState before = Game;
    const bool allowed = Work.ExchangeAllowed;
    testing::TRecorder& shown = testing::RecordView();
    ExchangeRackTile(c.slot);
    EXPECT_EQ(SerializeGameState(Game), SerializeGameState(before)) << c.what;
    EXPECT_EQ(Work.ExchangeAllowed, allowed) << c.what;
    EXPECT_TRUE(shown.Calls.empty()) << c.what;
  }
}

TEST(RefillRackSlot, ShowsOnlyATileDrawn) {
  OneTileInTheBag();
  Game.RackFilled[5] = Game.RackFilled[6] = 0;
  testing::TRecorder& shown = testing::RecordView();
  RefillRackSlot(5);
  RefillRackSlot(6);  // the bag is empty now
  EXPECT_EQ(Game.Rack[5], 57);
  EXPECT_EQ(Game.RackFilled[6], 0);
  EXPECT_TRUE(Work.BagEmpty);
  EXPECT_EQ(shown.Calls, TCalls{"SlotRefilled 5"});
  RefillRack();  // the bag was found empty: nothing more is tried
  EXPECT_EQ(shown.Calls, TCalls{"SlotRefilled 5"});
}

TEST(CommitLaidTiles, MarksTheLaidSquaresAndEmptiesTheLists) {
  ResetAllState();
  Game.Rack = {0, 40, 0, 0, 0, 0, 0, 0};
  const int laid[][2] = {{8, 8}, {9, 8}, {0, 8}};  // the last entry lies off the board
  for (const auto& square : laid) {
    ++Work.LaidCount;
    Game.LaidX[Work.LaidCount] = static_cast<std::uint8_t>(square[0]);
    Game.LaidY[Work.LaidCount] = static_cast<std::uint8_t>(square[1]);
  }
  testing::TRecorder& shown = testing::RecordView();
  CommitLaidTiles();
  EXPECT_EQ(Game.Committed[8][8], 40);  // the tile number of slot 1
  EXPECT_EQ(Game.Committed[9][8], 1);   // slot 2 holds no tile number: any nonzero mark
  EXPECT_EQ(Game.Committed[0][8], 0);
  EXPECT_EQ(shown.Calls, (TCalls{"TileCommitted 8 8", "TileCommitted 9 8"}));
  for (int i = 1; i <= kMaxLaid; ++i) EXPECT_EQ(Game.LaidX[i] + Game.LaidY[i], 0) << i;
}

TEST(PassTurn, GoesRoundThePlayersWithAFreshExchange) {
  ResetAllState();
  Game.PlayerCount = 3;
  for (const auto& [from, to] : {std::pair{1, 2}, {2, 3}, {3, 1}}) {
    Game.CurrentPlayer = static_cast<std::uint8_t>(from);
    Work.ExchangeAllowed = false;
    PassTurn();
    EXPECT_EQ(Game.CurrentPlayer, to);
    EXPECT_TRUE(Work.ExchangeAllowed);
  }
}

TEST(StartLoadedTurn, FindsTheEmptyBagAndTheEmptyRack) {
  ResetAllState();
  Game.RackFilled = {0, 1, 0, 1, 0, 0, 0, 0};
  Game.Rack = {0, 5, 0, 9, 0, 0, 0, 0};
  Work.LaidCount = 3;
  StartLoadedTurn();
  EXPECT_TRUE(Work.BagEmpty);  // no tile is in the bag
  EXPECT_EQ(Work.SavedRackFilled, Game.RackFilled);
  EXPECT_EQ(Work.SavedRack, Game.Rack);
  EXPECT_FALSE(Work.GameOver);
  EXPECT_EQ(Work.LaidCount, 0);
  EXPECT_TRUE(Work.ExchangeAllowed);
  Game.RackFilled.fill(0);
  StartLoadedTurn();
  EXPECT_TRUE(Work.GameOver);
}

}  // namespace
}  // namespace lexikulo
