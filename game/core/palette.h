// The game's 16 colours as data: the defaults (GamePalette) and the ones in
// use (CurrentPalette), each entry red, green and blue from 0 to 63.
// Used by the board set-up, the colour editor, the credits, the colour file
// and the screen's palette (game/ui/palette.h).
#pragma once

#include <array>
#include <cstdint>

namespace lexikulo {

struct TRGB {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRGB&) const = default;
};
using TPalette = std::array<TRGB, 16>;

extern const TPalette GamePalette;
extern TPalette CurrentPalette;  // GamePalette until changed; reset by ResetAllState

}  // namespace lexikulo
