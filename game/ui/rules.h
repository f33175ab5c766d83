// The rules viewer, page by page. Used by the top menu's panel.
#pragma once

namespace lexikulo {

void RulesViewer();

}  // namespace lexikulo
