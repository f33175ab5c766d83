// The machine as the programs have it: no test hooks (test_hooks.h).
#include "platform/host/machine.h"

namespace host::internal {

void BeforePress() {}
void ClearTestHooks() {}

}  // namespace host::internal
