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
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "platform/cmdline/cmdline.h"
#include "tools/lexikulo-mkdisk/media.h"

namespace {

namespace fs = std::filesystem;

constexpr cmdline::TProgramHelp kHelp = {
    "lexikulo-mkdisk",
    "usage: lexikulo-mkdisk SETUP.INF FILES_DIR OUT_DIR [--disk-size BYTES] "
    "[--setup PROGRAM]\n",
    "Writes the installation diskettes OUT_DIR/disk1, disk2, ... of the files that\n"
    "SETUP.INF lists, taken from FILES_DIR, compressed where that makes them smaller.\n"
    "\n"
    "  --disk-size BYTES  what a diskette holds in its files (default 1457664, a\n"
    "                     1.44 MB diskette)\n"
    "  --setup PROGRAM    the installer for the first diskette (default: the setup\n"
    "                     beside this tool)\n"};

constexpr std::int64_t kLargestDisk = std::numeric_limits<std::int64_t>::max();

fs::path SetupBesideThisTool() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path("setup") : self.parent_path() / "setup";
}

bool ParseArguments(const std::vector<std::string>& args, mkdisk::TOptions& options) {
  std::vector<std::string> positional;
  options.Setup = SetupBesideThisTool();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--disk-size" && i + 1 < args.size()) {
      const auto size = cmdline::Number(args[++i], 1, kLargestDisk);
      if (!size) {
        std::cerr << "lexikulo-mkdisk: "
                  << cmdline::RangeError("--disk-size", args[i], 1, kLargestDisk) << "\n";
        return false;
      }
      options.DiskSize = static_cast<std::uint64_t>(*size);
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
  if (auto done = cmdline::AnswerHelpOrVersion(argc, argv, kHelp)) return *done;
  mkdisk::TOptions options;
  if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options)) {
    return cmdline::UsageError(kHelp);
  }
  try {
    mkdisk::MakeMedia(options, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "lexikulo-mkdisk: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
