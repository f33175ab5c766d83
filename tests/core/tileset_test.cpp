/*
 * Checks the tile set and the board against fixed expectations: tile numbers 1 to 100 are turned
 * into letters and those into values, and the 225 squares are compared with a drawn map.
 */
#include "game/core/tileset.h"

#include <gtest/gtest.h>

#include <map>

namespace lexikulo {
namespace {

TEST(TileSet, LetterCountsAndValues) {
  std::map<char, int> counts;
  for (int n = 1; n <= 100; ++n) ++counts[TileLetter(n)];
  EXPECT_EQ(counts['E'], 15);
  EXPECT_EQ(counts['N'], 9);
  // The umlauts are single bytes in code page 437: \x8E, \x99 and \x9A are Ä, Ö and Ü.
  EXPECT_EQ(counts['\x8E'], 1);
  EXPECT_EQ(counts['\x99'], 1);
  EXPECT_EQ(counts['\x9A'], 1);
  EXPECT_EQ(TileLetter(0), ' ');
  EXPECT_EQ(TileLetter(101), ' ');
  int total = 0;
  for (int n = 1; n <= 100; ++n) total += LetterValue(TileLetter(n));
  EXPECT_EQ(total, 202);
  EXPECT_EQ(LetterValue('Q'), 10);
  EXPECT_EQ(LetterValue('\x99'), 8);
  EXPECT_EQ(LetterValue(' '), 0);
  EXPECT_EQ(LetterValue('a'), 0);
}

TEST(TileSet, PremiumLayoutOfTheWholeBoard) {
  // W = triple word, w = double word, L = triple letter, l = double letter.
  const char* rows[15] = {"W..l...W...l..W", ".w...L...L...w.", "..w...l.l...w..",
                          "l..w...l...w..l", "....w.....w....", ".L...L...L...L.",
                          "..l...l.l...l..", "W..l...w...l..W", "..l...l.l...l..",
                          ".L...L...L...L.", "....w.....w....", "l..w...l...w..l",
                          "..w...l.l...w..", ".w...L...L...w.", "W..l...W...l..W"};
  // A plain square is kind 2, which keeps it apart from the 0 given for coordinates off the board;
  // at() throws on a letter that is missing here.
  const std::map<char, int> kinds = {{'W', 4}, {'w', 3}, {'L', 1}, {'l', 5}, {'.', 2}};
  for (int y = 1; y <= 15; ++y) {
    for (int x = 1; x <= 15; ++x) {
      EXPECT_EQ(PremiumKindOf(x, y), kinds.at(rows[y - 1][x - 1])) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(PremiumKindOf(0, 5), 0);
  EXPECT_EQ(PremiumKindOf(5, 0), 0);
  EXPECT_EQ(PremiumKindOf(16, 16), 0);
}

}  // namespace
}  // namespace lexikulo
