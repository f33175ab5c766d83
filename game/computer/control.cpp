// The control around the move search (to be built).
#include "game/computer/control.h"

#include <algorithm>

#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

constexpr int kUndrawn = 383;  // the bar has not been drawn since it was marked

struct TBar {
  int Colour, X1;
  int Top = kUndrawn;
};
TBar Bars[] = {{14, 551}, {2, 561}, {1, 571}};

TBar* BarOf(int colour) {
  for (auto& bar : Bars) {
    if (bar.Colour == colour) return &bar;
  }
  return nullptr;
}

void Fill(int x1, int y1, int x2, int y2, int colour) {
  graph::SetFillStyle(graph::SolidFill, colour);
  graph::Bar(x1, y1, x2, y2);
}

}  // namespace

void DrawBar(int colour, int value) {
  TBar* bar = BarOf(colour);
  if (bar == nullptr) return;
  value = std::clamp(value, 0, 200);
  mouse::HideMouse();
  graph::TFillSettings fill;
  graph::GetFillSettings(fill);
  const int oldColour = graph::GetColor();
  const int x1 = bar->X1, x2 = x1 + 5;
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  if (bar->Top == kUndrawn) {
    Fill(x1, 179, x2, 382, 0);
    graph::SetColor(colour);
    graph::Rectangle(x1, 179, x2, 382);
    bar->Top = 382;
  }
  const int t = 382 - value;
  if (bar->Top > t) {  // the bar grows
    bar->Top = std::min(bar->Top + 2, 382);
    Fill(x1, bar->Top, x2, t, colour);
  } else {
    bar->Top -= 2;
    Fill(x1, bar->Top, x2, t, 0);
    graph::SetColor(colour);
    graph::Line(x1, bar->Top, x1, t);
    graph::Line(x2, bar->Top, x2, t);
  }
  graph::SetColor(colour >= 8 ? 15 : colour + 8);
  graph::Line(x1, t, x1, 382);
  if (value > 1) graph::Line(x1, t + 1, x2, t + 1);
  graph::SetColor(8);
  graph::Line(x1, 382, x2, 382);
  graph::Line(x2, t, x2, 382);
  bar->Top = t;
  graph::SetFillStyle(fill.Pattern, fill.Color);
  graph::SetColor(oldColour);
  mouse::ShowMouse();
}

void MarkBarForRedraw(int colour) {
  if (TBar* bar = BarOf(colour)) bar->Top = kUndrawn;
}

void ResetBars() {
  for (auto& bar : Bars) bar.Top = kUndrawn;
}
void DrawCandidateProgress(int) {}
void ShowSearchPanel() {}
void CheckInterrupt() {}
void FinishComputerMove() {}
void RestartDemonstrationGame() {}
void RunDemonstration() {}
std::string FindSwapPath() {
  return "";
}

}  // namespace lexikulo
