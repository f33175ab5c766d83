// The flat grey list field.
#include "game/ui/textfield.h"

#include <string>

#include "game/ui/board.h"
#include "game/ui/textfit.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {

void DrawTextField(int x1, int y1, int x2, int y2, int colour, std::string_view text,
                   std::uint8_t number) {
  mouse::HideMouse();
  graph::SetFillStyle(graph::SolidFill, 8);
  graph::Bar(x1, y1, x2, y2);
  const std::string numberText = number == 0 ? "" : " " + Decimal(number);
  const int w = x2 - x1, h = y2 - y1;
  // Must come before the measuring below, since it sets the text style that TextWidth and
  // TextHeight then use; the number counts towards the fit.
  FitTextSize(std::string(text) + " " + numberText, w, h);
  graph::SetColor(colour);
  const int ty = y1 + (h - graph::TextHeight(text)) / 2 - 2;
  if (number == 0) {
    graph::OutTextXY(x1 + (w - graph::TextWidth(text)) / 2 + 2, ty, text);
  } else {
    const int numberWidth = graph::TextWidth(numberText);
    // The text starts where text and number centred together would start, while the number goes to
    // the right edge: with x1 = 100, x2 = 300 and widths 80 and 20 they start at 152 and 278.
    graph::OutTextXY(x1 + (w - (numberWidth + graph::TextWidth(text))) / 2 + 2, ty, text);
    graph::OutTextXY(x2 - (numberWidth + 2), y1 + (h - graph::TextHeight(numberText)) / 2 - 2,
                     numberText);
  }
  mouse::ShowMouse();
}

}  // namespace lexikulo
