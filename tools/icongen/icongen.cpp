// icongen: draws the game's icon, a letter tile on the green board, with
// the game's own graphics layer on the headless machine, and writes it as
// square PNG files of the sizes asked for, each scaled down from one large
// drawing by averaging the pixels it covers.
//
//   icongen OUT_DIR SIZE...   writes OUT_DIR/lexikulo-SIZE.png (16 to 448)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cmdline/cmdline.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"

namespace {

constexpr cmdline::TProgramHelp kHelp = {
    "icongen", "usage: icongen OUT_DIR SIZE...\n",
    "Draws the game's icon, a letter tile on the board, with the game's graphics\n"
    "layer and writes OUT_DIR/lexikulo-SIZE.png for every SIZE (16 to 448 pixels).\n"};

// The drawing: a square of kDrawn pixels at the screen's top left.
constexpr int kDrawn = 448;

// A filled disc, drawn as a stack of lines.
void Disc(int x, int y, int radius) {
  for (int dy = -radius; dy <= radius; ++dy) {
    const int dx = static_cast<int>(std::sqrt(radius * radius - dy * dy));
    graph::Line(x - dx, y + dy, x + dx, y + dy);
  }
}

// The stroked fonts go up to size 10, too small for the drawing: the text
// is stroked off the drawing at `size` and every pixel of it stamped as a
// disc of `radius`, `scale` times as far apart, centred on (x, y).
void BigText(int x, int y, std::string_view text, int font, int size, int scale, int radius) {
  constexpr int kScratchX = kDrawn + 8;  // right of the drawing
  graph::SetTextStyle(font, graph::HorizDir, size);
  graph::SetTextJustify(graph::LeftText, graph::TopText);
  const int width = graph::TextWidth(text), height = graph::TextHeight(text) * 3 / 2;
  graph::SetFillStyle(graph::SolidFill, graph::Black);
  graph::Bar(kScratchX, 0, kScratchX + width, height);
  graph::SetColor(graph::White);
  graph::OutTextXY(kScratchX, 0, text);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      if (graph::GetPixel(kScratchX + col, row) == graph::White) {
        graph::SetColor(graph::Black);
        Disc(x + scale * (2 * col - width) / 2, y + scale * (2 * row - height) / 2, radius);
      }
}

void DrawIcon() {
  graph::SetRGBPalette(graph::Green, 0, 40, 0);  // the board's green
  graph::SetFillStyle(graph::SolidFill, graph::Green);
  graph::Bar(0, 0, kDrawn - 1, kDrawn - 1);
  // The tile: a yellow face with a light upper left edge and a dark lower
  // right one, outlined in black.
  constexpr int kLeft = 36, kRight = kDrawn - 1 - 36, kEdge = 18;
  graph::SetFillStyle(graph::SolidFill, graph::Black);
  graph::Bar(kLeft - 6, kLeft - 6, kRight + 6, kRight + 6);
  graph::SetFillStyle(graph::SolidFill, graph::White);
  graph::Bar(kLeft, kLeft, kRight, kRight);
  graph::SetFillStyle(graph::SolidFill, graph::DarkGray);
  graph::Bar(kLeft + kEdge, kLeft + kEdge, kRight, kRight);
  graph::SetFillStyle(graph::SolidFill, graph::Yellow);
  graph::Bar(kLeft + kEdge, kLeft + kEdge, kRight - kEdge, kRight - kEdge);
  // L, worth 2 points, as the board shows a laid tile.
  BigText(205, 235, "L", graph::TriplexFont, 10, 5, 12);
  BigText(335, 320, "2", graph::SmallFont, 10, 4, 7);
}

// How much of source pixel `from` lies under target pixel `to`, which
// covers `step` source pixels.
double Overlap(int to, int from, double step) {
  return std::max(0.0, std::min(from + 1.0, (to + 1) * step) - std::max(from * 1.0, to * step));
}

// The drawing scaled down to a `size`-pixel square: each pixel the average
// of the drawing's pixels under it, each counted by the share it covers.
host::TScreenImage ScaledDown(const host::TScreenImage& drawing, int size) {
  host::TScreenImage image{size, size, std::vector<std::uint8_t>(3u * size * size)};
  const double step = static_cast<double>(kDrawn) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      for (int sy = static_cast<int>(y * step); sy < (y + 1) * step; ++sy) {
        for (int sx = static_cast<int>(x * step); sx < (x + 1) * step; ++sx) {
          const double share = Overlap(y, sy, step) * Overlap(x, sx, step);
          const auto rgb = drawing.At(sx, sy);
          for (int c = 0; c < 3; ++c) sum[c] += share * rgb[c];
        }
      }
      for (int c = 0; c < 3; ++c) {
        image.rgb[3u * (y * size + x) + c] =
            static_cast<std::uint8_t>(std::lround(sum[c] / (step * step)));
      }
    }
  }
  return image;
}

bool StartGraphics() {
  host::StartHeadless({});
  graph::RegisterBGIdriver(graph::EgaVgaDriverImage());
  graph::RegisterBGIfont(graph::TriplexFontImage());
  graph::RegisterBGIfont(graph::SmallFontImage());
  int driver = graph::VGA, mode = graph::VGAHi;
  graph::InitGraph(driver, mode, "");
  return graph::GraphResult() == graph::grOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  if (argc < 3) return cmdline::UsageError(kHelp);
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    auto size = cmdline::Number(argv[i], 16, kDrawn);
    if (!size) {
      std::fprintf(stderr, "icongen: %s\n",
                   cmdline::RangeError("SIZE", argv[i], 16, kDrawn).c_str());
      return 2;
    }
    sizes.push_back(static_cast<int>(*size));
  }
  if (!StartGraphics()) {
    std::fprintf(stderr, "icongen: the graphics layer did not start\n");
    return 1;
  }
  DrawIcon();
  const host::TScreenImage drawing = host::CaptureScreen(false);
  for (int size : sizes) {
    const std::string file = std::string(argv[1]) + "/lexikulo-" + std::to_string(size) + ".png";
    const std::string error = host::SavePng(ScaledDown(drawing, size), file);
    if (!error.empty()) {
      std::fprintf(stderr, "icongen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
