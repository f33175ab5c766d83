// Stored rectangles of pixels: ImageSize, GetImage and PutImage. An image is
// a 4-byte header (width - 1 and height - 1, 16-bit little-endian) and one
// byte per pixel, row by row. The buffers are spans, so that a short or
// damaged buffer is refused instead of read past its end.
#include <algorithm>
#include <cstring>

#include "platform/graph/graph_internal.h"
#include "platform/graph/raster.h"

namespace graph {
namespace internal {
namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr long long kMaxSide = 65536;

struct TRect {
  long long left, top, width, height;
};

// The rectangle between two corners in screen coordinates, or a width of 0
// when a side is longer than a header can hold.
TRect Normalised(int x1, int y1, int x2, int y2) {
  const TGraphState& s = State();
  const long long left = std::min(x1, x2), right = std::max(x1, x2);
  const long long top = std::min(y1, y2), bottom = std::max(y1, y2);
  TRect rect{s.view.X1 + left, s.view.Y1 + top, right - left + 1, bottom - top + 1};
  if (rect.width > kMaxSide || rect.height > kMaxSide) rect.width = 0;
  return rect;
}

std::size_t SizeOf(const TRect& rect) {
  if (rect.width == 0) return 0;
  return kHeaderSize + static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height);
}

std::uint8_t Combine(std::uint8_t old_pixel, std::uint8_t pixel, int op) {
  switch (op) {
    case XORPut:
      return old_pixel ^ pixel;
    case OrPut:
      return old_pixel | pixel;
    case AndPut:
      return old_pixel & pixel;
    case NotPut:
      return static_cast<std::uint8_t>(~pixel & MaxColors);
    default:
      return pixel;
  }
}

// Copies 8 pixels, keeping the four bits of each colour.
void CopyWord(std::uint8_t* dst, const std::uint8_t* src) {
  std::uint64_t v;
  std::memcpy(&v, src, sizeof v);
  v &= 0x0F0F'0F0F'0F0F'0F0FULL;
  std::memcpy(dst, &v, sizeof v);
}

// Copies a row of `n` pixels a word at a time, the last word ending with
// the row (over pixels copied already), as the rows put are often short
// and many (a thinking bar's are six pixels wide).
void CopyRow(std::uint8_t* dst, const std::uint8_t* src, long long n) {
  if (n < 8) {
    for (long long i = 0; i < n; ++i) dst[i] = src[i] & MaxColors;
    return;
  }
  for (long long i = 0; i + 8 < n; i += 8) CopyWord(dst + i, src + i);
  CopyWord(dst + n - 8, src + n - 8);
}

// The rectangle's pixels row by row into `out`: what lies on the screen
// copied and the rest 0.
void ReadRows(const TRect& rect, std::uint8_t* out) {
  const TClip screen = ScreenClip();
  const std::uint8_t* pixels = ActivePixels();
  const long long first = std::max(rect.left, screen.x1);
  const long long last = std::min(rect.left + rect.width - 1, screen.x2);
  for (long long y = rect.top; y < rect.top + rect.height; ++y, out += rect.width) {
    std::fill(out, out + rect.width, std::uint8_t{0});
    if (y < screen.y1 || y > screen.y2 || first > last) continue;
    std::memcpy(out + (first - rect.left),
                pixels + static_cast<std::size_t>(y * State().width + first),
                static_cast<std::size_t>(last - first + 1));
  }
}

// For each row of a width x height rectangle of pixels put with its top
// left at viewport (x, y) that the clip leaves: `put(dst, src, n)` with the
// page's first visible pixel of the row, the rectangle's offset of it and
// the count. Only the rows and columns inside the clip are visited.
template <typename TPut>
void PutRows(int x, int y, long long width, long long height, TPut put) {
  const TClip clip = DrawClip();
  const long long left = State().view.X1 + static_cast<long long>(x);
  const long long top = State().view.Y1 + static_cast<long long>(y);
  const long long row_first = std::max(top, clip.y1),
                  row_last = std::min(top + height - 1, clip.y2);
  const long long col_first = std::max(left, clip.x1),
                  col_last = std::min(left + width - 1, clip.x2);
  if (row_first <= row_last && col_first <= col_last) {
    NoteWritten(col_first, row_first, col_last, row_last);
  }
  std::uint8_t* pixels = ActivePixels();
  const long long stride = State().width;
  for (long long sy = row_first; sy <= row_last && col_first <= col_last; ++sy) {
    put(pixels + static_cast<std::size_t>(sy * stride + col_first),
        static_cast<std::size_t>((sy - top) * width + (col_first - left)),
        col_last - col_first + 1);
  }
  NoteDrawn();
}

}  // namespace
}  // namespace internal

using internal::State;

std::size_t ImageSize(int x1, int y1, int x2, int y2) {
  const std::size_t size = internal::SizeOf(internal::Normalised(x1, y1, x2, y2));
  if (size == 0) internal::Fail(grError);
  return size;
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> bitmap) {
  const internal::TRect rect = internal::Normalised(x1, y1, x2, y2);
  const std::size_t size = internal::SizeOf(rect);
  if (size == 0 || bitmap.size() < size || !State().active) return internal::Fail(grError);
  const auto w = static_cast<std::uint16_t>(rect.width - 1);
  const auto h = static_cast<std::uint16_t>(rect.height - 1);
  bitmap[0] = static_cast<std::uint8_t>(w & 0xFF);
  bitmap[1] = static_cast<std::uint8_t>(w >> 8);
  bitmap[2] = static_cast<std::uint8_t>(h & 0xFF);
  bitmap[3] = static_cast<std::uint8_t>(h >> 8);
  internal::ReadRows(rect, bitmap.data() + internal::kHeaderSize);
}

void PutImage(int x, int y, std::span<const std::uint8_t> bitmap, int op) {
  if (bitmap.size() < internal::kHeaderSize || op < CopyPut || op > NotPut) {
    return internal::Fail(grError);
  }
  const long long width = (bitmap[0] | (bitmap[1] << 8)) + 1;
  const long long height = (bitmap[2] | (bitmap[3] << 8)) + 1;
  if (bitmap.size() < internal::kHeaderSize + static_cast<std::size_t>(width * height)) {
    return internal::Fail(grError);
  }
  const std::uint8_t* src = bitmap.data() + internal::kHeaderSize;
  internal::PutRows(x, y, width, height, [src, op](std::uint8_t* dst, std::size_t at, long long n) {
    // The common case first, without a choice for every pixel.
    if (op == CopyPut) return internal::CopyRow(dst, src + at, n);
    for (long long i = 0; i < n; ++i) {
      dst[i] = internal::Combine(dst[i], src[at + static_cast<std::size_t>(i)] & MaxColors, op);
    }
  });
}

TPicture TakePicture(int x1, int y1, int x2, int y2) {
  const internal::TRect rect = internal::Normalised(x1, y1, x2, y2);
  TPicture picture;
  if (!State().active || rect.width == 0 || rect.width > State().width ||
      rect.height > State().height) {
    internal::Fail(grError);
    return picture;
  }
  picture.width_ = rect.width;
  picture.height_ = rect.height;
  picture.pixels_.resize(static_cast<std::size_t>(rect.width * rect.height));
  internal::ReadRows(rect, picture.pixels_.data());
  return picture;
}

void PutPicture(int x, int y, const TPicture& picture) {
  if (picture.pixels_.empty()) return;
  const std::uint8_t* src = picture.pixels_.data();
  internal::PutRows(x, y, picture.width_, picture.height_,
                    [src](std::uint8_t* dst, std::size_t at, long long n) {
                      std::memcpy(dst, src + at, static_cast<std::size_t>(n));
                    });
}

}  // namespace graph
