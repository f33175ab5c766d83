// The game's one random generator: a 32-bit linear congruential generator
// whose draws decide the tiles. Used by the tile draw, and by the board's
// redraw square by square in random order, which seeds it from the clock
// before every square: a redraw after a panel also stirs the next draws.
#pragma once

#include <cstdint>

namespace lexikulo {

extern std::uint32_t RandSeed;

// Advances the seed, then returns a number in 0 to n - 1 (0 when n is 0).
std::uint32_t Random(std::uint32_t n);

// The seed the clock gives: hours * 2^24 + minutes * 2^16 + seconds * 2^8 +
// hundredths.
std::uint32_t ClockSeed(int hour, int minute, int second, int hundredths);

}  // namespace lexikulo
