// Any bytes as a saved game "NAME.dat", loaded as the saved games' panel
// loads one. A record that the load refuses leaves the game as it was; one
// that it takes is the file's bytes exactly (so that saving it writes them
// back), and it is drawn (the board, the panel, both pages of the
// statistics) and played on for one computer turn, after which it is sound
// still: no committed square lost or changed, nothing left laid, the new
// tiles on one line, only the player's score changed, by one move's points
// at most.
//
// Most inputs come from the mutator below, which changes records the way a
// game does (tiles between the bag, the rack and the board, players, names,
// scores, the word log), so that most of them pass the load's check; a few
// of its changes are plain byte changes, so that the refusals are fuzzed
// too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/computer/computerturn.h"
#include "game/core/evaluation.h"
#include "game/core/rack.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/core/view.h"
#include "game/dictionary/dictionary.h"
#include "game/storage/savedgames.h"
#include "game/ui/board.h"
#include "platform/cp437/cp437.h"
#include "platform/graph/graph.h"
#include "tests/fuzz/sandbox.h"
#include "tests/fuzz/screen.h"
#include "tools/lexikulo-dict/dict_writer.h"

// libFuzzer's own mutation; absent (and never called) in the replay.
extern "C" __attribute__((weak)) std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size,
                                                              std::size_t max_size);

namespace {

using namespace lexikulo;
using fuzzsupport::Require;

// A small dictionary, so that a computer turn costs little: short words of
// the common letters, and a few with the rare ones.
void OpenWords() {
  static const bool opened = [] {
    std::vector<std::string> words;
    for (const char* word :
         {"AN",   "EN",    "ER",   "ES",  "IN",  "JA",   "NU",   "OB",   "UM",  "ZU",
          "AB",   "DA",    "SO",   "AUS", "BEI", "DER",  "DIE",  "DAS",  "EIN", "ENDE",
          "HAUS", "NASE",  "RAST", "SEE", "TEE", "REST", "NEST", "ARE",  "AST", "EIS",
          "QUA",  "XENIE", "YETI", "BÄR", "ÖL",  "ÜBER", "TÜR",  "MÖWE", "ÄRA"}) {
      words.push_back(cp437::FromUtf8(word));
    }
    const std::vector<std::uint8_t> bytes = WriteDictionary(words);
    fuzzsupport::WriteHostFile("words.bit", bytes.data(), bytes.size());
    UseDictionary(TBitFile::Init("words.bit", 0, true));
    return true;
  }();
  (void)opened;
}

TGameState Loaded(const std::uint8_t* data) {
  TGameState state;
  DeserializeGameState(data, state);
  return state;
}

// What a turn may change only by one move: the committed squares and the
// scores (a copy of these, not of the whole record, for each input).
struct TBeforeTurn {
  explicit TBeforeTurn(const TGameState& s)
      : Committed(s.Committed), Board(s.Board), Scores(s.Scores) {}
  const decltype(TGameState::Committed) Committed;
  const decltype(TGameState::Board) Board;
  const decltype(TGameState::Scores) Scores;
};

// One computer turn leaves the record sound and adds one move at most: its
// new tiles on one line, its points (a byte) to the player's score alone.
void RequireTurnWithinBounds(const TBeforeTurn& before, int player) {
  Require(ImageIsSound(Game), "the record is not sound after the turn");
  Require(Work.LaidCount == 0, "tiles are left laid");
  int laid = 0, row = 0, column = 0;
  bool one_row = true, one_column = true;
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      if (before.Committed[x][y] != 0) {
        Require(Game.Committed[x][y] != 0 && Game.Board[x][y] == before.Board[x][y],
                "a committed square was lost or changed");
      } else if (Game.Committed[x][y] != 0) {
        one_row = one_row && (laid == 0 || y == row);
        one_column = one_column && (laid == 0 || x == column);
        row = y, column = x, ++laid;
      }
    }
  }
  Require(laid <= kRackSlots && (one_row || one_column), "the new tiles are not one move's");
  for (int p = 1; p <= kPlayersMax; ++p) {
    const int gained = static_cast<std::uint16_t>(Game.Scores[p] - before.Scores[p]);
    Require(p == player ? gained <= 255 : gained == 0, "a score changed by more than a move");
  }
}

// What the screen shows of a loaded record: the board, the rack and the
// player to move as the saved games' panel leaves them, and both pages of
// the statistics in the left panel, where the game shows them.
void Draw() {
  RedrawBoard();
  for (int k = 1; k <= kRackSlots; ++k) {
    if (Game.RackFilled[k]) DrawRackTile(k);
  }
  DrawLevelLine(Settings.Level());
  DrawPlayerButton();
  graph::SetViewPort(0, 0, 490, graph::GetMaxY(), graph::ClipOn);
  ShowScoreChart();
  ShowWordsAndRest();
  graph::SetViewPort(0, 0, graph::GetMaxX(), graph::GetMaxY(), graph::ClipOn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Sandbox();
  fuzzsupport::StartScreen();
  OpenWords();
  fuzzsupport::WriteHostFile("SPIEL.dat", data, size);
  const std::vector<TSavedGame> listed = ListSavedGames();
  Require(listed.size() == (size == kGameStateSize ? 1u : 0u), "the listing is not by the size");

  const TGameState unloaded = Game;
  const TLoadResult result = LoadGame("SPIEL.dat");
  if (result != TLoadResult::kLoaded) {
    Require(result == TLoadResult::kUnsound, "the saved game could not be opened");
    Require(SerializeGameState(Game) == SerializeGameState(unloaded),
            "a refused record changed the game");
    Require(size < kGameStateSize || !ImageIsSound(Loaded(data)), "a sound record was refused");
    return 0;
  }
  Require(size >= kGameStateSize, "a short record was loaded");
  const TGameImage image = SerializeGameState(Game);
  Require(std::equal(image.begin(), image.end(), data), "the loaded record is not the file's");

  StartLoadedTurn();
  Draw();
  SetView(TView{});
  const TBeforeTurn before(Game);
  const int player = Game.CurrentPlayer;
  // The cheapest level that still searches every line: one candidate a
  // line beyond the first move, over one anchor at most. The record, not
  // the level, is what the input varies.
  Settings.SearchDepth = 1;
  Settings.Complexity = 1;
  ComputerTurn();
  Require(Work.TurnDone, "the computer turn did not end");
  RequireTurnWithinBounds(before, player);
  return 0;
}

// ---- The mutator ----

namespace {

class TRecordMutator {
 public:
  TRecordMutator(TGameState& s, unsigned seed) : s_(s), rng_(seed) {}

  void Mutate() {
    for (int edits = 1 + Pick(4); edits > 0; --edits) {
      switch (Pick(9)) {
        case 0:
          SwapRackTile();
          break;
        case 1:
          LayTile();
          break;
        case 2:
          TakeTile();
          break;
        case 3:
          Players();
          break;
        case 4:
          s_.Scores[1 + Pick(kPlayersMax)] = static_cast<std::uint16_t>(rng_());
          break;
        case 5:
          LogEntry();
          break;
        case 6:
          s_.LaidX[1 + Pick(kMaxLaid)] = static_cast<std::uint8_t>(Pick(kBoardSize + 1));
          s_.LaidY[1 + Pick(kMaxLaid)] = static_cast<std::uint8_t>(Pick(kBoardSize + 1));
          break;
        case 7:
          s_.Reserved[Pick(2)] = static_cast<std::uint8_t>(rng_());
          break;
        default:
          Name(1 + Pick(kPlayersMax));
          break;
      }
    }
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  int BagTile() {
    std::vector<int> bag;
    for (int n = 1; n <= kTileCount; ++n) {
      if (s_.InBag[n] == 1) bag.push_back(n);
    }
    return bag.empty() ? 0 : bag[Pick(static_cast<int>(bag.size()))];
  }

  // A tile exchanged with one of the bag; with the bag empty, one laid
  // onto the board (the rack stays full while the bag holds tiles).
  void SwapRackTile() {
    const int k = 1 + Pick(kRackSlots), n = BagTile();
    if (s_.RackFilled[k] != 1) {
      if (n != 0) Fill(k, n);
    } else if (n != 0) {
      if (s_.Rack[k] >= 1 && s_.Rack[k] <= kTileCount) s_.InBag[s_.Rack[k]] = 1;
      Fill(k, n);
    } else if (const int x = 1 + Pick(kBoardSize), y = 1 + Pick(kBoardSize);
               s_.Committed[x][y] == 0) {
      s_.RackFilled[k] = 0;
      Commit(x, y, s_.Rack[k]);
    }
  }

  void Fill(int k, int n) {
    s_.InBag[n] = 0;
    s_.Rack[k] = static_cast<std::uint8_t>(n);
    s_.RackFilled[k] = 1;
  }

  void Commit(int x, int y, int n) {
    s_.Board[x][y] = TileLetter(n);
    s_.Committed[x][y] = 1;
  }

  void LayTile() {
    const int x = 1 + Pick(kBoardSize), y = 1 + Pick(kBoardSize), n = BagTile();
    if (s_.Committed[x][y] != 0 || n == 0) return;
    s_.InBag[n] = 0;
    Commit(x, y, n);
  }

  // A letter from the board back into an empty slot of the rack, or else
  // the bag: a tile of that letter that lies neither in the bag nor on the
  // rack.
  void TakeTile() {
    const int x = 1 + Pick(kBoardSize), y = 1 + Pick(kBoardSize);
    if (s_.Committed[x][y] == 0) return;
    for (int n = 1; n <= kTileCount; ++n) {
      if (s_.InBag[n] != 0 || TileLetter(n) != s_.Board[x][y] || SlotOf(n) != 0) continue;
      s_.Board[x][y] = kEmptySquare;
      s_.Committed[x][y] = 0;
      if (const int empty = SlotOf(0); empty != 0) {
        Fill(empty, n);
      } else {
        s_.InBag[n] = 1;
      }
      return;
    }
  }

  // The filled slot that holds tile n; for n = 0 an empty slot. 0: none.
  int SlotOf(int n) const {
    for (int k = 1; k <= kRackSlots; ++k) {
      if (n == 0 ? s_.RackFilled[k] == 0 : s_.RackFilled[k] == 1 && s_.Rack[k] == n) return k;
    }
    return 0;
  }

  void Players() {
    s_.PlayerCount = static_cast<std::uint8_t>(1 + Pick(kPlayersMax));
    s_.CurrentPlayer = static_cast<std::uint8_t>(1 + Pick(s_.PlayerCount));
  }

  void Name(int p) {
    if (Pick(3) == 0) {
      s_.PlayerNames[p].Assign("COMPUTER");
      return;
    }
    s_.PlayerNames[p].Len = static_cast<std::uint8_t>(Pick(11));
    for (char& c : s_.PlayerNames[p].Chars) c = static_cast<char>(rng_());
  }

  void LogEntry() {
    TWordLogEntry& entry = s_.WordLog[1 + Pick(kWordLogSize)];
    entry.Word.Len = static_cast<std::uint8_t>(Pick(4) == 0 ? rng_() : Pick(16));
    for (char& c : entry.Word.Chars) c = static_cast<char>(Pick(2) ? 'A' + Pick(26) : rng_());
    entry.Player = static_cast<std::uint8_t>(Pick(6));
    entry.Points = static_cast<std::uint8_t>(rng_());
  }

  TGameState& s_;
  std::minstd_rand rng_;  // cheap to seed: one per mutation
};

// A new game's record: two players, the computer to move, seven tiles on
// the rack, the rest in the bag, an empty board.
TGameState NewRecord() {
  TGameState s;
  s.PlayerCount = 2;
  s.CurrentPlayer = 1;
  s.PlayerNames[1].Assign("COMPUTER");
  s.PlayerNames[2].Assign("Anna");
  for (auto& column : s.Board) column.fill(kEmptySquare);
  for (int n = 1; n <= kTileCount; ++n) s.InBag[n] = 1;
  for (int k = 1; k <= kRackSlots; ++k) {
    s.Rack[k] = static_cast<std::uint8_t>(k * 13);
    s.RackFilled[k] = 1;
    s.InBag[k * 13] = 0;
  }
  return s;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
  // Now and then any change of any bytes, the size too.
  if (seed % 16 == 0 || max_size < kGameStateSize) return LLVMFuzzerMutate(data, size, max_size);
  TGameState state = size >= kGameStateSize ? Loaded(data) : NewRecord();
  if (seed % 16 == 1) {
    TGameImage image = SerializeGameState(state);
    const std::size_t at = seed / 16 % (kGameStateSize - 16);
    LLVMFuzzerMutate(image.data() + at, 16, 16);
    std::memcpy(data, image.data(), kGameStateSize);
    return kGameStateSize;
  }
  TRecordMutator(state, seed).Mutate();
  const TGameImage image = SerializeGameState(state);
  std::memcpy(data, image.data(), kGameStateSize);
  return kGameStateSize;
}
