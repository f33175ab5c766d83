// The computer player without a screen: the null front end, one turn as the
// turn sequence plays it, its description, and games of two computer players.
#include "tools/lexikulo-engine/engine.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/computer/computerturn.h"
#include "game/core/rack.h"
#include "game/core/random.h"
#include "game/core/validate.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"

namespace lexikulo::engine {
namespace {

// One CP437 character can become several bytes in UTF-8, hence a string as the result.
std::string Utf8(char letter) {
  return cp437::ToUtf8(std::string(1, letter));
}

// Words and WordPoints run in parallel, and an entry with 0 points is left out. The "-" keeps the
// field from being empty, so the parts of a "move" line that are split by blanks stay in their
// places.
std::string BookedWords() {
  std::string words;
  for (std::size_t k = 0; k < Words.size(); ++k) {
    if (WordPoints[k] == 0) continue;
    if (!words.empty()) words += ',';
    words += cp437::ToUtf8(Words[k]);
  }
  return words.empty() ? "-" : words;
}

bool IsSlot(int player) {
  return player >= 1 && player <= kPlayersMax;
}

}  // namespace

void ResetEngine() {
  ResetAllState();
}

// Expects the game already in the global state, whether loaded or newly dealt. The level is stored
// in single bytes, so its values must lie within 0 to 255.
void PrepareLoadedGame(const TLevel& level) {
  StartLoadedTurn();
  dos::TFile userList;
  // The file is opened only to learn whether it exists; nothing is read from it here.
  Work.UserListExists = userList.Open("lexikulo.neu", dos::OpenMode::kRead) == dos::kOk;
  Settings.MusicOn = false;
  Settings.Complexity = static_cast<std::uint8_t>(level.Complexity);
  Settings.SearchDepth = static_cast<std::uint8_t>(level.SearchDepth);
}

// The computer's turn as the turn sequence plays it, and the turn passed on.
void PlayComputerTurn() {
  // Cleared before the turn, so that a mark left by the turn before cannot carry over.
  Work.TurnDone = false;
  ComputerTurn();
  Work.QuietMode = Work.ComputerMoving = false;
  PassTurn();
}

// A computer move lays its tiles along one line, so reading the board
// column by column meets them in the order they were laid.
std::string DescribeTurn(const TGameState& before) {
  std::string squares;
  for (int x = 1; x <= kBoardSize; ++x) {
    for (int y = 1; y <= kBoardSize; ++y) {
      if (before.Board[x][y] != kEmptySquare || Game.Board[x][y] == kEmptySquare) continue;
      squares += ' ' + std::to_string(x) + ',' + std::to_string(y) + ',' + Utf8(Game.Board[x][y]);
    }
  }
  // Taken from the snapshot, because the turn has already been passed on in Game.
  const int player = before.CurrentPlayer;
  if (!squares.empty()) {
    // The mask takes the difference modulo 65536, so a score that wraps past 16 bits still gives
    // the right gain: from 65530 to 4 is 10.
    const int gain = IsSlot(player) ? (Game.Scores[player] - before.Scores[player]) & 0xFFFF : 0;
    return "move " + std::to_string(gain) + ' ' + BookedWords() + squares;
  }
  // Reached only when no tile was laid. Only the first slot that differs is named.
  for (int s = 1; s <= kRackSlots; ++s) {
    if (Game.Rack[s] != before.Rack[s]) return "exchange " + std::to_string(s);
  }
  return "pass";
}

// The steps build on one another: the reset clears what an earlier game left, the players are set
// before the new game is made, and the rack is filled before the turn is prepared. It plays on the
// global state, so two games cannot run at once.
TGameResult PlaySelfGame(std::uint32_t seed, const TLevel& level, const TTurnSeen& turn) {
  ResetEngine();
  Game.PlayerCount = 2;
  Game.PlayerNames[1].Assign("COMPUTER");
  Game.PlayerNames[2].Assign("COMPUTER");
  NewGameState(seed);
  for (int s = 1; s <= kRackSlots; ++s) DrawTile(s);
  PrepareLoadedGame(level);
  TGameResult result;
  // The limit ends a game that does not finish by itself; Finished is then false.
  while (!Work.GameOver && result.Turns < kMaxTurns) {
    // A full copy, since the turn changes Game in place and DescribeTurn needs the state before
    // it.
    const TGameState before = Game;
    const auto start = std::chrono::steady_clock::now();
    PlayComputerTurn();
    // Measured before the description and the callback, so their cost is not part of the time.
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    ++result.Turns;
    if (turn) turn(before, DescribeTurn(before), took.count());
  }
  result.Score1 = Game.Scores[1];
  result.Score2 = Game.Scores[2];
  result.Finished = Work.GameOver;
  return result;
}

std::uint32_t SeedFromClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Milliseconds to hundredths within the second: 12345678 ms / 10 = 1234567, and % 100 leaves 67.
  // It comes from the same `now` as the seconds, so the two cannot fall on either side of a tick.
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() / 10 %
      100;
  return ClockSeed(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths));
}

std::optional<TGameState> LoadImage(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // The exact size is required before the bytes are decoded, as DeserializeGameState is given only
  // a pointer and no length.
  if (bytes.size() != kGameStateSize) {
    error = path + " holds " + std::to_string(bytes.size()) + " bytes, not " +
            std::to_string(kGameStateSize);
    return std::nullopt;
  }
  TGameState state;
  DeserializeGameState(reinterpret_cast<const std::uint8_t*>(bytes.data()), state);
  if (!ImageIsSound(state)) {
    error = path + " is no sound game";
    return std::nullopt;
  }
  return state;
}

// Writes a neighbouring ".tmp" file and renames it over the target, so a failed write leaves the
// old image untouched. The temporary file may then remain.
bool SaveImage(const std::string& path, const TGameState& state) {
  const TGameImage image = SerializeGameState(state);
  std::filesystem::path target(path);
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    // The flush brings write errors to light before the rename; a file that could not be opened
    // fails here too. The block around the stream closes it before the file is renamed.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  return !ec;
}

}  // namespace lexikulo::engine
