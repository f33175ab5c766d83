// The SDL machine: a window for the graphics modes (sdl_window.h), Alt+Enter
// for full screen; the pointer drawn by us with the system's pointer hidden;
// the speaker on SDL audio; in text mode the terminal as the keyboard.
//
// The programs poll in busy loops. A waiting poll that finds nothing new
// since the previous one (no drawing on either page, no wait, no tone, no
// input taken in between) blocks on the window's events until one comes or
// the next frame or the speaker's queue is due, so that waiting for a click
// costs almost no processor time and answers at once; polls in the middle of
// work never block and take in events only every 2 ms. Frames are presented
// at most 60 times a second and only when the picture or the pointer
// changed. The waits of an effect keep their sum: see WaitStart.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/display.h"
#include "platform/graph/graph.h"
#include "platform/host/machine.h"
#include "platform/host/screen.h"
#include "platform/host/sdl_audio.h"
#include "platform/host/sdl_window.h"
#include "platform/host/terminal.h"

namespace host::internal {
namespace {

namespace display = graph::display;

constexpr std::uint64_t kFrameUs = 1'000'000 / 60;
// How late a wait may start after the previous one and still count from its
// end (see WaitStart): room for a slow frame or two.
constexpr std::uint64_t kCatchUpUs = 50'000;
// A resting program is woken by its input; this bound only keeps one that
// waits for time to pass without a wait of its own from standing still.
constexpr std::uint64_t kRestWaitUs = 1'000'000;
constexpr std::uint64_t kSoundFeedUs = 10'000;  // the speaker's queue is fed this often
constexpr std::uint64_t kPumpIntervalUs = 2'000;

class TSdlMachine;
TSdlMachine* g_live = nullptr;  // for the exit procedure, which may outlive a machine

// The keystroke of a key that types no text, 0 for the others.
std::uint16_t KeyOf(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return CharKey(static_cast<unsigned char>(key.sym - SDLK_a + 1));
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    return ExtendedKey(static_cast<unsigned char>(scan::kF1 + (key.sym - SDLK_F1)));
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return CharKey(13);
    case SDLK_ESCAPE:
      return CharKey(27);
    case SDLK_BACKSPACE:
      return CharKey(8);
    case SDLK_TAB:
      return CharKey(9);
    case SDLK_UP:
      return ExtendedKey(scan::kUp);
    case SDLK_DOWN:
      return ExtendedKey(scan::kDown);
    case SDLK_LEFT:
      return ExtendedKey(scan::kLeft);
    case SDLK_RIGHT:
      return ExtendedKey(scan::kRight);
    case SDLK_HOME:
      return ExtendedKey(scan::kHome);
    case SDLK_END:
      return ExtendedKey(scan::kEnd);
    case SDLK_PAGEUP:
      return ExtendedKey(scan::kPageUp);
    case SDLK_PAGEDOWN:
      return ExtendedKey(scan::kPageDown);
    case SDLK_INSERT:
      return ExtendedKey(scan::kInsert);
    case SDLK_DELETE:
      return ExtendedKey(scan::kDelete);
    default:
      return 0;
  }
}

unsigned ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

class TSdlMachine final : public TMachine {
 public:
  TSdlMachine() : start_(std::chrono::steady_clock::now()) { g_live = this; }
  ~TSdlMachine() override {
    CloseAll();
    RestoreTerminal();
    g_live = nullptr;
  }

  // Everything SDL holds; the exit procedure of every program that opened it.
  void CloseAll() {
    window_.Close();
    sound_.Close();
    SDL_Quit();  // harmless when nothing was started
  }

  void PollInput(TPoll kind) override {
    std::uint64_t now = Now();
    if (kind == TPoll::kChecking) {
      if (now - last_service_ >= kPumpIntervalUs) Service(now);
      return;
    }
    if (Resting()) {
      in_step_ = false;  // waiting for input is no step of an effect
      WaitForInput(now + RestWait());
    } else {
      rest_streak_ = 0;
      Service(now);
    }
    rest_ = Signature();
  }

  void Pump() override { Service(Now()); }

  std::uint16_t WaitForKeystroke() override {
    for (;;) {
      if (std::uint16_t key = Keys().Pop()) return key;
      if (CloseRequested()) return 0;
      if (!window_.IsOpen() && terminal_.Ended()) Fail(3, "the keyboard input has ended");
      WaitForInput(Now() + kRestWaitUs);
    }
  }

  // Even Delay(0) services, so that drawing between short waits is shown.
  void Delay(unsigned ms) override {
    ++activity_;
    std::uint64_t deadline = WaitStart(Now()) + std::uint64_t{ms} * 1000;
    do {
      WaitForInput(deadline);
    } while (Now() < deadline);
    EndWait(deadline);
  }

  std::uint64_t Milliseconds() override { return Now() / 1000; }

  void Tone(unsigned hz) override {
    ++activity_;
    sound_.SetTone(hz, Now());
  }

  bool EnterGraphics(int width, int height) override {
    if (!window_.IsOpen()) {
      if (!window_.Open(WindowSettingsFile(ProgramName()))) return false;
      next_present_ = Now();
      dos::AddExitProc([] {
        if (g_live != nullptr) g_live->CloseAll();
      });
    }
    mode_width_ = width;
    mode_height_ = height;
    dirty_ = true;
    return true;
  }

  void LeaveGraphics() override { window_.Close(); }

  // The next step of a fade comes a frame's time after the previous one, on
  // the program's time as its waits keep it; the step is shown then even
  // when no frame was due yet, so that every step is seen, unless the
  // machine is behind that time by a frame already.
  void WaitFrame() override {
    ++activity_;
    if (!window_.IsOpen()) return display::FramePresented();
    std::uint64_t deadline = WaitStart(Now()) + kFrameUs;
    do {
      WaitForInput(deadline);
    } while (Now() < deadline);
    if (Dirty() && Now() - deadline < kFrameUs) Present(Now());
    EndWait(deadline);
  }

  void WarpPointer(int x, int y) override {
    int win_x = 0, win_y = 0;
    if (!window_.HasPointer() ||
        !window_.FromModePixel(x, y, mode_width_, mode_height_, win_x, win_y)) {
      return;
    }
    SDL_WarpMouseInWindow(SDL_GetMouseFocus(), win_x, win_y);
    // Motion from before the move must not take the pointer back.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
  }

 private:
  std::uint64_t Now() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - start_)
                                          .count());
  }

  static std::uint64_t Generation() { return graph::GraphicsActive() ? graph::Generation() : 0; }

  // ---- Waiting ----

  // Where a wait starts counting. One that follows the end of the previous
  // wait soon (a step of an effect) counts from that end, so that the time
  // spent presenting and drawing between the steps does not add up over the
  // effect; a wait while a tone sounds gives the tone its full length.
  std::uint64_t WaitStart(std::uint64_t now) const {
    bool follows = in_step_ && now - waited_until_ < kCatchUpUs;
    return follows && !sound_.Sounding() ? waited_until_ : now;
  }
  void EndWait(std::uint64_t deadline) {
    waited_until_ = deadline;
    in_step_ = true;
  }

  // What changes whenever the program does anything but wait for input:
  // its waits and tones, its drawing (on either page), the pointer, and the
  // input that a poll in the middle of work took in.
  struct TSignature {
    std::uint64_t activity = 0, generation = 0, pointer = 0, inputs = 0;
    bool operator==(const TSignature&) const = default;
  };
  TSignature Signature() const {
    return {activity_, Generation(), PointerModel().version, inputs_};
  }
  // A waiting poll that follows another with nothing in between: the program
  // spins until input comes, and the machine may block until it does.
  bool Resting() const { return Signature() == rest_; }
  // The first resting poll blocks 1 ms at most, each further one in a row
  // twice as long, up to kRestWaitUs: a loop that goes on without a visible
  // step (a colour set to what it was) loses next to no time, while a
  // program that waits for a click soon blocks until it comes.
  std::uint64_t RestWait() {
    std::uint64_t wait = std::uint64_t{1000} << std::min(rest_streak_++, 10);
    return std::min(wait, kRestWaitUs);
  }

  // ---- Frames ----

  bool Dirty() const {
    return dirty_ || Generation() != shown_generation_ || PointerModel().version != shown_pointer_;
  }

  void Present(std::uint64_t now) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = ComposeIndices(true, width, height);
    if (pixels.empty()) return;
    // After the picture is read, which draws what was owed to it.
    const std::uint64_t generation = Generation();
    window_.Present(pixels, width, height, display::VisibleColours());
    shown_generation_ = generation;
    shown_pointer_ = PointerModel().version;
    dirty_ = false;
    // A slow display gets fewer frames: presenting takes at most half the time.
    next_present_ = now + std::max(kFrameUs, 2 * (Now() - now));
    display::FramePresented();
  }

  // ---- Events ----

  // Takes in the input, feeds the speaker and presents when a frame is due.
  void Service(std::uint64_t now) {
    last_service_ = now;
    if (window_.IsOpen()) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) Handle(event);
    } else {
      ReadTerminal(0);
    }
    sound_.Advance(now);
    if (window_.IsOpen() && Dirty() && now >= next_present_) {
      // A frame that falls due as input comes in waits for the program's
      // answer to that input (once), which it would otherwise delay.
      if (new_input_ && !deferred_) {
        deferred_ = true;
      } else {
        Present(now);
        deferred_ = false;
      }
    }
    new_input_ = false;
  }

  // Blocks until input comes or `until`, whichever is first, but no longer
  // than the next due frame or the speaker allow; then services.
  void WaitForInput(std::uint64_t until) {
    std::uint64_t now = Now();
    if (window_.IsOpen() && Dirty()) until = std::min(until, std::max(next_present_, now));
    if (sound_.Busy()) until = std::min(until, now + kSoundFeedUs);
    if (until > now) {
      int ms = static_cast<int>((until - now) / 1000);
      if (ms == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(until - now));
      } else if (window_.IsOpen()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms)) Handle(event);
      } else {
        ReadTerminal(ms);
      }
    }
    Service(Now());
  }

  void ReadTerminal(int wait_ms) {
    std::vector<std::uint16_t> keys;
    terminal_.Read(keys, wait_ms);
    for (std::uint16_t key : keys) Keys().Push(key);
    inputs_ += keys.size();
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        RequestClose();
        break;
      case SDL_WINDOWEVENT:
        dirty_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        window_.DropTextures();
        dirty_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        dirty_ = true;
        break;
      case SDL_MOUSEMOTION:
        PointerAt(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        PointerAt(event.button.x, event.button.y);
        PointerModel().Press(ButtonBit(event.button.button));
        break;
      case SDL_MOUSEBUTTONUP:
        PointerAt(event.button.x, event.button.y);
        PointerModel().Release(ButtonBit(event.button.button));
        break;
      case SDL_KEYDOWN:
        Key(event.key.keysym);
        break;
      case SDL_TEXTINPUT:
        for (char c : cp437::FromUtf8(event.text.text, 0)) {
          if (c != 0) Keys().Push(CharKey(static_cast<unsigned char>(c)));
        }
        break;
      default:
        return;  // nothing the program sees
    }
    ++inputs_;
    new_input_ = true;
  }

  void Key(const SDL_Keysym& key) {
    bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (enter && (key.mod & KMOD_ALT)) {
      window_.ToggleFullScreen();
      dirty_ = true;
      return;
    }
    if (std::uint16_t keystroke = KeyOf(key)) Keys().Push(keystroke);
  }

  void PointerAt(int win_x, int win_y) {
    int x = 0, y = 0;
    if (window_.ToModePixel(win_x, win_y, mode_width_, mode_height_, x, y)) {
      PointerModel().MoveTo(x, y);
    }
  }

  std::chrono::steady_clock::time_point start_;
  TTerminal terminal_;
  TSpeakerSound sound_;
  TSdlWindow window_;
  int mode_width_ = 640, mode_height_ = 480;
  bool dirty_ = true;
  std::uint64_t shown_generation_ = 0, shown_pointer_ = 0;
  std::uint64_t next_present_ = 0, last_service_ = 0;
  std::uint64_t waited_until_ = 0;  // the end of the last wait, on the program's time
  bool in_step_ = false;            // no input was waited for since
  std::uint64_t activity_ = 0, inputs_ = 0;
  bool new_input_ = false, deferred_ = false;  // see Service
  TSignature rest_;
  int rest_streak_ = 0;
};

}  // namespace

std::unique_ptr<TMachine> MakeScreenMachine() {
  return std::make_unique<TSdlMachine>();
}

}  // namespace host::internal
