// The game's mouse unit: each operation is one request to the mouse driver
// (int33.h). It detects the driver, reads position and buttons with the
// game's button filtering, moves and confines the pointer, shows and hides
// it, and loads one of its four pointer shapes. Until MouseInit has found a
// driver every operation does nothing (ReadMouse leaves its outputs as they
// are). Every screen of the game polls it in busy loops.
// Used by the game: start-up, board screen, menus, dialogs and the search's
// interruption check.
#pragma once

#include <cstdint>

namespace mouse {

// The last button state seen: ReadMouse's filtered result (0, 1 or 2); when
// 0, ShowMouse and SetMouseRate store the driver's raw bits here (bit 0 left,
// bit 1 right, bit 2 middle), so that a button held while the screen was
// drawn is remembered. The game clears it to consume a click and sets it to
// 2 to stop a running search.
extern std::uint8_t MouseLatch;

// Resets the driver; the mouse is present when it answers FFFFh, and then the
// report rate is set. Called once at start-up, before graphics.
void MouseInit();

// Whether MouseInit found a driver (the game or the computer-only game).
bool MousePresent();

// Position, and buttons 1 while only the left button is down, 2 while only
// the right one is, 0 otherwise (none, both, the middle one); the buttons
// also go to MouseLatch. This is the game's way of waiting for a click.
void ReadMouse(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);

// Moves the pointer (the menus push it off a menu bar).
void SetMousePos(std::int16_t x, std::int16_t y);

// Confines the pointer to the rectangle (the full-height panel screens).
void SetMouseWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

// 100 reports a second, then the button latch.
void SetMouseRate();

// Show and hide nest: the pointer is visible after as many shows as hides.
// ShowMouse latches the buttons. Every drawing operation of the game hides
// the pointer before it draws and shows it afterwards.
void ShowMouse();
void HideMouse();

// The conditional hide of drawing confined to a rectangle (screen pixels),
// for updates too frequent to hide and show the pointer each time:
// HideMouseOver hides it only when it is shown over the rectangle (true
// then), and ShowMouseAfter shows it again when it was hidden, latching the
// buttons as ShowMouse does in either case.
bool HideMouseOver(int x1, int y1, int x2, int y2);
void ShowMouseAfter(bool hidden);

// Shape 1 arrow, 2 hourglass, 3 hand (the game's), 4 cross-hair; any other
// number leaves the shape as it is.
void SetMouseCursor(int shape);

}  // namespace mouse
