// Fuzz entry point: any bytes at all, read in pieces of varying size, must
// leave explode with a result code, no overrun of its exactly sized work
// area, and no more output than the input can describe.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dcl/dcl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t piece = 1 + size % 61;
  std::size_t next = 0;
  std::size_t produced = 0;
  std::vector<unsigned char> work(dcl::kExplodeWorkSize);
  int result = dcl::explode(
      [&](unsigned char* buf, std::size_t room) {
        std::size_t n = std::min({room, piece, size - next});
        if (n > 0) std::memcpy(buf, data + next, n);
        next += n;
        return n;
      },
      [&](const unsigned char*, std::size_t n) {
        produced += n;
        return true;
      },
      work.data(), work.size());
  // Every copy takes at least 9 bits and yields at most 518 bytes.
  if (result < dcl::kOk || result > dcl::kWriteFailed || produced > size * 8 / 9 * 518 + 518) {
    std::abort();
  }
  return 0;
}
