// SHA-256 of a byte buffer as lowercase hex, for recording which compressed
// streams were checked with the second decoder. Used by the compressor's
// tests and by tools/dcl-crosscheck.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dclsamples {

std::string Sha256Hex(const std::vector<std::uint8_t>& bytes);

}  // namespace dclsamples
