// The lexikulo-engine tool as built, run as a child process in a directory
// with the game's dictionary: one move on a game image, its output and
// image, its refusals, and whole games against recorded outputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "game/core/rack.h"
#include "game/core/state.h"
#include "platform/cp437/cp437.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {

namespace fs = std::filesystem;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::ScratchDir() / "engine";
    fs::create_directories(dir_);
    fs::copy_file(testsupport::BinaryDir() / "gamedir" / "lexikulo.bit", dir_ / "lexikulo.bit",
                  fs::copy_options::overwrite_existing);
  }

  // Runs the tool in the directory; stdout is left in out_, stderr in err_.
  int Engine(const std::string& args) {
    const std::string command = "cd '" + dir_.string() + "' && '" +
                                (testsupport::BinaryDir() / "bin" / "lexikulo-engine").string() +
                                "' " + args;
    const int code = testsupport::RunCommand(command, dir_ / "out.txt", dir_ / "err.txt");
    out_ = testsupport::ReadText(dir_ / "out.txt");
    err_ = testsupport::ReadText(dir_ / "err.txt");
    return code;
  }

  // A new game of two players, the rack dealt from `seed`, as an image.
  void WriteNewGame(const std::string& name, std::uint32_t seed) {
    ResetAllState();
    Game.PlayerCount = 2;
    Game.PlayerNames[1].Assign("ANNA");
    Game.PlayerNames[2].Assign("COMPUTER");
    NewGameState(seed);
    for (int s = 1; s <= kRackSlots; ++s) DrawTile(s);
    const TGameImage image = SerializeGameState(Game);
    testsupport::WriteBytes(dir_ / name, {image.begin(), image.end()});
  }

  TGameState ReadGame(const std::string& name) {
    const auto bytes = testsupport::ReadBytes(dir_ / name);
    EXPECT_EQ(bytes.size(), kGameStateSize);
    TGameState state;
    if (bytes.size() == kGameStateSize) DeserializeGameState(bytes.data(), state);
    return state;
  }

  fs::path dir_;
  std::string out_, err_;
};

// The move line says what the image after it holds: the letters on their
// squares, the points on the mover's score, the next player to move.
TEST_F(EngineTest, OneMoveAndTheImageAfterIt) {
  WriteNewGame("new.dat", 77);
  ASSERT_EQ(Engine("move new.dat --seed 5 --out after.dat"), 0) << err_;
  const std::regex line(R"(move (\d+) ([^ ]+)((?: \d+,\d+,[^ ]+)+)\n)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(out_, m, line)) << out_;
  const std::string first = out_;

  const TGameState after = ReadGame("after.dat");
  EXPECT_TRUE(ImageIsSound(after));
  EXPECT_EQ(after.CurrentPlayer, 2);
  EXPECT_EQ(after.Scores[1], std::stoi(m[1]));
  std::istringstream squares(m[3].str());
  std::string square;
  int laid = 0;
  while (squares >> square) {
    int x = 0, y = 0;
    char letter[8] = {};
    ASSERT_EQ(std::sscanf(square.c_str(), "%d,%d,%7s", &x, &y, letter), 3) << square;
    EXPECT_EQ(cp437::ToUtf8(std::string(1, after.Board[x][y])), letter) << square;
    EXPECT_NE(after.Committed[x][y], 0) << square;
    ++laid;
  }
  EXPECT_TRUE(laid >= 2 && after.Board[8][8] != kEmptySquare);  // the first move covers the centre
  for (int s = 1; s <= kRackSlots; ++s) EXPECT_TRUE(after.RackFilled[s]);

  // The same seed gives the same move; the image after it plays on.
  ASSERT_EQ(Engine("move new.dat --seed 5"), 0);
  EXPECT_EQ(out_, first);
  ASSERT_EQ(Engine("move after.dat --seed 6 --complexity 15 --depth 200 --out third.dat"), 0);
  EXPECT_TRUE(out_.starts_with("move ") || out_.starts_with("exchange ")) << out_;
  EXPECT_EQ(ReadGame("third.dat").CurrentPlayer, 1);
}

TEST_F(EngineTest, RefusesWhatItCannotPlay) {
  WriteNewGame("new.dat", 1);
  testsupport::WriteBytes(dir_ / "short.dat", std::vector<std::uint8_t>(100, 0));
  TGameImage unsound = SerializeGameState(Game);
  unsound[0] = 9;  // CurrentPlayer beyond PlayerCount
  testsupport::WriteBytes(dir_ / "unsound.dat", {unsound.begin(), unsound.end()});
  struct Case {
    std::string args;
    int code;
    const char* message;
  } cases[] = {
      {"move short.dat", 1, "holds 100 bytes"},
      {"move unsound.dat", 1, "no sound game"},
      {"move missing.dat", 1, "cannot read"},
      // A value out of its range names the range.
      {"move new.dat --depth 0", 2, "--depth takes a number from 1 to 200, not 0\n"},
      {"move new.dat --complexity 16", 2, "--complexity takes a number from 0 to 15, not 16\n"},
      {"selfplay --games 1 --seed 4294967296", 2,
       "--seed takes a number from 0 to 4294967295, not 4294967296\n"},
      {"selfplay --games 1x", 2, "--games takes a number from 1 to 1000000, not 1x\n"},
      {"selfplay --games", 2, "--games takes a number from 1 to 1000000\n"},
      {"selfplay", 2, "usage"},
      {"jump", 2, "usage"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Engine(c.args), c.code) << c.args;
    EXPECT_NE(err_.find(c.message), std::string::npos) << c.args << ": " << err_;
  }
  // A dictionary that the game's check refuses: one byte changed, so its
  // trailer's CRC no longer matches.
  auto dictionary = testsupport::ReadBytes(dir_ / "lexikulo.bit");
  dictionary[dictionary.size() / 2] ^= 0x10;
  testsupport::WriteBytes(dir_ / "lexikulo.bit", dictionary);
  EXPECT_EQ(Engine("move new.dat"), 1);
  EXPECT_NE(err_.find("lexikulo.bit in the current directory is damaged"), std::string::npos)
      << err_;
  fs::remove(dir_ / "lexikulo.bit");
  EXPECT_EQ(Engine("move new.dat"), 1);
  EXPECT_NE(err_.find("cannot read lexikulo.bit"), std::string::npos) << err_;
}

// Whole games from fixed seeds, every turn, against outputs recorded with
// the word list named in their first line ("# words: ", the sources'
// versions and the size of the dictionary built from them). A difference
// means that some move changed: in the search, the validation or the
// scoring. Find the cause; never record the new output just to make the
// test pass. Only when the word list itself changed (a new version of a
// source, the exceptions file or the filter) are the records due to be
// made again, and until then they are skipped.
TEST_F(EngineTest, SelfPlayMatchesTheRecordedGames) {
  std::string words = testsupport::ReadText(testsupport::BinaryDir() / "word-sources/versions.txt");
  words = "# words: " + words.substr(0, words.find('\n')) + "; lexikulo.bit " +
          std::to_string(fs::file_size(dir_ / "lexikulo.bit")) + " bytes";
  for (const char* name :
       {"selfplay-150", "selfplay-350", "selfplay-3", "selfplay-50", "selfplay-250"}) {
    const std::string expected = testsupport::ReadText(
        testsupport::SourceDir() / "tests/game/data" / (std::string(name) + ".txt"));
    const std::size_t second = expected.find('\n') + 1;
    if (expected.substr(0, second - 1) != words) {
      GTEST_SKIP() << name << " was recorded with the word list of\n  "
                   << expected.substr(0, second - 1) << "\nand this build's is\n  " << words
                   << "\nso its games are not this build's: record them again with the "
                      "command of its second line";
    }
    const std::string args = expected.substr(second + 2, expected.find('\n', second) - second - 2);
    ASSERT_EQ(Engine(args), 0) << err_;
    // Everything but the milliseconds, which vary.
    const std::string played = out_.substr(0, out_.find(", milliseconds"));
    EXPECT_EQ(words + "\n# " + args + "\n" + played + "\n", expected) << name;
  }
}

}  // namespace
}  // namespace lexikulo
