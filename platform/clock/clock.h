// Time as the programs see it: millisecond waits and the time of day. On
// the headless machine all of it runs on virtual time (see platform/host).
// Used by every Part that waits, plays tones or seeds the random generator.
#pragma once

#include <cstdint>

namespace timing {

// Waits `ms` milliseconds without burning the processor and without
// stalling the display (the window keeps being shown and served).
void Delay(unsigned ms);

// Milliseconds since the program started (virtual on the headless machine).
std::uint64_t Milliseconds();

struct TTimeOfDay {
  int Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};
TTimeOfDay TimeOfDay();

}  // namespace timing
