// Xvfb and child programs for the tests of the real window (processes.h).
#include "tools/xvfb-session/processes.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

// Starts programs by fork and exec and ends them by process id. The X server reports its display
// number through a pipe, and the constructor blocks until that number, an end of file or a timeout
// arrives. A child gets a merged environment and can be waited for repeatedly. Both destructors go
// through Stop, which does nothing once the id is -1. The window functions each open and close
// their own X connection.
extern char** environ;

namespace xsession {
namespace {

// The child's standard streams: no terminal on stdin, nothing on the test's
// output; stderr into `stderr_file` when one is named.
void QuietStreams(const std::string& stderr_file = {}) {
  int null = open("/dev/null", O_RDWR);
  if (null < 0) return;
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  // If a standard stream was closed beforehand, null may itself be 0, 1 or 2 and must stay open.
  if (null > STDERR_FILENO) close(null);
  if (stderr_file.empty()) return;
  int err = open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err < 0) return;
  dup2(err, STDERR_FILENO);
  close(err);
}

// Names are compared whole, up to "=": an override "A=1" drops an inherited "A=0" but keeps
// "AB=0".
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& o : overrides) replaced |= o.substr(0, o.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// The pointers refer into the strings, which must outlive them unchanged; exec needs the closing
// null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Gives SIGTERM 100 tries of 20 ms, about two seconds, before SIGKILL. The guard matters because
// kill with 0 or -1 would signal whole groups of processes.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

TXvfb::TXvfb(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    QuietStreams();
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, a server that dies early ends the read loop by end of
  // file.
  close(fds[1]);
  std::string number;
  struct pollfd in = {fds[0], POLLIN, 0};
  char c = 0;
  // The 20 seconds apply to each byte, not to the whole number. "99\n" gives display ":99".
  while (pid_ > 0 && poll(&in, 1, 20'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

TXvfb::~TXvfb() {
  Stop(pid_);
}

bool AskWindowToClose(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window.
  bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XCloseDisplay(x);
  return sent;
}

std::optional<std::pair<int, int>> WindowMinimumSize(const std::string& display,
                                                     unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return std::nullopt;
  XSizeHints hints{};
  long supplied = 0;
  std::optional<std::pair<int, int>> size;
  if (XGetWMNormalHints(x, window, &hints, &supplied) != 0 && (hints.flags & PMinSize) != 0) {
    size = {hints.min_width, hints.min_height};
  }
  XCloseDisplay(x);
  return size;
}

TChild::TChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& stderr_file) {
  // Built before the fork, so the child only has to pass the pointers on. execve does not search
  // PATH, so argv[0] must be a path.
  std::vector<std::string> args = argv, environment = Environment(env);
  std::vector<char*> arg_pointers = Pointers(args), env_pointers = Pointers(environment);
  pid_ = fork();
  if (pid_ == 0) {
    QuietStreams(stderr_file);
    execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
    _exit(127);
  }
}

TChild::~TChild() {
  Stop(pid_);
}

std::optional<int> TChild::Wait(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The id is reaped and may be reused, so Stop must not signal it; later calls return
      // nothing. After a timeout it stays, and Wait can be called again.
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

}  // namespace xsession
