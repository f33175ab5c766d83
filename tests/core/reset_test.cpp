// ResetAllState reaches the globals of every module linked, not only the
// record, the working variables and the settings.
#include <gtest/gtest.h>

#include "game/core/palette.h"
#include "game/core/random.h"
#include "game/core/state.h"
#include "game/core/validate.h"
#include "game/core/view.h"
#include "game/dictionary/pattern.h"
#include "tests/core/rules_fixture.h"

namespace lexikulo {
namespace {

TEST(ResetAllState, PutsEveryModulesGlobalsBackAsAtStart) {
  Game.PlayerCount = 3;
  Work.LaidCount = 4;
  Settings.SearchDepth = 7;
  RandSeed = 1234;
  CurrentPalette[3] = {1, 2, 3};
  Words[0] = "HALLO";
  WordPoints[0] = 18;
  Candidates[1][0] = 'A';
  const testing::TRecorder& shown = testing::RecordView();
  ResetAllState();
  EXPECT_EQ(Game.PlayerCount, 0);
  EXPECT_EQ(Work.LaidCount, 0);
  EXPECT_EQ(Settings.SearchDepth, 100);
  EXPECT_EQ(RandSeed, 0u);
  EXPECT_EQ(CurrentPalette, GamePalette);
  EXPECT_EQ(Words[0], "");
  EXPECT_EQ(WordPoints[0], 0);
  EXPECT_EQ(Candidates[1][0], '\0');
  // The null front end is back: nothing reaches the recorder, and a
  // question is answered "NEIN".
  View().Message("HALLO");
  EXPECT_FALSE(View().Question("JA ?"));
  EXPECT_TRUE(shown.Calls.empty());
}

}  // namespace
}  // namespace lexikulo
