// The game's screen for the computer move's benchmarks: a headless machine
// with a mouse that never moves, the graphics mode and the game's view, so
// that everything the search shows is drawn (sound stays off). Used by
// computer_bench and bench/web's move timing.
#pragma once

namespace lexikulo::bench {

// After engine::ResetEngine, which left the null front end.
void ShowGameScreen();

}  // namespace lexikulo::bench
