// The mouse unit on top of the interrupt 33h driver (see mouse.h), with its
// four pointer shapes.
#include "platform/mouse/mouse.h"

#include <array>

#include "platform/host/host.h"
#include "platform/mouse/int33.h"
#include "platform/mouse/shapes.h"

namespace mouse {

// ReadMouse overwrites this on each call, even with 0, while LatchButtons fills it only when it is
// 0.
std::uint8_t MouseLatch = 0;

namespace {

// Set by MouseInit alone and cleared by ResetUnit. The operations that talk to the driver test it
// first, so MouseInit must run before they have any effect.
bool g_present = false;

// The hand of the game, hot spot (6, 8), exactly as the game defines it.
constexpr host::TPointerShape kHandShape = {
    .hot_x = 6,
    .hot_y = 8,
    .screen_mask = {0xFDFF, 0xF07F, 0xE03F, 0xE03F, 0xE01F, 0xE00F, 0x200F, 0x000F, 0x000F, 0x000F,
                    0x000F, 0x000F, 0x000F, 0x801F, 0xC01F, 0xE03F},
    .cursor_mask = {0x0000, 0x0200, 0x0A80, 0x0A80, 0x0A80, 0x0AA0, 0x0AA0, 0x4AA0, 0x6AA0, 0x6FA0,
                    0x6FE0, 0x6FE0, 0x7FE0, 0x3FC0, 0x1FC0, 0x0000},
};

// Row 2 shows how a picture becomes masks: its two outer dots give screen mask 0x8001, and its
// twelve "o" cells, columns 2 to 13, give cursor mask 0x3FFC.
constexpr host::TPointerShape kHourglassShape = ShapeFromPicture(7, 7,
                                                                 {
                                                                     "################",
                                                                     "#oooooooooooooo#",
                                                                     ".#oooooooooooo#.",
                                                                     "..#oooooooooo#..",
                                                                     "...#oooooooo#...",
                                                                     "....#oooooo#....",
                                                                     ".....#oooo#.....",
                                                                     "......#oo#......",
                                                                     "......#oo#......",
                                                                     ".....#oooo#.....",
                                                                     "....#oooooo#....",
                                                                     "...#oooooooo#...",
                                                                     "..#oooooooooo#..",
                                                                     ".#oooooooooooo#.",
                                                                     "#oooooooooooooo#",
                                                                     "################",
                                                                 });

// The figure is 15 by 15, leaving column 15 and row 15 transparent, so that it has a true centre
// cell at (7, 7), which is the hot spot.
constexpr host::TPointerShape kCrossShape = ShapeFromPicture(7, 7,
                                                             {
                                                                 "......###.......",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "#######o#######.",
                                                                 "#ooooooooooooo#.",
                                                                 "#######o#######.",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "......#o#.......",
                                                                 "......###.......",
                                                                 "................",
                                                             });

// SetMouseCursor indexes this with the shape number less one, so the order is part of the unit's
// interface: 1 arrow, 2 hourglass, 3 hand, 4 cross-hair.
constexpr std::array<const host::TPointerShape*, 4> kShapes = {&kArrowShape, &kHourglassShape,
                                                               &kHandShape, &kCrossShape};

// After this hook has run the unit is as it was at program start, and its operations do nothing
// until MouseInit is called again.
void ResetUnit() {
  g_present = false;
  MouseLatch = 0;
}

// Initialising this constant is what registers the hook. Its value decides nothing; MouseInit
// names it only to mark it as used.
const bool kResetRegistered = host::AddResetHook(&ResetUnit);

// Sends a request that needs no more than BX, CX and DX, and returns the registers with the
// driver's answers. SI, DI and the far pointer stay zero, so the conditional hide and the shape
// request build their own registers. A request the driver doesn't answer comes back with AX still
// holding the function number.
TRegisters Request(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0,
                   std::uint16_t dx = 0) {
  TRegisters regs{.ax = function, .bx = bx, .cx = cx, .dx = dx, .es_dx = nullptr};
  Int33(regs);
  return regs;
}

// A button held while the screen was drawn stays remembered.
void LatchButtons() {
  // A press already remembered must not be replaced by a later state, or a short click made during
  // drawing would be lost.
  if (MouseLatch != 0) return;
  host::PollInput(host::TPoll::kChecking);
  // These are the raw bits, not ReadMouse's filtered result: with left and right both down this
  // stores 3, where ReadMouse would store 0.
  MouseLatch = static_cast<std::uint8_t>(Request(kGetPosition).bx & 7);
}

}  // namespace

void MouseInit() {
  static_cast<void>(kResetRegistered);
  // With no mouse attached the driver leaves AX at the request number, 0, so the comparison fails
  // and the unit stays switched off.
  g_present = Request(kResetDriver).ax == 0xFFFF;
  // SetMouseRate tests g_present itself, so the flag has to be set before this call.
  if (g_present) SetMouseRate();
}

bool MousePresent() {
  return g_present;
}

void ReadMouse(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
  // Without a driver MouseLatch is left alone as well as the three outputs.
  if (!g_present) return;
  host::PollInput(host::TPoll::kWaiting);
  TRegisters regs = Request(kGetPosition);
  // The registers are unsigned, so the cast restores the sign: 0xFFFB becomes -5.
  x = static_cast<std::int16_t>(regs.cx);
  y = static_cast<std::int16_t>(regs.dx);
  int bits = regs.bx & 7;
  // Only a single left (1) or right (2) button passes; 3, 4 and the other combinations become 0.
  buttons = static_cast<std::int16_t>(bits == 1 || bits == 2 ? bits : 0);
  // This also stores 0, so a press remembered by LatchButtons is gone after a call that finds no
  // button down. Code that wants it must look at MouseLatch first.
  MouseLatch = static_cast<std::uint8_t>(buttons);
}

void SetMousePos(std::int16_t x, std::int16_t y) {
  if (!g_present) return;
  // A negative coordinate survives the trip through the unsigned register: -1 is sent as 0xFFFF,
  // and the driver reads it as -1 again.
  Request(kSetPosition, 0, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

void SetMouseWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  if (!g_present) return;
  // The driver applies each range as it arrives, so between the two requests the new horizontal
  // range is in force with the old vertical one. It sorts each pair, so the corners may come in
  // either order.
  Request(kSetHorizontalRange, 0, static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(x2));
  Request(kSetVerticalRange, 0, static_cast<std::uint16_t>(y1), static_cast<std::uint16_t>(y2));
}

void SetMouseRate() {
  if (!g_present) return;
  Request(kSetReportRate, 3);
  LatchButtons();
}

// Passing true makes the show request unconditional; the latching is then shared with the
// conditional form.
void ShowMouse() {
  ShowMouseAfter(true);
}

// Each hide lowers the driver's counter, so two hides need two shows. The counter stops at 0, so
// surplus shows are not saved up against later hides. A reset leaves it at -1, and one ShowMouse
// then makes the pointer visible.
void HideMouse() {
  if (!g_present) return;
  Request(kHideCursor);
}

// Pass the result on to ShowMouseAfter: a true answer has lowered the counter once, and only a
// matching show raises it again. The corners are cut to 16 bits and must lie within -32768 to
// 32767.
bool HideMouseOver(int x1, int y1, int x2, int y2) {
  if (!g_present) return false;
  TRegisters regs{.ax = kConditionalOff,
                  .cx = static_cast<std::uint16_t>(x1),
                  .dx = static_cast<std::uint16_t>(y1),
                  .si = static_cast<std::uint16_t>(x2),
                  .di = static_cast<std::uint16_t>(y2)};
  Int33(regs);
  // A comparison with 1, not with nonzero: if the driver doesn't answer, AX still holds the
  // request number 10h, which must count as not hidden.
  return regs.ax == 1;
}

void ShowMouseAfter(bool hidden) {
  if (!g_present) return;
  if (hidden) Request(kShowCursor);
  LatchButtons();
}

void SetMouseCursor(int shape) {
  if (!g_present || shape < 1 || shape > 4) return;
  const host::TPointerShape& s = *kShapes[static_cast<std::size_t>(shape - 1)];
  // The driver expects the 16 screen-mask words first and the 16 cursor-mask words after them. It
  // copies them into its own shape before Int33 returns, so a local array lives long enough.
  std::array<std::uint16_t, 32> masks{};
  std::copy(s.screen_mask.begin(), s.screen_mask.end(), masks.begin());
  std::copy(s.cursor_mask.begin(), s.cursor_mask.end(), masks.begin() + 16);
  TRegisters regs{.ax = kSetGraphicsCursor,
                  .bx = static_cast<std::uint16_t>(s.hot_x),
                  .cx = static_cast<std::uint16_t>(s.hot_y),
                  .dx = 0,
                  .es_dx = masks.data()};
  Int33(regs);
}

}  // namespace mouse
