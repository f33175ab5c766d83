// The high-score table: its 52-byte file, the ranking of a finished game's
// results, and the presence test of the game's files.
#include "game/storage/highscores.h"

#include <algorithm>

#include "game/core/state.h"
#include "platform/dos/dos.h"

namespace lexikulo {

// Keeps a ranked table of four results in memory and converts it to and from a fixed byte image
// for the disk. Reading demands a full-length read and a check of the bytes before decoding; a
// failure after the open yields a fresh table. Ranking works on the shared HighScoreTable, so that
// must be filled first, and it only ever sets HighScoreTableChanged. Clearing the flag beforehand
// and writing the table afterwards are left to the caller.
THighScoreTable HighScoreTable;
bool HighScoreTableChanged = false;

namespace {

void ResetHighScoreTable() {
  HighScoreTable = THighScoreTable{};
  HighScoreTableChanged = false;
}
// The constant exists for its initializer, which registers the reset during static initialization;
// the comma operator turns the call into a bool.
[[maybe_unused]] const bool kHighScoresReset = (AddStateReset(ResetHighScoreTable), true);

constexpr int kPlaces = kHighScorePlaces;
constexpr std::size_t kNameRoom = 11;
// Each name takes a length byte and ten characters, so the scores start at 4 * 11 = 44 and end at
// 44 + 4 * 2 = 52, the file size.
constexpr std::size_t kScoresAt = kPlaces * kNameRoom;

constexpr std::string_view kFreshName = "Namenlos";

// Name k of the file, its length byte capped at the room.
std::string_view NameAt(const THighScoreImage& image, int k) {
  const std::uint8_t* at = image.data() + (k - 1) * kNameRoom;
  const std::size_t length = std::min<std::size_t>(at[0], kNameRoom - 1);
  return {reinterpret_cast<const char*>(at + 1), length};
}

// Returns the length byte uncapped, so that the soundness check can reject a 200 that NameAt would
// pass off as 10.
std::uint8_t NameLengthAt(const THighScoreImage& image, int k) {
  return image[static_cast<std::size_t>(k - 1) * kNameRoom];
}

std::uint16_t ScoreAt(const THighScoreImage& image, int k) {
  // The low byte comes first: 44 followed by 1 is 44 + 256 = 300.
  return static_cast<std::uint16_t>(image[kScoresAt + 2 * (k - 1)] |
                                    image[kScoresAt + 2 * (k - 1) + 1] << 8);
}

}  // namespace

bool HighScoreImageIsSound(const THighScoreImage& image) {
  for (int k = 1; k <= kPlaces; ++k) {
    if (NameLengthAt(image, k) > kNameRoom - 1 || !IsPlayerName(NameAt(image, k))) return false;
    // Equal neighbours pass, as the fresh table's zeros must; place 1 has no score above it to
    // compare.
    if (k > 1 && ScoreAt(image, k) > ScoreAt(image, k - 1)) return false;
  }
  return true;
}

namespace {
// A damaged file is neither trusted nor kept as the table's content.
THighScoreTable ReadTable(dos::TFile& file) {
  THighScoreImage image{};
  std::size_t done = 0;
  // The count is checked besides the result, so a file of 40 bytes gives a fresh table and not one
  // filled up with zeros.
  if (file.Read(image.data(), image.size(), done) != dos::kOk || done != image.size() ||
      !HighScoreImageIsSound(image)) {
    return NewHighScoreTable();
  }
  return DeserializeHighScores(image);
}
}  // namespace

THighScoreTable ReadHighScoreFile() {
  dos::TFile file;
  if (file.Open(kHighScoreFile, dos::OpenMode::kRead) != dos::kOk) return NewHighScoreTable();
  return ReadTable(file);
}

std::optional<THighScoreTable> ReadPresentHighScoreFile() {
  dos::TFile file;
  if (!OpenIfPresent(kHighScoreFile, file)) return std::nullopt;
  return ReadTable(file);
}

void WriteHighScoreFile(const THighScoreTable& table) {
  const THighScoreImage image = SerializeHighScores(table);
  dos::WriteWholeFile(kHighScoreFile, image.data(), image.size());
}

THighScoreTable NewHighScoreTable() {
  THighScoreTable table;
  for (int k = 1; k <= kPlaces; ++k) table.BestNames[k].Assign(kFreshName);
  return table;
}

THighScoreImage SerializeHighScores(const THighScoreTable& table) {
  THighScoreImage image{};
  for (int k = 1; k <= kPlaces; ++k) {
    const TPlayerName& name = table.BestNames[k];
    std::uint8_t* at = image.data() + (k - 1) * kNameRoom;
    at[0] = name.Len;
    // Copies the whole character room and not just Len characters, so anything behind a name's end
    // reaches the file as well.
    std::copy(name.Chars.begin(), name.Chars.end(), at + 1);
    const std::uint16_t score = table.BestScores[k];
    image[kScoresAt + 2 * (k - 1)] = static_cast<std::uint8_t>(score & 0xFF);
    image[kScoresAt + 2 * (k - 1) + 1] = static_cast<std::uint8_t>(score >> 8);
  }
  return image;
}

THighScoreTable DeserializeHighScores(const THighScoreImage& image) {
  THighScoreTable table;
  for (int k = 1; k <= kPlaces; ++k) {
    table.BestNames[k].Assign(NameAt(image, k));
    table.BestScores[k] = ScoreAt(image, k);
  }
  return table;
}

void InsertHighScore(int player) {
  if (player < 1 || player > kPlayersMax) return;
  const std::uint16_t score = Game.Scores[player];
  for (int place = 1; place <= kPlaces; ++place) {
    if (score <= HighScoreTable.BestScores[place]) continue;
    // Moving from the bottom up copies each entry before it is overwritten and drops the last: 250
    // entered into 300, 200, 150, 100 gives 300, 250, 200, 150.
    for (int k = kPlaces; k > place; --k) {
      HighScoreTable.BestScores[k] = HighScoreTable.BestScores[k - 1];
      HighScoreTable.BestNames[k] = HighScoreTable.BestNames[k - 1];
    }
    HighScoreTable.BestScores[place] = score;
    TPlayerName name;  // nothing of the old name behind the new one
    name.Assign(Game.PlayerNames[player].View());
    HighScoreTable.BestNames[place] = name;
    HighScoreTableChanged = true;
    // Without this return the result would also beat the entry just moved down and fill the lower
    // places too.
    return;
  }
}

bool FileExists(std::string_view name) {
  dos::TFile file;
  return OpenIfPresent(name, file);
}

bool OpenIfPresent(std::string_view name, dos::TFile& file) {
  return file.Open(name, dos::OpenMode::kReadWrite) == dos::kOk;
}

}  // namespace lexikulo
