// The credits: the lines roll up the screen in the 640 x 350 mode with two
// display pages, until the last one or a key or a click; then the 640 x 480
// screen, its colours (with the colour file) and the right-hand panel come
// back.
// Used by the top menu's "Mitarbeiter" panel, which redraws the board
// afterwards.
#pragma once

#include <array>
#include <string>

namespace lexikulo {

void CreditsScreen();

// One credit line: a role in the gothic font or the names under it in the
// small font, with the distance the lines roll up when it enters.
struct TCreditLine {
  std::string Text;  // CP437, at most 30 characters
  int Font, Size, Distance;
};
constexpr int kCreditLineCount = 12;
const std::array<TCreditLine, kCreditLineCount>& CreditLines();

}  // namespace lexikulo
