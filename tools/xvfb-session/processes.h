// Processes a test or benchmark of the real window starts and ends itself:
// an X server of its own (Xvfb on a free display it picks with -displayfd)
// and a child program with a few environment variables of its own. Both are
// ended by their process id when the object goes. Without a window manager
// on that server, the test plays its part in closing a window.
// Used by the window tests (tests/host, tests/e2e) and the idle benchmark.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xsession {

class TXvfb {
 public:
  TXvfb(int width = 1600, int height = 1200);
  ~TXvfb();
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  bool Running() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Asks a window to close as a window manager does (a WM_DELETE_WINDOW
// message), on the X display named; false when it could not be sent.
bool AskWindowToClose(const std::string& display, unsigned long window);

// The smallest size a window asks a window manager to allow (its
// WM_NORMAL_HINTS); nothing when it asks for none.
std::optional<std::pair<int, int>> WindowMinimumSize(const std::string& display,
                                                     unsigned long window);

class TChild {
 public:
  // `env` entries "NAME=value" replace or extend the test's environment.
  // The child's stderr goes to `stderr_file` when one is named.
  TChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
         const std::string& stderr_file = {});
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  // The exit code, or nothing when it did not end in time (or was killed).
  std::optional<int> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
};

}  // namespace xsession
