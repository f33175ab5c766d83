// The game program.
#include "game/core/startup.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
  return dos::RunMain([&] { return lexikulo::Main(argc, argv); });
}
