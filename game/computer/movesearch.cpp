// The move search: the passes over the 30 lines, the scan of a line, the
// trial of every candidate on the live board, the exchange before a second
// pass, and the move (or exchange) that ends the search.
#include "game/computer/movesearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "game/computer/computerturn.h"
#include "game/core/rack.h"
#include "game/core/scoring.h"
#include "game/core/state.h"
#include "game/core/tileset.h"
#include "game/core/validate.h"
#include "game/core/view.h"
#include "game/dictionary/pattern.h"

namespace lexikulo {
namespace {

// ---- The state of one ComputerMove ----

std::string RackLetters;  // letters of the filled slots; "&" for those of the move found
TLine Line, LineMarks;
std::uint8_t CandidateCount = 0;  // candidates of the line not yet tried
TLine BestLine;                   // the line as it reads with the best move laid
int BestDir = 1, BestLineIdx = 1;
std::uint16_t BestScore = 0;  // 0: no move found yet
std::uint8_t LineCounter = 0;

void ResetSearch() {
  RackLetters.clear();
  Line = LineMarks = BestLine = TLine{};
  CandidateCount = 0;
  BestDir = BestLineIdx = 1;
  BestScore = 0;
  LineCounter = 0;
}
[[maybe_unused]] const bool kSearchReset = (AddStateReset(ResetSearch), true);

constexpr char kKeptMark = '&';

// What a step of the search comes to: go on, or return at once (the
// interruption or an accepted hint has finished the move).
enum class TStep { kGoOn, kReturn };

// ---- Lines and squares ----

// Square k of line n: direction 1 is column n, direction 2 row n. Any
// line and square from 0 to 16 lies on the board's array with its frame.
struct TSquare {
  int x, y;
};

TSquare SquareOf(int dir, int n, int k) {
  return dir == 1 ? TSquare{n, k} : TSquare{k, n};
}

char& BoardAt(TSquare sq) {
  return Game.Board[sq.x][sq.y];
}

bool CommittedAt(TSquare sq) {
  return Game.Committed[sq.x][sq.y] != 0;
}

// Asks the front end where the search allows an interruption; true when
// the search must return (the interruption has finished the move).
bool Interrupted() {
  return View().SearchShouldStop();
}

// ---- Laying a line's new letters ----

// The rack slot of each new letter of a line (a letter on a square not
// committed): the last filled slot whose tile carries it.
struct TLaying {
  int Count = 0;
  std::array<TSquare, kRackSlots> Squares{};
  std::array<int, kRackSlots> Slots{};
};

// Nothing when a new letter has no tile on the rack; the line then cannot
// be laid (only a damaged game gets here).
std::optional<TLaying> PlanLaying(int dir, int n, const TLine& line) {
  TLaying laying;
  auto filled = Game.RackFilled;
  for (int k = 1; k <= kBoardSize; ++k) {
    const char letter = line[k - 1];
    const TSquare sq = SquareOf(dir, n, k);
    if (letter == kEmptySquare || CommittedAt(sq)) continue;
    int slot = kRackSlots;
    while (slot >= 1 && !(filled[slot] && TileLetter(Game.Rack[slot]) == letter)) --slot;
    if (slot < 1 || laying.Count == kRackSlots || Work.LaidCount + laying.Count >= kMaxLaid) {
      return std::nullopt;
    }
    filled[slot] = 0;
    laying.Squares[laying.Count] = sq;
    laying.Slots[laying.Count] = slot;
    ++laying.Count;
  }
  return laying;
}

void WriteLine(int dir, int n, const TLine& line) {
  for (int k = 1; k <= kBoardSize; ++k) BoardAt(SquareOf(dir, n, k)) = line[k - 1];
}

void TakeFromRack(TSquare sq, int slot) {
  Game.RackFilled[slot] = 0;
  ++Work.LaidCount;
  Game.LaidX[Work.LaidCount] = static_cast<std::uint8_t>(sq.x);
  Game.LaidY[Work.LaidCount] = static_cast<std::uint8_t>(sq.y);
}

// ---- Trying a candidate ----

void GreenBar() {
  const double value = Work.HintMode
                           ? CandidateCount * 1.015
                           : 203.0 / std::max<int>(Settings.SearchDepth, 1) * CandidateCount;
  View().DrawBar(2, static_cast<int>(std::lround(value)));
}

void BlueBar() {
  View().DrawBar(1, BestScore < 50 ? BestScore * 4 : 203);
}

// The trial's tiles, shown white on the board unless a computer player moves.
void LayTrialTiles(const TLaying& laying) {
  for (int i = 0; i < laying.Count; ++i) {
    const TSquare sq = laying.Squares[i];
    const int s = laying.Slots[i];
    if (!Work.ComputerMoving) View().TileShown(sq.x, sq.y, s, true);
    TakeFromRack(sq, s);
  }
}

// Board, rack and laid-tile lists as they were before the trial.
void TakeTrialBack() {
  const int count = std::min<int>(Work.LaidCount, kMaxLaid);
  for (int i = 1; i <= count; ++i) {
    const int x = Game.LaidX[i], y = Game.LaidY[i];
    if (x >= 1 && x <= kBoardSize && y >= 1 && y <= kBoardSize) {
      Game.Board[x][y] = kEmptySquare;
      if (!Work.ComputerMoving) View().SquareChanged(x, y);
    }
    Game.LaidX[i] = 0;
    Game.LaidY[i] = 0;
  }
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s]) continue;
    Game.RackFilled[s] = Work.BagEmpty ? Work.SavedRackFilled[s] : 1;
    if (!Work.ComputerMoving && Game.RackFilled[s]) View().SlotChanged(s);
  }
  Work.LaidCount = 0;
}

// The hint proposes every valid candidate; "JA" leaves it laid.
TStep ProposeCandidate() {
  Work.MoveRejected = false;
  ScoreMove();
  if (Work.MoveRejected || !View().Question("Dieses Wort legen ? ")) return TStep::kGoOn;
  Work.QuietMode = false;
  FinishComputerMove();
  return TStep::kReturn;
}

// Only a strictly higher score replaces the best: among equal scores the
// candidate tried first stays.
void JudgeCandidate(int dir, int n) {
  ScoreMove();
  if (Work.TrialScore <= BestScore) return;
  for (int k = 1; k <= kBoardSize; ++k) BestLine[k - 1] = BoardAt(SquareOf(dir, n, k));
  BestLineIdx = n;
  BestDir = dir;
  BestScore = Work.TrialScore;
  BlueBar();
}

TStep TryCandidate(int dir, int n) {
  GreenBar();
  const std::optional<TLaying> laying = PlanLaying(dir, n, LineMarks);
  if (!laying) return TStep::kGoOn;
  WriteLine(dir, n, LineMarks);
  LayTrialTiles(*laying);
  if (Work.HintMode) {
    if (ProposeCandidate() == TStep::kReturn) return TStep::kReturn;
  } else {
    JudgeCandidate(dir, n);
  }
  TakeTrialBack();
  return TStep::kGoOn;
}

// ---- One line ----

// Reads line n into Line and its anchors into LineMarks; nothing when the
// search was interrupted, else whether the line is searched.
std::optional<bool> ScanLine(int dir, int n) {
  bool searched = false;
  for (int k = 1; k <= kBoardSize; ++k) {
    if (Interrupted()) return std::nullopt;
    const char letter = BoardAt(SquareOf(dir, n, k));
    const bool anchor =
        letter == kEmptySquare && (BoardAt(SquareOf(dir, n - 1, k)) != kEmptySquare ||
                                   BoardAt(SquareOf(dir, n + 1, k)) != kEmptySquare);
    Line[k - 1] = letter;
    LineMarks[k - 1] = anchor ? kAnchorMark : kEmptySquare;
    searched = searched || letter != kEmptySquare || anchor;
  }
  if (dir == 2 && n == 8 && Game.Board[8][8] == kEmptySquare) {  // the first move
    LineMarks[7] = kCentreMark;
    searched = true;
  }
  return searched;
}

TStep SearchLine(int dir, int n, bool searched) {
  int result;
  do {
    result = 0;
    if (searched) {
      if (Interrupted()) return TStep::kReturn;
      result = NextCandidate(Line, RackLetters, LineMarks, CandidateCount);
      if (Interrupted()) return TStep::kReturn;
    }
    if (result > 0 && LineMarks != Line && TryCandidate(dir, n) == TStep::kReturn) {
      return TStep::kReturn;
    }
  } while (result == 2);
  return TStep::kGoOn;
}

// Columns 1 to 15, then rows 1 to 15; the yellow bar rises in the first
// pass and falls in the second.
TStep SearchBoard(int pass) {
  for (int dir = 1; dir <= 2; ++dir) {
    for (int n = 1; n <= kBoardSize; ++n) {
      if (Interrupted()) return TStep::kReturn;
      LineCounter = static_cast<std::uint8_t>(pass == 1 ? LineCounter + 1 : LineCounter - 1);
      View().DrawBar(14, static_cast<int>(std::lround(LineCounter * 6.7)));
      const std::optional<bool> searched = ScanLine(dir, n);
      if (!searched || SearchLine(dir, n, *searched) == TStep::kReturn) return TStep::kReturn;
    }
  }
  return TStep::kGoOn;
}

// ---- Passes, exchanges and the move ----

bool TwoPasses() {
  return Settings.Level() > 300 && Work.ComputerMoving && !Work.HintMode && !Work.BagEmpty;
}

// The front end starts its bars over (and a demonstration whose bag ran
// empty starts a new game).
void StartPass() {
  Work.QuietMode = true;
  Work.TrialScore = 0;
  BestScore = 0;
  CandidateCount = 0;
  View().PassStarted();
}

std::string FilledRackLetters() {
  std::string letters;
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.RackFilled[s]) letters += TileLetter(Game.Rack[s]);
  }
  return letters;
}

// Before the second pass: one tile that the first pass's move does not use
// goes back. False when that move uses all seven tiles: it is played.
bool ExchangeBeforeSecondPass() {
  if (BestScore > 0) {
    for (int k = 1; k <= kBoardSize; ++k) {
      const char letter = BestLine[k - 1];
      if (letter == kEmptySquare || CommittedAt(SquareOf(BestDir, BestLineIdx, k))) continue;
      const std::size_t at = RackLetters.find(letter);
      if (at != std::string::npos) RackLetters[at] = kKeptMark;
    }
  }
  if (RackLetters == std::string(kRackSlots, kKeptMark)) return false;
  const int position = ChooseExchangeTile(RackLetters);
  if (!Work.BagEmpty) ExchangeRackTile(position);
  View().SecondPassStarting();
  return true;
}

// The best move laid for good and booked: scored with QuietMode clear.
void PlayBestMove() {
  const std::optional<TLaying> laying = PlanLaying(BestDir, BestLineIdx, BestLine);
  if (!laying) return;
  WriteLine(BestDir, BestLineIdx, BestLine);
  for (int i = 0; i < laying->Count; ++i) {
    const TSquare sq = laying->Squares[i];
    const int s = laying->Slots[i];
    View().TileShown(sq.x, sq.y, s, false);
    TakeFromRack(sq, s);
  }
  Work.QuietMode = false;
  ScoreMove();
  Work.QuietMode = true;
}

}  // namespace

int MostValuableTile(std::string_view rack) {
  int best = 0;
  unsigned value = 0;
  const std::size_t n = std::min<std::size_t>(rack.size(), kRackSlots);
  for (std::size_t i = 0; i < n; ++i) {
    if (rack[i] == kKeptMark || LetterValue(rack[i]) <= value) continue;
    value = LetterValue(rack[i]);
    best = static_cast<int>(i) + 1;
  }
  return best;
}

int ChooseExchangeTile(std::string_view rack) {
  const std::size_t n = std::min<std::size_t>(rack.size(), kRackSlots);
  const std::string_view letters = rack.substr(0, n);
  int best = 0;
  long bestCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (letters[i] == kKeptMark) continue;
    const long count = std::count(letters.begin(), letters.end(), letters[i]);
    if (count > bestCount) {
      bestCount = count;
      best = static_cast<int>(i) + 1;
    }
  }
  const bool vowel =
      best > 0 && std::string_view("AEIOU").find(letters[best - 1]) != std::string_view::npos;
  if (bestCount >= 3 || (bestCount == 2 && !vowel)) return best;
  return MostValuableTile(letters);
}

void ComputerMove() {
  View().SearchStarted();
  const int passes = TwoPasses() ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    if (pass == 2 && !ExchangeBeforeSecondPass()) break;
    StartPass();
    RackLetters = FilledRackLetters();
    if (RackLetters.empty()) break;
    if (pass == 1) LineCounter = 0;
    // After the pass's start, which may deal a demonstration a new game.
    const TFixedBoard fixed;
    if (SearchBoard(pass) == TStep::kReturn) return;
  }
  if (Work.HintMode) {  // no proposal was accepted
    Work.QuietMode = false;
    FinishComputerMove();
    return;
  }
  if (BestScore > 0) {
    PlayBestMove();
  } else if (Work.ComputerMoving || Work.ExchangeAllowed) {
    ExchangeRackTile(MostValuableTile(RackLetters));
  } else {
    Work.BagEmpty = true;  // a stuck demonstration starts a new game
  }
  FinishComputerMove();
}

}  // namespace lexikulo
