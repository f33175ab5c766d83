// The saved games' files: the listing of "*.dat", saving, loading and the
// name a game gets by date.
#include "game/storage/savedgames.h"

#include <algorithm>

#include "game/core/state.h"
#include "platform/dos/dos.h"

namespace lexikulo {
namespace {

// A host file name may hold what DOS reads as a directory, a drive or a
// wildcard; such a file is not offered, so that loading or deleting it can
// never reach another file.
bool IsPlainFileName(std::string_view name) {
  return name.find_first_of("\\/:*?") == std::string_view::npos;
}

// The game name of a file: up to its first ".", at most 8 characters.
std::string GameNameOf(std::string_view fileName) {
  return std::string(fileName.substr(0, std::min(fileName.find('.'), kGameNameRoom)));
}

}  // namespace

std::vector<TSavedGame> ListSavedGames() {
  std::vector<TSavedGame> games;
  dos::TDirSearch search;
  dos::TSearchRec rec;
  for (int result = search.FindFirst("*.dat", dos::kAnyFile, rec);
       result == dos::kOk && games.size() < kSavedGamesListed; result = search.FindNext(rec)) {
    if ((rec.Attr & dos::kDirectory) || rec.Size != static_cast<std::int64_t>(kGameStateSize) ||
        !IsPlainFileName(rec.Name)) {
      continue;
    }
    // A file named ".dat" has no name to show or to choose.
    std::string name = GameNameOf(rec.Name);
    if (!name.empty()) games.push_back({std::move(name), rec.Name});
  }
  return games;
}

int SaveGame(std::string_view name) {
  const TGameImage image = SerializeGameState(Game);
  return dos::WriteWholeFile(std::string(name) + ".dat", image.data(), image.size());
}

TLoadResult LoadGame(std::string_view fileName) {
  dos::TFile file;
  if (file.Open(fileName, dos::OpenMode::kRead) != dos::kOk) return TLoadResult::kNotOpened;
  TGameImage image;  // only what the read filled is used
  std::size_t done = 0;
  if (file.Read(image.data(), image.size(), done) != dos::kOk || done != image.size()) {
    return TLoadResult::kUnsound;
  }
  TGameState loaded;
  DeserializeGameState(image.data(), loaded);
  if (!ImageIsSound(loaded)) return TLoadResult::kUnsound;
  Game = loaded;
  return TLoadResult::kLoaded;
}

std::string DateGameName() {
  const dos::TDateTime now = dos::Now();
  auto two = [](int v) {
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
  };
  std::string year = std::to_string(now.Year);
  year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
  return two(now.Day) + two(now.Month) + year;
}

}  // namespace lexikulo
