/*
 * Each draw steps one shared 32-bit seed and scales it by the high half of a 64-bit product: a
 * stepped seed of 0x80000000 with n = 100 gives 50.
 */
#include "game/core/random.h"

namespace lexikulo {

std::uint32_t RandSeed = 0;

std::uint32_t Random(std::uint32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandSeed) * n) >> 32);
}

std::uint32_t ClockSeed(int hour, int minute, int second, int hundredths) {
  return (static_cast<std::uint32_t>(hour) << 24) + (static_cast<std::uint32_t>(minute) << 16) +
         (static_cast<std::uint32_t>(second) << 8) + static_cast<std::uint32_t>(hundredths);
}

}  // namespace lexikulo
