// Any bytes as an input script: the parser answers with events or an error,
// never more, and the events come in time order.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  host::internal::TScript script = host::internal::ParseScript(text, "fuzz");
  if (!script.error.empty() && !script.events.empty()) std::abort();
  for (std::size_t i = 1; i < script.events.size(); ++i) {
    if (script.events[i].time < script.events[i - 1].time) std::abort();
  }
  return 0;
}
