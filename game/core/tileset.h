// The tile set, the letter values and the premium squares of the board.
// Used by every module that draws, validates, scores or searches.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexikulo {

// Tile n (1 to 100) carries the n-th letter of this string (CP437).
extern const std::string_view TileLetters;

// The letter of tile n; a space for a number outside 1 to 100.
char TileLetter(int n);

// The value of a letter; 0 for any other character (a space included).
std::uint16_t LetterValue(char letter);

// One of the 29 letters "A"-"Z", "Ä" (142), "Ö" (153), "Ü" (154).
bool IsLetter(char c);

// Premium kinds; the kind is also the colour of the empty square.
enum PremiumKind : std::uint8_t {
  kFrame = 0,         // outside the board
  kTripleLetter = 1,  // "dreifacher Buchstabenwert"
  kPlain = 2,
  kDoubleWord = 3,    // "doppelter Wortwert"
  kTripleWord = 4,    // "dreifacher Wortwert"
  kDoubleLetter = 5,  // "doppelter Buchstabenwert"
};

// The kind of square (x, y); 0 when x or y is 0 (or outside 1 to 15).
std::uint8_t PremiumKindOf(int x, int y);

}  // namespace lexikulo
