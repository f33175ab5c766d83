// The machine's test hooks (test_hooks.h), linked only into targets with
// test hooks; the programs have no_test_hooks.cpp.
#include "platform/host/test_hooks.h"

#include "platform/host/machine.h"

namespace host {
namespace {
std::function<void()>& Check() {
  static std::function<void()> check;
  return check;
}
}  // namespace

void testing::CheckBeforePress(std::function<void()> check) {
  Check() = std::move(check);
}

void internal::BeforePress() {
  if (Check()) Check()();
}

void internal::ClearTestHooks() {
  Check() = nullptr;
}

}  // namespace host
