/*
 * Builds game positions for the rule and search tests directly in the globals Game and Work,
 * checks that such a position adds up, and records what the rules show. Words come in as UTF-8 and
 * are turned into code page 437 first, so that one char is one square or one tile. The recorder is
 * a single static object that the hooks write to and the tests read through the reference from
 * RecordView. Results meant for comparison are turned back into UTF-8.
 */
#include "tests/core/rules_fixture.h"

#include <algorithm>
#include <set>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "platform/cp437/cp437.h"
#include "tests/support/test_support.h"
#include "tools/lexikulo-dict/dict_writer.h"

namespace lexikulo::testing {

void UseWords(const std::vector<std::string>& utf8_words) {
  std::vector<std::string> words;
  for (const std::string& word : utf8_words) words.push_back(cp437::FromUtf8(word));
  // Numbers the files words1.bit, words2.bit and so on, so that each call in a run writes a file
  // of its own. It is written by its path but opened by its bare name, which relies on such names
  // being looked up in the scratch directory.
  static int counter = 0;
  const std::string name = "words" + std::to_string(++counter) + ".bit";
  testsupport::WriteBytes(testsupport::ScratchDir() / name, WriteDictionary(words));
  UseDictionary(TBitFile::Init(name, 0, true));
}

void EmptyBoard() {
  // A player count set by the caller is kept; 0 becomes 1 so that there is a player to move. The
  // fixed seed makes later draws repeat.
  if (Game.PlayerCount == 0) Game.PlayerCount = 1;
  NewGameState(1);
}

// The bag keeps its tiles, so a board built here does not pass GameIsConsistent: HAUS committed on
// a new game makes 104 tiles. Use CommitWord where the count matters.
void Place(int x, int y, bool down, std::string_view utf8_word, TPlace how) {
  for (char letter : cp437::FromUtf8(utf8_word)) {
    // The position moves on after a "." too: "QY.X" down from (10, 6) sets rows 6, 7 and 9 and
    // leaves row 8.
    if (letter != '.') {
      Game.Board[x][y] = letter;
      if (how == TPlace::kCommitted) {
        Game.Committed[x][y] = 1;
      } else {
        // Counted up first, because the laid lists start at index 1.
        ++Work.LaidCount;
        Game.LaidX[Work.LaidCount] = static_cast<std::uint8_t>(x);
        Game.LaidY[Work.LaidCount] = static_cast<std::uint8_t>(y);
      }
    }
    (down ? y : x) += 1;
  }
}

void CommitWord(int x, int y, bool down, std::string_view utf8_word) {
  for (char letter : cp437::FromUtf8(utf8_word)) {
    // Takes the lowest-numbered tile of the letter still in the bag and keeps its number as the
    // committed mark. If none is left, the square stays as it was and the next letter still goes
    // one square further.
    for (int n = 1; n <= kTileCount; ++n) {
      if (Game.InBag[n] == 1 && TileLetter(n) == letter) {
        Game.InBag[n] = 0;
        Game.Board[x][y] = letter;
        Game.Committed[x][y] = static_cast<std::uint8_t>(n);
        break;
      }
    }
    (down ? y : x) += 1;
  }
}

void FillRack(std::string_view utf8_letters) {
  const std::string letters = cp437::FromUtf8(utf8_letters);
  // All slots are emptied before any is filled, so the old rack's tiles can be dealt again. Rack
  // keeps its old number in a slot that stays empty; the flag alone says that it is empty.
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
}

::testing::AssertionResult GameIsConsistent() {
  const int laid = Work.LaidCount;
  // Checked before the laid lists are read, as the count is used as their index below.
  if (laid > kRackSlots) return ::testing::AssertionFailure() << laid << " tiles laid";
  std::multiset<char> laidLetters, emptySlotLetters;
  std::set<int> rackTiles;
  int filled = 0;
  for (int s = 1; s <= kRackSlots; ++s) {
    const int n = Game.Rack[s];
    if (Game.RackFilled[s] == 0) {
      // An emptied slot still names the tile it held, which is how a laid letter is matched to the
      // slot it came from.
      emptySlotLetters.insert(TileLetter(n));
      continue;
    }
    ++filled;
    // The range comes first, since n is the index into InBag. A tile on the rack must be out of
    // the bag and in no other slot.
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
      // Works both ways: a letter with no committed mark or laid entry fails, and so does a marked
      // or laid square that is blank. The frame, rows and columns 0 and 16, must be blank.
      const bool expected = isCommitted || laidSquares.count({x, y}) != 0;
      if ((Game.Board[x][y] != kEmptySquare) != expected) {
        return ::testing::AssertionFailure()
               << "square " << x << "," << y << " holds '" << Game.Board[x][y] << "'";
      }
    }
  }
  // Multisets count repeats, so two laid E need two empty slots that held an E. Further empty
  // slots are allowed.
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

// ---- Positions of the search ----

namespace {

// Takes a tile of `letter` out of the bag; 0 when none is left (the
// positions below may hold more of a letter than the tile set has).
int TakeTile(char letter) {
  for (int n = 1; n <= kTileCount; ++n) {
    if (Game.InBag[n] && TileLetter(n) == letter) {
      Game.InBag[n] = 0;
      return n;
    }
  }
  return 0;
}

void PlaceWord(const TWord& word) {
  const std::string letters = cp437::FromUtf8(word.letters);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const int x = word.x + (word.down ? 0 : static_cast<int>(i));
    const int y = word.y + (word.down ? static_cast<int>(i) : 0);
    Game.Board[x][y] = letters[i];
    const int n = TakeTile(letters[i]);
    // 0 would mean an uncommitted square, so a letter whose tiles have run out is marked with 1
    // instead.
    Game.Committed[x][y] = static_cast<std::uint8_t>(n != 0 ? n : 1);
  }
}

}  // namespace

// The rack takes its tiles before the words do, so a shortage falls on the board, where PlaceWord
// can cope with it. Committed, the laid lists and the scores are not cleared here; start from a
// reset state.
void SetPosition(const std::vector<TWord>& words, std::string_view rack_utf8) {
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("ANNA");
  Game.PlayerNames[2].Assign("COMPUTER");
  Game.CurrentPlayer = 2;
  for (int n = 1; n <= kTileCount; ++n) Game.InBag[n] = 1;
  const std::string rack = cp437::FromUtf8(rack_utf8);
  for (int s = 1; s <= kRackSlots; ++s) {
    Game.RackFilled[s] = s <= static_cast<int>(rack.size());
    if (Game.RackFilled[s]) Game.Rack[s] = static_cast<std::uint8_t>(TakeTile(rack[s - 1]));
  }
  for (auto& column : Game.Board) column.fill(kEmptySquare);
  for (const TWord& word : words) PlaceWord(word);
  Work.ExchangeAllowed = true;
  Settings.MusicOn = false;
}

std::vector<std::string> NewSquares(const TGameState& before) {
  std::vector<std::string> squares;
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      // A square that already held a letter is passed over even if the letter has changed.
      if (before.Board[x][y] != kEmptySquare || Game.Board[x][y] == kEmptySquare) continue;
      squares.push_back(std::to_string(x) + "," + std::to_string(y) + "," +
                        cp437::ToUtf8(std::string(1, Game.Board[x][y])));
    }
  }
  return squares;
}

std::string RackText() {
  std::string letters;
  for (int s = 1; s <= kRackSlots; ++s)
    letters += Game.RackFilled[s] ? TileLetter(Game.Rack[s]) : '.';
  return cp437::ToUtf8(letters);
}

// ---- The recording front end ----

std::vector<std::string> TRecorder::Matching(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : Calls) {
    // A plain text prefix: "SquareChanged 1" also finds "SquareChanged 10 8".
    if (call.starts_with(prefix)) found.push_back(call);
  }
  return found;
}

namespace {

// The hooks capture nothing and reach the recorder through this function, so there is one for the
// whole program.
TRecorder& Recorder() {
  static TRecorder recorder;
  return recorder;
}

void Write(const std::string& line) {
  Recorder().Calls.push_back(line);
}

std::string Numbers(std::initializer_list<int> numbers) {
  std::string text;
  // Each number brings its own leading space, so the text can follow a hook's name directly: {8,
  // 10} gives " 8 10".
  for (int n : numbers) text += " " + std::to_string(n);
  return text;
}

TView RecordingView() {
  TView v;
  v.Message = [](std::string_view text) { Write("Message " + cp437::ToUtf8(std::string(text))); };
  v.Question = [](std::string_view text) {
    Write("Question " + cp437::ToUtf8(std::string(text)));
    auto& answers = Recorder().Answers;
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  };
  v.SquareChanged = [](int x, int y) { Write("SquareChanged" + Numbers({x, y})); };
  v.TileCommitted = [](int x, int y) { Write("TileCommitted" + Numbers({x, y})); };
  v.SlotChanged = [](int slot) { Write("SlotChanged" + Numbers({slot})); };
  v.SlotRefilled = [](int slot) { Write("SlotRefilled" + Numbers({slot})); };
  v.TileShown = [](int x, int y, int slot, bool trial) {
    Write("TileShown" + Numbers({x, y, slot}) + (trial ? " trial" : " move"));
  };
  v.Fanfare = [] { Write("Fanfare"); };
  v.DrawBar = [](int colour, int value) { Write("DrawBar" + Numbers({colour, value})); };
  v.MarkBarForRedraw = [](int colour) { Write("MarkBarForRedraw" + Numbers({colour})); };
  v.SearchShouldStop = [] {
    TRecorder& r = Recorder();
    // Compares the count before this check: StopAfter 2 answers no, no, yes, and then no again.
    // Checks starts at 0 and counts up, so it does not meet -1.
    return r.Checks++ == r.StopAfter;
  };
  v.SearchStarted = [] { Write("SearchStarted"); };
  v.PassStarted = [] { Write("PassStarted"); };
  v.SecondPassStarting = [] { Write("SecondPassStarting"); };
  v.HintEnded = [] { Write("HintEnded"); };
  v.MoveCommitted = [] { Write("MoveCommitted"); };
  v.StopPending = [] { return Recorder().StopPending; };
  v.MoveFinished = [] { Write("MoveFinished"); };
  return v;
}

}  // namespace

TRecorder& RecordView() {
  // Assigned in place, so a reference from an earlier call stays valid but now sees the fresh
  // recorder. ResetAllState takes the recording view out again, so call this after it.
  Recorder() = TRecorder{};
  SetView(RecordingView());
  return Recorder();
}

}  // namespace lexikulo::testing
