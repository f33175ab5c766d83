// The window's place between runs: its size (as a window, also while it is
// full screen) and whether it was full screen, kept in a small text file in
// the current directory, beside the program's other files. The file holds
// one line, "WIDTH HEIGHT window" or "WIDTH HEIGHT fullscreen"; a missing,
// damaged or implausible file gives no settings. Used by the SDL window.
#pragma once

#include <optional>
#include <string>

namespace host::internal {

struct TWindowSettings {
  int width = 0, height = 0;  // the size as a window, at least 640 x 480
  bool fullscreen = false;
  bool operator==(const TWindowSettings&) const = default;
};

// "NAME.win" in DOS form, for the program NAME.
std::string WindowSettingsFile(const std::string& program);

std::optional<TWindowSettings> ReadWindowSettings(const std::string& file);

// Replaces the file only once the new one is complete; an empty string, or
// what went wrong.
std::string WriteWindowSettings(const std::string& file, const TWindowSettings& settings);

}  // namespace host::internal
