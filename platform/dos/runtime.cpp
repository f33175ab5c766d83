// Program exit as the programs know it: the exit code, Halt, the exit
// procedures and the run-time error report of an unchecked I/O error. Halt
// and RunTimeError unwind to RunMain by an exception of their own, which is
// derived from nothing, so that no catch of a standard exception swallows it.
//
// The web edition is built without C++ exceptions, whose emulation there
// would cost the computer's move half its speed: there Halt and
// RunTimeError end the program where they are called, after the exit
// procedures, as they do outside RunMain. Nothing is lost by not unwinding:
// the DOS layer has handed every write to the host at once.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kUnwind = false;
#else
constexpr bool kUnwind = true;
#endif

struct HaltSignal {
  int code;
};
struct RunTimeErrorSignal {
  int code;
};

std::vector<std::function<void()>>& ExitProcs() {
  static std::vector<std::function<void()>> procs;
  return procs;
}

int& MainDepth() {
  static int depth = 0;
  return depth;
}

// Last added first; each is taken off the list before it runs, so that one
// which ends the program again cannot run twice or loop. Meanwhile Halt and
// RunTimeError unwind to here, wherever the exit began.
void RunExitProcs() {
  auto& procs = ExitProcs();
  ++MainDepth();
  while (!procs.empty()) {
    std::function<void()> proc = std::move(procs.back());
    procs.pop_back();
    try {
      if (proc) proc();
    } catch (...) {  // the remaining procedures must still restore what they own
    }
  }
  --MainDepth();
}

// A plain write: the console layer may already be shut down, or never up.
void PrintRunTimeError(int code) {
  std::fflush(stdout);
  std::string text = "Runtime error " + std::to_string(code) + "\n";
  std::size_t at = 0;
  while (at < text.size()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data() + at, text.size() - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
}

}  // namespace

int RunMain(const std::function<int()>& program_main) {
  int code = 0;
  bool report = false;
  ++MainDepth();
  try {
    code = program_main();
  } catch (const HaltSignal& halt) {
    code = halt.code;
  } catch (const RunTimeErrorSignal& error) {
    code = error.code;
    report = true;
  } catch (...) {
    --MainDepth();
    RunExitProcs();
    throw;
  }
  --MainDepth();
  RunExitProcs();
  if (report) PrintRunTimeError(code);
  return code;
}

// Outside RunMain there is nothing to unwind to: end the process here, the
// same way RunMain would have.
void Halt(int exit_code) {
  if (kUnwind && MainDepth() > 0) throw HaltSignal{exit_code};
  RunExitProcs();
  std::exit(exit_code);
}

void RunTimeError(int code) {
  if (kUnwind && MainDepth() > 0) throw RunTimeErrorSignal{code};
  RunExitProcs();
  PrintRunTimeError(code);
  std::exit(code);
}

void Check(int code) {
  if (code != kOk) RunTimeError(code);
}

void AddExitProc(std::function<void()> proc) {
  ExitProcs().push_back(std::move(proc));
}

}  // namespace dos
