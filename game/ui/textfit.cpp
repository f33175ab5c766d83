// The caption fitting rule, and the sizes it found: a tile or a button is
// drawn again and again with the same caption in the same box, and the rule
// measures the text at up to ten sizes each time.
#include "game/ui/textfit.h"

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/graph/graph.h"

namespace lexikulo {
namespace {

int MeasureTextSize(std::string_view measured, int w, int h) {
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

// The sizes found, by font in use, box and text. The size depends on
// nothing else (the fonts are the program's own), so this is a memo, not
// state: nothing it holds can change what FitTextSize answers.
std::unordered_map<std::string, int> FittedSizes;

}  // namespace

int FitTextSize(std::string_view measured, int w, int h) {
  // The small font, or the default font when it is not registered.
  const int font = graph::FontRegistered(graph::SmallFont) ? graph::SmallFont : graph::DefaultFont;
  // The numbers as their bytes: a tile's key stays short enough to need
  // no allocation, and no number is formatted for it.
  const std::array<int, 3> numbers = {font, w, h};
  std::string key(sizeof numbers, '\0');
  std::memcpy(key.data(), numbers.data(), sizeof numbers);
  key += measured;
  const auto known = FittedSizes.find(key);
  if (known == FittedSizes.end()) return FittedSizes[key] = MeasureTextSize(measured, w, h);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, known->second);
  return known->second;
}

}  // namespace lexikulo
