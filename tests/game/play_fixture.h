// Pieces of the tests of play: a small dictionary of their own, boards
// built from words, a rack of chosen letters, and the check of the rules
// that the record and the working variables keep between two clicks.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/state.h"

namespace lexikulo::testing {

// Makes these words (UTF-8 capitals, "Ä" "Ö" "Ü" allowed) the dictionary.
void UseWords(std::initializer_list<std::string_view> utf8_words);

// A new game's record without its screen: empty board and word log, every
// tile in the bag, nothing laid, player 1 to move.
void EmptyBoard();

enum class TPlace { kCommitted, kLaid };

// Puts the letters of `utf8_word` on the board from (x, y) to the right, or
// downwards; a "." leaves its square as it is. Committed letters are marked
// in Committed, laid ones appended to the laid lists. The bag is not touched.
void Place(int x, int y, bool down, std::string_view utf8_word, TPlace how);

// Commits tiles of these letters from the bag to the board, from (x, y) to
// the right or downwards, as earlier moves would have left them.
void CommitFromBag(int x, int y, bool down, std::string_view utf8_word);

// Fills the rack with tiles of these letters (UTF-8, up to seven, a blank
// for an empty slot) taken from the bag, the old rack tiles put back first,
// and draws the rack.
void SetRack(std::string_view utf8_letters);

// Whether every tile is accounted for once (bag, filled slots, laid,
// committed), Board agrees with Committed and the laid lists, and the laid
// letters are those of empty rack slots.
::testing::AssertionResult GameIsConsistent();

// ---- A game on the board screen, driven by a script ----

// What the game held just before a scripted press, and whether it was
// consistent then (see GameIsConsistent).
struct TPress {
  TGameState Game;
  TWorkVars Work;
  bool Consistent = false;
  std::string Why;
};
std::vector<TPress>& Presses();

// Starts a fresh machine with the players `names`, sets the board up as a
// new game does, and leaves `script` (which begins once the set-up is done)
// to drive it; every press of the script is recorded in Presses(). Tone
// lines go to `sound_log` when it is given.
void StartPlay(std::initializer_list<const char*> names, const std::string& script,
               const std::string& sound_log = "");

// Every recorded press found the game consistent, and so does its end.
void ExpectConsistentAtEveryPress();

// Script pieces: a drag with the left button, a click and a wait after it.
std::string Drag(int x1, int y1, int x2, int y2);
std::string DragFromSlot(int slot, int column, int row);
std::string DragFromSquare(int column, int row, int to_column, int to_row);
std::string Click(int x, int y, bool right = false, int wait = 1000);
std::string PressWeiter();  // and the time the commit takes
std::string PressStop();
// A click that a message box takes, away from the strips (a pointer left on
// a strip would open its menu).
std::string Dismiss();
// JA or NEIN to a question, the pointer moved off the strip afterwards.
std::string Answer(bool yes, int wait = 1000);

}  // namespace lexikulo::testing
