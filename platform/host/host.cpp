// The facade of host.h: which machine runs, the state that outlives a
// backend (keyboard buffer, pointer, sound log), the reset hooks of the
// layers and the display hooks that lead to the running machine.
#include "platform/host/host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/graph/display.h"
#include "platform/graph/graph.h"
#include "platform/host/machine.h"

namespace host {
namespace internal {

// One slot stays empty so that a full ring differs from an empty one: n slots hold n - 1
// keystrokes. On a full ring the new keystroke is dropped and the waiting ones stay.
bool TKeyBuffer::Push(std::uint16_t keystroke) {
  int next = (tail_ + 1) % static_cast<int>(ring_.size());
  if (next == head_) return false;
  ring_[static_cast<std::size_t>(tail_)] = keystroke;
  tail_ = next;
  return true;
}

std::uint16_t TKeyBuffer::Pop() {
  if (Empty()) return 0;
  std::uint16_t keystroke = ring_[static_cast<std::size_t>(head_)];
  head_ = (head_ + 1) % static_cast<int>(ring_.size());
  return keystroke;
}

TKeyBuffer& Keys() {
  static TKeyBuffer keys;
  return keys;
}

namespace {
// The upper bound is tested first, so with lo above hi a value over hi still gives hi.
int Confine(int v, int lo, int hi) {
  return v > hi ? hi : v < lo ? lo : v;
}
}  // namespace

// The screen limit is applied after the range, so a range wider than the mode cannot take the
// pointer off it: x 500 in a range up to 639 becomes 319 in a 320-pixel mode.
void TPointerModel::MoveTo(int new_x, int new_y) {
  new_x = Confine(Confine(new_x, range_x1, range_x2), 0, mode_width - 1);
  new_y = Confine(Confine(new_y, range_y1, range_y2), 0, mode_height - 1);
  if (new_x == x && new_y == y) return;
  x = new_x;
  y = new_y;
  if (visible) ++version;
}

void TPointerModel::SetMode(int width, int height) {
  // A size of at least 1 keeps the limit mode_width - 1 from going negative.
  mode_width = width > 0 ? width : 1;
  mode_height = height > 0 ? height : 1;
  MoveTo(x, y);
  ++version;
}

void TPointerModel::Press(unsigned bits) {
  buttons |= bits;
  unseen_presses |= bits;
  // A new press cancels a release still held back, or the next read would drop a button that is
  // down again.
  held_releases &= ~bits;
}

void TPointerModel::Release(unsigned bits) {
  // A release waits only for buttons whose press no read has seen. Press(1) then Release(1) leaves
  // buttons at 1 and held_releases at 1; ReadButtons returns 1 and clears the bit, and the read
  // after it returns 0.
  unsigned held = bits & unseen_presses;
  held_releases |= held;
  buttons &= ~(bits & ~held);
}

unsigned TPointerModel::ReadButtons() {
  unsigned seen = buttons;
  buttons &= ~held_releases;
  held_releases = unseen_presses = 0;
  return seen;
}

TPointerModel& PointerModel() {
  static TPointerModel pointer;
  return pointer;
}

std::string ProgramName() {
  return program_invocation_short_name;
}

void Fail(int exit_code, std::string_view message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %.*s\n", ProgramName().c_str(), static_cast<int>(message.size()),
               message.data());
  dos::Halt(exit_code);
}

}  // namespace internal

namespace {

using internal::TMachine;

// Outlives the machines. Shutdown resets it field by field, so a new field needs its reset there
// too.
struct TRunning {
  std::unique_ptr<TMachine> machine;
  bool mouse_attached = true;
  bool close_requested = false;
  std::FILE* sound_log = nullptr;
};

TRunning& Running() {
  static TRunning running;
  return running;
}

// A local static exists from the first call on, so layers can register from static initialisers
// whatever order the source files are initialised in.
std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

// The running record with a machine brought up; the mouse driver asks for
// it at every request, so it is looked up once.
TRunning& Started() {
  TRunning& running = Running();
  if (!running.machine) Start();
  return running;
}

// The reference holds only until Shutdown destroys the machine, so callers fetch it anew for each
// operation.
TMachine& Machine() {
  return *Started().machine;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void OpenSoundLog(const std::string& path) {
  if (path.empty()) return;
  Running().sound_log = std::fopen(path.c_str(), "a");
  if (Running().sound_log == nullptr) {
    internal::Fail(2, "cannot open the sound log " + path + ": " + std::strerror(errno));
  }
}

// The display hooks are set at every start: they lead to whichever machine
// runs, starting one when none does.
void InstallDisplayBackend() {
  graph::display::SetBackend({
      .EnterGraphics =
          [](int width, int height) {
            bool entered = Machine().EnterGraphics(width, height);
            // Only a mode that was really entered changes the pointer's limits; a refused one
            // leaves them as they were.
            if (entered) internal::PointerModel().SetMode(width, height);
            return entered;
          },
      .LeaveGraphics = [] { Machine().LeaveGraphics(); },
      .WaitFrame = [] { Machine().WaitFrame(); },
  });
}

// The headless machine's configuration as the environment gives it (the
// script read from LEXIKULO_INPUT); a script that cannot be read ends the
// program (exit code 2).
THeadlessConfig HeadlessConfigFromEnvironment() {
  THeadlessConfig config;
  std::string input = Env("LEXIKULO_INPUT");
  if (!input.empty()) {
    std::ifstream file(input, std::ios::binary);
    if (!file.is_open()) internal::Fail(2, "cannot read the input script " + input);
    std::ostringstream text;
    text << file.rdbuf();
    config.script = text.str();
    config.script_name = input;
  }
  // An unset or empty variable leaves the default of THeadlessConfig standing.
  if (!Env("LEXIKULO_CLOCK").empty()) config.clock = Env("LEXIKULO_CLOCK");
  if (!Env("LEXIKULO_DATE").empty()) config.date = Env("LEXIKULO_DATE");
  config.mouse = Env("LEXIKULO_NOMOUSE") != "1";
  config.sound_log = Env("LEXIKULO_SOUND_LOG");
  return config;
}

// Brings a machine up on power-on state (no machine ran, or Shutdown reset
// everything).
void Launch(std::unique_ptr<TMachine> machine, bool mouse, const std::string& sound_log) {
  // The machine is recorded before the hooks go in, because they reach it through Machine(), which
  // would start another if none were there.
  Running().machine = std::move(machine);
  Running().mouse_attached = mouse;
  InstallDisplayBackend();
  OpenSoundLog(sound_log);
}

}  // namespace

void internal::RequestClose() {
  Running().close_requested = true;
}

bool CloseRequested() {
  return Running().close_requested;
}

void Start() {
  if (Running().machine) return;
  std::string video = Env("LEXIKULO_VIDEO");
  if (video == "headless") {
    THeadlessConfig config = HeadlessConfigFromEnvironment();
    return Launch(internal::MakeHeadlessMachine(config), config.mouse, config.sound_log);
  }
  if (!video.empty() && video != "sdl") {
    internal::Fail(2, "LEXIKULO_VIDEO is \"" + video + "\"; it may be sdl or headless");
  }
  Launch(internal::MakeScreenMachine(), Env("LEXIKULO_NOMOUSE") != "1", Env("LEXIKULO_SOUND_LOG"));
}

void StartHeadless(const THeadlessConfig& config) {
  // The old machine must be gone before the new one is built: the headless constructor sets the
  // DOS clock source and its destructor clears it, so the other order would leave the new machine
  // without its clock.
  Shutdown();
  Launch(internal::MakeHeadlessMachine(config), config.mouse, config.sound_log);
}

void Shutdown() {
  TRunning& running = Running();
  // The display goes down with the machine that shows it.
  if (running.machine && graph::GraphicsActive()) graph::CloseGraph();
  running.machine.reset();
  if (running.sound_log != nullptr) std::fclose(running.sound_log);
  running.sound_log = nullptr;
  running.mouse_attached = true;
  running.close_requested = false;
  internal::PointerModel() = {};
  internal::Keys().Clear();
  internal::ClearTestHooks();
  // The hooks stay registered and run at every shutdown. The machine is already gone here, so a
  // hook that used a machine operation would start a new one.
  for (void (*hook)() : ResetHooks()) hook();
}

bool AddResetHook(void (*hook)()) {
  ResetHooks().push_back(hook);
  // The result only gives a static initialiser a value to store.
  return true;
}

void PollInput(TPoll kind) {
  Machine().PollInput(kind);
}

bool MouseAttached() {
  return Started().mouse_attached;
}

TPointerState Pointer() {
  // Called only to start a machine if none runs; no input is taken in here. Reading the buttons
  // uses up the held releases.
  Machine();
  internal::TPointerModel& p = internal::PointerModel();
  return {p.x, p.y, p.ReadButtons()};
}

void SetPointerPosition(int x, int y) {
  internal::TPointerModel& p = internal::PointerModel();
  p.MoveTo(x, y);
  // The host's pointer gets the confined position, not the one asked for.
  Machine().WarpPointer(p.x, p.y);
}

void SetPointerRange(int x1, int y1, int x2, int y2) {
  internal::TPointerModel& p = internal::PointerModel();
  p.range_x1 = x1;
  p.range_y1 = y1;
  p.range_x2 = x2;
  p.range_y2 = y2;
  // Moving the pointer to its own place pulls it into the new range: x 300 becomes 199 when x2 is
  // 199.
  p.MoveTo(p.x, p.y);
}

void SetPointerShape(const TPointerShape& shape) {
  internal::TPointerModel& p = internal::PointerModel();
  p.shape = shape;
  ++p.version;
}

void SetPointerVisible(bool visible) {
  internal::TPointerModel& p = internal::PointerModel();
  if (p.visible == visible) return;
  p.visible = visible;
  ++p.version;
}

bool PointerShownOver(int x1, int y1, int x2, int y2) {
  const internal::TPointerModel& p = internal::PointerModel();
  // The hot spot lies on the pointer position, so x 100 with hot_x 8 covers columns 92 to 107. The
  // whole square counts, whatever the masks leave transparent.
  const int left = p.x - p.shape.hot_x, top = p.y - p.shape.hot_y;
  return p.visible && left <= x2 && left + 15 >= x1 && top <= y2 && top + 15 >= y1;
}

bool KeystrokeWaiting() {
  // Looks at the buffer without polling, so a loop on this alone would not see new input; it has
  // to call PollInput as well.
  return !internal::Keys().Empty();
}

std::uint16_t TakeKeystroke() {
  return internal::Keys().Pop();
}

std::uint16_t WaitForKeystroke() {
  return Machine().WaitForKeystroke();
}

void DiscardKeystrokes() {
  // Events already due go into the buffer first, so that the clearing catches them too.
  Machine().Pump();
  internal::Keys().Clear();
}

void Tone(unsigned hz) {
  // Fetched before the log is looked up, since starting the machine is what opens the log.
  TMachine& machine = Machine();
  if (std::FILE* log = Running().sound_log) {
    std::fprintf(log, "%llu %u\n", static_cast<unsigned long long>(machine.Milliseconds()), hz);
    std::fflush(log);
  }
  machine.Tone(hz);
}

void Delay(unsigned ms) {
  Machine().Delay(ms);
}

std::uint64_t Milliseconds() {
  return Machine().Milliseconds();
}

int RunHeadless(const THeadlessConfig& config, const std::function<int()>& program_main) {
  return dos::RunMain([&] {
    // Started inside RunMain so that a script that does not parse ends as an exit code.
    StartHeadless(config);
    return program_main();
  });
}

int RunHeadless(const std::string& script, const std::function<int()>& program_main) {
  THeadlessConfig config;
  config.script = script;
  return RunHeadless(config, program_main);
}

}  // namespace host
