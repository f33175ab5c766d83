// Pieces of the tests of play: a small dictionary of their own, boards
// built from words, a rack of chosen letters, and the check of the rules
// that the record and the working variables keep between two clicks.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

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

// Fills the rack with tiles of these letters (UTF-8, up to seven, a blank
// for an empty slot) taken from the bag, the old rack tiles put back first,
// and draws the rack.
void SetRack(std::string_view utf8_letters);

// Whether every tile is accounted for once (bag, filled slots, laid,
// committed), Board agrees with Committed and the laid lists, and the laid
// letters are those of empty rack slots.
::testing::AssertionResult GameIsConsistent();

}  // namespace lexikulo::testing
