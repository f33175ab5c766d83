// The game's screens for the drivers that draw: the state reset, the game's
// front end installed and a headless machine in graphics mode, as the game
// is once it has started.
#pragma once

#include <string>

namespace fuzzsupport {

// The script of a machine that gets no input: a day of virtual time, far
// more than the inputs of one machine take (a used-up script would end the
// program 600 s after it).
inline const std::string kNoInput = "wait 86400000\n";

// The game's state reset and the screen in its default settings, on a
// headless machine whose input is `script`. The screen keeps what the last
// input drew: what the drivers draw reads no pixel, and they check none,
// so clearing it would only cost time. Starting a machine and its
// graphics mode costs more than most inputs, so one machine serves many
// inputs in turn (a new one comes with a new script, and after a number of
// inputs, before the end of its script or of its virtual time): what the
// drivers check never depends on the machine's clock or pointer.
void StartScreen(const std::string& script = kNoInput);

}  // namespace fuzzsupport
