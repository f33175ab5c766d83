/*
 * Resets the game's state and graphics settings on every call, but replaces the headless machine
 * only when its count is used up or the script differs.
 */
#include "tests/fuzz/screen.h"

#include "game/core/startup.h"
#include "game/core/state.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"

namespace fuzzsupport {
namespace {
constexpr int kInputsPerMachine = 256;
}  // namespace

void StartScreen(const std::string& script) {
  static std::string running;
  static int inputs = 0;
  lexikulo::ResetAllState();
  lexikulo::InstallGameView();
  if (inputs++ % kInputsPerMachine == 0 || script != running) {
    host::Shutdown();
    host::THeadlessConfig config;
    config.script = script;
    host::StartHeadless(config);
    running = script;
    // Counts this input as the new machine's first, so after a script change too it serves 256
    // inputs before the remainder is 0 again.
    inputs = 1;
    mouse::MouseInit();
    lexikulo::InitGraphics();
  }
  mouse::MouseInit();
  graph::GraphDefaults();
}

}  // namespace fuzzsupport
