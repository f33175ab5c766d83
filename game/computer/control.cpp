// The control around the move search (to be built).
#include "game/computer/control.h"

namespace lexikulo {

void DrawBar(int, int) {}
void ResetBars() {}
void ShowCandidateProgress(int) {}
void ShowSearchPanel() {}
void CheckInterrupt() {}
void FinishComputerMove() {}
void RestartDemonstrationGame() {}
void RunDemonstration() {}
std::string FindSwapPath() {
  return "";
}

}  // namespace lexikulo
