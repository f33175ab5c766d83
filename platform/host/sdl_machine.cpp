// The SDL machine: a resizable window for the graphics modes, the picture
// scaled by whole multiples where the window allows it, nearest-neighbour
// and letterboxed in the 4:3 shape of a monitor (also for the 640 x 350
// mode), Alt+Enter for full screen; the pointer drawn by us with the
// system's pointer hidden; the speaker on SDL audio; in text mode the
// terminal as the keyboard.
//
// The programs poll in busy loops. A waiting poll that finds nothing new
// since the previous one (no drawing, no wait in between) sleeps until an
// event comes or 10 ms pass, so that waiting for a click costs almost no
// processor time; polls in the middle of work never sleep and take in events
// only every 2 ms. Frames are presented at most 60 times a second and only
// when the picture or the pointer changed.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/display.h"
#include "platform/host/machine.h"
#include "platform/host/screen.h"
#include "platform/host/sdl_audio.h"
#include "platform/host/terminal.h"

namespace host::internal {
namespace {

namespace display = graph::display;

constexpr std::uint64_t kFrameUs = 1'000'000 / 60;
constexpr std::uint64_t kIdleWaitUs = 10'000;
constexpr std::uint64_t kPumpIntervalUs = 2'000;
constexpr int kBaseWidth = 640, kBaseHeight = 480;  // the monitor's picture at 1x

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
    CloseWindow();
    sound_.Close();
    SDL_Quit();  // harmless when nothing was started
  }

  void PollInput(TPoll kind) override {
    std::uint64_t now = Now();
    if (kind == TPoll::kChecking) {
      if (now - last_service_ >= kPumpIntervalUs) Service(now);
      return;
    }
    bool spinning = activity_ == idle_activity_ && (!window_ || Generation() == idle_generation_);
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
      if (!window_ && terminal_.Ended()) Fail(3, "the keyboard input has ended");
      WaitForInput(Now() + kIdleWaitUs);
    }
  }

  // Even Delay(0) services, so that drawing between short waits is shown.
  void Delay(unsigned ms) override {
    ++activity_;
    std::uint64_t deadline = Now() + std::uint64_t{ms} * 1000;
    do {
      WaitForInput(deadline);
    } while (Now() < deadline);
  }

  std::uint64_t Milliseconds() override { return Now() / 1000; }

  void Tone(unsigned hz) override { sound_.SetTone(hz, Now()); }

  bool EnterGraphics(int width, int height) override {
    if (!window_ && !OpenWindow()) return false;
    mode_width_ = width;
    mode_height_ = height;
    dirty_ = true;
    return true;
  }

  void LeaveGraphics() override { CloseWindow(); }

  void WaitFrame() override {
    ++activity_;
    if (!window_) return display::FramePresented();
    while (Now() < next_present_) WaitForInput(next_present_);
    Present(Now());
  }

  void WarpPointer(int x, int y) override {
    if (!window_ || SDL_GetMouseFocus() != window_ || mode_width_ <= 0) return;
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    SDL_GetWindowSize(window_, &win_w, &win_h);
    if (out_w <= 0 || out_h <= 0) return;
    SDL_Rect dst = PictureRect(out_w, out_h);
    int px = dst.x + (x * dst.w + dst.w / 2) / mode_width_;
    int py = dst.y + (y * dst.h + dst.h / 2) / mode_height_;
    SDL_WarpMouseInWindow(window_, px * win_w / out_w, py * win_h / out_h);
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

  static std::uint64_t Generation() {
    return display::GraphicsActive() ? display::Generation() : 0;
  }

  // ---- Window ----

  bool OpenWindow() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Complain("no window");
    video_up_ = true;
    if (InvisibleDriver()) {
      SDL_SetError("there is no display");
      Complain("no window");
      CloseWindow();
      return false;
    }
    int scale = 1;
    SDL_Rect usable{};
    // Room for the window's frame too.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kBaseWidth + 16 &&
        usable.h >= 2 * kBaseHeight + 48) {
      scale = 2;
    }
    window_ =
        SDL_CreateWindow(ProgramName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kBaseWidth * scale, kBaseHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
      Complain("no window");
      CloseWindow();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kBaseWidth / 2, kBaseHeight / 2);
    SDL_ShowCursor(SDL_DISABLE);
    next_present_ = Now();
    dos::AddExitProc([] {
      if (g_live != nullptr) g_live->CloseAll();
    });
    return true;
  }

  // With no display SDL falls back on drivers that show nothing; a window
  // nobody sees is no window, unless SDL_VIDEODRIVER asked for exactly that.
  static bool InvisibleDriver() {
    std::string_view driver = SDL_GetCurrentVideoDriver();
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return (driver == "offscreen" || driver == "dummy") && (wanted == nullptr || driver != wanted);
  }

  void CloseWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    texture_width_ = texture_height_ = 0;
    if (video_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_up_ = false;
  }

  bool Complain(const char* what) {
    std::fprintf(stderr, "%s: %s: %s\n", ProgramName().c_str(), what, SDL_GetError());
    return false;
  }

  void ToggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
  }

  // The picture's place in the renderer's output: the largest whole multiple
  // of the monitor's 640 x 480 that fits, or the largest 4:3 rectangle when
  // not even one fits; centred, the rest black.
  static SDL_Rect PictureRect(int out_w, int out_h) {
    int k = std::min(out_w / kBaseWidth, out_h / kBaseHeight);
    int w = k * kBaseWidth, h = k * kBaseHeight;
    if (k == 0) {
      w = std::min(out_w, out_h * 4 / 3);
      h = w * 3 / 4;
    }
    return {(out_w - w) / 2, (out_h - h) / 2, std::max(w, 1), std::max(h, 1)};
  }

  // ---- Frames ----

  bool Dirty() const {
    return dirty_ || Generation() != shown_generation_ || PointerModel().version != shown_pointer_;
  }

  void Present(std::uint64_t now) {
    int width = 0, height = 0;
    std::uint64_t generation = Generation();
    std::vector<std::uint8_t> pixels = ComposeIndices(true, width, height);
    if (pixels.empty() || !UpdateTexture(pixels, width, height)) return;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    SDL_Rect dst = PictureRect(out_w, out_h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    shown_generation_ = generation;
    shown_pointer_ = PointerModel().version;
    dirty_ = false;
    next_present_ = now + kFrameUs;
    display::FramePresented();
  }

  bool UpdateTexture(const std::vector<std::uint8_t>& pixels, int width, int height) {
    if (texture_ == nullptr || texture_width_ != width || texture_height_ != height) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      texture_width_ = width;
      texture_height_ = height;
      if (texture_ == nullptr) return Complain("no texture");
    }
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return false;
    std::array<std::uint32_t, 16> colours = display::VisibleColours();
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | colours[source[x] & 0x0F];
    }
    SDL_UnlockTexture(texture_);
    return true;
  }

  // ---- Events and waiting ----

  // Takes in the input, feeds the speaker and presents when a frame is due.
  void Service(std::uint64_t now) {
    last_service_ = now;
    if (window_) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) Handle(event);
    } else {
      ReadTerminal(0);
    }
    sound_.Advance(now);
    if (window_ && Dirty() && now >= next_present_) Present(now);
  }

  // Sleeps until input comes or `until`, whichever is first, but no longer
  // than the next due frame or the speaker allow; then services.
  void WaitForInput(std::uint64_t until) {
    std::uint64_t now = Now();
    if (window_ && Dirty()) until = std::min(until, std::max(next_present_, now));
    if (sound_.Busy()) until = std::min(until, now + kIdleWaitUs);
    if (until > now) {
      int ms = static_cast<int>((until - now) / 1000);
      if (ms == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(until - now));
      } else if (window_) {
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
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        dos::Halt(0);
      case SDL_WINDOWEVENT:
        dirty_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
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
        break;
    }
  }

  void Key(const SDL_Keysym& key) {
    bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    if (enter && (key.mod & KMOD_ALT)) return ToggleFullScreen();
    if (std::uint16_t keystroke = KeyOf(key)) Keys().Push(keystroke);
  }

  // A window position (in window coordinates) as a pixel of the mode.
  void PointerAt(int win_x, int win_y) {
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    SDL_GetWindowSize(window_, &win_w, &win_h);
    if (win_w <= 0 || win_h <= 0) return;
    SDL_Rect dst = PictureRect(out_w, out_h);
    int px = win_x * out_w / win_w - dst.x;
    int py = win_y * out_h / win_h - dst.y;
    PointerModel().MoveTo(px < 0 ? -1 : px * mode_width_ / dst.w,
                          py < 0 ? -1 : py * mode_height_ / dst.h);
  }

  std::chrono::steady_clock::time_point start_;
  TTerminal terminal_;
  TSpeakerSound sound_;
  bool video_up_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  int mode_width_ = kBaseWidth, mode_height_ = kBaseHeight;
  bool dirty_ = true;
  std::uint64_t shown_generation_ = 0, shown_pointer_ = 0;
  std::uint64_t next_present_ = 0, last_service_ = 0;
  std::uint64_t activity_ = 0, idle_activity_ = 0, idle_generation_ = 0;
};

}  // namespace

std::unique_ptr<TMachine> MakeSdlMachine() {
  return std::make_unique<TSdlMachine>();
}

}  // namespace host::internal
