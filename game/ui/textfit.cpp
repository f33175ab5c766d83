#include "game/ui/textfit.h"

#include <string>

#include "platform/graph/graph.h"

namespace lexikulo {

int FitTextSize(std::string_view measured, int w, int h) {
  const std::string widened = " " + std::string(measured);
  int size = 1;
  for (;; ++size) {
    graph::SetTextStyle(graph::SmallFont, graph::HorizDir, size);
    if (graph::TextWidth(widened) >= w || size == 10) break;
  }
  do {
    --size;
    if (size <= 0) break;
    graph::SetTextStyle(graph::SmallFont, graph::HorizDir, size);
  } while (h < graph::TextHeight(measured) + graph::TextHeight(measured) / 2);
  if (size > 0) return size;
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 1);
  return 1;
}

}  // namespace lexikulo
