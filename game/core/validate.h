// Move validation: whether the tiles laid this turn form a legal move, the
// words it forms and their points, and the look-up of every word (with the
// offer to accept an unknown word for a human player).
// Used by the scoring.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lexikulo {

// Result codes; every code of 128 or more is a rejection.
enum TValidation : std::uint8_t {
  kValidMove = 0,
  kNotInLine = 255,     // "Die Buchstaben wurden nicht in einer Spalte/Zeile gelegt"
  kMissesCentre = 250,  // "Das erste Wort muß das mittlere Feld berühren !"
  kNoContact = 251,     // "Mindestens ein Buchstabe hat keine Verbindung zu bereits gelegten"
  kLoneTile = 254,      // "Ein Buchstabe liegt ohne Verbindung"
  kGap = 253,           // "Die Buchstaben ergeben kein ZUSAMMENHÄNGENDES Wort"
  kUnknownWord = 252,   // a word in neither list (and not accepted)
};

// Words[0] is the main word, Words[1..n] the cross words, one for each
// letter of the main word; WordPoints holds their points (modulo 256).
extern std::array<std::string, 16> Words;
extern std::array<std::uint8_t, 16> WordPoints;

// Validates the LaidCount tiles of LaidX/LaidY on the Board.
std::uint8_t ValidateMove();

// While the move search tries its candidates, the board changes only by
// each trial's own tiles, all in the line of the move and taken back after
// it, so the word across a square of that line with a given letter stays
// the same. From the construction of a TFixedBoard to its end, the
// validation in quiet mode keeps each such word once it has read it, with
// its points and whether it is a word. Nothing is kept unless every letter
// on the board is committed then. Used by the move search, one per pass.
class TFixedBoard {
 public:
  TFixedBoard();
  ~TFixedBoard();
  TFixedBoard(const TFixedBoard&) = delete;
  TFixedBoard& operator=(const TFixedBoard&) = delete;
};

}  // namespace lexikulo
