// The game's 16 colours: the defaults (GamePalette) and the ones in use
// (CurrentPalette), each entry red, green and blue from 0 to 63.
// Used by the board set-up, the colour editor, the credits and the colour file.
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
extern TPalette CurrentPalette;

// Loads entry i of the palette into colour register i, for all 16 entries.
void ShowPalette(const TPalette& palette);

}  // namespace lexikulo
