/*
 * Checks the random generator, the moves of tiles between bag and rack, and the start of a new
 * game. The code under test works on the globals Game, Work, Settings and RandSeed, so the tests
 * of the record call ResetAllState first and then set just the fields they need. RandSeed is set
 * by hand wherever a result has to repeat.
 */
#include "game/core/rack.h"

#include <gtest/gtest.h>

#include "game/core/random.h"
#include "game/core/state.h"

namespace lexikulo {
namespace {

TEST(Random, FollowsTheGenerator) {
  RandSeed = 0;
  EXPECT_EQ(Random(100), 0u);  // seed 1: 1 * 100 >> 32
  EXPECT_EQ(RandSeed, 1u);
  EXPECT_EQ(Random(100), 3u);  // seed 134775814
  EXPECT_EQ(RandSeed, 134775814u);
  // With the largest seed the step, seed * 134775813 + 1, wraps modulo 2^32 and gives 4160191484.
  RandSeed = 0xFFFFFFFFu;
  Random(15);
  EXPECT_EQ(RandSeed, 0xFFFFFFFFu * 134775813u + 1u);
  EXPECT_EQ(ClockSeed(12, 34, 56, 78), (12u << 24) + (34u << 16) + (56u << 8) + 78u);
}

TEST(DrawTile, FindsTheLastTileThenReportsTheEmptyBag) {
  ResetAllState();
  // The bag holds this one tile, so the draw has to end on 57 wherever the random number points.
  Game.InBag[57] = 1;
  RandSeed = 99;
  DrawTile(3);
  EXPECT_EQ(Game.Rack[3], 57);
  EXPECT_EQ(Game.RackFilled[3], 1);
  EXPECT_EQ(Game.InBag[57], 0);
  EXPECT_FALSE(Work.BagEmpty);

  Game.RackFilled[4] = 0;
  // A marker: a draw from the empty bag must leave the slot's number as well as its flag alone.
  Game.Rack[4] = 12;
  DrawTile(4);
  EXPECT_TRUE(Work.BagEmpty);
  EXPECT_EQ(Game.Rack[4], 12);
  EXPECT_EQ(Game.RackFilled[4], 0);

  ReturnTileToBag(12);
  ReturnTileToBag(0);    // ignored
  ReturnTileToBag(101);  // ignored
  EXPECT_EQ(TilesInBag(), 1);
}

TEST(NewGameState, StartsAFreshGame) {
  ResetAllState();
  Game.PlayerCount = 2;
  Game.Scores = {0, 10, 20, 30, 40};
  Game.Board[8][8] = 'X';
  Game.Committed[8][8] = 5;
  Game.WordLog[1].Word.Assign("HAUS");
  Settings.MusicOn = false;
  Settings.Complexity = 15;
  Work.GameOver = true;
  NewGameState(777);
  EXPECT_EQ(RandSeed, 777u);
  EXPECT_EQ(Game.Scores[1], 0);
  EXPECT_EQ(Game.Scores[2], 0);
  EXPECT_EQ(Game.Scores[3], 30);  // players above PlayerCount keep theirs
  EXPECT_EQ(Game.Board[8][8], ' ');
  EXPECT_EQ(Game.Board[0][0], ' ');
  EXPECT_EQ(Game.Committed[8][8], 0);
  EXPECT_TRUE(Game.WordLog[1].Word.Empty());
  EXPECT_EQ(TilesInBag(), 100);
  EXPECT_EQ(Game.CurrentPlayer, 1);
  EXPECT_TRUE(Settings.MusicOn);
  EXPECT_EQ(Settings.Level(), 150);
  EXPECT_FALSE(Work.GameOver);
  EXPECT_TRUE(Work.ExchangeAllowed);
  EXPECT_FALSE(Work.UserListExists);  // no lexikulo.neu in the scratch directory
}

}  // namespace
}  // namespace lexikulo
