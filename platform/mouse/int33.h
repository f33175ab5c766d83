// The mouse driver as a DOS program reaches it: interrupt 33h, the request
// number in AX and its arguments and answers in the other registers. This
// driver knows the requests the game makes; it keeps the visibility counter,
// the confinement range and the graphics pointer shape, and leaves the
// position, the buttons and the drawing of the pointer to the machine
// (platform/host), which stands for the hardware and the driver's interrupt.
// Any other request leaves the registers as they are.
// Used by the mouse unit (mouse.h).
#pragma once

#include <cstdint>

namespace mouse {

enum : std::uint16_t {
  kResetDriver = 0x00,         // -> AX FFFFh when installed, BX buttons
  kShowCursor = 0x01,          // the counter up by one, visible at 0
  kHideCursor = 0x02,          // the counter down by one
  kGetPosition = 0x03,         // -> BX buttons (bit 0 left, 1 right, 2 middle), CX x, DX y
  kSetPosition = 0x04,         // CX x, DX y
  kSetHorizontalRange = 0x07,  // CX min, DX max
  kSetVerticalRange = 0x08,    // CX min, DX max
  kSetGraphicsCursor = 0x09,   // BX hot x, CX hot y, ES:DX 16 screen-mask and 16 cursor-mask words
  kConditionalOff = 0x10,      // CX, DX left top, SI, DI right bottom -> AX 1 when it hid it
  kSetReportRate = 0x1C,       // BX rate code (3: 100 reports a second)
};

struct TRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  const std::uint16_t* es_dx = nullptr;  // the far pointer of request 09h
};

void Int33(TRegisters& regs);

}  // namespace mouse
