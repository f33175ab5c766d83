// The SDL machine's window: the picture of the current mode filling the
// window in the 4:3 shape of a monitor (also for the 640 x 350 mode),
// scaled by the largest whole factor that fits with nearest neighbours and
// smoothly for the rest, the bands beside it black; full screen on request,
// also on an X server without a window manager; its size and full-screen
// state kept between runs (window_settings.h); and the mapping between the
// window's coordinates and the mode's pixels. Used by the SDL machine.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/window_settings.h"

namespace host::internal {

class TSdlWindow {
 public:
  TSdlWindow() = default;
  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;
  ~TSdlWindow() { Close(); }

  // Opens the window (with SDL's video) where the settings file left it;
  // false, with a line on stderr, when there is no display to show it on.
  bool Open(const std::string& settings_file);
  // Closes it, keeping its size and state in the settings file.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Shows a picture of colour indices, each through `colours` (0x00RRGGBB).
  void Present(const std::vector<std::uint8_t>& pixels, int width, int height,
               const std::array<std::uint32_t, 16>& colours);

  void ToggleFullScreen();
  // The renderer lost its textures: they are made again at the next present.
  void DropTextures();

  // A point of the window (SDL's window coordinates) as a pixel of a mode of
  // width x height, -1 left of or above the picture; and back, the centre of
  // the pixel. False when the window has no size.
  bool ToModePixel(int win_x, int win_y, int width, int height, int& x, int& y) const;
  bool FromModePixel(int x, int y, int width, int height, int& win_x, int& win_y) const;
  bool HasPointer() const;

 private:
  bool OpenVideo();
  bool ManagerCanFullScreen() const;
  void CoverDisplay(bool cover);
  bool EnsureTexture(SDL_Texture*& texture, SDL_Point& size, int width, int height, int access);
  SDL_Rect Picture() const;
  void KeepSettings();

  std::string settings_file_;
  TWindowSettings kept_{};  // what the settings file holds
  bool video_up_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the picture, one texel a pixel
  SDL_Texture* scaled_ = nullptr;   // the picture at the whole factor
  SDL_Point texture_size_{}, scaled_size_{};
  bool fullscreen_ = false, covering_ = false;
  SDL_Rect windowed_{};  // the place as a window while full screen
};

}  // namespace host::internal
