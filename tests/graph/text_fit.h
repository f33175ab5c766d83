// The caption size the game fits into a button of W x H, for the graphics
// layer's own tests and benchmark (which do not link the game): small-font
// sizes up until the text with a blank in front fills the width, then down
// until one and a half times its height fits; at least 1.
#pragma once

#include <algorithm>
#include <string>

#include "platform/graph/graph.h"

namespace graphtest {

inline int FittedSize(const std::string& text, int w, int h) {
  using namespace graph;
  int s = 1;
  for (;; ++s) {
    SetTextStyle(SmallFont, HorizDir, s);
    if (TextWidth(" " + text) >= w || s == 10) break;
  }
  do {
    --s;
    if (s <= 0) break;
    SetTextStyle(SmallFont, HorizDir, s);
  } while (h < TextHeight(text) + TextHeight(text) / 2);
  return std::max(s, 1);
}

}  // namespace graphtest
