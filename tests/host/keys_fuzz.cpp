// Any bytes from a terminal, cut into reads at the places the first byte
// chooses: the decoder gives keystrokes (never a 0 word) and always ends
// with nothing pending after Expire.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t chunk = data[0] % 7 + 1;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  host::internal::TKeyDecoder decoder;
  std::vector<std::uint16_t> keys;
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    decoder.Feed(bytes.substr(at, chunk), keys);
  decoder.Expire(keys);
  if (decoder.Incomplete()) std::abort();
  for (std::uint16_t key : keys) {
    if (key == 0) std::abort();
  }
  return 0;
}
