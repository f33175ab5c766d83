/*
 * Prepares one screen test at a time and reads back what it drew, or runs the built game as a
 * child process. A test in this process calls FreshMachine first, then EnterGraphics, and only
 * then draws and compares PixelAt with EntryColour. A child run shares none of that state;
 * MakeGameDir gives it its data files and RunGame its script and environment.
 */
#include "tests/game/game_fixture.h"

#include <sstream>

#include "game/core/startup.h"
#include "game/core/state.h"
#include "platform/graph/display.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"
#include "tests/support/test_support.h"

namespace lexikulo::testing {
namespace fs = std::filesystem;

void FreshMachine(const std::string& script) {
  host::THeadlessConfig config;
  config.script = script;
  FreshMachine(config);
}

void FreshMachine(const host::THeadlessConfig& config) {
  // The old machine goes before the state is reset, so one test may call this repeatedly, once for
  // each case.
  host::Shutdown();
  ResetAllState();
  InstallGameView();
  host::StartHeadless(config);
  mouse::MouseInit();
}

void EnterGraphics() {
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_TRUE(InitGraphics());
}

fs::path SoundLog() {
  return testsupport::ScratchDir() / "sound.log";
}

int Tones(int hz) {
  std::istringstream log(testsupport::ReadText(SoundLog()));
  int ms = 0, tone = 0, count = 0;
  while (log >> ms >> tone) count += tone == hz;
  return count;
}

std::uint32_t PixelAt(int x, int y) {
  auto rgb = host::CaptureScreen(false).At(x, y);
  return (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
}

std::uint32_t EntryColour(int entry) {
  return graph::display::VisibleColours()[entry];
}

fs::path GameProgram() {
  return testsupport::BinaryDir() / "bin" / "lexikulo";
}

fs::path GameProgramWithTestHooks() {
  return testsupport::BinaryDir() / "tests" / "lexikulo_with_test_hooks";
}

fs::path MakeGameDir(const std::string& name, bool with_dictionary) {
  fs::path dir = testsupport::ScratchDir() / name;
  fs::create_directories(dir);
  fs::path data = testsupport::BinaryDir() / "gamedir";
  // Without an overwrite option copy_file throws if the target exists, so each name serves once
  // per scratch directory.
  if (with_dictionary) fs::copy_file(data / "lexikulo.bit", dir / "lexikulo.bit");
  fs::copy_file(data / "lexikulo.doc", dir / "lexikulo.doc");
  return dir;
}

int RunGame(const fs::path& dir, const std::string& script, const std::string& args,
            const std::string& env, const fs::path& program) {
  testsupport::WriteText(dir / "script.txt", script);
  // The shell splits env and args into words; an assignment in env comes later and so overrides
  // the two before it.
  std::string command = "cd '" + dir.string() + "' && env LEXIKULO_VIDEO=headless " +
                        "LEXIKULO_INPUT=script.txt " + env + " '" + program.string() + "' " + args;
  return testsupport::RunCommand(command, dir / "stdout.txt", dir / "stderr.txt");
}

}  // namespace lexikulo::testing
