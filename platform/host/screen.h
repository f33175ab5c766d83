// The picture a backend shows: the visible page of the display with the
// mouse pointer drawn over it, as colour indices and as RGB; and PNG files
// of it. Used by both machines (presenting, `shot`) and by the screen
// capture of host.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/machine.h"

namespace host::internal {

// Draws the pointer into a picture of colour indices, each pixel under the
// 16 x 16 shape becoming (screen AND screen mask) XOR cursor mask, the mask
// bits standing for all four bits of an index (so white is 15).
void DrawPointer(std::vector<std::uint8_t>& pixels, int width, int height,
                 const TPointerModel& pointer);

// The visible page as colour indices (empty in text mode), with the pointer
// when `with_pointer` and it is shown.
std::vector<std::uint8_t> ComposeIndices(bool with_pointer, int& width, int& height);

}  // namespace host::internal
