// The benchmarks' game screen (game_screen.h).
#include "bench/computer/game_screen.h"

#include "game/core/startup.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse.h"

namespace lexikulo::bench {

void ShowGameScreen() {
  host::THeadlessConfig config;
  // No input ever comes; the script only keeps the machine from taking the
  // idleness for a stuck program (each wait is 11 days of virtual time).
  config.script = "wait 1000000000\nwait 1000000000\nwait 1000000000\n";
  config.script_name = "computer_bench";
  host::StartHeadless(config);
  mouse::MouseInit();
  InitGraphics();
  InstallGameView();
}

}  // namespace lexikulo::bench
