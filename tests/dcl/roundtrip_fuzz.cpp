// Fuzz entry point: the first byte picks the literal mode and dictionary
// size, the rest is compressed; our decoder must give back exactly the rest.
#include <cstdint>
#include <cstdlib>

#include "tools/dcl-samples/samples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto mode = data[0] & 1 ? dcl::LiteralMode::kAscii : dcl::LiteralMode::kBinary;
  const std::size_t dictionary_size = std::size_t{1024} << ((data[0] >> 1) % 3);
  const dclsamples::Bytes input(data + 1, data + size);
  int result = -1;
  const auto stream = dclsamples::Implode(input, mode, dictionary_size, &result);
  if (result != dcl::kOk) std::abort();
  if (dclsamples::Explode(stream, &result) != input || result != dcl::kOk) std::abort();
  return 0;
}
