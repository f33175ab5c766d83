// Builds implode streams symbol by symbol, for tests that need streams no
// compressor writes: distances before the start, copies at the limits,
// bytes after the end code.
#pragma once

#include <cstdint>
#include <vector>

namespace dclsamples {

class StreamWriter {
 public:
  // A header of literal mode `mode` and dictionary byte `dictionary_bits`.
  StreamWriter(unsigned mode, unsigned dictionary_bits);

  StreamWriter& Literal(std::uint8_t byte);
  StreamWriter& Copy(unsigned length, unsigned distance);
  StreamWriter& End();
  // The stream so far, its last byte padded with zero bits.
  std::vector<std::uint8_t> Bytes() const;

 private:
  void Put(unsigned value, unsigned n);

  unsigned mode_;
  unsigned dictionary_bits_;
  std::vector<bool> bits_;
};

}  // namespace dclsamples
