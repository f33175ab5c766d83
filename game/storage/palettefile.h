// The colour set "lexikulo.cfg": 16 colours of red, green and blue.
// Used by the credits screen (reading) and the colour editor (writing).
#pragma once

namespace lexikulo {

// Replaces CurrentPalette by the file's colours when it is present, then
// shows all 16 colours of CurrentPalette.
void LoadPaletteFile();

}  // namespace lexikulo
