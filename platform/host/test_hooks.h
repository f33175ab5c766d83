// The machine's hooks for the game's tests. Only targets with test hooks
// (see lexikulo_test_hooks) define them; the programs have none.
#pragma once

#include <functional>

namespace host::testing {

// Runs `check` just before each scripted "down" of the headless machine is
// applied, when a program that waits for its next click is at rest (checks
// of its state, or a file spoilt at that moment). It holds until the machine
// is replaced or shut down, so it is set once the machine runs.
void CheckBeforePress(std::function<void()> check);

}  // namespace host::testing
