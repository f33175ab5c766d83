// dostext IN OUT: turns a UTF-8 text of the source tree into a DOS text
// file (code page 437, lines ended by CR LF), as the programs read them.
// Fails on a character that code page 437 lacks, so no text ships garbled.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/cp437/cp437.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: dostext IN OUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    std::cerr << "dostext: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string out;
  int line = 1;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string utf8 = text.substr(start, end - start);
    std::string dos = cp437::FromUtf8(utf8, 0);
    if (dos.find('\0') != std::string::npos) {
      std::cerr << argv[1] << ":" << line << ": a character code page 437 lacks\n";
      return 1;
    }
    out += dos + "\r\n";
    start = end + 1;
    ++line;
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  return file ? 0 : 1;
}
