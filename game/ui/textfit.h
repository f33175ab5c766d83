// The game's rule for fitting a caption into a box: the size of the small
// font at which the text fills the width and its height fits. A library of
// its own (game_textfit, over the graphics layer alone), so that the
// graphics layer's tests and benchmark measure the captions the game draws.
// Used by the buttons, the list field, the graphics tests and bench/graph.
#pragma once

#include <string_view>

namespace lexikulo {

// Sizes up against the width w with one blank in front of `measured`, then
// down until one and a half times the height fits h; 1 to 9. The chosen
// size is returned and stays set (small font, horizontal).
int FitTextSize(std::string_view measured, int w, int h);

}  // namespace lexikulo
