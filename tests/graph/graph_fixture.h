// A graphics screen for the tests: the driver and fonts registered, the
// 640 x 480 mode entered without a backend, and helpers to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/graph/display.h"
#include "platform/graph/graph.h"

namespace graphtest {

class GraphTest : public testing::Test {
 protected:
  void SetUp() override {
    graph::display::SetBackend({});
    graph::RegisterBGIdriver(graph::EgaVgaDriverImage());
    graph::RegisterBGIfont(graph::GothicFontImage());
    graph::RegisterBGIfont(graph::SansSerifFontImage());
    graph::RegisterBGIfont(graph::SmallFontImage());
    graph::RegisterBGIfont(graph::TriplexFontImage());
    int driver = graph::Detect, mode = 0;
    graph::InitGraph(driver, mode, "");
    ASSERT_EQ(graph::GraphResult(), graph::grOk);
  }
  void TearDown() override {
    graph::CloseGraph();
    graph::display::SetBackend({});
  }
};

// The visible page as text rows of hexadecimal colour digits ('.' for 0),
// for comparing small areas at a glance.
inline std::vector<std::string> Area(int x1, int y1, int x2, int y2) {
  std::vector<std::string> rows;
  const std::uint8_t* pixels = graph::display::VisiblePixels();
  const int width = graph::display::Width();
  for (int y = y1; y <= y2; ++y) {
    std::string row;
    for (int x = x1; x <= x2; ++x) {
      const int c = pixels[y * width + x];
      row += c == 0 ? '.' : "0123456789ABCDEF"[c];
    }
    rows.push_back(row);
  }
  return rows;
}

// Pixels of the visible page with colour `color`, counted over the screen.
inline int CountColour(int color) {
  const std::uint8_t* pixels = graph::display::VisiblePixels();
  const int n = graph::display::Width() * graph::display::Height();
  int count = 0;
  for (int i = 0; i < n; ++i) count += pixels[i] == color;
  return count;
}

// The bounding box of the non-zero pixels of the visible page.
struct TBox {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < 0; }
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};
inline TBox InkBox() {
  TBox box;
  const std::uint8_t* pixels = graph::display::VisiblePixels();
  const int width = graph::display::Width(), height = graph::display::Height();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixels[y * width + x] == 0) continue;
      box.x1 = std::min(box.x1, x);
      box.y1 = std::min(box.y1, y);
      box.x2 = std::max(box.x2, x);
      box.y2 = std::max(box.y2, y);
    }
  }
  return box;
}

}  // namespace graphtest
