// The record's byte image: every field at its offset, and round trips.
#include "game/core/state.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/core/rack.h"
#include "game/core/tileset.h"

namespace lexikulo {
namespace {

// One field and the place of its byte, counted from 0, in the packed image. Index 0 of the arrays
// that start at 1 takes no byte there, so InBag[1] follows PlayerCount directly; Board is stored
// with its frame and starts at [0][0].
struct TFieldCase {
  const char* name;
  std::size_t offset;
  std::function<void(TGameState&)> set;  // writes 0xA5 (or 0xA5B6) into the field
};

TEST(GameStateImage, EveryFieldLiesAtItsOffset) {
  // The offsets follow from the sizes. Committed runs by x and then y, 15 bytes a column, so
  // [2][1] lies at 102 + 15 = 117; Board has 17 a column, so [1][0] lies at 334 + 17 = 351. A log
  // entry takes 258 bytes (length, 255 characters, player, points), a name 11 and a score two, low
  // byte first.
  const TFieldCase cases[] = {
      {"CurrentPlayer", 0, [](TGameState& s) { s.CurrentPlayer = 0xA5; }},
      {"PlayerCount", 1, [](TGameState& s) { s.PlayerCount = 0xA5; }},
      {"InBag[1]", 2, [](TGameState& s) { s.InBag[1] = 0xA5; }},
      {"InBag[100]", 101, [](TGameState& s) { s.InBag[100] = 0xA5; }},
      {"Committed[1][1]", 102, [](TGameState& s) { s.Committed[1][1] = 0xA5; }},
      {"Committed[1][2]", 103, [](TGameState& s) { s.Committed[1][2] = 0xA5; }},
      {"Committed[2][1]", 117, [](TGameState& s) { s.Committed[2][1] = 0xA5; }},
      {"Committed[15][15]", 326, [](TGameState& s) { s.Committed[15][15] = 0xA5; }},
      {"RackFilled[1]", 327, [](TGameState& s) { s.RackFilled[1] = 0xA5; }},
      {"RackFilled[7]", 333, [](TGameState& s) { s.RackFilled[7] = 0xA5; }},
      {"Board[0][0]", 334, [](TGameState& s) { s.Board[0][0] = '\xA5'; }},
      {"Board[0][1]", 335, [](TGameState& s) { s.Board[0][1] = '\xA5'; }},
      {"Board[1][0]", 351, [](TGameState& s) { s.Board[1][0] = '\xA5'; }},
      {"Board[16][16]", 622, [](TGameState& s) { s.Board[16][16] = '\xA5'; }},
      {"WordLog[1].Word length", 623, [](TGameState& s) { s.WordLog[1].Word.Len = 0xA5; }},
      {"WordLog[1].Word[1]", 624, [](TGameState& s) { s.WordLog[1].Word.Chars[0] = '\xA5'; }},
      {"WordLog[1].Player", 879, [](TGameState& s) { s.WordLog[1].Player = 0xA5; }},
      {"WordLog[1].Points", 880, [](TGameState& s) { s.WordLog[1].Points = 0xA5; }},
      {"WordLog[2].Word length", 881, [](TGameState& s) { s.WordLog[2].Word.Len = 0xA5; }},
      {"WordLog[100].Points", 26422, [](TGameState& s) { s.WordLog[100].Points = 0xA5; }},
      {"PlayerNames[1] length", 26423, [](TGameState& s) { s.PlayerNames[1].Len = 0xA5; }},
      {"PlayerNames[2] length", 26434, [](TGameState& s) { s.PlayerNames[2].Len = 0xA5; }},
      {"PlayerNames[4][10]", 26466, [](TGameState& s) { s.PlayerNames[4].Chars[9] = '\xA5'; }},
      {"Scores[1] low", 26467, [](TGameState& s) { s.Scores[1] = 0x00A5; }},
      {"Scores[1] high", 26468, [](TGameState& s) { s.Scores[1] = 0xA500; }},
      {"Scores[4] high", 26474, [](TGameState& s) { s.Scores[4] = 0xA500; }},
      {"Rack[1]", 26475, [](TGameState& s) { s.Rack[1] = 0xA5; }},
      {"Rack[7]", 26481, [](TGameState& s) { s.Rack[7] = 0xA5; }},
      {"LaidX[1]", 26482, [](TGameState& s) { s.LaidX[1] = 0xA5; }},
      {"LaidX[15]", 26496, [](TGameState& s) { s.LaidX[15] = 0xA5; }},
      {"LaidY[1]", 26497, [](TGameState& s) { s.LaidY[1] = 0xA5; }},
      {"LaidY[15]", 26511, [](TGameState& s) { s.LaidY[15] = 0xA5; }},
      {"Reserved", 26512, [](TGameState& s) { s.Reserved[0] = 0xA5; }},
      {"Reserved end", 26513, [](TGameState& s) { s.Reserved[1] = 0xA5; }},
  };
  for (const auto& c : cases) {
    TGameState state;
    c.set(state);
    TGameImage image = SerializeGameState(state);
    for (std::size_t i = 0; i < image.size(); ++i) {
      // The whole image is compared, so a field that spills into a neighbour fails as well. This
      // needs a new TGameState to be zero throughout, Board included.
      ASSERT_EQ(image[i], i == c.offset ? 0xA5 : 0) << c.name << " at byte " << i;
    }
  }
}

TEST(GameStateImage, AnyBytesRoundTrip) {
  TGameImage image;
  // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so flags, tile
  // numbers and lengths also get values no game would have. The length of PlayerNames[1], at byte
  // 26423, becomes 132.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  TGameState state;
  DeserializeGameState(image.data(), state);
  // The length of 132 must come back unchanged although the name has room for 10: reading limits
  // the view, not the stored byte.
  EXPECT_EQ(SerializeGameState(state), image);
  // A length above the room reads as the whole room, never beyond.
  EXPECT_LE(state.PlayerNames[1].View().size(), 10u);
}

// A freshly dealt game as the board set-up leaves it.
TGameState DealtGame() {
  // Clears what earlier tests left in the globals. The player count has to be set before
  // NewGameState, which resets the scores of just that many players.
  ResetAllState();
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("ANNA");
  Game.PlayerNames[2].Assign("COMPUTER");
  // The fixed seed deals the same rack each time: 93 tiles stay in the bag and 7 lie on the rack.
  NewGameState(12345);
  for (int s = 1; s <= kRackSlots; ++s) DrawTile(s);
  return Game;
}

// A tile in the bag.
int BagTile(const TGameState& s) {
  // Finds the lowest-numbered tile. The bag must hold at least one, as the scan has no other end;
  // a dealt game has 93.
  int n = 1;
  while (s.InBag[n] == 0) ++n;
  return n;
}

// Slot 1's tile committed on (x, y), the slot refilled from the bag.
void PlayFromSlot1(TGameState& s, int x, int y) {
  // The letter is read before Rack[1] gets its new tile. The count stays at 100, with 92 in the
  // bag, 7 on the rack and 1 committed, so a case built on this differs from a sound game just by
  // the damage it adds.
  s.Board[x][y] = TileLetter(s.Rack[1]);
  s.Committed[x][y] = 1;
  const int n = BagTile(s);
  s.InBag[n] = 0;
  s.Rack[1] = static_cast<std::uint8_t>(n);
}

TEST(GameStateImage, SoundnessOfImages) {
  // A change to a dealt game and whether the image should still pass. Where it can, a case keeps
  // the other rules intact, so that the rule it names is the one that decides.
  struct TCase {
    const char* name;
    std::function<void(TGameState&)> damage;
    bool sound;
  };
  const TCase cases[] = {
      {"a dealt game", [](TGameState&) {}, true},
      {"string tails and reserved bytes",
       [](TGameState& s) {
         // ANNA fills the first four characters; the tenth lies behind the name's length and must
         // not count.
         s.PlayerNames[1].Chars[9] = 'X';
         s.Reserved = {7, 9};
       },
       true},
      {"no player to move", [](TGameState& s) { s.CurrentPlayer = 0; }, false},
      {"player 5 to move", [](TGameState& s) { s.CurrentPlayer = 5; }, false},
      {"no players", [](TGameState& s) { s.PlayerCount = 0; }, false},
      {"five players", [](TGameState& s) { s.PlayerCount = 5; }, false},
      {"a name beyond its room", [](TGameState& s) { s.PlayerNames[2].Len = 11; }, false},
      // Names the player entry gives or takes; no other reads back from the
      // high-score table.
      {"numbered, umlauts and a space",
       [](TGameState& s) {
         s.PlayerNames[1].Assign("2.SPIELER");
         s.PlayerNames[2].Assign("\x8E\x99\x9A\xE1 X");  // Ä Ö Ü ß in code page 437
       },
       true},
      {"a player without a name", [](TGameState& s) { s.PlayerNames[2].Assign(""); }, false},
      {"a name no one can type", [](TGameState& s) { s.PlayerNames[1].Assign("a\x01"); }, false},
      {"tile 0 on the rack", [](TGameState& s) { s.Rack[3] = 0; }, false},
      {"tile 101 on the rack", [](TGameState& s) { s.Rack[3] = 101; }, false},
      {"a tile both in the bag and on the rack", [](TGameState& s) { s.InBag[s.Rack[1]] = 1; },
       false},
      {"a tile lost", [](TGameState& s) { s.RackFilled[2] = 0; }, false},
      {"a letter on the frame", [](TGameState& s) { s.Board[0][5] = 'A'; }, false},
      {"a letter on the frame's far column", [](TGameState& s) { s.Board[16][3] = 'A'; }, false},
      {"a letter on the frame's top row", [](TGameState& s) { s.Board[4][0] = 'A'; }, false},
      {"a letter on the frame's bottom row", [](TGameState& s) { s.Board[9][16] = 'A'; }, false},
      {"a letter in the frame's corner", [](TGameState& s) { s.Board[16][16] = 'A'; }, false},
      {"an uncommitted letter", [](TGameState& s) { s.Board[8][8] = 'E'; }, false},
      {"a laid square off the board", [](TGameState& s) { s.LaidX[1] = 16; }, false},
      {"an empty slot while the bag holds tiles",
       [](TGameState& s) {
         // The tile goes back into the bag, so the count still comes to 100 (94 and 6) and the
         // empty slot itself is what must be refused.
         s.InBag[s.Rack[4]] = 1;
         s.RackFilled[4] = 0;
       },
       false},
      {"a bag flag of 2", [](TGameState& s) { s.InBag[BagTile(s)] = 2; }, false},
      {"a slot flag of 2", [](TGameState& s) { s.RackFilled[3] = 2; }, false},
      {"one tile in two slots",
       [](TGameState& s) {
         // Slot 2's own tile returns to the bag, so no tile number is missing; slot 1's number
         // simply stands twice.
         s.InBag[s.Rack[2]] = 1;
         s.Rack[2] = s.Rack[1];
       },
       false},
      {"a first move on the centre", [](TGameState& s) { PlayFromSlot1(s, 8, 8); }, true},
      {"a committed flag of 7 counts as committed",
       [](TGameState& s) {
         PlayFromSlot1(s, 8, 8);
         s.Committed[8][8] = 7;
       },
       true},
      // Every tile accounted for once, but one shows another letter.
      {"one letter for another",
       [](TGameState& s) {
         PlayFromSlot1(s, 8, 8);
         // Changes an E to N and any other letter to E, so the letter differs from the tile's
         // whatever was dealt.
         s.Board[8][8] = s.Board[8][8] == 'E' ? 'N' : 'E';
       },
       false},
      {"a committed square that is no letter",
       [](TGameState& s) {
         PlayFromSlot1(s, 8, 8);
         s.Board[8][8] = '*';
       },
       false},
      {"a committed empty square",
       [](TGameState& s) {
         PlayFromSlot1(s, 8, 8);
         s.Board[8][8] = kEmptySquare;
       },
       false},
      {"letters beside an empty centre", [](TGameState& s) { PlayFromSlot1(s, 8, 7); }, false},
      {"an empty slot once the bag is empty",
       [](TGameState& s) {
         // Slot 4 may stay empty once the bag has nothing to refill it. Its tile and the 93 from
         // the bag go onto the board, which with the six filled slots makes 100 again.
         s.RackFilled[4] = 0;
         // The bag and the slot's tile onto the board, from the centre on.
         for (int n = 1, square = 7 * kBoardSize + 7; n <= kTileCount; ++n) {
           const bool inRack = s.Rack[4] == n;
           // Passes over the six tiles still on the rack: they are out of the bag and not in slot
           // 4.
           if (!s.InBag[n] && !inRack) continue;
           s.InBag[n] = 0;
           // Squares are numbered row by row from 0. The first is 7 * 15 + 7 = 112, which gives x
           // = 8, y = 8, the centre; the 94th tile lands on 205, at (11, 14), before the wrap to
           // square 0 is needed.
           const int x = 1 + square % kBoardSize, y = 1 + square / kBoardSize;
           square = (square + 1) % (kBoardSize * kBoardSize);
           s.Board[x][y] = TileLetter(n);
           s.Committed[x][y] = 1;
         }
       },
       true},
  };
  for (const auto& c : cases) {
    // Dealt anew for each case, so damage does not carry over to the next.
    TGameState state = DealtGame();
    c.damage(state);
    EXPECT_EQ(ImageIsSound(state), c.sound) << c.name;
  }
}

TEST(GameState, ComputerPlayerIsExactlyTheName) {
  ResetAllState();
  // Case and length both count: a trailing space or a missing last letter makes it a human
  // player's name.
  const std::pair<const char*, bool> names[] = {{"COMPUTER", true},
                                                {"Computer", false},
                                                {"COMPUTER ", false},
                                                {"COMPUTE", false},
                                                {"", false}};
  for (auto [name, computer] : names) {
    Game.PlayerNames[1].Assign(name);
    EXPECT_EQ(IsComputer(1), computer) << "'" << name << "'";
  }
  // The loop ended on the empty name, so player 1 is made the computer again. Numbers outside 1 to
  // 4 must answer false even with a computer in the game.
  Game.PlayerNames[1].Assign("COMPUTER");
  EXPECT_FALSE(IsComputer(0));
  EXPECT_FALSE(IsComputer(5));
}

}  // namespace
}  // namespace lexikulo
