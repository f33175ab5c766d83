// The window settings file: what it keeps, which files count as damaged, and
// a write that fails leaves the old file and says so.
#include "platform/host/window_settings.h"

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/test_support.h"

namespace host::internal {
namespace {

class WindowSettingsTest : public testing::Test {
 protected:
  void SetUp() override { dos::faults::Reset(); }
  void TearDown() override { dos::faults::Reset(); }
};

TEST_F(WindowSettingsTest, WhatIsWrittenIsReadBack) {
  const std::string file = WindowSettingsFile("game");
  EXPECT_EQ(file, "game.win");
  EXPECT_FALSE(ReadWindowSettings(file)) << "no file, no settings";
  for (const TWindowSettings& s : {TWindowSettings{1000, 750, false}, {640, 480, true}}) {
    ASSERT_EQ(WriteWindowSettings(file, s), "");
    EXPECT_EQ(ReadWindowSettings(file), s);
  }
  EXPECT_EQ(testsupport::ReadText("game.win"), "640 480 fullscreen\r\n");
}

TEST_F(WindowSettingsTest, ADamagedFileGivesNoSettings) {
  const char* damaged[] = {
      "",
      "1000 750\r\n",                   // no state
      "1000 750 window maximised\r\n",  // a word too many
      "1000 750 big\r\n",               // no state this file knows
      "639 480 window\r\n",             // smaller than the picture
      "640 479 window\r\n",
      "16385 750 window\r\n",  // larger than any display
      "99999999999999999999 750 window\r\n",
      "-1000 750 window\r\n",
      "1000x750 window\r\n",
      "1000 750 window\r\n1000 750 window\r\n",  // a second line
      "1000 750 window      and a line far longer than any the file may hold\r\n",
  };
  for (const char* text : damaged) {
    testsupport::WriteText("game.win", text);
    EXPECT_FALSE(ReadWindowSettings("game.win")) << text;
  }
  const std::string bytes("\x00\xff\x31\x20\x0a\x1a", 6);
  testsupport::WriteText("game.win", bytes);
  EXPECT_FALSE(ReadWindowSettings("game.win"));
}

TEST_F(WindowSettingsTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  ASSERT_EQ(WriteWindowSettings("game.win", {800, 600, false}), "");
  dos::faults::LimitWrites("game.win", 4);  // the disk fills up
  EXPECT_NE(WriteWindowSettings("game.win", {1600, 1200, true}), "");
  EXPECT_EQ(ReadWindowSettings("game.win"), (TWindowSettings{800, 600, false}));
}

}  // namespace
}  // namespace host::internal
