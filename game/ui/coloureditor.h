// The colour editor over the upper left quarter of the board: any of the 16
// screen colours changed live with three sliders for red, green and blue,
// "ALT" for the default colours, a right click to leave. Leaving it with
// changed colours writes them to the colour file.
// Used by the top menu's "  Farben   " item, which redraws the board's
// upper left quarter afterwards.
#pragma once

namespace lexikulo {

void ColourEditor();

}  // namespace lexikulo
