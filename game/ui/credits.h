// The credits rolling up in the two-page mode. Used by the top menu's panel.
#pragma once

namespace lexikulo {

void CreditsScreen();

}  // namespace lexikulo
