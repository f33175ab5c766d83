// The saved games (to be built).
#include "game/storage/savedgames.h"

namespace lexikulo {

bool SavedGamesDialog() {
  return false;
}

}  // namespace lexikulo
