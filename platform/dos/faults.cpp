// Injected faults for the tests: failing creates and opens, a disk that
// fills up after a number of bytes, and a free-space figure. They come from
// the faults API or, for whole programs run as child processes, from the
// environment variable DOS_FAULTS, read on first use. Only targets with test
// hooks link this file; the programs have no_faults.cpp.
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

struct FailRule {
  std::string pattern;
  int code;
};
struct WriteLimit {
  std::string pattern;
  std::uint64_t remaining;  // bytes all matching files may still take
};
struct FaultSet {
  std::vector<FailRule> create, open;
  std::vector<WriteLimit> writes;
  std::optional<std::int64_t> free;
};

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One entry of DOS_FAULTS; malformed entries are passed over.
void ParseEntry(std::string_view entry, FaultSet& set) {
  if (entry.substr(0, 5) == "free=") {
    set.free = ParseNumber<std::int64_t>(entry.substr(5));
    return;
  }
  std::size_t colon = entry.find(':');
  std::size_t equals = entry.rfind('=');
  if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon) return;
  std::string_view kind = entry.substr(0, colon);
  std::string pattern(entry.substr(colon + 1, equals - colon - 1));
  std::string_view value = entry.substr(equals + 1);
  if (kind == "write") {
    if (auto bytes = ParseNumber<std::uint64_t>(value)) set.writes.push_back({pattern, *bytes});
  } else if (auto code = ParseNumber<int>(value)) {
    if (kind == "create") set.create.push_back({pattern, *code});
    if (kind == "open") set.open.push_back({pattern, *code});
  }
}

FaultSet FromEnvironment() {
  FaultSet set;
  const char* text = std::getenv("DOS_FAULTS");
  std::string_view rest = text ? text : "";
  while (!rest.empty()) {
    std::size_t cut = rest.find(';');
    ParseEntry(rest.substr(0, cut), set);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  return set;
}

FaultSet& Faults() {
  static FaultSet set = FromEnvironment();
  return set;
}

bool Matches(const std::string& pattern, std::string_view dos_path) {
  return internal::MatchWildcard(pattern, internal::LastComponent(dos_path));
}

std::optional<int> FirstFailure(const std::vector<FailRule>& rules, std::string_view dos_path) {
  for (const FailRule& rule : rules) {
    if (Matches(rule.pattern, dos_path)) return rule.code;
  }
  return std::nullopt;
}

}  // namespace

namespace faults {
void Reset() {
  Faults() = FaultSet{};
}
void FailCreate(std::string_view pattern, int code) {
  Faults().create.push_back({std::string(pattern), code});
}
void FailOpen(std::string_view pattern, int code) {
  Faults().open.push_back({std::string(pattern), code});
}
void LimitWrites(std::string_view pattern, std::uint64_t bytes) {
  Faults().writes.push_back({std::string(pattern), bytes});
}
void SetFreeSpace(std::optional<std::int64_t> bytes) {
  Faults().free = bytes;
}
}  // namespace faults

namespace internal {

std::optional<int> CreateFault(std::string_view dos_path) {
  return FirstFailure(Faults().create, dos_path);
}
std::optional<int> OpenFault(std::string_view dos_path) {
  return FirstFailure(Faults().open, dos_path);
}

std::uint64_t WriteAllowance(std::string_view dos_path, std::uint64_t count) {
  for (const WriteLimit& limit : Faults().writes) {
    if (Matches(limit.pattern, dos_path) && limit.remaining < count) count = limit.remaining;
  }
  return count;
}

void BookWrite(std::string_view dos_path, std::uint64_t bytes) {
  for (WriteLimit& limit : Faults().writes) {
    if (Matches(limit.pattern, dos_path)) limit.remaining -= std::min(limit.remaining, bytes);
  }
}

std::optional<std::int64_t> FreeSpaceFault() {
  return Faults().free;
}

}  // namespace internal
}  // namespace dos
