// The colour set "lexikulo.cfg": red, green and blue (0 to 63) of the 16
// screen colours, 48 bytes and nothing else.
// Used by the credits screen (reading, when it restores the screen) and the
// colour editor (writing, when the player leaves it with changed colours).
#pragma once

#include <array>
#include <cstdint>

#include "game/core/palette.h"

namespace lexikulo {

constexpr std::size_t kPaletteFileSize = 48;
using TPaletteImage = std::array<std::uint8_t, kPaletteFileSize>;

// Replaces CurrentPalette by the file's colours when it is present and
// whole; showing them is the screen's part (ShowCurrentPalette).
void LoadPaletteFile();

// Writes CurrentPalette as the file, replacing it only once the new one is
// whole. Returns the DOS result.
int SavePaletteFile();

// The file's bytes and back; each component read keeps its low six bits,
// as the colour registers do.
TPaletteImage SerializePalette(const TPalette& palette);
TPalette DeserializePalette(const TPaletteImage& image);

}  // namespace lexikulo
