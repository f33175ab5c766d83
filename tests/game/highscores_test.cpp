// The high-score table: the first run, the ranking, recording after a game,
// the bar chart during one, damaged and read-only files, and the presence
// test of files.
#include "game/storage/highscores.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/state.h"
#include "game/storage/highscorechart.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "tests/game/game_fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
namespace fs = std::filesystem;
using testing::EntryColour;
using testing::PixelAt;

// Reads from a capture already taken, so many pixels can be checked against one picture. The
// packing is that of PixelAt, so the result compares directly with EntryColour.
std::uint32_t Colour(const host::TScreenImage& screen, int x, int y) {
  const auto rgb = screen.At(x, y);
  return (std::uint32_t{rgb[0]} << 16) | (rgb[1] << 8) | rgb[2];
}

constexpr const char* kFile = "lexikulo.hsc";

using TEntries = std::vector<std::pair<const char*, std::uint16_t>>;

// Fills the places from 1 on in the order given and never sorts, so a test can also build a table
// whose order is wrong. Name and score share k, which moves on only after the score is stored.
THighScoreTable Table(const TEntries& places) {
  THighScoreTable table;
  int k = 1;
  for (auto [name, score] : places) {
    table.BestNames[k].Assign(name);
    table.BestScores[k++] = score;
  }
  return table;
}

// Puts the bytes on disk without going through HighScores, so no check or ranking touches them
// first.
void WriteTable(const THighScoreTable& table) {
  const THighScoreImage image = SerializeHighScores(table);
  testsupport::WriteBytes(kFile, {image.begin(), image.end()});
}

// Tables are compared by their file bytes, which covers all names and scores at once and fits what
// ReadBytes returns.
std::vector<std::uint8_t> Bytes(const THighScoreTable& table) {
  const THighScoreImage image = SerializeHighScores(table);
  return {image.begin(), image.end()};
}

// A finished game (or, with gameOver false, one still running).
void Players(const TEntries& players, bool gameOver, const std::string& script = "") {
  // FreshMachine resets the game's state, so it has to run before the names and scores are set.
  testing::FreshMachine(script);
  testing::EnterGraphics();
  int p = 1;
  for (auto [name, score] : players) {
    Game.PlayerNames[p].Assign(name);
    Game.Scores[p++] = score;
  }
  // After the loop p is one beyond the last player: two entries leave it at 3, and the count is 2.
  Game.PlayerCount = static_cast<std::uint8_t>(p - 1);
  Work.GameOver = gameOver;
}

class HighScoreTest : public testing::FilesTest {};

TEST_F(HighScoreTest, TheFileLayout) {
  const THighScoreTable table =
      Table({{"ANNA", 0x1234}, {"COMPUTER", 7}, {"", 0}, {"ZEHNZEICHN", 1}});
  const THighScoreImage image = SerializeHighScores(table);
  // Each name takes 11 bytes, a length and room for ten characters, so the second starts at 11 and
  // the fourth at 33. The scores follow at 4 * 11 = 44, two bytes each with the low byte first:
  // 1234h is stored as 34h, 12h, and the fourth score starts at 50.
  EXPECT_EQ(image[0], 4);
  EXPECT_EQ(image[1], 'A');
  EXPECT_EQ(image[11], 8);
  EXPECT_EQ(image[33], 10);
  EXPECT_EQ(image[44], 0x34);
  EXPECT_EQ(image[45], 0x12);
  EXPECT_EQ(image[46], 7);
  EXPECT_EQ(image[50], 1);
  EXPECT_EQ(Bytes(DeserializeHighScores(image)), Bytes(table));
  // A length above the room reads as the whole room.
  THighScoreImage bad = image;
  bad[0] = 200;
  EXPECT_EQ(DeserializeHighScores(bad).BestNames[1].View().size(), 10u);
}

TEST_F(HighScoreTest, TheFirstRunOnlyCreatesTheTable) {
  for (bool gameOver : {true, false}) {
    Players({{"ANNA", 99}}, gameOver);
    // The round before has created the file, so it is removed to make each round a first run.
    // Removing a file that is not there is no error.
    fs::remove(kFile);
    HighScores();  // neither records nor waits for a click
    EXPECT_EQ(testsupport::ReadBytes(kFile), Bytes(NewHighScoreTable())) << gameOver;
  }
  // The last round left a fresh table on disk, so this is no longer a first run, and 99 goes in
  // above the entries with 0.
  Players({{"ANNA", 99}}, true);
  HighScores();
  EXPECT_EQ(testsupport::ReadBytes(kFile),
            Bytes(Table({{"ANNA", 99}, {"Namenlos", 0}, {"Namenlos", 0}, {"Namenlos", 0}})));
}

TEST_F(HighScoreTest, RanksStrictlyAndKeepsTheOlderEntryHigher) {
  struct TCase {
    const char* what;
    TEntries players;
    THighScoreTable expected;
    bool changed;
  };
  const THighScoreTable start = Table({{"A", 400}, {"B", 300}, {"C", 200}, {"D", 100}});
  // A score enters only above a strictly lower one. In the first case X with 350 goes in below 400
  // and above 300; Y with 350 does not pass X and lands third, B moves to fourth, and C and D drop
  // out.
  const TCase cases[] = {
      {"a tie that beats the table",
       {{"X", 350}, {"Y", 350}},
       Table({{"A", 400}, {"X", 350}, {"Y", 350}, {"B", 300}}),
       true},
      {"equal to the fourth place", {{"X", 100}}, start, false},
      {"equal to the first place",
       {{"X", 400}},
       Table({{"A", 400}, {"X", 400}, {"B", 300}, {"C", 200}}),
       true},
      {"a new best",
       {{"X", 65535}},
       Table({{"X", 65535}, {"A", 400}, {"B", 300}, {"C", 200}}),
       true},
      {"the fourth place",
       {{"X", 101}},
       Table({{"A", 400}, {"B", 300}, {"C", 200}, {"X", 101}}),
       true},
      {"nothing to enter", {{"X", 0}, {"COMPUTER", 5}}, start, false},
  };
  for (const TCase& c : cases) {
    Players(c.players, true);
    // InsertHighScore works on these two globals, so each case has to start them anew.
    HighScoreTable = start;
    HighScoreTableChanged = false;
    for (int p = 1; p <= Game.PlayerCount; ++p) InsertHighScore(p);
    // Both calls come before the checks, so they too must leave the table and the flag alone.
    InsertHighScore(0);  // no such players
    InsertHighScore(5);
    EXPECT_EQ(Bytes(HighScoreTable), Bytes(c.expected)) << c.what;
    EXPECT_EQ(HighScoreTableChanged, c.changed) << c.what;
  }
}

TEST_F(HighScoreTest, RecordingWritesTheTableBack) {
  WriteTable(Table({{"A", 400}, {"B", 300}, {"C", 200}, {"D", 100}}));
  // ANNA's 250 goes between 300 and 200 and pushes D out; 90 is below every place and changes
  // nothing.
  Players({{"ANNA", 250}, {"COMPUTER", 90}}, true);
  HighScores();
  EXPECT_EQ(testsupport::ReadBytes(kFile),
            Bytes(Table({{"A", 400}, {"B", 300}, {"ANNA", 250}, {"C", 200}})));
  EXPECT_EQ(PixelAt(200, 467), EntryColour(0));  // the box is cleared again
}

TEST_F(HighScoreTest, AFailedWriteLeavesTheOldTableWhole) {
  const THighScoreTable old = Table({{"A", 400}, {"B", 300}, {"C", 200}, {"D", 100}});
  WriteTable(old);
  // The old table is written before the limit is set. 999 would take first place, so unchanged
  // bytes show that the failed attempt did not touch the file.
  dos::faults::LimitWrites(kFile, 20);
  Players({{"ANNA", 999}}, true);
  HighScores();
  EXPECT_EQ(testsupport::ReadBytes(kFile), Bytes(old));
}

// Tables of the right size that no game can have written, beside ones that
// only look odd: numbered and umlaut names, ties, the fresh table.
TEST_F(HighScoreTest, ATableWhoseNamesOrOrderCannotBeRightIsDamaged) {
  auto image = [](const TEntries& places) { return SerializeHighScores(Table(places)); };
  // Takes the image by value, so good stays as it is for the next case.
  auto with = [](THighScoreImage bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  const THighScoreImage good =
      image({{"ANNA", 400}, {"2.SPIELER", 300}, {"COMPUTER", 300}, {"\x8E\x99\x9A\xE1 X", 0}});
  THighScoreImage zeros{}, ones{};
  ones.fill(0xFF);
  struct TCase {
    const char* what;
    THighScoreImage bytes;
    bool sound;
  };
  // Offsets 0 and 11 are the lengths of the first two names, and offset 2 is the second letter of
  // ANNA. A length of 11 is one more than the room. The images of all zeros and all FFh hold equal
  // scores, which are in order as ties, so it is their names that condemn them.
  const TCase cases[] = {
      {"the fresh table", SerializeHighScores(NewHighScoreTable()), true},
      {"typed, numbered and computer names with a tie", good, true},
      {"a ten-letter name", image({{"ZEHNZEICHN", 9}, {"A", 8}, {"B", 7}, {"C", 6}}), true},
      {"a lower score above a higher one", image({{"A", 1}, {"B", 2}, {"C", 0}, {"D", 0}}), false},
      {"the fourth place above the third", image({{"A", 9}, {"B", 9}, {"C", 0}, {"D", 1}}), false},
      {"an empty name", with(good, 11, 0), false},
      {"a length beyond the room", with(good, 0, 11), false},
      {"a control character", with(good, 2, 0x01), false},
      {"a box-drawing character", with(good, 2, 0xC4), false},
      {"lower case other than the fresh name", image({{"anna", 9}, {"A", 8}, {"B", 7}, {"C", 6}}),
       false},
      {"all zeros", zeros, false},
      {"all FFh", ones, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(HighScoreImageIsSound(c.bytes), c.sound) << c.what;
}

// A short file and a damaged one of the right size alike: the chart shows a
// fresh table and leaves the file, a recorded result replaces it.
TEST_F(HighScoreTest, ADamagedFileGivesAFreshTable) {
  THighScoreImage unsorted = SerializeHighScores(Table({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}));
  const std::vector<std::vector<std::uint8_t>> files = {
      std::vector<std::uint8_t>(20, 0xEE),
      std::vector<std::uint8_t>(unsorted.begin(), unsorted.end()),
      std::vector<std::uint8_t>(kHighScoreFileSize, 0),
  };
  for (const auto& damaged : files) {
    testsupport::WriteBytes(kFile, damaged);
    // With the game still running HighScores shows the chart and waits, so the script has to
    // supply the click.
    Players({{"ANNA", 5}}, false, "wait 500\nclick 160 460\n");
    HighScores();  // shows the fresh table and leaves the file alone
    EXPECT_EQ(testsupport::ReadBytes(kFile), damaged);
    EXPECT_EQ(Bytes(HighScoreTable), Bytes(NewHighScoreTable()));

    // The file still holds the damaged bytes, so recording starts from the same damage. This path
    // waits for no click and gets no script.
    Players({{"ANNA", 5}}, true);
    HighScores();  // records into the fresh table
    EXPECT_EQ(testsupport::ReadBytes(kFile),
              Bytes(Table({{"ANNA", 5}, {"Namenlos", 0}, {"Namenlos", 0}, {"Namenlos", 0}})))
        << damaged.size();
  }
}

TEST_F(HighScoreTest, AReadOnlyFileCountsAsAbsent) {
  const THighScoreTable old = Table({{"A", 4}, {"B", 3}, {"C", 2}, {"D", 1}});
  WriteTable(old);
  ASSERT_EQ(dos::SetFAttr(kFile, dos::kReadOnly), dos::kOk);
  // 999 would take first place if it were recorded, so the unchanged file shows that neither path
  // wrote to it.
  for (bool gameOver : {true, false}) {
    Players({{"ANNA", 999}}, gameOver);  // no click in the script: no chart may wait for one
    HighScores();
    EXPECT_EQ(testsupport::ReadBytes(kFile), Bytes(old)) << gameOver;
  }
}

TEST_F(HighScoreTest, AFullDiskCreatesNothing) {
  Players({{"ANNA", 999}}, true);
  // The fourth score ends at byte 51, counted from 0, so a table needs 52 bytes and this is one
  // too few.
  dos::faults::SetFreeSpace(51);
  HighScores();
  EXPECT_FALSE(fs::exists(kFile));
}

// Bars below 380 stand at full height in yellow, from 380 at a third in red.
TEST_F(HighScoreTest, TheChartsBarsAndFourDigits) {
  // 380 and 379 lie on either side of the limit: 380 / 3 is 126.67, drawn as 127 pixels, while 379
  // keeps its full height.
  WriteTable(Table({{"C", 12345}, {"ZEHNZEICHN", 380}, {"B", 379}, {"D", 0}}));
  Players({{"ANNA", 1}}, false, "wait 500\nclick 160 460\n");
  HighScores();
  const std::uint32_t yellow = EntryColour(14), red = EntryColour(4), black = EntryColour(0);
  // The chart is still on the screen after the click, so one capture serves all the checks below.
  const auto screen = host::CaptureScreen(false);
  auto at = [&](int x, int y) { return Colour(screen, x, y); };
  auto count = [&](int x1, int y1, int x2, int y2, std::uint32_t colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    return n;
  };
  // Place 2: top at 400 - 127 = 273, the top face 7 pixels above it.
  EXPECT_EQ(at(225, 273), yellow);
  // 270 lies between the bar's top edge at 273 and the upper edge of its top face at 266; 262 is
  // above both.
  EXPECT_EQ(at(225, 270), black);
  EXPECT_EQ(at(225, 266), yellow);
  EXPECT_EQ(at(225, 262), black);
  // Place 3: top at 400 - 379 = 21.
  EXPECT_EQ(at(325, 21), yellow);
  // Here the upper edge would be at 21 - 7 = 14, and 18 lies between the two.
  EXPECT_EQ(at(325, 18), black);
  EXPECT_GT(count(225, 280, 225, 399, red), 0);
  EXPECT_EQ(count(225, 280, 225, 399, yellow), 0);
  EXPECT_GT(count(325, 280, 325, 399, yellow), 0);
  EXPECT_EQ(count(325, 280, 325, 399, red), 0);
  // Place 1 shows "1234": no fifth digit.
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  // The widths depend on the text style, so it is set first. The strip between the two widths is
  // where a fifth digit would stand.
  const int four = graph::TextWidth("1234"), five = graph::TextWidth("12345");
  const int bottom = 400 + graph::TextHeight("1");
  EXPECT_GT(count(100, 402, 100 + four - 2, bottom, yellow), 0);
  EXPECT_EQ(count(100 + four + 1, 402, 100 + five - 1, bottom, yellow), 0);
  // The ten-character name is written whole.
  const int width = graph::TextWidth("ZEHNZEICHN"), last = graph::TextWidth("N");
  // Looks only at the cell of the last N, which would be empty if the name were cut to nine
  // characters.
  EXPECT_GT(count(200 + width - last, 10, 200 + width - 1, 25, yellow), 0);
}

// Uses no fixture, so it clears any faults set by earlier tests itself.
TEST(FileExistsTest, OpenableForReadingAndWriting) {
  dos::faults::Reset();
  testsupport::WriteBytes("da.txt", {1});
  testsupport::WriteBytes("fest.txt", {1});
  ASSERT_EQ(dos::SetFAttr("fest.txt", dos::kReadOnly), dos::kOk);
  fs::create_directory("ordner");
  EXPECT_TRUE(FileExists("da.txt"));
  // Names match whatever their case, as under DOS.
  EXPECT_TRUE(FileExists("DA.TXT"));
  // The file is there but cannot be opened for writing; this is why a read-only table counts as
  // absent.
  EXPECT_FALSE(FileExists("fest.txt"));
  EXPECT_FALSE(FileExists("fehlt.txt"));
  EXPECT_FALSE(FileExists("ordner"));
  // Without the attribute a later run in the same directory can write the file again.
  dos::SetFAttr("fest.txt", 0);
}

}  // namespace
}  // namespace lexikulo
