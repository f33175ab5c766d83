// The DOS layer as the programs have it: no injected faults, so every
// operation reaches the host. The tests link faults.cpp in its place.
#include "platform/dos/internal.h"

namespace dos::internal {

std::optional<int> CreateFault(std::string_view) {
  return std::nullopt;
}
std::optional<int> OpenFault(std::string_view) {
  return std::nullopt;
}
std::uint64_t WriteAllowance(std::string_view, std::uint64_t count) {
  return count;
}
void BookWrite(std::string_view, std::uint64_t) {}
std::optional<std::int64_t> FreeSpaceFault() {
  return std::nullopt;
}

}  // namespace dos::internal
