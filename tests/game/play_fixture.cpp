#include "tests/game/play_fixture.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/rack.h"
#include "game/core/startup.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/dictionary/dictionary.h"
#include "game/ui/board.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "platform/host/test_hooks.h"
#include "tests/game/game_fixture.h"
#include "tests/support/test_support.h"
#include "tools/lexikulo-dict/dict_writer.h"

namespace lexikulo::testing {

void UseWords(std::initializer_list<std::string_view> utf8_words) {
  std::vector<std::string> words;
  for (std::string_view word : utf8_words) words.push_back(cp437::FromUtf8(word));
  static int counter = 0;
  const std::string name = "words" + std::to_string(++counter) + ".bit";
  testsupport::WriteBytes(testsupport::ScratchDir() / name, WriteDictionary(words));
  UseDictionary(TBitFile::Init(name, 0, true));
}

void EmptyBoard() {
  if (Game.PlayerCount == 0) Game.PlayerCount = 1;
  NewGameState(1);
}

void Place(int x, int y, bool down, std::string_view utf8_word, TPlace how) {
  for (char letter : cp437::FromUtf8(utf8_word)) {
    if (letter != '.') {
      Game.Board[x][y] = letter;
      if (how == TPlace::kCommitted) {
        Game.Committed[x][y] = 1;
      } else {
        ++Work.LaidCount;
        Game.LaidX[Work.LaidCount] = static_cast<std::uint8_t>(x);
        Game.LaidY[Work.LaidCount] = static_cast<std::uint8_t>(y);
      }
    }
    (down ? y : x) += 1;
  }
}

void CommitFromBag(int x, int y, bool down, std::string_view utf8_word) {
  for (char letter : cp437::FromUtf8(utf8_word)) {
    for (int n = 1; n <= kTileCount; ++n) {
      if (Game.InBag[n] == 1 && TileLetter(n) == letter) {
        Game.InBag[n] = 0;
        Game.Board[x][y] = letter;
        Game.Committed[x][y] = static_cast<std::uint8_t>(n);
        DrawSquare(x, y);
        DrawTileMarks(x, y, false);
        break;
      }
    }
    (down ? y : x) += 1;
  }
}

void SetRack(std::string_view utf8_letters) {
  const std::string letters = cp437::FromUtf8(utf8_letters);
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s] != 0) ReturnTileToBag(Game.Rack[s]);
    Game.RackFilled[s] = 0;
  }
  for (int s = 1; s <= kRackSlots && s <= static_cast<int>(letters.size()); ++s) {
    for (int n = 1; n <= kTileCount && letters[s - 1] != ' '; ++n) {
      if (Game.InBag[n] == 1 && TileLetter(n) == letters[s - 1]) {
        Game.Rack[s] = static_cast<std::uint8_t>(n);
        Game.InBag[n] = 0;
        Game.RackFilled[s] = 1;
        break;
      }
    }
  }
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(497, 174, 550, 382);
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s] != 0) DrawRackTile(s);
  }
}

::testing::AssertionResult GameIsConsistent() {
  const int laid = Work.LaidCount;
  if (laid > kRackSlots) return ::testing::AssertionFailure() << laid << " tiles laid";
  std::multiset<char> laidLetters, emptySlotLetters;
  std::set<int> rackTiles;
  int filled = 0;
  for (int s = 1; s <= kRackSlots; ++s) {
    const int n = Game.Rack[s];
    if (Game.RackFilled[s] == 0) {
      emptySlotLetters.insert(TileLetter(n));
      continue;
    }
    ++filled;
    if (n < 1 || n > kTileCount || Game.InBag[n] != 0 || !rackTiles.insert(n).second) {
      return ::testing::AssertionFailure() << "slot " << s << " holds tile " << n;
    }
  }
  std::set<std::pair<int, int>> laidSquares;
  for (int i = 1; i <= laid; ++i) {
    const int x = Game.LaidX[i], y = Game.LaidY[i];
    if (x < 1 || x > kBoardSize || y < 1 || y > kBoardSize || Game.Committed[x][y] != 0 ||
        !laidSquares.insert({x, y}).second) {
      return ::testing::AssertionFailure() << "laid entry " << i << " at " << x << "," << y;
    }
    laidLetters.insert(Game.Board[x][y]);
  }
  int committed = 0;
  for (int x = 0; x <= kBoardSize + 1; ++x) {
    for (int y = 0; y <= kBoardSize + 1; ++y) {
      const bool inside = x >= 1 && x <= kBoardSize && y >= 1 && y <= kBoardSize;
      const bool isCommitted = inside && Game.Committed[x][y] != 0;
      committed += isCommitted;
      const bool expected = isCommitted || laidSquares.count({x, y}) != 0;
      if ((Game.Board[x][y] != kEmptySquare) != expected) {
        return ::testing::AssertionFailure()
               << "square " << x << "," << y << " holds '" << Game.Board[x][y] << "'";
      }
    }
  }
  if (!std::includes(emptySlotLetters.begin(), emptySlotLetters.end(), laidLetters.begin(),
                     laidLetters.end())) {
    return ::testing::AssertionFailure() << "laid letters that no empty slot held";
  }
  const int total = TilesInBag() + filled + laid + committed;
  if (total != kTileCount) {
    return ::testing::AssertionFailure()
           << TilesInBag() << " in the bag + " << filled << " on the rack + " << laid << " laid + "
           << committed << " committed = " << total;
  }
  return ::testing::AssertionSuccess();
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
  return Click(yes ? 338 : 415, 467, false, 300) + "move 470 250\nwait " + std::to_string(wait) +
         "\n";
}

}  // namespace lexikulo::testing
