// The tile set, letter values and premium layout as constant tables.
#include "game/core/tileset.h"

#include <array>

namespace lexikulo {

namespace {
constexpr char kAe = '\x8E', kOe = '\x99', kUe = '\x9A';

constexpr char kTileLetters[] =
    "AAAAA\x8E"
    "BBCCDDDDEEEEEEEEEEEEEEEFFGGGHHHHIIIIIIJKKLLLMMMMNNNNNNNNNOOO\x99"
    "PQRRRRRRSSSSSSSTTTTTTUUUUUU\x9A"
    "VWXYZ";
static_assert(sizeof(kTileLetters) == 101);

// Values of "A" to "Z".
constexpr std::array<std::uint8_t, 26> kLetterValues = {1, 3, 4, 1,  1, 4, 2, 2, 1, 6, 4, 2,  3,
                                                        1, 2, 4, 10, 1, 1, 1, 1, 6, 3, 8, 10, 3};

// The layout, compactly: a square gets the kind of the last entry that
// names its row and its column, else a plain square.
struct TPremiumEntry {
  std::uint8_t Rows[2];
  std::uint8_t Columns[4];
  std::uint8_t Kind;
};
constexpr TPremiumEntry kPremiumEntries[14] = {
    {{1, 15}, {1, 8, 15, 1}, kTripleWord},    {{8, 8}, {1, 15, 1, 15}, kTripleWord},
    {{2, 14}, {2, 14, 2, 14}, kDoubleWord},   {{3, 13}, {3, 13, 3, 13}, kDoubleWord},
    {{4, 12}, {4, 12, 4, 12}, kDoubleWord},   {{5, 11}, {5, 11, 5, 11}, kDoubleWord},
    {{8, 8}, {8, 8, 8, 8}, kDoubleWord},      {{2, 14}, {6, 10, 6, 10}, kTripleLetter},
    {{6, 10}, {2, 6, 10, 14}, kTripleLetter}, {{1, 15}, {4, 12, 4, 12}, kDoubleLetter},
    {{3, 13}, {7, 9, 7, 9}, kDoubleLetter},   {{4, 12}, {1, 8, 15, 1}, kDoubleLetter},
    {{7, 9}, {3, 7, 9, 13}, kDoubleLetter},   {{8, 8}, {4, 12, 4, 12}, kDoubleLetter},
};

constexpr bool Names(const TPremiumEntry& e, int x, int y) {
  bool row = e.Rows[0] == y || e.Rows[1] == y;
  bool column = false;
  for (auto c : e.Columns) column = column || c == x;
  return row && column;
}

// The layout square by square, [x][y], for the scoring of every trial move.
constexpr auto kPremiumKinds = [] {
  std::array<std::array<std::uint8_t, 16>, 16> kinds{};
  for (int x = 1; x <= 15; ++x) {
    for (int y = 1; y <= 15; ++y) {
      kinds[x][y] = kPlain;
      for (const auto& e : kPremiumEntries) {
        if (Names(e, x, y)) kinds[x][y] = e.Kind;
      }
    }
  }
  return kinds;
}();
}  // namespace

const std::string_view TileLetters(kTileLetters, 100);

char TileLetter(int n) {
  return n >= 1 && n <= 100 ? kTileLetters[n - 1] : ' ';
}

std::uint16_t LetterValue(char letter) {
  switch (letter) {
    case kAe:
      return 6;
    case kOe:
      return 8;
    case kUe:
      return 6;
    default:
      break;
  }
  return letter >= 'A' && letter <= 'Z' ? kLetterValues[letter - 'A'] : 0;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || c == kAe || c == kOe || c == kUe;
}

std::uint8_t PremiumKindOf(int x, int y) {
  if (x < 1 || y < 1 || x > 15 || y > 15) return kFrame;
  return kPremiumKinds[x][y];
}

}  // namespace lexikulo
