// The high-score table: its 52-byte file, the ranking of a finished game's
// results, the bar chart, and the presence test of the game's files.
#include "game/storage/highscores.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ui/board.h"
#include "game/ui/buttons.h"
#include "platform/clock/clock.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/mouse/mouse.h"

namespace lexikulo {

THighScoreTable HighScoreTable;
bool HighScoreTableChanged = false;

namespace {

constexpr std::string_view kHighScoreFile = "lexikulo.hsc";
constexpr int kPlaces = 4;
constexpr std::size_t kNameRoom = 11;
constexpr std::size_t kScoresAt = kPlaces * kNameRoom;

// The table on disk, or a fresh one when the file cannot be read whole: a
// damaged file then is neither trusted nor kept as the table's content.
THighScoreTable ReadHighScoreFile() {
  dos::TFile file;
  THighScoreImage image{};
  std::size_t done = 0;
  if (file.Open(kHighScoreFile, dos::OpenMode::kRead) != dos::kOk ||
      file.Read(image.data(), image.size(), done) != dos::kOk || done != image.size()) {
    return NewHighScoreTable();
  }
  return DeserializeHighScores(image);
}

// Failures are not reported: the table simply stays as it was on disk.
void WriteHighScoreFile(const THighScoreTable& table) {
  const THighScoreImage image = SerializeHighScores(table);
  dos::WriteWholeFile(kHighScoreFile, image.data(), image.size());
}

void RecordResults() {
  const int players = std::min<int>(Game.PlayerCount, kPlayersMax);
  for (int p = 1; p <= players; ++p) InsertHighScore(p);
  if (HighScoreTableChanged) {
    Button(28, 454, 448, 480, 4, "Neues Höchstergebnis ! - Highscoreeintragung"_cp437);
    timing::Delay(1000);
    WriteHighScoreFile(HighScoreTable);
  }
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(24, 450, 452, 482);
  mouse::ShowMouse();
  mouse::HideMouse();
  mouse::ShowMouse();
}

// Scores from 380 on are drawn at a third of their height, in red.
void DrawScoreBar(int x, std::uint16_t score) {
  const bool tall = score >= 380;
  const int top = tall ? 400 - static_cast<int>(std::lround(score / 3.0)) : 400 - score;
  graph::SetFillStyle(graph::LineFill, tall ? 4 : 14);
  graph::Bar3D(x, top, x + 50, 400, 10, graph::TopOn);
}

void ShowChart() {
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::SetTextStyle(graph::SmallFont, graph::HorizDir, 5);
  graph::SetColor(14);
  for (int k = 1; k <= kPlaces; ++k) {
    const int x = 100 * k;
    graph::Line(x, 400, x, 50);
    graph::OutTextXY(x, 10, HighScoreTable.BestNames[k].View());
    graph::OutTextXY(x, 400, Decimal(HighScoreTable.BestScores[k]).substr(0, 4));
    DrawScoreBar(x, HighScoreTable.BestScores[k]);
  }
  Button(120, 450, 200, 469, 6, "Ende");
  mouse::ShowMouse();
  do ReadMouseState();
  while (Work.MouseButtons == 0);
  Button(120, 450, 200, 469, 6, "Ende", true);
  mouse::HideMouse();
  mouse::ShowMouse();
}

}  // namespace

THighScoreTable NewHighScoreTable() {
  THighScoreTable table;
  for (int k = 1; k <= kPlaces; ++k) table.BestNames[k].Assign("Namenlos");
  return table;
}

THighScoreImage SerializeHighScores(const THighScoreTable& table) {
  THighScoreImage image{};
  for (int k = 1; k <= kPlaces; ++k) {
    const TPlayerName& name = table.BestNames[k];
    std::uint8_t* at = image.data() + (k - 1) * kNameRoom;
    at[0] = name.Len;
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
    const std::uint8_t* at = image.data() + (k - 1) * kNameRoom;
    const std::size_t length = std::min<std::size_t>(at[0], kNameRoom - 1);
    table.BestNames[k].Assign(std::string_view(reinterpret_cast<const char*>(at + 1), length));
    table.BestScores[k] = static_cast<std::uint16_t>(image[kScoresAt + 2 * (k - 1)] |
                                                     image[kScoresAt + 2 * (k - 1) + 1] << 8);
  }
  return table;
}

void HighScores() {
  mouse::HideMouse();
  HighScoreTableChanged = false;
  if (!FileExists(kHighScoreFile)) {
    // The first run only creates the table. A full disk creates nothing;
    // the pointer comes back either way.
    if (dos::DiskFree(0) >= static_cast<std::int64_t>(kHighScoreFileSize)) {
      WriteHighScoreFile(NewHighScoreTable());
    }
    mouse::ShowMouse();
    return;
  }
  HighScoreTable = ReadHighScoreFile();
  if (Work.GameOver) {
    RecordResults();
  } else {
    ShowChart();
  }
}

void InsertHighScore(int player) {
  if (player < 1 || player > kPlayersMax) return;
  const std::uint16_t score = Game.Scores[player];
  for (int place = 1; place <= kPlaces; ++place) {
    if (score <= HighScoreTable.BestScores[place]) continue;
    for (int k = kPlaces; k > place; --k) {
      HighScoreTable.BestScores[k] = HighScoreTable.BestScores[k - 1];
      HighScoreTable.BestNames[k] = HighScoreTable.BestNames[k - 1];
    }
    HighScoreTable.BestScores[place] = score;
    TPlayerName name;  // nothing of the old name behind the new one
    name.Assign(Game.PlayerNames[player].View());
    HighScoreTable.BestNames[place] = name;
    HighScoreTableChanged = true;
    return;
  }
}

bool FileExists(std::string_view name) {
  dos::TFile file;
  return file.Open(name, dos::OpenMode::kReadWrite) == dos::kOk;
}

}  // namespace lexikulo
