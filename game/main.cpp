// The game program.
#include "game/core/startup.h"
#include "platform/cmdline/cmdline.h"
#include "platform/dos/dos.h"

namespace {

// Answers the help and version options before the game is started, and otherwise runs the game
// inside the DOS layer, whose result becomes the program's exit code.
constexpr cmdline::TProgramHelp kHelp = {
    "lexikulo",
    "Aufruf: lexikulo [BELIEBIG]\n"
    "        lexikulo --help | --version\n",
    "LEXIKULO, das Kreuzwortspiel mit dem Wörterbuch, für einen bis vier Spieler.\n"
    "Das Spiel liest lexikulo.bit und lexikulo.doc im aktuellen Verzeichnis und\n"
    "schreibt seine Dateien dorthin; der Befehl /usr/games/lexikulo startet es im\n"
    "eigenen Spielverzeichnis des Spielers (~/.local/share/lexikulo).\n"
    "\n"
    "  BELIEBIG    jedes erste Argument zeigt vor dem Spiel die Anleitung\n"
    "  --help      zeigt diese Hilfe\n"
    "  --version   zeigt die Version\n"
    "\n"
    "Umgebung: LEXIKULO_HOME (das Spielverzeichnis), LEXIKULO_VIDEO=sdl|headless,\n"
    "LEXIKULO_NOMOUSE=1. Mehr in \"man lexikulo\".\n"};

}  // namespace

int main(int argc, char** argv) {
  // The test is whether a result is present, not its value, so an exit code of 0 ends the program
  // here too.
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  return dos::RunMain([&] { return lexikulo::Main(argc, argv); });
}
