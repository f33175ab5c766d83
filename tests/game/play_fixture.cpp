/*
 * Builds scripted games on the board screen and records what they do. The string helpers turn
 * board squares, rack slots and buttons into pointer commands, and StartPlay hands their
 * concatenation to the headless host. It returns with the board set up but no turn run, so a test
 * can still change the rack or settings first.
 */
#include "tests/game/play_fixture.h"

#include <sstream>
#include <string>
#include <vector>

#include "game/core/startup.h"
#include "game/core/state.h"
#include "game/ui/board.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/host/test_hooks.h"
#include "tests/game/game_fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo::testing {

void CommitFromBag(int x, int y, bool down, std::string_view utf8_word) {
  CommitWord(x, y, down, utf8_word);
  // Counts CP437 characters, not UTF-8 bytes: an umlaut is two bytes in the argument but fills one
  // square.
  for (std::size_t i = 0; i < cp437::FromUtf8(utf8_word).size(); ++i) {
    DrawSquare(x, y);
    DrawTileMarks(x, y, false);
    (down ? y : x) += 1;
  }
}

void SetRack(std::string_view utf8_letters) {
  FillRack(utf8_letters);
  // Blank the whole rack column first, since the loop draws filled slots only and an emptied one
  // would keep its old tile.
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(497, 174, 550, 382);
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s] != 0) DrawRackTile(s);
  }
}

std::vector<TPress>& Presses() {
  static std::vector<TPress> presses;
  return presses;
}

void StartPlay(std::initializer_list<const char*> names, const std::string& script,
               const std::string& sound_log) {
  Presses().clear();
  host::THeadlessConfig config;
  config.script = "wait 2500\n" + script;  // the board set-up's fade comes first
  config.sound_log = sound_log;
  FreshMachine(config);
  // Copies are taken before the press acts, so Presses()[0] is the state ahead of the first press,
  // and the last press shows only in the live Game and Work.
  host::testing::CheckBeforePress([] {
    const auto check = GameIsConsistent();
    Presses().push_back({Game, Work, static_cast<bool>(check), check.message()});
  });
  EnterGraphics();
  int p = 0;
  for (const char* name : names) Game.PlayerNames[++p].Assign(name);
  Game.PlayerCount = static_cast<std::uint8_t>(p);
  SetUpBoard();
}

void ExpectConsistentAtEveryPress() {
  for (std::size_t k = 0; k < Presses().size(); ++k) {
    EXPECT_TRUE(Presses()[k].Consistent) << "before press " << k + 1 << ": " << Presses()[k].Why;
  }
  EXPECT_TRUE(GameIsConsistent());
}

std::string Drag(int x1, int y1, int x2, int y2) {
  std::ostringstream s;
  s << "move " << x1 << " " << y1 << "\ndown left\nwait 100\nmove " << x2 << " " << y2
    << "\nwait 100\nup left\nwait 500\n";
  return s.str();
}

std::string DragFromSlot(int slot, int column, int row) {
  // Slot 1 to square 8,8 drags from 510,191 to 229,229.
  return Drag(510, 161 + 30 * slot, 28 * column + 5, 28 * row + 5);
}

std::string DragFromSquare(int column, int row, int to_column, int to_row) {
  return Drag(28 * column + 14, 28 * row + 14, 28 * to_column + 5, 28 * to_row + 5);
}

std::string Click(int x, int y, bool right, int wait) {
  std::ostringstream s;
  s << "click " << x << " " << y << (right ? " right" : "") << "\nwait " << wait << "\n";
  return s.str();
}

std::string PressWeiter() {
  return Click(540, 410, false, 6000);
}

std::string PressStop() {
  return Click(540, 60, false, 6000);
}

std::string Dismiss() {
  return Click(470, 250);
}

std::string Answer(bool yes, int wait) {
  // JA at x 338 lies on the bottom menu strip, which ends before x 400.
  return Click(yes ? 338 : 415, 467, false, 300) + "move 470 250\nwait " + std::to_string(wait) +
         "\n";
}

}  // namespace lexikulo::testing
