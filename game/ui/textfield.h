// The flat grey list field with a coloured text and an optional number.
// Used by the evaluation's word list and the saved-game list.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexikulo {

// A number of 0 shows no number.
void DrawTextField(int x1, int y1, int x2, int y2, int colour, std::string_view text,
                   std::uint8_t number);

}  // namespace lexikulo
