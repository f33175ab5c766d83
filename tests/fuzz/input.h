// A fuzz input taken apart from the front: single bytes and runs of bytes
// that a driver turns into choices, the rest as a file. Past the end every
// byte reads as 0, so that any input gives a whole set of choices.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzsupport {

class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }

  // Up to `count` bytes (fewer at the end).
  std::string Bytes(std::size_t count) {
    count = std::min(count, size_ - at_);
    std::string run(reinterpret_cast<const char*>(data_) + at_, count);
    at_ += count;
    return run;
  }
  std::string Rest() { return Bytes(size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzzsupport
