// Buttons, message boxes and questions.
#include "game/ui/buttons.h"

#include <string>
#include <utility>

#include "game/core/state.h"
#include "game/ui/board.h"
#include "game/ui/sound.h"
#include "game/ui/textfit.h"
#include "platform/clock/clock.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {
namespace {

// Leaves its line style and colour set, so a caller must restore normal width before it draws
// anything thin.
void Edge(int x1, int y1, int x2, int y2, int colour, int thickness) {
  graph::SetLineStyle(graph::SolidLn, 0, thickness);
  graph::SetColor(colour);
  graph::Line(x1, y1, x2, y2);
}

// One pass over the button: face, bevel, frame and the text.
void ButtonPass(int x1, int y1, int x2, int y2, int colour, std::string_view text, bool sunken) {
  const int w = x2 - x1, h = y2 - y1;
  // The fitting comes first because TextWidth and TextHeight below measure in the size it sets.
  FitTextSize(text, w, h);
  mouse::HideMouse();
  graph::SetFillStyle(graph::SolidFill, colour + 8);
  graph::Bar(x1, y1, x2, y2);
  // Raised, the top and left edges are thick white and the other two thin in `colour`; sunken
  // swaps both, so the light seems to fall from the other side.
  const int lowColour = sunken ? 15 : colour,
            lowWidth = sunken ? graph::ThickWidth : graph::NormWidth;
  const int highColour = sunken ? colour : 15,
            highWidth = sunken ? graph::NormWidth : graph::ThickWidth;
  Edge(x2, y2, x1, y2, lowColour, lowWidth);
  Edge(x2, y1, x2, y2, lowColour, lowWidth);
  Edge(x1, y1, x2, y1, highColour, highWidth);
  Edge(x1, y2, x1, y1, highColour, highWidth);
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::SetColor(8);
  // The frame lies one pixel outside the given rectangle; DrawRackTile counts on this for the area
  // of its picture.
  graph::Rectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
  graph::SetColor(0);
  // With w = 80 and a text 40 wide the offset is 20 + 2 = 22 raised and 23 sunken: a press moves
  // the caption one pixel right and, below, one down.
  const int tx = x1 + (w - graph::TextWidth(text)) / 2 + (sunken ? 3 : 2);
  const int ty = y1 + (h - graph::TextHeight(text)) / 2 + (sunken ? -1 : -2);
  graph::OutTextXY(tx, ty, text);
  mouse::ShowMouse();
  if (sunken) timing::Delay(250);
}

// The JA and NEIN buttons beside a question, with their own captions.
void AnswerButtons(int colour) {
  // The captions stay empty here so that both can be drawn below in one fixed size instead of each
  // being fitted to its button.
  std::uint8_t unused = 0;
  DrawButton(302, 454, 375, 480, colour, "", false, false, unused);
  DrawButton(379, 454, 452, 480, colour, "", false, false, unused);
  mouse::HideMouse();
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 6);
  graph::SetColor(0);
  const int y = 448 + (34 - graph::TextHeight("JA")) / 2;
  graph::OutTextXY(303 + (74 - graph::TextWidth("JA")) / 2, y, "JA");
  graph::OutTextXY(381 + (73 - graph::TextWidth("NEIN")) / 2, y, "NEIN");
  mouse::ShowMouse();
}

// Judges by where the button was released. Only a left click inside JA gives 1; NEIN, a right
// click or a click elsewhere gives 0, so one click always settles the question.
std::uint8_t AskByClick() {
  const int button = WaitForClick();
  if (button == 1 && Work.MouseY > 454 && Work.MouseY < 480) {
    std::uint8_t unused = 0;
    if (Work.MouseX >= 302 && Work.MouseX <= 375) {
      DrawButton(302, 454, 375, 480, 4, "JA", true, false, unused);
      return 1;
    }
    if (Work.MouseX >= 379 && Work.MouseX <= 452) {
      DrawButton(379, 454, 452, 480, 4, "NEIN", true, false, unused);
    }
  }
  return 0;
}

void MessageBox(int x1, int colour, std::string_view text, bool pressed, std::uint8_t& answer) {
  const bool question = x1 == 1;
  mouse::HideMouse();
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(27, 451, 453, 480);
  mouse::ShowMouse();
  const int x2 = question ? 298 : 448;
  // The sunken pass comes even without `pressed`, and the box then stays sunken while it waits.
  ButtonPass(28, 454, x2, 480, colour, text, true);
  if (pressed) ButtonPass(28, 454, x2, 480, colour, text, false);
  if (question) {
    AnswerButtons(colour);
    answer = AskByClick();
  } else {
    MessageBeep();
    WaitForClick();
    answer = 0;
  }
  // Wipes the strip with the box and brings the legend back.
  DrawLegend();
}

}  // namespace

// `answer` is written only when `message` is set; plain buttons leave it alone.
void DrawButton(int x1, int y1, int x2, int y2, int colour, std::string_view text, bool pressed,
                bool message, std::uint8_t& answer) {
  if (message) {
    MessageBox(x1, colour, text, pressed, answer);
    return;
  }
  if (pressed) ButtonPass(x1, y1, x2, y2, colour, text, true);
  ButtonPass(x1, y1, x2, y2, colour, text, false);
}

void Button(int x1, int y1, int x2, int y2, int colour, std::string_view text, bool pressed) {
  // DialogAnswer merely fills the parameter here, so drawing a button keeps an earlier answer.
  DrawButton(x1, y1, x2, y2, colour, text, pressed, false, Work.DialogAnswer);
}

void Button(const TRect& r, int colour, std::string_view text, bool pressed) {
  Button(r.x1, r.y1, r.x2, r.y2, colour, text, pressed);
}

void Message(std::string_view text, int colour) {
  DrawButton(0, 0, 0, 0, colour, text, false, true, Work.DialogAnswer);
}

bool Question(std::string_view text, int colour) {
  DrawButton(1, 0, 0, 0, colour, text, false, true, Work.DialogAnswer);
  return Work.DialogAnswer == 1;
}

void ReadMouseState() {
  ReadPointer(Work.MouseX, Work.MouseY, Work.MouseButtons);
}

// Checking after each reading lets loops that wait for a click end when the window is closed; the
// call may then not return.
void ReadPointer(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
  mouse::ReadMouse(x, y, buttons);
  CheckWindowClosed();
}

namespace {

void (*CloseAction)() = nullptr;

void ResetCloseAction() {
  CloseAction = nullptr;
}
// The comma expression exists to register the reset during static initialization; the value itself
// is not used.
[[maybe_unused]] const bool kCloseActionReset = (AddStateReset(ResetCloseAction), true);

}  // namespace

// The old action is saved before the body replaces it, so these objects nest and must go in
// reverse order of creation.
TCloseAction::TCloseAction(void (*action)()) : previous_(CloseAction) {
  CloseAction = action;
}

TCloseAction::~TCloseAction() {
  CloseAction = previous_;
}

// An action that itself reads the mouse comes back here with CloseAction null and halts at once,
// so its work must be done before such a read.
void CheckWindowClosed() {
  if (!host::CloseRequested()) return;
  // Once: what the action does must not start it again.
  if (void (*action)() = std::exchange(CloseAction, nullptr)) action();
  dos::Halt(0);
}

int WaitForClick() {
  do ReadMouseState();
  while (Work.MouseButtons == 0);
  // Kept now because the second loop runs until MouseButtons is 0.
  const int button = Work.MouseButtons;
  do ReadMouseState();
  while (Work.MouseButtons != 0);
  return button;
}

}  // namespace lexikulo
