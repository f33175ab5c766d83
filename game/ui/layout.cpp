/*
 * Fills solid rectangles; the overload with four coordinates forwards to the TRect one, which
 * leaves the fill style set to its colour for later drawing.
 */
#include "game/ui/layout.h"

#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {

void FillArea(const TRect& r, int colour, bool hidePointer) {
  if (hidePointer) mouse::HideMouse();
  graph::SetFillStyle(graph::SolidFill, colour);
  graph::Bar(r.x1, r.y1, r.x2, r.y2);
  if (hidePointer) mouse::ShowMouse();
}

void FillArea(int x1, int y1, int x2, int y2, int colour, bool hidePointer) {
  FillArea(TRect{x1, y1, x2, y2}, colour, hidePointer);
}

}  // namespace lexikulo
