// lexikulo-mkdisk: writes the installation diskettes of a SETUP.INF.
//
//   lexikulo-mkdisk SETUP.INF FILES_DIR OUT_DIR [--disk-size BYTES] [--setup PROGRAM]
//
// Every file that [FILES] lists is taken from FILES_DIR and written onto the
// diskette of its line, OUT_DIR/disk1, disk2, ... in the order the installer
// asks for them: compressed under its "$" name, or plain when compressing
// would not make it smaller. The first diskette also gets the installer
// (PROGRAM, by default the `setup` beside this tool) and the SETUP.INF, in
// which every "@NEEDSPACE@" becomes the kilobytes the installation needs.
// A diskette holds BYTES in 512-byte sectors (default: a 1.44 MB diskette).
// Exit code 0, 1 when it refuses (a file missing, a diskette too full, a
// faulty FILES line), 2 for a wrong command line.
#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/lexikulo-mkdisk/media.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::cerr << "usage: lexikulo-mkdisk SETUP.INF FILES_DIR OUT_DIR [--disk-size BYTES] "
               "[--setup PROGRAM]\n";
  return 2;
}

fs::path SetupBesideThisTool() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path("setup") : self.parent_path() / "setup";
}

bool ParseSize(const std::string& text, std::uint64_t& size) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc() && end == text.data() + text.size() && size > 0;
}

bool ParseArguments(const std::vector<std::string>& args, mkdisk::TOptions& options) {
  std::vector<std::string> positional;
  options.Setup = SetupBesideThisTool();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--disk-size" && i + 1 < args.size()) {
      if (!ParseSize(args[++i], options.DiskSize)) return false;
    } else if (args[i] == "--setup" && i + 1 < args.size()) {
      options.Setup = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      return false;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 3) return false;
  options.Inf = positional[0];
  options.FilesDir = positional[1];
  options.OutDir = positional[2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  mkdisk::TOptions options;
  if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options)) return Usage();
  try {
    mkdisk::MakeMedia(options, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "lexikulo-mkdisk: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
