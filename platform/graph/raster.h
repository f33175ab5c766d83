// The pixel-level drawing that every primitive reduces to: single pixels,
// pattern-filled rectangles by row spans, and lines. All take screen
// coordinates (64-bit, so that viewport offsets of wild arguments cannot
// overflow) and a clipping rectangle, and touch only pixels inside it, with
// work bounded by the rectangle's size rather than by the arguments.
// Used by the primitives, the images and the text of platform/graph.
#pragma once

#include <cstdint>

#include "platform/graph/graph_internal.h"

namespace graph::internal {

// Sets one pixel of the active page when it lies inside `clip`.
void Plot(long long x, long long y, std::uint8_t color, const TClip& clip);

// Fills the rectangle between two corners (in any order): pixels whose
// pattern bit is set get `color`, the others index 0. The pattern is
// anchored to the screen.
void FillRect(long long x1, long long y1, long long x2, long long y2, const TFillPattern& pattern,
              std::uint8_t color, const TClip& clip);

// Sets a rectangle of the screen (inclusive, not empty) to index 0. When
// it is the one cleared last, only what was written in it since is
// cleared again.
void ClearArea(const TClip& area);

// A line from (x0, y0) to (x1, y1) inclusive. The 16-bit `pattern` is
// stepped along the longer axis from the first point on, its top bit
// first; `thickness` 3 adds the neighbouring pixel on each side across that
// axis.
void DrawLine(long long x0, long long y0, long long x1, long long y1, std::uint8_t color,
              std::uint16_t pattern, int thickness, const TClip& clip);

// A circle outline: for each step along an eighth of it the point nearest to
// the true circle.
void DrawCircle(long long cx, long long cy, long long radius, std::uint8_t color,
                const TClip& clip);

}  // namespace graph::internal
