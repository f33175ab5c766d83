// Any bytes as the high-score table lexikulo.hsc, run through the screen
// that reads it: after a game it enters the players' results and writes the
// table back, during one it shows the table as a chart until a click. The
// table read is a fresh one or the file's four places (names within their
// room); encoding it and decoding the bytes gives it back; after a game the
// table holds each result where it beats a place (below an equal older
// one) and the file holds that table; the chart changes nothing.
//
// Input: byte 0 gives the number of players (bits 0-1, 1 to 4) and whether
// the game is over (bit 2); then for each player a score (two bytes), a
// name length (0 to 10) and the name's bytes (a name no player can have
// becomes the entry's numbered one); the rest is the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/state.h"
#include "game/storage/highscorechart.h"
#include "game/storage/highscores.h"
#include "tests/fuzz/input.h"
#include "tests/fuzz/sandbox.h"
#include "tests/fuzz/screen.h"

namespace {

using namespace lexikulo;
using fuzzsupport::Require;

bool Same(const THighScoreTable& a, const THighScoreTable& b) {
  for (int k = 1; k <= kHighScorePlaces; ++k) {
    if (a.BestNames[k].View() != b.BestNames[k].View() || a.BestScores[k] != b.BestScores[k]) {
      return false;
    }
  }
  return true;
}

// The table that the file's first 52 bytes hold: names of room 10 (a
// longer length byte counts as 10), then four 16-bit scores, low byte first.
THighScoreTable TableOf(std::string_view file) {
  THighScoreTable table;
  for (int k = 1; k <= kHighScorePlaces; ++k) {
    const std::string_view field = file.substr((k - 1) * 11, 11);
    table.BestNames[k].Assign(field.substr(1, std::min<std::size_t>(field[0] & 0xFF, 10)));
    const std::size_t at = 44 + 2 * (k - 1);
    table.BestScores[k] =
        static_cast<std::uint16_t>((file[at] & 0xFF) | (file[at + 1] & 0xFF) << 8);
  }
  return table;
}

// A result enters before the first place that it beats; the last drops out.
void Enter(THighScoreTable& table, const TPlayerName& name, std::uint16_t score) {
  for (int place = 1; place <= kHighScorePlaces; ++place) {
    if (score <= table.BestScores[place]) continue;
    for (int k = kHighScorePlaces; k > place; --k) {
      table.BestNames[k] = table.BestNames[k - 1];
      table.BestScores[k] = table.BestScores[k - 1];
    }
    table.BestNames[place] = TPlayerName{};  // no stale bytes behind the name
    table.BestNames[place].Assign(name.View());
    table.BestScores[place] = score;
    return;
  }
}

// The left button held down from the start, so that every chart that one
// machine shows ends at its first look at the mouse: a script of clicks for
// all of them would cost more to parse than the inputs take to run.
const std::string kButtonHeld = "move 160 460\ndown left\nwait 86400000\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Sandbox();
  fuzzsupport::TInput in(data, size);
  const std::uint8_t choice = in.Byte();
  const bool over = choice & 4;
  fuzzsupport::StartScreen(kButtonHeld);
  Game.PlayerCount = static_cast<std::uint8_t>(1 + (choice & 3));
  for (int p = 1; p <= Game.PlayerCount; ++p) {
    Game.Scores[p] = in.Word();
    Game.PlayerNames[p].Assign(in.Bytes(in.Byte() % 11));
    // A game holds only names a player can have (a saved game with others
    // is refused), as the entry leaves them.
    if (!IsPlayerName(Game.PlayerNames[p].View())) {
      Game.PlayerNames[p].Assign(std::to_string(p) + ".SPIELER");
    }
  }
  const std::string file = in.Rest();
  fuzzsupport::WriteHostFile(kHighScoreFile, file);

  const THighScoreTable read = ReadHighScoreFile();
  Require(Same(read, NewHighScoreTable()) ||
              (file.size() >= kHighScoreFileSize && Same(read, TableOf(file))),
          "the table read is neither a fresh one nor the file's");
  const THighScoreImage image = SerializeHighScores(read);
  Require(Same(DeserializeHighScores(image), read), "decoding the encoded table changes it");
  Require(Same(TableOf({reinterpret_cast<const char*>(image.data()), image.size()}), read),
          "the encoded table is not in the file's layout");

  Work.GameOver = over;
  HighScores();
  THighScoreTable expected = read;
  if (over) {
    for (int p = 1; p <= Game.PlayerCount; ++p)
      Enter(expected, Game.PlayerNames[p], Game.Scores[p]);
  }
  Require(Same(HighScoreTable, expected), "the results are not entered where they rank");
  Require(HighScoreTableChanged == !Same(expected, read), "the table's change is not told");
  const auto bytes = fuzzsupport::ReadHostFile(kHighScoreFile);
  const std::string written(bytes.begin(), bytes.end());
  if (over && HighScoreTableChanged) {
    const THighScoreImage want = SerializeHighScores(expected);
    Require(written == std::string(want.begin(), want.end()),
            "the file does not hold the new table");
    Require(Same(ReadHighScoreFile(), expected), "the table written reads back otherwise");
  } else {
    Require(written == file, "the file changed although no result was entered");
  }
  return 0;
}
