// The player entry dialog on the headless machine, driven by scripts of
// clicks and keystrokes, checked by the names, counts and scores it leaves
// and, where it matters, by what it shows.
#include "game/core/players.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/state.h"
#include "platform/cp437/cp437.h"
#include "tests/game/game_fixture.h"
#include "tests/game/shot.h"

namespace lexikulo {
namespace {
using testing::ReadShot;
using testing::TShot;

// The keys of one name, typed at once. Keys that arrive while the dialog
// still shows the previous key pressed wait in the keyboard buffer; the next
// name's keys come after the dialog has emptied it for that name.
std::string Name(const std::string& keys, const std::string& end = "key Enter\n") {
  const std::string typed = keys.empty() ? "" : "type " + keys + "\n";
  return typed + end + "wait " + std::to_string(300 * keys.size() + 1200) + "\n";
}

std::string Click(int x, int y, const std::string& button = "left") {
  return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\nwait 400\n";
}

// The count buttons: k players at (100k - 50, 110).
std::string Count(int k) {
  return Click(100 * k - 50, 110) + "wait 400\n";
}

// A fresh machine with the script, the game as `prepare` leaves it, and
// the dialog.
void RunEntry(
    const std::string& script, const std::function<void()>& prepare = [] {}) {
  testing::FreshMachine("wait 300\n" + script);
  testing::EnterGraphics();
  prepare();
  EnterPlayers();
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int p = 1; p <= kPlayersMax; ++p) names.push_back(Game.PlayerNames[p].Str());
  return names;
}

TEST(PlayerEntry, NamesFromTheKeyboard) {
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> names;
  } cases[] = {
      {"one player plays the computer", Count(1) + Name("anna"), {"ANNA", "COMPUTER", "", ""}},
      {"Enter on an empty name", Count(2) + Name("anna") + Name(""), {"ANNA", "2.SPIELER", "", ""}},
      {"the tenth character ends the name",
       Count(2) + Name("abcdefghijk", "") + Name("bob"),
       {"ABCDEFGHIJ", "BOB", "", ""}},
      {"delete on an empty second name",
       Count(2) + Name("anna") + Name("", "key Backspace\n") + Name("e") + Name("bob"),
       {"ANNE", "BOB", "", ""}},
      {"delete back to a default name",
       Count(2) + Name("") + Name("", "key Backspace\n") + Name("x") + Name("y"),
       {"X", "Y", "", ""}},
      {"umlauts, sharp s and no letters from extended keys",
       Count(1) + Name("äÄöÖüÜß b", "key Up\nkey Left\nkey Enter\n"),
       {"ÄÄÖÖÜÜß B"_cp437, "COMPUTER", "", ""}},
      // Without a game, "Abbruch" and a right click do nothing; presses
      // beside the count buttons do nothing either.
      {"count buttons and no Abbruch",
       Click(60, 450) + Click(200, 200, "right") + Click(100, 110) + Click(300, 110) +
           Click(150, 100) + Click(150, 120) + Click(390, 119) + "wait 400\n" + Name("") +
           Name("") + Name("") + Name(""),
       {"1.SPIELER", "2.SPIELER", "3.SPIELER", "4.SPIELER"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunEntry(c.script, [] { Game.Scores = {0, 11, 22, 33, 44}; });
    EXPECT_EQ(Names(), c.names);
    int count = 0;
    while (count < kPlayersMax && !c.names[count].empty()) ++count;
    EXPECT_EQ(Game.PlayerCount, count);
    for (int p = 1; p <= count; ++p) EXPECT_EQ(Game.Scores[p], 0) << p;
  }
}

// Key k of the first row ("A" = 0) and of the second ("P" = 0).
std::string Key(unsigned char c) {
  if (c >= 'P' && c <= 'Z') return Click(30 * (c - 'P') + 10, 440);
  if (c >= 'A' && c <= 'O') return Click(30 * (c - 'A') + 10, 410);
  switch (c) {
    case 153:
      return Click(370, 440);  // Ö
    case 154:
      return Click(400, 440);  // Ü
    default:
      return Click(430, 440);  // space
  }
}

TEST(PlayerEntry, KeyboardAndOnScreenKeysGiveTheSameName) {
  const std::string name = "JÖRG ÜBEL"_cp437;
  std::string keys;
  for (unsigned char c : name) keys += Key(c);
  const std::string ways[] = {"type jörg übel\nwait 4000\n", keys + "move 470 300\nwait 500\n"};
  TShot shots[2];
  for (int way = 0; way < 2; ++way) {
    RunEntry(Count(1) + ways[way] + "shot name.png\nkey Enter\n");
    EXPECT_EQ(Game.PlayerNames[1].Str(), name) << way;
    EXPECT_EQ(Game.PlayerNames[2].Str(), "COMPUTER") << way;
    shots[way] = ReadShot("name.png");
  }
  // The name row, the count buttons and the keyboard look the same.
  EXPECT_TRUE(shots[0].SameAs(shots[1], 0, 95, 460, 190));
  EXPECT_TRUE(shots[0].SameAs(shots[1], 0, 395, 460, 479));
  EXPECT_GT(shots[0].Count(10, 120, 200, 150, testing::EntryColour(6)), 100);
}

TEST(PlayerEntry, OnScreenKeysRoundTheirPositionHalvesToEven) {
  // x 34 and 35 on the second key: "A" and "B"; x 65 and 66 on the third:
  // "B" and "C"; x 5 left of "A" is ignored, x 5 left of "P" gives "O";
  // x 320 is "Z"; then "Ä", delete, space, and a right click as Enter.
  RunEntry(Count(1) + Click(34, 410) + Click(35, 410) + Click(65, 410) + Click(66, 410) +
           Click(5, 410) + Click(5, 440) + Click(320, 440) + Click(340, 440) + Click(300, 470) +
           Click(430, 440) + Click(200, 300, "right"));
  EXPECT_EQ(Game.PlayerNames[1].Str(), "ABBCOZ ");
}

// A game of `names` with `scores`, the last player to move.
void SetGame(const std::vector<std::string>& names, const std::vector<std::uint16_t>& scores) {
  Game.PlayerCount = static_cast<std::uint8_t>(names.size());
  for (std::size_t p = 0; p < names.size(); ++p) {
    Game.PlayerNames[p + 1].Assign(names[p]);
    Game.Scores[p + 1] = scores[p];
  }
  Game.CurrentPlayer = Game.PlayerCount;
}

TEST(PlayerEntry, DuringAGameKeepsTheScoresOfUnchangedNames) {
  const struct {
    const char* what;
    std::vector<std::string> oldNames;
    std::string script;
    std::vector<std::string> names;
    std::vector<std::uint16_t> scores;
  } cases[] = {
      // ANNX is corrected back to ANNA by going back from the second name.
      {"fewer players, one name changed",
       {"ANNA", "BOB", "CARL"},
       Count(2) + Name("annx") + Name("", "key Backspace\n") + Name("a") + Name("bobby"),
       {"ANNA", "BOBBY", "", ""},
       {30, 0}},
      {"one player against the computer as before",
       {"ANNA", "COMPUTER"},
       Count(1) + Name("anna"),
       {"ANNA", "COMPUTER", "", ""},
       {30, 40}},
      {"one player instead of two",
       {"ANNA", "BOB"},
       Count(1) + Name("bob"),
       {"BOB", "COMPUTER", "", ""},
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunEntry(c.script, [&] { SetGame(c.oldNames, {30, 40, 50}); });
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(Game.PlayerCount, 2);
    EXPECT_EQ(Game.Scores[1], c.scores[0]);
    EXPECT_EQ(Game.Scores[2], c.scores[1]);
    EXPECT_GE(Game.CurrentPlayer, 1);
    EXPECT_LE(Game.CurrentPlayer, Game.PlayerCount);
  }
}

TEST(PlayerEntry, AbbruchDuringAGameChangesNothing) {
  for (const std::string& click : {Click(60, 450), Click(250, 300, "right")}) {
    TGameImage before{};
    RunEntry("shot count.png\n" + click, [&] {
      SetGame({"ANNA", "BOB", "CARL"}, {30, 40, 50});
      before = SerializeGameState(Game);
    });
    EXPECT_EQ(SerializeGameState(Game), before) << click;
    EXPECT_GT(ReadShot("count.png").Count(22, 442, 98, 458, testing::EntryColour(14)), 300);
  }
}

// ---- The built program ----

TEST(GameProgram, AsksForThePlayersBeforeEveryGame) {
  auto dir = testing::MakeGameDir("entry");
  EXPECT_EQ(testing::RunGame(dir, "wait 1000\nshot entry.png\n" + Count(2) + Name("anna") +
                                      Name("") + "wait 6000\nshot board.png\nquit\n"),
            0);
  const TShot entry = ReadShot((dir / "entry.png").string());
  const TShot board = ReadShot((dir / "board.png").string());
  // First the count buttons, in the yellow of the board's buttons later on.
  const std::uint32_t yellow = board.At(505, 15);
  EXPECT_GT(entry.Count(12, 102, 88, 118, yellow), 600);
  // Then the board: the double word square in the colour of its legend box.
  EXPECT_EQ(board.At(28 * 8 + 14, 28 * 8 + 14), board.At(38, 10));
  EXPECT_NE(board.At(28 * 8 + 14, 28 * 8 + 14), entry.At(28 * 8 + 14, 28 * 8 + 14));
}

}  // namespace
}  // namespace lexikulo
