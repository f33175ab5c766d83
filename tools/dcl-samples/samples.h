// Inputs for the compressor's tests, built deterministically so that the
// same bytes come out on every machine: the round-trip tests, the digests of
// streams that the second decoder was seen to expand, and the tool that
// redoes that check (tools/dcl-crosscheck) all use this one list, and the
// compressor's benchmark measures with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dcl/dcl.h"

namespace dclsamples {

using Bytes = std::vector<std::uint8_t>;

// German-like text in CP437 with CRLF line ends.
Bytes Text(std::size_t size, std::uint32_t seed);
// Records of small numbers, names and zero padding, as program data files hold.
Bytes Binary(std::size_t size, std::uint32_t seed);
// Bytes with no structure at all.
Bytes Random(std::size_t size, std::uint32_t seed);
// Text and binary records in turns of 100 KB.
Bytes Mixed(std::size_t size);

struct Setting {
  dcl::LiteralMode mode;
  std::size_t dictionary_size;
  std::string name;  // "ascii-4096"
};
// Both literal modes with all three dictionary sizes.
std::vector<Setting> AllSettings();

struct Sample {
  std::string name;
  std::function<Bytes()> make;    // built on demand: some are megabytes
  std::vector<Setting> settings;  // those it is compressed with
};
// The fixed set of inputs whose compressed streams are checked.
std::vector<Sample> VerifiedSamples();

// Whole-buffer wrappers around implode and explode; `result` gets the code.
Bytes Implode(const Bytes& input, dcl::LiteralMode mode, std::size_t dictionary_size,
              int* result = nullptr);
Bytes Explode(const Bytes& stream, int* result);

}  // namespace dclsamples
