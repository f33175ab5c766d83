// The palette of the 16-colour modes: 16 entries, each showing one of 64
// colour registers of 6-bit red, green and blue. At a mode switch the entries
// take the standard mapping (0-5 and 7 onto the same registers, 6 onto the
// brown register 20, 8-15 onto 56-63) and the registers their standard
// contents, so that loading register 6 changes nothing visible until entry 6
// is mapped onto it. Changes are shown in step with the display: changing a
// register or entry again before its last change was shown first waits for
// a frame, so that a fade plays as a fade.
#include "platform/graph/graph_internal.h"

namespace graph {
namespace internal {
namespace {

constexpr std::array<std::uint8_t, 16> kDefaultEntries{0,  1,  2,  3,  4,  5,  20, 7,
                                                       56, 57, 58, 59, 60, 61, 62, 63};

// Register i as the adapter's power-on contents: bits 2, 1, 0 are red,
// green and blue at two thirds, bits 5, 4, 3 add one third of each.
TRgb DefaultRegister(int i) {
  auto component = [i](int primary_bit, int secondary_bit) {
    return static_cast<std::uint8_t>(42 * ((i >> primary_bit) & 1) +
                                     21 * ((i >> secondary_bit) & 1));
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// Before a register or entry (index into `unshown`) changes again, lets the
// backend show the previous change.
void BeforeChange(std::size_t slot) {
  TGraphState& s = State();
  if (s.unshown.test(slot) && s.backend.WaitFrame) {
    s.backend.WaitFrame();
    s.unshown.reset();
  }
}

void MarkChanged(std::size_t slot) {
  TGraphState& s = State();
  s.unshown.set(slot);
  ++s.generation;
}

void MapEntry(int entry, std::uint8_t color_register) {
  TGraphState& s = State();
  auto& mapped = s.entry_register[static_cast<std::size_t>(entry)];
  if (mapped == color_register) return;
  const std::size_t slot = kRegisterCount + static_cast<std::size_t>(entry);
  BeforeChange(slot);
  mapped = color_register;
  MarkChanged(slot);
}

}  // namespace

void ResetPalette() {
  TGraphState& s = State();
  s.entry_register = kDefaultEntries;
  s.entry0_base = kDefaultEntries[0];
  s.bk_color = 0;
  for (int i = 0; i < kRegisterCount; ++i) {
    s.registers[static_cast<std::size_t>(i)] = DefaultRegister(i);
  }
  s.unshown.reset();
  ++s.generation;
}

}  // namespace internal

using internal::State;

void SetPalette(int entry, int color_register) {
  if (entry < 0 || entry > MaxColors || color_register < 0 ||
      color_register >= internal::kRegisterCount) {
    return internal::Fail(grError);
  }
  State().entry0_base =
      entry == 0 ? static_cast<std::uint8_t>(color_register) : State().entry0_base;
  internal::MapEntry(entry, static_cast<std::uint8_t>(color_register));
}

void SetRGBPalette(int color_register, int red, int green, int blue) {
  if (color_register < 0 || color_register >= internal::kRegisterCount) {
    return internal::Fail(grError);
  }
  // The adapter keeps the low six bits of each component.
  const internal::TRgb rgb{static_cast<std::uint8_t>(red & 63),
                           static_cast<std::uint8_t>(green & 63),
                           static_cast<std::uint8_t>(blue & 63)};
  auto& target = State().registers[static_cast<std::size_t>(color_register)];
  if (target == rgb) return;
  internal::BeforeChange(static_cast<std::size_t>(color_register));
  target = rgb;
  internal::MarkChanged(static_cast<std::size_t>(color_register));
}

void SetBkColor(int color) {
  internal::TGraphState& s = State();
  if (color < 0 || color > MaxColors) return internal::Fail(grError);
  s.bk_color = color;
  internal::MapEntry(
      0, color == 0 ? s.entry0_base : s.entry_register[static_cast<std::size_t>(color)]);
}

int GetBkColor() {
  return State().bk_color;
}

void SetColor(int color) {
  State().color = color & MaxColors;
}
int GetColor() {
  return State().color;
}

namespace display {

std::array<std::uint32_t, 16> VisibleColours() {
  const internal::TGraphState& s = State();
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const internal::TRgb& rgb = s.registers[s.entry_register[i]];
    std::uint32_t value = 0;
    for (std::uint8_t c : rgb)
      value = (value << 8) | static_cast<std::uint32_t>((c << 2) | (c >> 4));
    colours[i] = value;
  }
  return colours;
}

void FramePresented() {
  State().unshown.reset();
}

}  // namespace display
}  // namespace graph
