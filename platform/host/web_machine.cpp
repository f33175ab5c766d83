// The web machine: the page's canvas as the screen, the page's pointer and
// keys as the mouse and the keyboard, Web Audio as the speaker, and the
// browser's event loop as the time the program waits in. Its JavaScript
// half is web_machine.js; the arithmetic is web_arithmetic.cpp.
//
// The program runs on the browser's only thread, so every wait yields to
// the browser (an Asyncify sleep in lexikulo_web_wait) and comes back when
// input arrives or the time is up: a waiting poll that finds nothing new
// since the previous one sleeps up to 50 ms, a poll in the middle of work
// yields at once every 25 ms so that the page keeps drawing and taking
// input while the computer thinks. Frames are drawn at most 60 times a
// second and only when the picture or the pointer changed.
//
// Closing or reloading the page is closing the window (RequestClose). The
// program then runs on at once, without waiting for anything, so that what
// it writes on its way out reaches the browser's storage before the page
// goes; every changed file of the game directory is stored as soon as the
// DOS layer reports it (dos::SetFileChangeHook).
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/graph/display.h"
#include "platform/graph/graph.h"
#include "platform/host/machine.h"
#include "platform/host/screen.h"
#include "platform/host/web_arithmetic.h"

// The JavaScript half (web_machine.js).
extern "C" {
// Copies up to `max` waiting input events into `events`; returns how many.
int lexikulo_web_take_events(void* events, int max);
// Yields to the browser until input arrives or `ms` pass (0: just once).
void lexikulo_web_wait(int ms);
// Shows `width` x `height` canvas pixels, the canvas enlarged `scale` times
// and placed at (left, top) in width_css x height_css CSS pixels.
void lexikulo_web_present(const void* pixels, int width, int height, int scale, double left,
                          double top, double width_css, double height_css);
// Leaves the picture black (text mode).
void lexikulo_web_blank();
void lexikulo_web_tone(int hz);
// Stores the file or directory at `path` in the browser's storage, or
// removes it there when it is gone.
void lexikulo_web_store(const char* path);
}

namespace host::internal {
namespace {

namespace display = graph::display;

constexpr std::uint64_t kFrameUs = 1'000'000 / 60;
constexpr std::uint64_t kIdleWaitUs = 50'000;
constexpr std::uint64_t kYieldIntervalUs = 25'000;
constexpr std::uint64_t kServiceIntervalUs = 2'000;
constexpr std::uint64_t kCloseLimitUs = 1'000'000;

// One input event as web_machine.js writes it (kept in step with it).
struct TWebEvent {
  std::int32_t kind;     // TEventKind
  std::int32_t buttons;  // pointer: the buttons held (bit 0 left, 1 right, 2 middle)
  std::int32_t ctrl, alt;
  double x, y;           // pointer: from the picture's top left; resize: the area's size
  double width, height;  // pointer: the picture's size; resize: the device pixel ratio in width
  char key[32];          // key: KeyboardEvent.key, UTF-8, NUL-terminated
};
static_assert(sizeof(TWebEvent) == 80, "web_machine.js writes events of 80 bytes");
enum TEventKind : std::int32_t { kPointer = 1, kKey = 2, kResize = 3, kClose = 4 };

void StoreChange(const std::string& host_path) {
  lexikulo_web_store(host_path.c_str());
}

class TWebMachine final : public TMachine {
 public:
  TWebMachine() : start_us_(NowUs()) { dos::SetFileChangeHook(&StoreChange); }
  ~TWebMachine() override { dos::SetFileChangeHook(nullptr); }

  void PollInput(TPoll kind) override {
    std::uint64_t now = Now();
    if (kind == TPoll::kChecking) {
      if (now - last_yield_ >= kYieldIntervalUs) return WaitForInput(now);
      if (now - last_service_ >= kServiceIntervalUs) Service(now);
      return;
    }
    bool spinning = activity_ == idle_activity_ && Generation() == idle_generation_;
    if (spinning) {
      WaitForInput(now + kIdleWaitUs);
    } else {
      Service(now);
    }
    idle_activity_ = activity_;
    idle_generation_ = Generation();
  }

  void Pump() override { Service(Now()); }

  std::uint16_t WaitForKeystroke() override {
    for (;;) {
      if (std::uint16_t key = Keys().Pop()) return key;
      if (CloseRequested()) return 0;
      WaitForInput(Now() + kIdleWaitUs);
    }
  }

  void Delay(unsigned ms) override {
    ++activity_;
    std::uint64_t deadline = Now() + std::uint64_t{ms} * 1000;
    do {
      WaitForInput(deadline);
    } while (Now() < deadline && !closing_);
  }

  std::uint64_t Milliseconds() override { return Now() / 1000; }

  void Tone(unsigned hz) override { lexikulo_web_tone(static_cast<int>(hz)); }

  bool EnterGraphics(int width, int height) override {
    mode_width_ = width;
    mode_height_ = height;
    graphics_ = true;
    dirty_ = true;
    return true;
  }

  void LeaveGraphics() override {
    graphics_ = false;
    lexikulo_web_blank();
  }

  void WaitFrame() override {
    ++activity_;
    if (!graphics_) return display::FramePresented();
    while (Now() < next_present_ && !closing_) WaitForInput(next_present_);
    Present(Now());
  }

  // A page cannot move the player's pointer; the drawn one moves alone.
  void WarpPointer(int, int) override {}

 private:
  static std::uint64_t NowUs() { return static_cast<std::uint64_t>(emscripten_get_now() * 1000); }
  std::uint64_t Now() const { return NowUs() - start_us_; }

  static std::uint64_t Generation() { return graph::GraphicsActive() ? graph::Generation() : 0; }

  bool Dirty() const {
    return graphics_ && (dirty_ || Generation() != shown_generation_ ||
                         PointerModel().version != shown_pointer_);
  }

  // Yields until input comes or `until`, but no longer than the next due
  // frame allows; then services. After a close nothing waits any more.
  void WaitForInput(std::uint64_t until) {
    std::uint64_t now = Now();
    if (closing_) {
      if (now - close_us_ > kCloseLimitUs) dos::Halt(0);  // the way out takes too long
      return Service(now);
    }
    if (Dirty()) until = std::min(until, std::max(next_present_, now));
    lexikulo_web_wait(static_cast<int>((std::max(until, now) - now) / 1000));
    last_yield_ = Now();
    Service(last_yield_);
  }

  // Takes in the input and presents when a frame is due.
  void Service(std::uint64_t now) {
    last_service_ = now;
    TWebEvent events[16];
    int count = 0;
    while ((count = lexikulo_web_take_events(events, 16)) > 0) {
      for (int i = 0; i < count; ++i) Handle(events[i]);
    }
    if (Dirty() && now >= next_present_) Present(now);
  }

  void Handle(const TWebEvent& event) {
    switch (event.kind) {
      case kPointer: {
        web::TPixel pixel =
            web::PixelAt(event.x, event.y, event.width, event.height, mode_width_, mode_height_);
        TPointerModel& pointer = PointerModel();
        pointer.MoveTo(pixel.x, pixel.y);
        unsigned now_held = static_cast<unsigned>(event.buttons) & 7u;
        pointer.Press(now_held & ~buttons_held_);
        pointer.Release(buttons_held_ & ~now_held);
        buttons_held_ = now_held;
        break;
      }
      case kKey: {
        std::string_view key(event.key, strnlen(event.key, sizeof event.key));
        if (std::uint16_t keystroke = web::KeystrokeOf(key, event.ctrl != 0, event.alt != 0)) {
          Keys().Push(keystroke);
        }
        break;
      }
      case kResize:
        area_width_ = event.x;
        area_height_ = event.y;
        pixel_ratio_ = event.width;
        dirty_ = true;
        break;
      case kClose:
        if (closing_) break;
        closing_ = true;
        close_us_ = Now();
        RequestClose();
        break;
      default:
        break;
    }
  }

  void Present(std::uint64_t now) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices = ComposeIndices(true, width, height);
    if (indices.empty()) return;
    // After the picture is read, which draws what was owed to it.
    const std::uint64_t generation = Generation();
    web::ToCanvasPixels(indices, web::CanvasColours(display::VisibleColours()), pixels_);
    web::TLayout layout =
        web::LayoutPicture(width, height, area_width_, area_height_, pixel_ratio_);
    lexikulo_web_present(pixels_.data(), width, height, layout.scale, layout.left, layout.top,
                         layout.width, layout.height);
    shown_generation_ = generation;
    shown_pointer_ = PointerModel().version;
    dirty_ = false;
    next_present_ = now + kFrameUs;
    display::FramePresented();
  }

  std::uint64_t start_us_;
  std::vector<std::uint32_t> pixels_;
  int mode_width_ = 640, mode_height_ = 480;
  double area_width_ = 640, area_height_ = 480, pixel_ratio_ = 1;
  unsigned buttons_held_ = 0;
  bool graphics_ = false, dirty_ = true, closing_ = false;
  std::uint64_t close_us_ = 0;
  std::uint64_t shown_generation_ = 0, shown_pointer_ = 0;
  std::uint64_t next_present_ = 0, last_yield_ = 0, last_service_ = 0;
  std::uint64_t activity_ = 0, idle_activity_ = 0, idle_generation_ = 0;
};

}  // namespace

std::unique_ptr<TMachine> MakeScreenMachine() {
  return std::make_unique<TWebMachine>();
}

}  // namespace host::internal
