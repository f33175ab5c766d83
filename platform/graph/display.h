// What a display backend (the SDL window or the headless machine) needs of
// the graphics layer, and the hooks through which the graphics layer asks the
// backend for a window and for frames. Only backends use this header; the
// programs draw through graph.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace graph::display {

// Size of the current mode (640 x 480, or 640 x 350 for the two-page mode).
int Width();
int Height();

// The page being shown: Width() * Height() colour indices 0 to 15, row by row.
const std::uint8_t* VisiblePixels();

// The 16 colours as shown: each palette entry through the colour register it
// points to, the 6-bit register values scaled to 8 bits, as 0x00RRGGBB.
std::array<std::uint32_t, 16> VisibleColours();

// Whether the shown picture may have changed, and whether the program is at
// work or waits for input: graph::Generation (graph.h).

// The backend calls this right after a frame has been shown. Colour
// registers changed since the previous frame count as shown from then on.
void FramePresented();

// Hooks of the backend. EnterGraphics opens (or resizes) the window for a
// mode and says whether that worked; LeaveGraphics returns to text mode;
// WaitFrame returns after the next frame has been shown (the graphics layer
// calls it when a colour register is changed again before its previous
// change was shown, so that fades play in step with the display).
struct TBackend {
  std::function<bool(int width, int height)> EnterGraphics;
  std::function<void()> LeaveGraphics;
  std::function<void()> WaitFrame;
};
void SetBackend(TBackend backend);

}  // namespace graph::display
