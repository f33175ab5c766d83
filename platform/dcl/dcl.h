// The data compression library's implode format: `explode` expands a
// compressed stream (the installer's compressed files), `implode` makes one
// (the tool that writes the installation diskettes). Both literal modes
// (binary, and ASCII with Huffman-coded literals) and the three dictionary
// sizes (1K, 2K, 4K) are supported. `Crc32` is the checksum with which the
// installation media guard their files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace dcl {

// Reads up to `size` bytes into `buf`; returns the number read, 0 at the end.
using ReadCallback = std::function<std::size_t(unsigned char* buf, std::size_t size)>;
// Stores `size` bytes; returns false when it could not store all of them.
using WriteCallback = std::function<bool(const unsigned char* buf, std::size_t size)>;

enum Result : int {
  kOk = 0,
  kBadDictionarySize = 1,  // header byte 2 is not 4, 5 or 6
  kBadLiteralMode = 2,     // header byte 1 is not 0 or 1
  kBadData = 3,            // an impossible code, or a distance before the start
  kUnexpectedEnd = 4,      // the input ended before the end-of-stream code
  kWriteFailed = 5,        // the write callback could not store everything
  kBadWorkArea = 6,        // no work area, or one smaller than kExplodeWorkSize
};

// The work area `explode` needs; the caller provides it (the installer lends
// its copy buffer).
constexpr std::size_t kExplodeWorkSize = 12574;

// Expands one stream. Input is read ahead in blocks; bytes after the
// end-of-stream code are ignored. Used by the installer for compressed files.
int explode(const ReadCallback& read, const WriteCallback& write, void* work,
            std::size_t work_size = kExplodeWorkSize);

enum class LiteralMode { kBinary = 0, kAscii = 1 };

// Compresses everything `read` yields into one stream. dictionary_size is
// 1024, 2048 or 4096. Returns kOk, kBadLiteralMode, kBadDictionarySize or
// kWriteFailed. Used by the tests and tools that make compressed files.
int implode(const ReadCallback& read, const WriteCallback& write, LiteralMode mode,
            std::size_t dictionary_size);

// The same for data held whole in memory: `out` receives the stream or the
// expanded bytes (as far as they came). Used by the media tool and tests.
int implode(std::span<const unsigned char> in, std::vector<unsigned char>& out, LiteralMode mode,
            std::size_t dictionary_size);

// A compressor that keeps its tables (about 700 KB) from one stream to the
// next, for callers that compress many streams: the same streams as
// `implode` makes, without building the tables again for each. Used by the
// fuzz driver of the media.
class Imploder {
 public:
  Imploder();
  ~Imploder();
  Imploder(const Imploder&) = delete;
  Imploder& operator=(const Imploder&) = delete;

  int Implode(const ReadCallback& read, const WriteCallback& write, LiteralMode mode,
              std::size_t dictionary_size);
  int Implode(std::span<const unsigned char> in, std::vector<unsigned char>& out, LiteralMode mode,
              std::size_t dictionary_size);

  struct Tables;

 private:
  std::unique_ptr<Tables> tables_;
};
int explode(std::span<const unsigned char> in, std::vector<unsigned char>& out);

// The CRC-32 of zlib and the ZIP format (polynomial 0xEDB88320, reflected)
// continued over `size` bytes: start with 0, hand each result on. Used by
// lexikulo-mkdisk, which writes it into SETUP.INF, and the installer, which
// checks every installed file against it.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace dcl
