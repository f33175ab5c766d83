// Shared pieces of the game's screen tests: a fresh headless machine and
// state for every test, colours of the captured screen, and running the
// built game program as a child process.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/host/host.h"
#include "tests/support/files_fixture.h"

namespace lexikulo::testing {

// Resets the game's state and starts a headless machine with `script`
// (graphics not yet on).
void FreshMachine(const std::string& script = "");
void FreshMachine(const host::THeadlessConfig& config);  // with a sound log, a hook

// Registers the driver and fonts and switches to graphics, as start-up does.
void EnterGraphics();

// The sound log that a test may give its machine ("sound.log" in the
// scratch directory), and how often a tone of `hz` was started in it.
std::filesystem::path SoundLog();
int Tones(int hz);

// The colour of a screen pixel as the display shows it, 0xRRGGBB.
std::uint32_t PixelAt(int x, int y);

// The display colour of a palette entry as the screen shows it now.
std::uint32_t EntryColour(int entry);

// The game program of this build, the tests' build of it that takes
// DOS_FAULTS, and a game directory for a child run: a fresh directory with
// lexikulo.bit and lexikulo.doc copied in.
std::filesystem::path GameProgram();
std::filesystem::path GameProgramWithTestHooks();
std::filesystem::path MakeGameDir(const std::string& name, bool with_dictionary = true);

// Runs `program` headlessly in `dir` with `script`; returns the exit code
// and leaves stdout and stderr in dir/stdout.txt and dir/stderr.txt.
int RunGame(const std::filesystem::path& dir, const std::string& script,
            const std::string& args = "", const std::string& env = "",
            const std::filesystem::path& program = GameProgram());

}  // namespace lexikulo::testing
