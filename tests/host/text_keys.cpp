// A test program of text mode: reads keystrokes with the BIOS keyboard calls
// on the SDL machine (the terminal, or whatever is piped into stdin) and
// writes each character code to the file named by its argument, one a line,
// after a first line "ready" once the keyboard is open. Ends after "q".
#include <fstream>

#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "platform/keyboard/keyboard.h"

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  return dos::RunMain([&] {
    host::Start();
    std::ofstream out(argv[1]);
    keyboard::KeyPressed();
    out << "ready" << std::endl;
    for (;;) {
      unsigned char key = keyboard::ReadKey();
      out << static_cast<int>(key) << std::endl;
      if (key == 'q') return 0;
    }
  });
}
