// Pieces of the tests of the rules and the move search, which run on no
// screen: a small dictionary of their own, boards built from words, a rack
// of chosen letters, the check of the rules that the record and the
// working variables keep, and a front end that writes down what the rules
// show and ask.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/state.h"

namespace lexikulo::testing {

// Makes these words (UTF-8 capitals, "Ä" "Ö" "Ü" allowed) the dictionary.
void UseWords(const std::vector<std::string>& utf8_words);

// A new game's record: empty board and word log, every tile in the bag,
// nothing laid, player 1 to move.
void EmptyBoard();

enum class TPlace { kCommitted, kLaid };
constexpr bool kAcross = false, kDown = true;

// Puts the letters of `utf8_word` on the board from (x, y) to the right, or
// downwards; a "." leaves its square as it is. Committed letters are marked
// in Committed, laid ones appended to the laid lists. The bag is not touched.
void Place(int x, int y, bool down, std::string_view utf8_word, TPlace how);

// Commits tiles of these letters from the bag to the board, from (x, y) to
// the right or downwards, as earlier moves would have left them.
void CommitWord(int x, int y, bool down, std::string_view utf8_word);

// Fills the rack with tiles of these letters (UTF-8, up to seven, a blank
// for an empty slot) taken from the bag, the old rack tiles put back first.
void FillRack(std::string_view utf8_letters);

// Whether every tile is accounted for once (bag, filled slots, laid,
// committed), Board agrees with Committed and the laid lists, and the laid
// letters are those of empty rack slots.
::testing::AssertionResult GameIsConsistent();

// ---- Positions of the search ----

// A committed word from (x, y), across (a row) or down (a column); UTF-8.
struct TWord {
  int x, y;
  bool down;
  const char* letters;
};

// A game of ANNA (player 1) and COMPUTER (player 2) with the committed
// words and the rack given (slot 1 first; tiles taken from the bag, one of
// a letter whose tiles ran out is marked committed all the same), the
// computer to move, the exchange unused, the sound off.
void SetPosition(const std::vector<TWord>& words, std::string_view rack_utf8);

// The letters on squares that were empty in `before`, as "x,y,L" (UTF-8),
// column by column.
std::vector<std::string> NewSquares(const TGameState& before);

// The rack's letters in slot order (UTF-8), "." for an empty slot.
std::string RackText();

// ---- A front end that records ----

// One line for each hook called, in order: "Message TEXT", "Question
// TEXT", "SquareChanged X Y", "TileCommitted X Y", "SlotChanged S",
// "SlotRefilled S", "TileShown X Y S trial|move", "Fanfare", "DrawBar C V",
// "MarkBarForRedraw C", and the search's "SearchStarted", "PassStarted",
// "SecondPassStarting", "HintEnded", "MoveCommitted", "MoveFinished"
// (texts in UTF-8). Candidate progress and the stop checks are not written
// down: they come too often to be worth it.
struct TRecorder {
  std::vector<std::string> Calls;
  std::deque<bool> Answers;  // the questions' answers, in turn; "NEIN" once none is left
  int StopAfter = -1;        // the search is told to stop at this check (0 the first); -1 never
  bool StopPending = false;  // what StopPending answers
  int Checks = 0;            // the stop checks so far
  // The calls whose lines begin with `prefix`.
  std::vector<std::string> Matching(std::string_view prefix) const;
};

// Installs the recording front end with a fresh recorder, and returns it.
TRecorder& RecordView();

}  // namespace lexikulo::testing
