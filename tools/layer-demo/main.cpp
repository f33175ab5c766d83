// lexikulo-layers: a small program that shows the platform layers the game
// stands on at work. It switches to graphics, draws a few bars and a text,
// fades one colour in, shows the hand pointer, beeps and marks the spot on a
// left click, and ends on a right click, Esc or the window's close. Without
// a mouse only Esc and the close end it. It is what scripts/play starts until the game exists, and
// the program the tests drive in a real window.
#include <cstdint>

#include "platform/clock/clock.h"
#include "platform/cmdline/cmdline.h"
#include "platform/console/console.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"
#include "platform/speaker/speaker.h"

namespace {

constexpr cmdline::TProgramHelp kHelp = {
    "lexikulo-layers",
    "usage: lexikulo-layers\n"
    "       lexikulo-layers --help | --version\n",
    "Shows the platform layers the game stands on at work: graphics, a fading\n"
    "colour, the pointer and a beep on a left click. A right click or Esc ends it.\n"
    "LEXIKULO_VIDEO=headless runs it on the headless machine.\n"};

constexpr int kFadingColour = graph::Green;
constexpr unsigned char kEsc = 27;

bool EnterGraphics() {
  graph::RegisterBGIdriver(graph::EgaVgaDriverImage());
  graph::RegisterBGIfont(graph::TriplexFontImage());
  graph::RegisterBGIfont(graph::SmallFontImage());
  int driver = graph::Detect, mode = graph::VGAHi;
  graph::InitGraph(driver, mode, "");
  if (graph::GraphResult() == graph::grOk) return true;
  console::WriteLn("Keine Grafik: das Fenster ließ sich nicht öffnen."_cp437);
  return false;
}

// Six bars in colours 1 to 6 (the fading one starts black), a title and a
// line that says what to do.
void DrawScene() {
  graph::SetRGBPalette(kFadingColour, 0, 0, 0);
  for (int colour = 1; colour <= 6; ++colour) {
    int left = 40 + 95 * (colour - 1);
    graph::SetFillStyle(graph::SolidFill, colour);
    graph::Bar(left, 120, left + 70, 360);
  }
  graph::SetColor(graph::Yellow);
  graph::SetTextStyle(graph::TriplexFont, graph::HorizDir, 3);
  graph::OutTextXY(40, 40, "Lexikulo: Ebenenprobe"_cp437);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::OutTextXY(40, 400, "Linksklick: Ton   Rechtsklick oder Esc: Ende"_cp437);
}

void FadeIn() {
  for (int v = 0; v <= 63; ++v) graph::SetRGBPalette(kFadingColour, 0, v, 0);
}

void Beep() {
  speaker::Sound(440);
  timing::Delay(60);
  speaker::NoSound();
}

void MarkClick(int x, int y) {
  mouse::HideMouse();
  graph::SetColor(graph::White);
  graph::Circle(x, y, 4);
  mouse::ShowMouse();
}

bool EscPressed() {
  if (!keyboard::KeyPressed()) return false;
  unsigned char key = keyboard::ReadKey();
  if (key == 0) keyboard::ReadKey();  // the scan code of an extended key
  return key == kEsc;
}

// A click as the game reads one: wait for a button, then for its release,
// and take the place of the release and the button of the press.
void ClickLoop() {
  std::int16_t x = 0, y = 0, buttons = 0;
  for (;;) {
    if (EscPressed() || host::CloseRequested()) return;
    mouse::ReadMouse(x, y, buttons);
    if (buttons == 0) continue;
    int pressed = buttons;
    while (buttons != 0 && !host::CloseRequested()) mouse::ReadMouse(x, y, buttons);
    if (pressed == 2 || host::CloseRequested()) return;
    Beep();
    MarkClick(x, y);
  }
}

int LayersMain() {
  host::Start();
  mouse::MouseInit();
  if (!EnterGraphics()) return 1;
  DrawScene();
  FadeIn();
  mouse::SetMouseCursor(3);
  mouse::ShowMouse();
  if (mouse::MousePresent()) {
    ClickLoop();
  } else {
    while (keyboard::ReadKey() != kEsc && !host::CloseRequested()) {
    }
  }
  graph::CloseGraph();
  keyboard::FlushKeyboard();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  return dos::RunMain(LayersMain);
}
