// Pieces of the tests of play on the board screen: the rules' fixture with
// its pieces drawn, and a game driven by a script, with the check of the
// rules that the record and the working variables keep between two clicks.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/state.h"
#include "tests/core/rules_fixture.h"

namespace lexikulo::testing {

// The rules' pieces (rules_fixture.h) with the screen: the tiles committed
// or put on the rack as there, and drawn.
void CommitFromBag(int x, int y, bool down, std::string_view utf8_word);
void SetRack(std::string_view utf8_letters);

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
