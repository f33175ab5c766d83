// The PCF reader (pcf.h). A PCF file is a table of contents and tables; each
// table starts with its format word (little-endian), whose bits say the
// byte order of the rest of the table, the bit order and padding of the
// bitmap rows, and whether the metrics are compressed into bytes.
#include "tools/fontgen/pcf.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace fontgen {
namespace {

// Reads a font file in one pass over memory: the whole file is inflated into a string, its table
// of contents becomes a map from type to place, and a bounded cursor walks each of the three
// tables needed. Metrics come first, because the glyph indices found in the encodings are checked
// against them and they give the size of each bitmap. Each encoded code point then gets its own
// copy of its glyph's metrics and rows. Whatever does not fit ends the read with an exception that
// starts with the path.
constexpr std::uint32_t kMetrics = 1 << 2, kBitmaps = 1 << 3, kEncodings = 1 << 5;
constexpr std::uint32_t kMsbByte = 1 << 2, kMsbBit = 1 << 3, kCompressedMetrics = 0x100;
constexpr std::size_t kMaxFile = 16 << 20;

std::string Inflate(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) throw std::runtime_error("cannot read " + path);
  std::string data;
  char buffer[65536];
  int got = 0;
  while ((got = gzread(in, buffer, sizeof buffer)) > 0) {
    data.append(buffer, static_cast<std::size_t>(got));
    // Stopping here bounds the memory a small file can inflate to; got is still positive then, so
    // the size is tested again after the close.
    if (data.size() > kMaxFile) break;
  }
  // Closed before the throw below, so that the failing path releases the handle too.
  gzclose(in);
  if (got < 0 || data.size() > kMaxFile) throw std::runtime_error(path + ": cannot inflate");
  return data;
}

// Reads the numbers of one table, in its byte order, refusing to leave it.
class TTable {
 public:
  // The size is compared with what is left after at, since at + size could wrap. The format word
  // is put together low byte first by hand, because Number needs it to know the byte order.
  TTable(const std::string& data, std::size_t at, std::size_t size, const std::string& path)
      : data_(data), at_(at), end_(at + size), path_(path) {
    if (size < 4 || at > data.size() || size > data.size() - at) Fail("a table lies outside");
    format_ = Byte(at_) | Byte(at_ + 1) << 8 | Byte(at_ + 2) << 16 | Byte(at_ + 3) << 24;
    at_ += 4;
  }
  std::uint32_t format() const { return format_; }
  std::size_t at() const { return at_; }
  void Skip(std::size_t n) {
    Need(n);
    at_ += n;
  }
  std::uint32_t U32() { return Number(4); }
  std::uint32_t U16() { return Number(2); }
  // The cast brings back the sign: 0xFFFE reads as -2.
  int S16() { return static_cast<std::int16_t>(Number(2)); }
  int U8() { return static_cast<int>(Number(1)); }
  // Counts from the current position without moving it, so the caller must first have read or
  // skipped everything before the bitmap data.
  std::uint8_t ByteAt(std::size_t offset) const {
    if (offset >= end_ - at_) Fail("bits lie outside");
    return static_cast<std::uint8_t>(data_[at_ + offset]);
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(path_ + ": " + what);
  }

 private:
  std::uint32_t Byte(std::size_t i) const { return static_cast<std::uint8_t>(data_[i]); }
  void Need(std::size_t n) const {
    // Neither side can wrap: at_ never passes end_ once the constructor has succeeded.
    if (n > end_ - at_) Fail("a table is cut short");
  }
  std::uint32_t Number(int bytes) {
    Need(static_cast<std::size_t>(bytes));
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      // The bytes 01 02 give 0x0102 (258) with the high byte first and 0x0201 (513) otherwise.
      int shift = (format_ & kMsbByte) ? 8 * (bytes - 1 - i) : 8 * i;
      value |= Byte(at_ + static_cast<std::size_t>(i)) << shift;
    }
    at_ += static_cast<std::size_t>(bytes);
    return value;
  }

  // Both references point at the caller's strings, which must outlive the table and its copies; a
  // copy moves its own position only.
  const std::string& data_;
  std::size_t at_, end_;
  const std::string& path_;
  std::uint32_t format_ = 0;
};

struct TMetrics {
  int left, right, advance, ascent, descent;
};

std::vector<TMetrics> ReadMetrics(TTable t) {
  const bool compressed = (t.format() & kCompressedMetrics) != 0;
  const std::uint32_t count = compressed ? t.U16() : t.U32();
  if (count > 65536) t.Fail("too many glyphs");
  std::vector<TMetrics> metrics;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (compressed) {
      int v[5];
      // Compressed values are stored with 0x80 added: 0x85 is 5 and 0x7E is -2.
      for (int& x : v) x = t.U8() - 0x80;
      metrics.push_back({v[0], v[1], v[2], v[3], v[4]});
    } else {
      int left = t.S16(), right = t.S16(), advance = t.S16(), ascent = t.S16();
      int descent = t.S16();
      // Unused, but it must be read for the next record to start in the right place.
      t.U16();  // attributes
      metrics.push_back({left, right, advance, ascent, descent});
    }
  }
  return metrics;
}

// The glyph index of each code point the font encodes.
std::map<char32_t, std::uint32_t> ReadEncodings(TTable t) {
  const std::uint32_t first_col = t.U16(), last_col = t.U16();
  const std::uint32_t first_row = t.U16(), last_row = t.U16();
  t.U16();  // the default character
  // With both ends at most 255 a code fits in 16 bits, and the loops make at most 65536 turns.
  if (last_col < first_col || last_row < first_row || last_col > 255 || last_row > 255) {
    t.Fail("bad encoding range");
  }
  std::map<char32_t, std::uint32_t> index;
  for (std::uint32_t row = first_row; row <= last_row; ++row) {
    for (std::uint32_t col = first_col; col <= last_col; ++col) {
      const std::uint32_t glyph = t.U16();
      // Every cell of the range takes up a number, and 0xFFFF marks one without a glyph. Row 1,
      // column 0x41 is code 0x141.
      if (glyph != 0xFFFF) index[static_cast<char32_t>(row << 8 | col)] = glyph;
    }
  }
  return index;
}

// Fills the rows of `glyph` from the bitmap table.
void ReadRows(TTable t, const std::vector<TMetrics>& metrics, std::uint32_t index,
              TBitmapGlyph& glyph) {
  const std::uint32_t count = t.U32();
  if (count != metrics.size() || index >= count) t.Fail("bitmaps and metrics disagree");
  // With 10 glyphs and index 3 this skips 12 bytes, reads one offset, then skips 24 + 16 bytes,
  // which leaves the table at the start of the bitmap data that the offset counts from.
  t.Skip(4 * static_cast<std::size_t>(index));
  const std::uint32_t offset = t.U32();
  t.Skip(4 * static_cast<std::size_t>(count - index - 1) + 16);  // the other offsets, the sizes
  // Where byte and bit order agree, the bytes of a unit lie in column order and can be read one at
  // a time; where they differ, units wider than a byte would come out with their bytes swapped.
  if ((t.format() >> 4 & 3) != 0 &&
      ((t.format() & kMsbByte) != 0) != ((t.format() & kMsbBit) != 0)) {
    t.Fail("rows in units of several bytes are not read here");
  }
  const TMetrics& m = metrics[index];
  const int width = m.right - m.left, height = m.ascent + m.descent;
  if (width < 0 || height < 0 || width > 255 || height > 255) t.Fail("a glyph is out of shape");
  const std::size_t pad = std::size_t{1} << (t.format() & 3);
  // Rounds the row up to whole bytes and then to the padding, a power of two as the mask requires:
  // width 9 with padding 4 takes 2 bytes, padded to 4.
  const std::size_t stride = ((static_cast<std::size_t>(width) + 7) / 8 + pad - 1) & ~(pad - 1);
  for (int y = 0; y < height; ++y) {
    std::vector<bool> row(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
      std::uint8_t byte = t.ByteAt(offset + y * stride + static_cast<std::size_t>(x) / 8);
      // Column 10 is in the row's second byte, at bit 5 with the leftmost pixel in the high bit,
      // at bit 2 otherwise.
      int bit = (t.format() & kMsbBit) ? 7 - x % 8 : x % 8;
      row[static_cast<std::size_t>(x)] = (byte >> bit & 1) != 0;
    }
    glyph.rows.push_back(std::move(row));
  }
}

}  // namespace

TPcfFont ReadPcf(const std::string& path) {
  const std::string data = Inflate(path);
  if (data.size() < 8 || data.compare(0, 4, "\1fcp") != 0) {
    throw std::runtime_error(path + ": no PCF font");
  }
  // The table of contents is little-endian whatever the tables' own format words say.
  auto u32 = [&](std::size_t at) {
    if (at + 4 > data.size()) throw std::runtime_error(path + ": cut short");
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(data[at + i]);
    return v;
  };
  std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> tables;  // type: offset, size
  const std::uint32_t count = u32(4);
  if (count > 64) throw std::runtime_error(path + ": too many tables");
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 8 + 16 * static_cast<std::size_t>(i);
    // An entry is four words: type, format, size and offset. The format is left to the table's own
    // first word, and a repeated type keeps its last entry.
    tables[u32(entry)] = {u32(entry + 12), u32(entry + 8)};
  }
  // Checked up front because the lookup below would silently add an empty entry for a missing
  // type.
  for (std::uint32_t type : {kMetrics, kBitmaps, kEncodings}) {
    if (!tables.count(type)) throw std::runtime_error(path + ": a table is missing");
  }
  auto table = [&](std::uint32_t type) {
    return TTable(data, tables[type].first, tables[type].second, path);
  };
  const std::vector<TMetrics> metrics = ReadMetrics(table(kMetrics));
  TPcfFont font;
  for (const auto& [code, index] : ReadEncodings(table(kEncodings))) {
    if (index >= metrics.size()) throw std::runtime_error(path + ": an unknown glyph");
    const TMetrics& m = metrics[index];
    TBitmapGlyph glyph{m.left, m.advance, m.ascent, {}};
    // A fresh table for each glyph, since ReadRows moves its copy past the offsets.
    ReadRows(table(kBitmaps), metrics, index, glyph);
    font.glyphs[code] = std::move(glyph);
  }
  return font;
}

}  // namespace fontgen
