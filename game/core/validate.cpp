// Move validation (to be built).
#include "game/core/validate.h"

namespace lexikulo {

std::array<std::string, 16> Words;
std::array<std::uint8_t, 16> WordPoints;

std::uint8_t ValidateMove() {
  return kUnknownWord;
}

}  // namespace lexikulo
