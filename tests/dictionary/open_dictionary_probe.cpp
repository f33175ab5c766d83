// A program that opens the dictionary as the game's start-up does and, when
// that worked, looks two words up; the tests run it in a directory with or
// without lexikulo.bit.
#include <string>

#include "game/dictionary/dictionary.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

int main() {
  return dos::RunMain([] {
    lexikulo::OpenDictionary();
    console::WriteLn(std::string("opened: EN ") + (lexikulo::IsWord("EN") ? "1" : "0") + ", E " +
                     (lexikulo::IsWord("E") ? "1" : "0"));
    lexikulo::CloseDictionary();
    return 0;
  });
}
