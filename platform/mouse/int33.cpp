// The interrupt 33h requests (see int33.h). Coordinates are signed 16-bit
// values in the registers, as the driver's callers pass them.
#include "platform/mouse/int33.h"

#include <algorithm>
#include <array>

#include "platform/host/host.h"
#include "platform/mouse/shapes.h"

namespace mouse {
namespace {

struct TDriver {
  int counter = -1;  // visible at 0
  int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
};

TDriver& Driver() {
  static TDriver driver;
  return driver;
}

int Signed(std::uint16_t value) {
  return static_cast<std::int16_t>(value);
}

void ApplyRange() {
  const TDriver& d = Driver();
  host::SetPointerRange(d.x1, d.y1, d.x2, d.y2);
}

// The state after a reset, which is also the state at power-on.
void ResetState() {
  Driver() = {};
  host::SetPointerVisible(false);
  host::SetPointerShape(kArrowShape);
  ApplyRange();
}

const bool kResetRegistered = host::AddResetHook(&ResetState);

void Reset(TRegisters& r) {
  ResetState();
  host::SetPointerPosition(320, 240);
  r.ax = 0xFFFF;
  r.bx = 3;
}

void Show() {
  TDriver& d = Driver();
  if (d.counter < 0) ++d.counter;
  host::SetPointerVisible(d.counter == 0);
}

void Hide() {
  TDriver& d = Driver();
  if (d.counter > -32768) --d.counter;
  host::SetPointerVisible(false);
}

// Drawing in the region cannot touch a pointer shown elsewhere, so only one
// shown over it is hidden (as by 02h); AX tells the caller whether to show
// it again afterwards.
void ConditionalOff(TRegisters& r) {
  const bool over = host::PointerShownOver(Signed(r.cx), Signed(r.dx), Signed(r.si), Signed(r.di));
  if (over) Hide();
  r.ax = over ? 1 : 0;
}

void GetPosition(TRegisters& r) {
  host::TPointerState p = host::Pointer();
  r.bx = static_cast<std::uint16_t>(p.buttons);
  r.cx = static_cast<std::uint16_t>(p.x);
  r.dx = static_cast<std::uint16_t>(p.y);
}

void SetRange(int& lo, int& hi, std::uint16_t a, std::uint16_t b) {
  lo = std::min(Signed(a), Signed(b));  // the driver takes the bounds in either order
  hi = std::max(Signed(a), Signed(b));
  ApplyRange();
}

void SetGraphicsCursor(const TRegisters& r) {
  if (r.es_dx == nullptr) return;
  host::TPointerShape shape;
  shape.hot_x = Signed(r.bx);
  shape.hot_y = Signed(r.cx);
  std::copy(r.es_dx, r.es_dx + 16, shape.screen_mask.begin());
  std::copy(r.es_dx + 16, r.es_dx + 32, shape.cursor_mask.begin());
  host::SetPointerShape(shape);
}

}  // namespace

void Int33(TRegisters& r) {
  static_cast<void>(kResetRegistered);
  if (!host::MouseAttached()) return;  // no driver: the vector leads to an IRET
  TDriver& d = Driver();
  switch (r.ax) {
    case kResetDriver:
      return Reset(r);
    case kShowCursor:
      return Show();
    case kHideCursor:
      return Hide();
    case kGetPosition:
      return GetPosition(r);
    case kSetPosition:
      return host::SetPointerPosition(Signed(r.cx), Signed(r.dx));
    case kSetHorizontalRange:
      return SetRange(d.x1, d.x2, r.cx, r.dx);
    case kSetVerticalRange:
      return SetRange(d.y1, d.y2, r.cx, r.dx);
    case kSetGraphicsCursor:
      return SetGraphicsCursor(r);
    case kConditionalOff:
      return ConditionalOff(r);
    case kSetReportRate:
      return;  // reports come as often as the host sends them
    default:
      return;
  }
}

}  // namespace mouse
