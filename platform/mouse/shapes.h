// Pointer shapes written as pictures: "#" black, "o" white, "x" the screen
// inverted, "." transparent, turned into the driver's screen and cursor
// masks at compile time. Used by the driver (its default arrow) and the
// mouse unit (its shapes 1, 2 and 4).
#pragma once

#include <array>
#include <string_view>

#include "platform/host/host.h"

namespace mouse {

using TPicture = std::array<std::string_view, 16>;

constexpr host::TPointerShape ShapeFromPicture(int hot_x, int hot_y, const TPicture& rows) {
  host::TPointerShape shape;
  shape.hot_x = hot_x;
  shape.hot_y = hot_y;
  for (std::size_t row = 0; row < 16; ++row) {
    std::uint16_t screen = 0, cursor = 0;
    for (std::size_t col = 0; col < 16; ++col) {
      char c = col < rows[row].size() ? rows[row][col] : '.';
      auto bit = static_cast<std::uint16_t>(0x8000u >> col);
      if (c == '.' || c == 'x') screen |= bit;
      if (c == 'o' || c == 'x') cursor |= bit;
    }
    shape.screen_mask[row] = screen;
    shape.cursor_mask[row] = cursor;
  }
  return shape;
}

// The arrow: the driver's shape after a reset and the unit's shape 1.
constexpr host::TPointerShape kArrowShape = ShapeFromPicture(0, 0,
                                                             {
                                                                 "#...............",
                                                                 "##..............",
                                                                 "#o#.............",
                                                                 "#oo#............",
                                                                 "#ooo#...........",
                                                                 "#oooo#..........",
                                                                 "#ooooo#.........",
                                                                 "#oooooo#........",
                                                                 "#ooooooo#.......",
                                                                 "#oooooooo#......",
                                                                 "#ooooo#####.....",
                                                                 "#oo#oo#.........",
                                                                 "#o#.#oo#........",
                                                                 "##..#oo#........",
                                                                 "#....#oo#.......",
                                                                 "......##........",
                                                             });

}  // namespace mouse
