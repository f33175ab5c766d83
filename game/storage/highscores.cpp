// The high-score table (to be built) and the presence test of files.
#include "game/storage/highscores.h"

#include "platform/dos/dos.h"

namespace lexikulo {

void HighScores() {}
void InsertHighScore(int) {}

bool FileExists(std::string_view name) {
  dos::TFile file;
  return file.Open(name, dos::OpenMode::kReadWrite) == dos::kOk;
}

}  // namespace lexikulo
