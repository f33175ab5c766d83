// The installer: reads SETUP.INF beside itself and leads through the
// installation in text-mode windows. SETUP_SCREEN=headless runs it without a
// terminal, its keys from the script that SETUP_INPUT names (for tests).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/cmdline/cmdline.h"
#include "platform/dos/dos.h"
#include "platform/tv/screen.h"
#include "setup/setup_app.h"

namespace {

constexpr cmdline::TProgramHelp kHelp = {
    "setup",
    "Aufruf: setup\n"
    "        setup --help | --version\n",
    "Installiert das Spiel von seinen Disketten: liest SETUP.INF neben dem Programm,\n"
    "fragt nach dem Zielverzeichnis, prüft den freien Platz, kopiert und entpackt\n"
    "die Dateien Diskette für Diskette, bearbeitet INI- und Textdateien und schreibt\n"
    "SETUP.LOG. Läuft in Fenstern im Terminal.\n"
    "\n"
    "Umgebung: DOS_DRIVES ordnet Laufwerke Verzeichnissen zu, etwa\n"
    "DOS_DRIVES=\"A=/pfad/disk1;B=/pfad/disk2\" (ohne sie ist das Verzeichnis des\n"
    "Programms Laufwerk A:); SETUP_SCREEN=headless mit SETUP_INPUT=DATEI läuft ohne\n"
    "Terminal, die Tasten aus dem Skript (für Tests).\n"};

std::unique_ptr<tv::TBackend> OpenScreen() {
  const char* screen = std::getenv("SETUP_SCREEN");
  if (screen != nullptr && std::strcmp(screen, "headless") == 0) {
    const char* script = std::getenv("SETUP_INPUT");
    auto backend = tv::OpenHeadless(script != nullptr ? script : "");
    if (backend == nullptr) {
      std::fprintf(stderr, "setup: SETUP_INPUT nennt kein lesbares Eingabeskript.\n");
      dos::Halt(2);
    }
    return backend;
  }
  auto backend = tv::OpenTerminal();
  if (backend == nullptr) {
    std::fprintf(stderr, "setup: braucht ein Terminal (oder SETUP_SCREEN=headless).\n");
    dos::Halt(2);
  }
  return backend;
}

// Without DOS_DRIVES the directory the installer lies in is drive A:, as a
// diskette would be, so that its media work from a path of any length.
void MapOwnDirectory() {
  if (std::getenv("DOS_DRIVES") != nullptr) return;
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) dos::MapDrive(0, self.parent_path().string());
}

int SetupMain() {
  // Ended by a signal mid-copy, no temporary file may stay behind.
  tv::CatchEndingSignals(dos::RemoveTemporaries);
  MapOwnDirectory();
  std::optional<std::string> installed;
  {
    setup::TSetupApp app(OpenScreen(), dos::ProgramPath());
    app.Run();
    if (app.Completed) installed = dos::ToHostPath(app.TargetDir);
  }
  // The shell that started us stays where it was: say where the files are.
  if (installed) std::printf("Die Dateien wurden nach %s installiert.\n", installed->c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  return dos::RunMain(SetupMain);
}
