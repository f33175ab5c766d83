// The colour editor and the colour file: live editing with the sliders,
// "ALT", the swatch columns, and the 48-byte file that keeps the player's
// colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "game/core/state.h"
#include "game/storage/palettefile.h"
#include "game/ui/coloureditor.h"
#include "game/ui/palette.h"
#include "platform/dos/dos.h"
#include "tests/game/game_fixture.h"
#include "tests/support/test_support.h"

namespace lexikulo {
namespace {
namespace fs = std::filesystem;
using testing::EntryColour;
using testing::PixelAt;

constexpr const char* kFile = "lexikulo.cfg";

// How the display shows a colour of 6-bit components.
std::uint32_t Shown(TRGB c) {
  auto eight = [](std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
  return (eight(c.R) << 16) | (eight(c.G) << 8) | eight(c.B);
}

std::vector<std::uint8_t> Bytes(const TPalette& palette) {
  const TPaletteImage image = SerializePalette(palette);
  return {image.begin(), image.end()};
}

TPalette Shifted() {
  TPalette palette;
  for (int i = 0; i < 16; ++i) {
    const auto v = static_cast<std::uint8_t>(3 * i + 1);
    palette[i] = {v, static_cast<std::uint8_t>(63 - v), static_cast<std::uint8_t>(i)};
  }
  return palette;
}

class Colours : public testing::FilesTest {
 protected:
  static void Start(const std::string& script) {
    testing::FreshMachine(script);
    testing::EnterGraphics();
  }
};

// ---- The colour editor ----

TEST_F(Colours, SlidersChangeTheSelectedEntryLive) {
  struct TCase {
    const char* select;  // a click on a swatch, or nothing (entry 1)
    int entry, channel, toY, value;
  };
  const TCase cases[] = {
      {"click 48 165", 14, 0, 31, 0},  // x 48 is the right column: entry 8 + 6
      {"click 40 42", 0, 2, 300, 63},  // the track ends at 63, the background changes
      {"", 1, 1, 119, 29},             // y 119 is 119 / 3 - 10
      {"click 58 95", 1, 1, 119, 29},  // between two rows: the selection stays
  };
  for (const TCase& c : cases) {
    const int track = 108 + 50 * c.channel;
    Start(std::string("wait 100\n") + c.select + "\nwait 400\nmove " + std::to_string(track) +
          " 100\ndown left\nwait 100\nmove " + std::to_string(track) + " 150\nwait 100\nmove " +
          std::to_string(track) + " " + std::to_string(c.toY) +
          "\nwait 100\nup left\nwait 300\nclick 150 150 right\n");
    ColourEditor();
    TPalette expected = GamePalette;
    TRGB& edited = expected[c.entry];
    (c.channel == 0   ? edited.R
     : c.channel == 1 ? edited.G
                      : edited.B) = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(CurrentPalette, expected) << c.select;
    EXPECT_EQ(EntryColour(c.entry), Shown(expected[c.entry])) << c.select;
    // The knob stands 11 to 13 pixels below the pointer's last row.
    EXPECT_EQ(PixelAt(115 + 50 * c.channel, 46 + 3 * c.value), EntryColour(14)) << c.select;
    EXPECT_EQ(testsupport::ReadBytes(kFile), Bytes(CurrentPalette)) << c.select;
    fs::remove(kFile);
  }
}

TEST_F(Colours, AltRestoresAllSixteenEntries) {
  Start("wait 100\nclick 50 218\nwait 600\nclick 150 150 right\n");
  CurrentPalette = Shifted();
  ColourEditor();
  EXPECT_EQ(CurrentPalette, GamePalette);
  for (int i : {0, 1, 5, 7}) EXPECT_EQ(EntryColour(i), Shown(GamePalette[i])) << i;
  // The knobs show entry 1's default red, green and blue: 0, 0 and 40.
  EXPECT_EQ(PixelAt(115, 46), EntryColour(14));
  EXPECT_EQ(PixelAt(215, 46 + 120), EntryColour(14));
  EXPECT_EQ(testsupport::ReadBytes(kFile), Bytes(GamePalette));
}

TEST_F(Colours, LeavingWithTheSameColoursWritesNothing) {
  Start("wait 100\nclick 48 165\nwait 400\nclick 150 150 right\n");
  ColourEditor();
  EXPECT_EQ(CurrentPalette, GamePalette);
  EXPECT_FALSE(fs::exists(kFile));
}

TEST_F(Colours, AFailedWriteLeavesTheOldFileWhole) {
  Start("wait 100\nclick 50 218\nwait 600\nclick 150 150 right\n");
  const std::vector<std::uint8_t> old = Bytes(Shifted());
  testsupport::WriteBytes(kFile, old);
  dos::faults::LimitWrites(kFile, 10);
  CurrentPalette = Shifted();
  ColourEditor();
  EXPECT_EQ(testsupport::ReadBytes(kFile), old);
}

// ---- The colour file ----

TEST_F(Colours, TheFileLayoutIsThreeBytesPerEntry) {
  const std::vector<std::uint8_t> bytes = Bytes(Shifted());
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes[3 * 5], 16);
  EXPECT_EQ(bytes[3 * 5 + 1], 47);
  EXPECT_EQ(bytes[3 * 5 + 2], 5);
}

TEST_F(Colours, LoadingTakesAWholeFileOnly) {
  const TPalette file = Shifted();
  std::vector<std::uint8_t> longer = Bytes(file);
  longer.insert(longer.end(), {63, 63, 63});
  const std::vector<std::uint8_t> whole = Bytes(file);
  const std::vector<std::uint8_t> shorter(whole.begin(), whole.end() - 1);
  const std::vector<std::uint8_t> bright(48, 0xFF);
  TPalette white;
  white.fill({63, 63, 63});
  struct TCase {
    const char* what;
    std::optional<std::vector<std::uint8_t>> bytes;
    bool readOnly;
    TPalette expected;
  };
  const TCase cases[] = {
      {"no file", std::nullopt, false, GamePalette},
      {"a whole file", whole, false, file},
      {"a longer file", longer, false, file},
      {"a shorter file", shorter, false, GamePalette},
      {"a read-only file", whole, true, GamePalette},
      {"components above 63", bright, false, white},
  };
  for (const TCase& c : cases) {
    Start("");
    if (c.bytes) testsupport::WriteBytes(kFile, *c.bytes);
    if (c.readOnly) dos::SetFAttr(kFile, dos::kReadOnly);
    LoadPaletteFile();
    ShowCurrentPalette();
    EXPECT_EQ(CurrentPalette, c.expected) << c.what;
    // Every entry shows its colour, also those that show other registers
    // after a mode switch, once they differ from the defaults.
    for (int i = 0; i < 16; ++i) {
      if (i == 6 || i >= 8) {
        if (c.expected[i] == GamePalette[i]) continue;
      }
      EXPECT_EQ(EntryColour(i), Shown(c.expected[i])) << c.what << " " << i;
    }
    dos::SetFAttr(kFile, 0);
    fs::remove(kFile);
  }
}

TEST_F(Colours, AnEditedSetComesBackFromTheFile) {
  Start(
      "wait 100\nclick 48 165\nwait 400\nmove 108 100\ndown left\nwait 100\nmove 108 31\n"
      "wait 100\nup left\nwait 300\nclick 150 150 right\n");
  ColourEditor();
  const TPalette edited = CurrentPalette;
  Start("");  // a later run starts from the defaults
  EXPECT_EQ(CurrentPalette, GamePalette);
  LoadPaletteFile();
  ShowCurrentPalette();
  EXPECT_EQ(CurrentPalette, edited);
  EXPECT_EQ(EntryColour(14), Shown(edited[14]));
}

}  // namespace
}  // namespace lexikulo
