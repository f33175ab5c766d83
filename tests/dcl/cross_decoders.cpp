// Wrappers around the second decoders (see cross_decoders.h).
#include "tests/dcl/cross_decoders.h"

#include <cstring>

extern "C" {
#include <libdynamite.h>
}

#include "tests/support/test_support.h"

namespace dclsamples {
namespace {

// One run's input position and collected output, handed to both callbacks as the cookie. `in` is a
// reference, so the stream must outlive the call.
struct DynamiteState {
  const Bytes& in;
  std::size_t next;
  Bytes out;
  std::size_t limit;
};

std::size_t DynamiteRead(void* buf, std::size_t size, void* cookie) {
  auto* s = static_cast<DynamiteState*>(cookie);
  std::size_t n = std::min(size, s->in.size() - s->next);
  if (n > 0) std::memcpy(buf, s->in.data() + s->next, n);
  s->next += n;
  return n;
}

// Refusing a piece by returning 0 makes the expansion fail, which is what ends a run on a
// truncated stream. With a limit of 10 and 8 bytes held, 2 more fit but 3 are refused whole.
std::size_t DynamiteWrite(void* buf, std::size_t size, void* cookie) {
  auto* s = static_cast<DynamiteState*>(cookie);
  if (s->out.size() + size > s->limit) return 0;
  auto* bytes = static_cast<const std::uint8_t*>(buf);
  s->out.insert(s->out.end(), bytes, bytes + size);
  return size;
}

}  // namespace

std::optional<Bytes> DynamiteExplode(const Bytes& stream, std::size_t limit) {
  DynamiteState state{stream, 0, {}, limit};
  if (dynamite_explode(DynamiteRead, DynamiteWrite, &state) != DYNAMITE_SUCCESS) return {};
  return state.out;
}

std::filesystem::path NodePkwareDir() {
  return LEXIKULO_NODE_PKWARE_DIR;
}

std::filesystem::path NodePkwareExplode() {
  auto command = NodePkwareDir() / "node_modules" / ".bin" / "explode";
  std::error_code ec;
  // With `ec` a failed lookup yields false instead of throwing.
  if (!std::filesystem::exists(command, ec)) return {};
  if (testsupport::RunCommand("node --version") != 0) return {};
  return command;
}

}  // namespace dclsamples
