// The game's own media, as the build wrote them into build/media: the
// installer runs headless from the first diskette (the diskettes as A: and
// B:, the target on D:), finds the second one through its disk prompt, and
// the installed game then starts in its directory and shows its board.
// Both run with DOS_FAULTS that would stop either program at its first file:
// the programs on the media have no test hooks.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::WriteText;

const char* const kInstalledFiles[] = {"lexikulo", "lexikulo.bit", "lexikulo.doc"};

fs::path Media() {
  return testsupport::BinaryDir() / "media";
}
fs::path GameDir() {
  return testsupport::BinaryDir() / "gamedir";
}
// The files the media were made of: the game directory's, the programs
// stripped.
fs::path MediaFiles() {
  return MEDIA_FILES_DIR;
}

// Whether an ELF file names a section (its name table holds the name).
bool HasSection(const fs::path& file, const std::string& name) {
  const std::string bytes = ReadText(file);
  return bytes.find(std::string(1, '\0') + name + std::string(1, '\0')) != std::string::npos;
}

std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}

// No file opens or can be made, and no drive has room.
const char kFaults[] = " DOS_FAULTS='open:*=5;create:*=5;free=0'";

bool Shows(const fs::path& dump, const std::string& text) {
  return fs::exists(dump) && ReadText(dump).find(text) != std::string::npos;
}

// A pixel of a PNG shot as 0xRRGGBB; the image must be 640 x 480.
class TShot {
 public:
  explicit TShot(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return;
    image.format = PNG_FORMAT_RGB;
    rgb_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb_.data(), 0, nullptr)) rgb_.clear();
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
  }
  bool IsScreen() const { return !rgb_.empty() && width_ == 640 && height_ == 480; }
  std::uint32_t At(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x));
    return (std::uint32_t{rgb_[i]} << 16) | (std::uint32_t{rgb_[i + 1]} << 8) | rgb_[i + 2];
  }

 private:
  std::vector<std::uint8_t> rgb_;
  int width_ = 0, height_ = 0;
};

// A colour of the default palette as the screen shows it: 6 bits a component.
std::uint32_t Shown(int r, int g, int b) {
  auto scale = [](int c) { return static_cast<std::uint32_t>((c << 2) | (c >> 4)); };
  return (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

TEST(GameMedia, TheFilesAreSpreadOverTwoDiskettes) {
  std::vector<std::string> first, second;
  for (const auto& entry : fs::directory_iterator(Media() / "disk1"))
    first.push_back(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(Media() / "disk2"))
    second.push_back(entry.path().filename().string());
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, (std::vector<std::string>{"SETUP.INF", "lexikulo$", "setup"}));
  EXPECT_EQ(second, (std::vector<std::string>{"lexikulo.bi$", "lexikulo.do$"}));

  // NEEDSPACE: the installed files in whole kilobytes, and SETUP.LOG and
  // LEXIKULO.INI one each.
  std::uintmax_t need = 2;
  for (const char* name : kInstalledFiles) {
    need += (fs::file_size(MediaFiles() / name) + 1023) / 1024;
  }
  const std::string inf = ReadText(Media() / "disk1" / "SETUP.INF");
  EXPECT_NE(inf.find("\r\nNEEDSPACE=" + std::to_string(need) + "\r\n"), std::string::npos);
  EXPECT_EQ(inf.find("@NEEDSPACE@"), std::string::npos);
}

TEST(GameMedia, CarryTheProgramsStrippedAndTheBuildKeepsTheFullOnes) {
  const fs::path stripped_setup =
      testsupport::BinaryDir() / "tools" / "lexikulo-mkdisk" / "setup.stripped";
  for (const auto& [full, stripped] :
       {std::pair{GameDir() / "lexikulo", MediaFiles() / "lexikulo"},
        std::pair{testsupport::BinaryDir() / "bin" / "setup", stripped_setup}}) {
    SCOPED_TRACE(full);
    // Debug information only where the build type has it.
    EXPECT_TRUE(HasSection(full, ".symtab"));
    EXPECT_FALSE(HasSection(stripped, ".symtab"));
    EXPECT_FALSE(HasSection(stripped, ".debug_info"));
    EXPECT_LT(fs::file_size(stripped), fs::file_size(full));
  }
  EXPECT_EQ(ReadBytes(Media() / "disk1" / "setup"), ReadBytes(stripped_setup));
  EXPECT_EQ(ReadBytes(MediaFiles() / "lexikulo.bit"), ReadBytes(GameDir() / "lexikulo.bit"));
}

TEST(GameMedia, InstallsAndTheInstalledGameShowsItsBoard) {
  const fs::path root = testsupport::ScratchDir() / "install";
  const fs::path drive_d = root / "d";
  fs::create_directories(drive_d);
  WriteText(root / "script.txt",
            "dump welcome.txt\nkey Enter\n"
            "dump dir.txt\ntype D:\\LEXIKULO\nkey Enter\n"
            "dump prompt.txt\ntype B:\\\nkey Enter\n"
            "dump exit.txt\nkey Enter\n");
  const std::string drives = "A=" + (Media() / "disk1").string() +
                             ";B=" + (Media() / "disk2").string() + ";D=" + drive_d.string();
  ASSERT_EQ(testsupport::RunCommand("cd " + Quote(root) + " && DOS_DRIVES=" + Quote(drives) +
                                        kFaults + " SETUP_SCREEN=headless SETUP_INPUT=script.txt " +
                                        Quote(Media() / "disk1" / "setup"),
                                    root / "stdout.txt", root / "stderr.txt"),
            0)
      << ReadText(root / "stderr.txt");
  EXPECT_TRUE(Shows(root / "welcome.txt", "LEXIKULO 1.3 - Installation"));
  EXPECT_TRUE(Shows(root / "dir.txt", "   LEXIKULO   ")) << "the relative default directory";
  EXPECT_TRUE(Shows(root / "prompt.txt", "Bitte legen Sie Diskette 2 ein"));
  EXPECT_TRUE(Shows(root / "exit.txt", "LEXIKULO ist installiert."));

  const fs::path game = drive_d / "LEXIKULO";
  for (const char* name : kInstalledFiles) {
    EXPECT_EQ(ReadBytes(game / name), ReadBytes(MediaFiles() / name)) << name;
  }
  EXPECT_EQ(Lines(ReadText(game / "SETUP.LOG")),
            (std::vector<std::string>{"A:\\lexikulo -> D:\\LEXIKULO\\lexikulo",
                                      "B:\\lexikulo.bit -> D:\\LEXIKULO\\lexikulo.bit",
                                      "B:\\lexikulo.doc -> D:\\LEXIKULO\\lexikulo.doc"}));
  EXPECT_EQ(ReadText(game / "LEXIKULO.INI"), "[Lexikulo]\r\nVerzeichnis = D:\\LEXIKULO\r\n");

  // The installed program is executable, as it was on the diskette.
  ASSERT_NE(fs::status(game / "lexikulo").permissions() & fs::perms::owner_exec, fs::perms::none);
  // One player against the computer, under the default name ("O.K." on an
  // empty name); the human player's turn then waits on the board.
  WriteText(root / "game.txt",
            "wait 500\nclick 50 110\nwait 1000\nclick 100 470\nwait 8000\n"
            "shot " +
                (root / "board.png").string() + "\nquit\n");
  ASSERT_EQ(testsupport::RunCommand("cd " + Quote(game) + " &&" + kFaults +
                                        " LEXIKULO_VIDEO=headless LEXIKULO_INPUT=" +
                                        Quote(root / "game.txt") + " ./lexikulo",
                                    root / "game-stdout.txt", root / "game-stderr.txt"),
            0)
      << ReadText(root / "game-stderr.txt");
  const TShot shot(root / "board.png");
  ASSERT_TRUE(shot.IsScreen());
  // Square (x, y) covers 28 x 28 pixels from (28x, 28y): the centre square
  // (double word), a corner (triple word), a plain square, in their colours.
  EXPECT_EQ(shot.At(8 * 28 + 14, 8 * 28 + 14), Shown(63, 30, 30));
  EXPECT_EQ(shot.At(1 * 28 + 14, 1 * 28 + 14), Shown(40, 0, 0));
  EXPECT_EQ(shot.At(2 * 28 + 14, 1 * 28 + 14), Shown(0, 40, 0));
}

}  // namespace
