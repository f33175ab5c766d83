// The Debian package as scripts/package made it (the fixture package.build
// writes it into the build tree), unpacked with dpkg-deb into a scratch
// root: its files in their places, its dependencies, the validators, and
// the launcher started from the unpacked tree with a scratch HOME on the
// headless machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/shot.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using lexikulo::testing::ReadShot;
using lexikulo::testing::TShot;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::ScratchDir;
using testsupport::WriteText;

std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}

struct TRun {
  int Code = -1;
  std::string Out, Err;
};

TRun Shell(const std::string& command) {
  static int count = 0;
  const fs::path out = ScratchDir() / ("out" + std::to_string(++count));
  const fs::path err = out.string() + ".err";
  TRun run;
  run.Code = testsupport::RunCommand(command, out, err);
  run.Out = ReadText(out);
  run.Err = ReadText(err);
  return run;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

fs::path Deb() {
  const std::string arch = Trimmed(Shell("dpkg --print-architecture").Out);
  return testsupport::BinaryDir() / ("lexikulo_" LEXIKULO_VERSION "_" + arch + ".deb");
}

// The package unpacked once per test process.
const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path dir = ScratchDir() / "root";
    const TRun run = Shell("dpkg-deb -x " + Quote(Deb()) + " " + Quote(dir));
    EXPECT_EQ(run.Code, 0) << run.Err;
    return dir;
  }();
  return root;
}

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

fs::path OnlyFileIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  EXPECT_EQ(files.size(), 1u) << dir;
  return files.empty() ? dir : files[0];
}

// ---- What the package holds ----

TEST(Package, HoldsTheGameToolsAndDesktopFilesInTheirPlaces) {
  const fs::path desktop = OnlyFileIn(Root() / "usr/share/applications");
  const std::string id = desktop.stem().string();
  std::set<std::string> expected = {
      "usr/games/lexikulo",
      "usr/lib/games/lexikulo/lexikulo",
      "usr/share/lexikulo/lexikulo.bit",
      "usr/share/lexikulo/lexikulo.doc",
      "usr/bin/lexikulo-dict",
      "usr/bin/lexikulo-engine",
      "usr/share/applications/" + id + ".desktop",
      "usr/share/metainfo/" + id + ".metainfo.xml",
      "usr/share/doc/lexikulo/copyright",
      "usr/share/doc/lexikulo/changelog.gz",
  };
  for (const char* language : {"", "de/"}) {
    for (const char* page : {"man6/lexikulo.6", "man1/lexikulo-dict.1", "man6/lexikulo-engine.6"}) {
      expected.insert(std::string("usr/share/man/") + language + page + ".gz");
    }
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    expected.insert("usr/share/icons/hicolor/" + square + "/apps/lexikulo.png");
  }
  // Nothing else: the installer and the diskette builder stay on the media.
  EXPECT_EQ(FilesUnder(Root()), expected);
  for (const char* program : {"usr/games/lexikulo", "usr/lib/games/lexikulo/lexikulo",
                              "usr/bin/lexikulo-dict", "usr/bin/lexikulo-engine"}) {
    EXPECT_NE(fs::status(Root() / program).permissions() & fs::perms::others_exec, fs::perms::none)
        << program;
  }
}

TEST(Package, ShipsAWorkingDictionaryAndTool) {
  const TRun run = Shell(Quote(Root() / "usr/bin/lexikulo-dict") + " lookup " +
                         Quote(Root() / "usr/share/lexikulo/lexikulo.bit") + " HAUS XQZ");
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "HAUS 1\nXQZ 0\n");
}

// Each icon is a square of its size with the board's green around the tile
// (register values 0, 40, 0 scaled from six bits to eight: 0x00A200).
TEST(Package, IconsAreSquaresOfTheirSizes) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const TShot icon =
        ReadShot((Root() / "usr/share/icons/hicolor" / square / "apps/lexikulo.png").string());
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    if (icon.width != size || icon.height != size) continue;
    EXPECT_EQ(icon.At(0, 0), 0x00A200u) << size;
    EXPECT_EQ(icon.At(size - 1, size - 1), 0x00A200u) << size;
    EXPECT_EQ(icon.Count(size / 4, size / 4, size * 3 / 4, size * 3 / 4, 0x00A200u), 0) << size;
  }
}

std::string Field(const std::string& name) {
  return Trimmed(Shell("dpkg-deb -f " + Quote(Deb()) + " " + name).Out);
}

TEST(Package, DependsOnTheLibrariesTheProgramsLinkAndNoTestPackage) {
  EXPECT_EQ(Field("Package"), "lexikulo");
  EXPECT_EQ(Field("Version"), LEXIKULO_VERSION);
  EXPECT_EQ(Field("Section"), "games");
  std::set<std::string> depends;
  std::istringstream list(Field("Depends"));
  for (std::string item; std::getline(list, item, ',');) {
    std::istringstream words(item);
    std::string name;
    words >> name;
    depends.insert(name);
  }
  // The window and the sound, the window manager check, the headless
  // machine's shots, the C library.
  for (const char* needed : {"libsdl2-2.0-0", "libx11-6", "libpng16-16", "libc6"}) {
    EXPECT_EQ(depends.count(needed), 1u) << needed << " in " << Field("Depends");
  }
  for (const std::string& name : depends) {
    for (const char* unwanted : {"gtest", "gmock", "benchmark", "xvfb", "xdotool", "x11-apps",
                                 "ncurses", "tinfo", "asan", "ubsan", "dynamite"}) {
      EXPECT_EQ(name.find(unwanted), std::string::npos) << name;
    }
  }
}

// ---- The validators ----

// Lintian finds no error, and every warning it gives is explained in
// docs/packaging.md.
TEST(Package, LintianFindsNoErrorAndEveryWarningIsExplained) {
  const TRun run = Shell("lintian --no-cfg " + Quote(Deb()));
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  const std::string explained = ReadText(testsupport::SourceDir() / "docs/packaging.md");
  std::istringstream lines(run.Out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.starts_with("E: ")) << line;
    if (!line.starts_with("W: ")) continue;
    std::istringstream words(line);
    std::string severity, package, tag;
    words >> severity >> package >> tag;
    EXPECT_NE(explained.find("`" + tag + "`"), std::string::npos) << line;
  }
}

TEST(Package, DesktopEntryIsValidAndSpeaksGermanAndEnglish) {
  const fs::path desktop = OnlyFileIn(Root() / "usr/share/applications");
  const TRun run = Shell("desktop-file-validate " + Quote(desktop));
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  EXPECT_EQ(run.Out + run.Err, "");
  const std::string entry = ReadText(desktop);
  for (const char* line :
       {"\nCategories=Game;BoardGame;\n", "\nExec=/usr/games/lexikulo\n", "\nIcon=lexikulo\n",
        "\nName=", "\nName[de]=", "\nComment=", "\nComment[de]="}) {
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  }
}

TEST(Package, MetainfoIsValidAndNamesItsDesktopEntryAndRelease) {
  const fs::path metainfo = OnlyFileIn(Root() / "usr/share/metainfo");
  TRun run = Shell("appstreamcli validate --no-net " + Quote(metainfo));
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  // The tree as a whole: the metainfo's launchable is the desktop entry.
  run = Shell("appstreamcli validate-tree --no-net " + Quote(Root()));
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  EXPECT_NE(ReadText(metainfo).find("<release version=\"" LEXIKULO_VERSION "\""),
            std::string::npos);
}

// ---- The launcher ----

// The launcher from the unpacked tree on the headless machine, with the
// scratch HOME unless `home` is false; XDG_DATA_HOME and LEXIKULO_HOME only
// as `env` sets them.
TRun Launch(const std::string& env, const std::string& script = "quit\n",
            const std::string& args = "", bool home = true) {
  const fs::path file = ScratchDir() / "script.txt";
  WriteText(file, script);
  return Shell("env -u XDG_DATA_HOME -u LEXIKULO_HOME " +
               (home ? "HOME=" + Quote(ScratchDir() / "home") : std::string("-u HOME")) +
               " LEXIKULO_VIDEO=headless LEXIKULO_INPUT=" + Quote(file) + " " + env + " " +
               Quote(Root() / "usr/games/lexikulo") + " " + args);
}

fs::path DefaultGameDir() {
  return ScratchDir() / "home/.local/share/lexikulo";
}

std::string Wait(int ms) {
  return "wait " + std::to_string(ms) + "\n";
}
std::string Click(int x, int y, int wait) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n" + Wait(wait);
}
std::string Shot(const fs::path& file) {
  return "shot " + file.string() + "\n";
}
// One player (against the computer) under the default name; the title
// passes and the player's rack waits on the board.
std::string EnterOnePlayer() {
  return Wait(500) + Click(50, 110, 1000) + Click(100, 470, 8000);
}
// The top menu's "Spielstand " item, then a button of its dialog.
std::string SavedGames(int button_y) {
  return "move 160 10\n" + Wait(300) + Click(160, 10, 1500) + Click(440, button_y, 1000);
}
std::string AwayFromTheStrips() {
  return "move 470 250\n" + Wait(1500);
}

// The tiles of the shared rack on the right of the board.
bool SameRack(const TShot& a, const TShot& b) {
  return a.SameAs(b, 500, 180, 520, 382);
}

std::vector<fs::path> SavedGameFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".dat") files.push_back(entry.path());
  }
  return files;
}

TEST(Launcher, MakesTheGameDirectoryRefreshesShippedFilesAndKeepsThePlayers) {
  const fs::path shipped = Root() / "usr/share/lexikulo";
  const fs::path first = ScratchDir() / "first.png";
  // First start: the board, and the game saved as PAKET.
  std::string script = EnterOnePlayer() + Shot(first) + SavedGames(370);
  for (char c : std::string("PAKET")) script += "key " + std::string(1, c) + "\n" + Wait(400);
  script += "key Enter\n" + Wait(1500) + Click(440, 450, 3000) + AwayFromTheStrips() + "quit\n";
  TRun run = Launch("LEXIKULO_CLOCK=09:30:04.28", script);
  ASSERT_EQ(run.Code, 0) << run.Out << run.Err;

  const fs::path dir = DefaultGameDir();
  const TShot board = ReadShot(first.string());
  // The centre square shows the double word colour (63, 30, 30).
  EXPECT_EQ(board.At(8 * 28 + 14, 8 * 28 + 14), 0xFF7979u);
  for (const char* name : {"lexikulo.bit", "lexikulo.doc"}) {
    EXPECT_EQ(ReadBytes(dir / name), ReadBytes(shipped / name)) << name;
  }
  // PAKET, and the same game kept under the date when the window closed.
  const std::vector<fs::path> saved = SavedGameFiles(dir);
  ASSERT_EQ(saved.size(), 2u);
  for (const fs::path& file : saved) EXPECT_EQ(fs::file_size(file), 26514u) << file;

  // The player's own files, as later games leave them.
  WriteText(dir / "lexikulo.neu", "WEBS\r\n");
  WriteText(dir / "lexikulo.cfg", std::string(48, '\x11'));
  const std::set<std::string> players = {saved[0].filename().string(), saved[1].filename().string(),
                                         "lexikulo.neu", "lexikulo.cfg"};
  std::vector<std::vector<std::uint8_t>> before;
  for (const std::string& name : players) before.push_back(ReadBytes(dir / name));
  // A newer installation's documentation, and a stale copy of the
  // dictionary where the link was.
  WriteText(shipped / "lexikulo.doc", ReadText(shipped / "lexikulo.doc") + "Neu\r\n");
  fs::remove(dir / "lexikulo.bit");
  WriteText(dir / "lexikulo.bit", "alt");

  // Second start, dealt another rack: the saved game is there to load.
  const fs::path dealt = ScratchDir() / "dealt.png", loaded = ScratchDir() / "loaded.png";
  script = EnterOnePlayer() + Shot(dealt) + SavedGames(410) + Click(60, 50, 3000) +
           AwayFromTheStrips() + Shot(loaded) + "quit\n";
  run = Launch("LEXIKULO_CLOCK=17:45:12.34", script);
  ASSERT_EQ(run.Code, 0) << run.Out << run.Err;
  for (const char* name : {"lexikulo.bit", "lexikulo.doc"}) {
    EXPECT_EQ(ReadBytes(dir / name), ReadBytes(shipped / name)) << name;
  }
  std::size_t k = 0;
  for (const std::string& name : players) EXPECT_EQ(ReadBytes(dir / name), before[k++]) << name;
  EXPECT_EQ(SavedGameFiles(dir).size(), 2u);
  ASSERT_FALSE(SameRack(ReadShot(dealt.string()), board)) << "the same rack dealt twice";
  EXPECT_TRUE(SameRack(ReadShot(loaded.string()), board));
}

struct TDirCase {
  const char* Env;  // "@" stands for the scratch directory
  const char* Dir;  // where the game directory is made, below it
};

std::string Expand(std::string text) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
    text.replace(at, 1, ScratchDir().string());
  }
  return text;
}

TEST(Launcher, FindsTheGameDirectoryAsTheEnvironmentSays) {
  const TDirCase cases[] = {
      {"", "home/.local/share/lexikulo"},
      {"XDG_DATA_HOME=@/xdg", "xdg/lexikulo"},
      // A relative base directory is ignored.
      {"XDG_DATA_HOME=relative", "home/.local/share/lexikulo"},
      {"XDG_DATA_HOME=@/xdg LEXIKULO_HOME=@/own", "own"},
  };
  for (const TDirCase& c : cases) {
    fs::remove_all(ScratchDir() / "home");
    fs::remove_all(ScratchDir() / "xdg");
    const TRun run = Launch(Expand(c.Env));
    EXPECT_EQ(run.Code, 0) << c.Env << ": " << run.Err;
    EXPECT_TRUE(fs::exists(ScratchDir() / c.Dir / "lexikulo.bit")) << c.Env;
    EXPECT_FALSE(fs::exists(ScratchDir() / "relative")) << c.Env;
  }
}

TEST(Launcher, NeedsAHomeAndMakesNoDirectoryForVersionOrHelp) {
  TRun run = Launch("", "quit\n", "", false);
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("HOME"), std::string::npos) << run.Err;

  run = Launch("", "", "--version");
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "lexikulo " LEXIKULO_VERSION "\n");
  run = Launch("", "", "--help");
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(run.Out.find("lexikulo"), std::string::npos);
  EXPECT_FALSE(fs::exists(ScratchDir() / "home"));
}

}  // namespace
