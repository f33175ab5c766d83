// The SDL machine's window (sdl_window.h). The picture goes through two
// textures: one texel a pixel, blown up by the whole factor with nearest
// neighbours into a render target, which is then drawn smoothly into the
// picture's rectangle, so that edges stay sharp and no pixel comes out wider
// than its neighbours. Full screen asks the window manager, unless an X
// server has none that can do it: then the window covers the display itself.
#include "platform/host/sdl_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/host/machine.h"

namespace host::internal {
namespace {

constexpr int kBaseWidth = 640, kBaseHeight = 480;  // the monitor's picture at 1x

bool Complain(const char* what) {
  std::fprintf(stderr, "%s: %s: %s\n", ProgramName().c_str(), what, SDL_GetError());
  return false;
}

// With no display SDL falls back on drivers that show nothing; a window
// nobody sees is no window, unless SDL_VIDEODRIVER asked for exactly that.
bool InvisibleDriver() {
  std::string_view driver = SDL_GetCurrentVideoDriver();
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return (driver == "offscreen" || driver == "dummy") && (wanted == nullptr || driver != wanted);
}

// The size of a first window: twice the monitor's picture where the display
// has room for it and the window's frame, else once.
SDL_Point DefaultSize(const SDL_Rect& usable) {
  int scale = usable.w >= 2 * kBaseWidth + 16 && usable.h >= 2 * kBaseHeight + 48 ? 2 : 1;
  return {kBaseWidth * scale, kBaseHeight * scale};
}

#if defined(SDL_VIDEO_DRIVER_X11)
// X errors of the property reads below (a window manager's check window
// that is gone) must not end the program.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The first value of a property of type `type` on `window`, or 0.
unsigned long XProperty(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  unsigned long value = 0;
  Atom property = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actual, &format, &count,
                         &left, &data) == Success &&
      actual == type && format == 32 && count == 1) {
    value = *reinterpret_cast<unsigned long*>(data);
  }
  if (data != nullptr) XFree(data);
  return value;
}

// Whether a window manager runs (its check window names itself) and
// announces that it makes windows full screen.
bool X11ManagerCanFullScreen(Display* display) {
  auto previous = XSetErrorHandler(IgnoreXError);
  Window root = DefaultRootWindow(display);
  Window check = XProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  bool runs =
      check != None && XProperty(display, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
  bool can = false;
  if (runs) {
    Atom wanted = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &actual, &format,
                           &count, &left, &data) == Success &&
        actual == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      can = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    if (data != nullptr) XFree(data);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return can;
}
#endif

}  // namespace

bool TSdlWindow::OpenVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Complain("no window");
  video_up_ = true;
  if (!InvisibleDriver()) return true;
  SDL_SetError("there is no display");
  return Complain("no window");
}

bool TSdlWindow::Open(const std::string& settings_file) {
  settings_file_ = settings_file;
  if (!OpenVideo()) {
    Close();
    return false;
  }
  SDL_Rect usable{0, 0, kBaseWidth, kBaseHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  SDL_Point size = DefaultSize(usable);
  if (auto kept = ReadWindowSettings(settings_file_)) {
    kept_ = *kept;
    size = {std::clamp(kept->width, kBaseWidth, std::max(usable.w, kBaseWidth)),
            std::clamp(kept->height, kBaseHeight, std::max(usable.h, kBaseHeight))};
  }
  window_ = SDL_CreateWindow(ProgramName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.x, size.y, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    Complain("no window");
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kBaseWidth, kBaseHeight);
  SDL_ShowCursor(SDL_DISABLE);
  if (kept_.fullscreen) ToggleFullScreen();
  return true;
}

void TSdlWindow::Close() {
  if (window_ != nullptr) KeepSettings();
  DropTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  fullscreen_ = covering_ = false;
  if (video_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_up_ = false;
}

// Writes the settings file when they changed; a failure is said, once.
void TSdlWindow::KeepSettings() {
  TWindowSettings now{windowed_.w, windowed_.h, fullscreen_};
  if (!fullscreen_) SDL_GetWindowSize(window_, &now.width, &now.height);
  now.width = std::max(now.width, kBaseWidth);
  now.height = std::max(now.height, kBaseHeight);
  if (now == kept_) return;
  std::string error = WriteWindowSettings(settings_file_, now);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: the window's size was not kept: %s\n", ProgramName().c_str(),
                 error.c_str());
  }
  kept_ = now;
}

void TSdlWindow::DropTextures() {
  for (SDL_Texture** t : {&texture_, &scaled_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  texture_size_ = scaled_size_ = {};
}

// ---- Full screen ----

bool TSdlWindow::ManagerCanFullScreen() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    return X11ManagerCanFullScreen(info.info.x11.display);
  }
#endif
  return true;  // elsewhere SDL's full screen is the system's own
}

void TSdlWindow::ToggleFullScreen() {
  bool full = !fullscreen_;
  if (full) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  if (covering_ || (full && !ManagerCanFullScreen())) {
    CoverDisplay(full);
  } else {
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  fullscreen_ = full;
}

// Full screen without a window manager: the window itself is moved over the
// whole display, and back.
void TSdlWindow::CoverDisplay(bool cover) {
  covering_ = cover;
  SDL_SetWindowBordered(window_, cover ? SDL_FALSE : SDL_TRUE);
  if (cover) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) {
      return;
    }
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  } else {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  SDL_RaiseWindow(window_);
}

// ---- The picture ----

// The largest 4:3 rectangle in the renderer's output, centred.
SDL_Rect TSdlWindow::Picture() const {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  int w = out_w, h = out_h;
  if (out_w * 3 >= out_h * 4) {
    w = out_h * 4 / 3;
  } else {
    h = out_w * 3 / 4;
  }
  return {(out_w - w) / 2, (out_h - h) / 2, std::max(w, 1), std::max(h, 1)};
}

bool TSdlWindow::EnsureTexture(SDL_Texture*& texture, SDL_Point& size, int width, int height,
                               int access) {
  if (texture != nullptr && size.x == width && size.y == height) return true;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, width, height);
  size = {width, height};
  if (texture == nullptr) return Complain("no texture");
  return true;
}

void TSdlWindow::Present(const std::vector<std::uint8_t>& pixels, int width, int height,
                         const std::array<std::uint32_t, 16>& colours) {
  if (renderer_ == nullptr || pixels.empty()) return;
  if (!EnsureTexture(texture_, texture_size_, width, height, SDL_TEXTUREACCESS_STREAMING)) return;
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) +
                                                 static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | colours[source[x] & 0x0F];
  }
  SDL_UnlockTexture(texture_);

  SDL_Rect dst = Picture();
  const int kx = std::max(dst.w / width, 1), ky = std::max(dst.h / height, 1);
  SDL_Texture* shown = texture_;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  bool whole = dst.w == kx * width && dst.h == ky * height;
  if (!whole && SDL_RenderTargetSupported(renderer_) &&
      EnsureTexture(scaled_, scaled_size_, kx * width, ky * height, SDL_TEXTUREACCESS_TARGET) &&
      SDL_SetRenderTarget(renderer_, scaled_) == 0) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    shown = scaled_;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, shown, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

// ---- The pointer ----

bool TSdlWindow::ToModePixel(int win_x, int win_y, int width, int height, int& x, int& y) const {
  int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &win_w, &win_h);
  if (win_w <= 0 || win_h <= 0) return false;
  SDL_Rect dst = Picture();
  int px = win_x * out_w / win_w - dst.x;
  int py = win_y * out_h / win_h - dst.y;
  x = px < 0 ? -1 : px * width / dst.w;
  y = py < 0 ? -1 : py * height / dst.h;
  return true;
}

bool TSdlWindow::FromModePixel(int x, int y, int width, int height, int& win_x, int& win_y) const {
  int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &win_w, &win_h);
  if (out_w <= 0 || out_h <= 0 || width <= 0 || height <= 0) return false;
  SDL_Rect dst = Picture();
  int px = dst.x + (x * dst.w + dst.w / 2) / width;
  int py = dst.y + (y * dst.h + dst.h / 2) / height;
  win_x = px * win_w / out_w;
  win_y = py * win_h / out_h;
  return true;
}

bool TSdlWindow::HasPointer() const {
  return window_ != nullptr && SDL_GetMouseFocus() == window_;
}

}  // namespace host::internal
