// The headless machine: no window, no audio, virtual time, input from a
// script. Time moves only when the program polls for input (1 ms a poll),
// waits (Delay: at once) or waits for a frame (to the next 1/60 s); the
// script's events are applied as the clock reaches them, and dos::Now()
// runs on the same clock.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "platform/graph/display.h"
#include "platform/host/machine.h"
#include "platform/host/screen.h"
#include "platform/host/script.h"

namespace host::internal {
namespace {

constexpr std::uint64_t kIdleLimitMs = 600'000;
constexpr std::uint64_t kMsPerDay = 86'400'000;

// "HH:MM:SS.cc" as milliseconds of the day.
bool ParseClock(const std::string& text, std::uint64_t& ms) {
  int h = 0, m = 0, s = 0, c = 0, used = 0;
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d.%2d%n", &h, &m, &s, &c, &used) != 4 ||
      used != static_cast<int>(text.size()) || text.size() != 11 || h > 23 || m > 59 || s > 59 ||
      h < 0 || m < 0 || s < 0 || c < 0) {
    return false;
  }
  ms = ((static_cast<std::uint64_t>(h) * 60 + m) * 60 + s) * 1000 + c * 10;
  return true;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  auto yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  auto doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool ParseDate(const std::string& text, std::int64_t& days) {
  int y = 0, m = 0, d = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 || text.size() != 10 ||
      used != 10 || y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1 || d > 31) {
    return false;
  }
  days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  int cy = 0, cm = 0, cd = 0;
  CivilFromDays(days, cy, cm, cd);
  return cd == d;  // no 31st of a short month
}

class THeadlessMachine final : public TMachine {
 public:
  explicit THeadlessMachine(const THeadlessConfig& config) {
    TScript script = ParseScript(config.script, config.script_name);
    if (!script.error.empty()) Fail(2, script.error);
    if (!ParseClock(config.clock, start_ms_)) {
      Fail(2, "the clock \"" + config.clock + "\" is no time HH:MM:SS.cc");
    }
    if (!ParseDate(config.date, start_day_)) {
      Fail(2, "the date \"" + config.date + "\" is no date YYYY-MM-DD from 1980 to 2099");
    }
    events_ = std::move(script.events);
    script_end_ = script.end_time;
    dos::SetClockSource([this] { return Now(); });
  }
  ~THeadlessMachine() override { dos::SetClockSource({}); }

  void PollInput(TPoll) override { AdvanceTo(now_ + 1); }
  void Pump() override { AdvanceTo(now_); }

  std::uint16_t WaitForKeystroke() override {
    for (;;) {
      if (std::uint16_t key = Keys().Pop()) return key;
      if (CloseRequested()) return 0;
      PollInput(TPoll::kWaiting);
    }
  }

  void Delay(unsigned ms) override { AdvanceTo(now_ + ms); }
  std::uint64_t Milliseconds() override { return now_; }
  void Tone(unsigned) override {}

  bool EnterGraphics(int, int) override {
    graphics_ = true;
    return true;
  }
  void LeaveGraphics() override { graphics_ = false; }

  // The next frame is shown at the next multiple of 1/60 s.
  void WaitFrame() override {
    std::uint64_t next_frame = now_ * 60 / 1000 + 1;
    AdvanceTo((next_frame * 1000 + 59) / 60);
  }

  void WarpPointer(int, int) override {}

 private:
  // Moves the clock on, applying every event due on the way (each at its
  // own time) and showing the frames that fall due.
  void AdvanceTo(std::uint64_t to) {
    while (next_ < events_.size() && events_[next_].time <= to) {
      const TScriptEvent& event = events_[next_++];
      if (event.time > now_) now_ = event.time;
      Apply(event);
    }
    now_ = to;
    std::uint64_t frame = now_ * 60 / 1000;
    if (frame != frame_shown_) {
      frame_shown_ = frame;
      if (graphics_) graph::display::FramePresented();
    }
    if (next_ == events_.size() && now_ >= script_end_ + kIdleLimitMs) {
      Fail(3, "the input script is used up and the program has waited for input for 600 s");
    }
  }

  void Apply(const TScriptEvent& event) {
    using TKind = TScriptEvent::TKind;
    TPointerModel& pointer = PointerModel();
    switch (event.kind) {
      case TKind::kMove:
        pointer.MoveTo(event.x, event.y);
        break;
      case TKind::kDown:
        BeforePress();
        pointer.Press(event.button);
        break;
      case TKind::kUp:
        pointer.Release(event.button);
        break;
      case TKind::kKey:
        Keys().Push(event.key);
        break;
      case TKind::kShot:
        Shot(event.file);
        break;
      case TKind::kQuit:
        RequestClose();
        break;
    }
  }

  void Shot(const std::string& file) {
    std::string error = SaveScreenshot(file, true);
    if (!error.empty()) Fail(2, "shot " + error);
  }

  dos::TDateTime Now() const {
    std::uint64_t ms = start_ms_ + now_;
    std::int64_t day = start_day_ + static_cast<std::int64_t>(ms / kMsPerDay);
    ms %= kMsPerDay;
    dos::TDateTime t;
    CivilFromDays(day, t.Year, t.Month, t.Day);
    t.DayOfWeek = static_cast<int>((day + 4) % 7);  // 1970-01-01 was a Thursday
    t.Hour = static_cast<int>(ms / 3'600'000);
    t.Minute = static_cast<int>(ms / 60'000 % 60);
    t.Second = static_cast<int>(ms / 1000 % 60);
    t.Hundredths = static_cast<int>(ms / 10 % 100);
    return t;
  }

  std::vector<TScriptEvent> events_;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  std::uint64_t script_end_ = 0;  // the script is used up from here on
  std::uint64_t frame_shown_ = 0;
  std::uint64_t start_ms_ = 0;
  std::int64_t start_day_ = 0;
  bool graphics_ = false;
};

}  // namespace

std::unique_ptr<TMachine> MakeHeadlessMachine(const THeadlessConfig& config) {
  return std::make_unique<THeadlessMachine>(config);
}

}  // namespace host::internal
