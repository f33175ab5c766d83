// Pixels, spans, lines and circles on the active page (see raster.h). Lines
// and circles are not walked from end to end: the steps that can fall inside
// the clipping rectangle are worked out first and only those are visited,
// so that a line to (2^31, 2^31) costs no more than one across the screen.
#include "platform/graph/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace graph::internal {
namespace {

std::size_t Offset(long long x, long long y, std::size_t width = State().width) {
  return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
}

// The steps t of `start + sign * t` (0 <= t <= last) that land in [lo, hi].
struct TStepRange {
  long long first, last;
};
TStepRange StepsWithin(long long start, int sign, long long last, long long lo, long long hi) {
  TStepRange range =
      sign > 0 ? TStepRange{lo - start, hi - start} : TStepRange{start - hi, start - lo};
  range.first = std::max(range.first, 0LL);
  range.last = std::min(range.last, last);
  return range;
}

long long FloorSqrt(long long v) {
  auto s = static_cast<long long>(std::sqrt(static_cast<long double>(v)));
  while (s > 0 && s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

// The integer nearest to sqrt(v).
long long RoundSqrt(long long v) {
  const long long s = FloorSqrt(v);
  return v - s * s > s ? s + 1 : s;
}

// `n` pixels of one colour from `at`. Most runs are short (the rows of a
// tile, a square, a button): as stores of whole words, the last ones
// ending with the run over pixels set already, they cost no call.
template <typename TWord>
void StoreWord(std::uint8_t* at, std::uint8_t color) {
  const TWord word = static_cast<TWord>(0x0101'0101'0101'0101ULL * color);
  std::memcpy(at, &word, sizeof word);
}

void FillRun(std::uint8_t* at, std::uint8_t color, std::size_t n) {
  if (n >= 32) {
    std::memset(at, color, n);
  } else if (n >= 16) {
    StoreWord<std::uint64_t>(at, color);
    StoreWord<std::uint64_t>(at + 8, color);
    StoreWord<std::uint64_t>(at + n - 16, color);
    StoreWord<std::uint64_t>(at + n - 8, color);
  } else if (n >= 8) {
    StoreWord<std::uint64_t>(at, color);
    StoreWord<std::uint64_t>(at + n - 8, color);
  } else if (n >= 4) {
    StoreWord<std::uint32_t>(at, color);
    StoreWord<std::uint32_t>(at + n - 4, color);
  } else if (n >= 2) {
    StoreWord<std::uint16_t>(at, color);
    StoreWord<std::uint16_t>(at + n - 2, color);
  } else if (n == 1) {
    *at = color;
  }
}

// A solid line along an axis (a single point counts as across): its
// visible run at once, widened across the axis for thick lines.
void DrawSolidRun(long long x0, long long y0, long long x1, long long y1, std::uint8_t color,
                  int thickness, const TClip& clip) {
  const bool across = y0 == y1;
  const long long lo =
      across ? std::max(std::min(x0, x1), clip.x1) : std::max(std::min(y0, y1), clip.y1);
  const long long hi =
      across ? std::min(std::max(x0, x1), clip.x2) : std::min(std::max(y0, y1), clip.y2);
  if (lo > hi) return;
  const int half = thickness == ThickWidth ? 1 : 0;
  if (across) {
    NoteWritten(lo, y0 - half, hi, y0 + half);
  } else {
    NoteWritten(x0 - half, lo, x0 + half, hi);
  }
  std::uint8_t* const pixels = ActivePixels();
  const auto width = static_cast<std::size_t>(State().width);
  for (long long k = -half; k <= half; ++k) {
    if (across) {
      const long long y = y0 + k;
      if (y < clip.y1 || y > clip.y2) continue;
      FillRun(pixels + Offset(lo, y, width), color, static_cast<std::size_t>(hi - lo + 1));
    } else {
      const long long x = x0 + k;
      if (x < clip.x1 || x > clip.x2) continue;
      std::uint8_t* at = pixels + Offset(x, lo, width);
      for (long long y = lo; y <= hi; ++y, at += width) *at = color;
    }
  }
}

}  // namespace

void Plot(long long x, long long y, std::uint8_t color, const TClip& clip) {
  if (!clip.Contains(x, y)) return;
  NoteWritten(x, y, x, y);
  ActivePixels()[Offset(x, y)] = color;
}

void FillRect(long long x1, long long y1, long long x2, long long y2, const TFillPattern& pattern,
              std::uint8_t color, const TClip& clip) {
  const long long left = std::max(std::min(x1, x2), clip.x1);
  const long long right = std::min(std::max(x1, x2), clip.x2);
  const long long top = std::max(std::min(y1, y2), clip.y1);
  const long long bottom = std::min(std::max(y1, y2), clip.y2);
  if (left > right || top > bottom) return;
  NoteWritten(left, top, right, bottom);
  std::uint8_t* pixels = ActivePixels();
  const auto span = static_cast<std::size_t>(right - left + 1);
  const auto width = static_cast<std::size_t>(State().width);
  const auto uniform = [&pattern](std::uint8_t bits) {
    return std::all_of(pattern.begin(), pattern.end(), [bits](auto b) { return b == bits; });
  };
  if (span == width && (uniform(0xFF) || uniform(0))) {  // whole rows (a cleared screen): one run
    const auto rows = static_cast<std::size_t>(bottom - top + 1);
    std::memset(pixels + Offset(left, top, width), pattern[0] == 0xFF ? color : 0, span * rows);
    return;
  }
  for (long long y = top; y <= bottom; ++y) {
    std::uint8_t* row = pixels + Offset(left, y, width);
    const std::uint8_t bits = pattern[static_cast<std::size_t>(y & 7)];
    if (bits == 0xFF || bits == 0) {
      FillRun(row, bits == 0xFF ? color : 0, span);
      continue;
    }
    for (long long x = left; x <= right; ++x) {
      *row++ = ((bits >> (7 - (x & 7))) & 1) ? color : 0;
    }
  }
}

void ClearArea(const TClip& area) {
  FlushPending();  // what is owed is written before the bounds are read
  TGraphState& s = State();
  TClip rest = area;
  if (s.cleared.page == s.active_page && s.cleared.area == area) {
    const TClip& w = s.cleared.written;
    rest = {std::max(area.x1, w.x1), std::max(area.y1, w.y1), std::min(area.x2, w.x2),
            std::min(area.y2, w.y2)};
  }
  if (!rest.Empty())
    FillRect(rest.x1, rest.y1, rest.x2, rest.y2, FillPatternOf(EmptyFill), 0, ScreenClip());
  s.cleared = {s.active_page, area, {0, 0, -1, -1}};
}

void DrawLine(long long x0, long long y0, long long x1, long long y1, std::uint8_t color,
              std::uint16_t pattern, int thickness, const TClip& clip) {
  if (clip.Empty()) return;
  if (pattern == 0xFFFF && (y0 == y1 || x0 == x1)) {
    return DrawSolidRun(x0, y0, x1, y1, color, thickness, clip);
  }
  const long long dx = x1 - x0, dy = y1 - y0;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const long long n = std::llabs(x_major ? dx : dy);  // steps along the major axis
  const long long m = std::llabs(x_major ? dy : dx);
  const int major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int minor_sign = (x_major ? dy : dx) < 0 ? -1 : 1;
  const long long major0 = x_major ? x0 : y0, minor0 = x_major ? y0 : x0;
  const TStepRange steps =
      StepsWithin(major0, major_sign, n, x_major ? clip.x1 : clip.y1, x_major ? clip.x2 : clip.y2);
  if (steps.first > steps.last) return;

  const int half = thickness == ThickWidth ? 1 : 0;
  NoteWritten(
      std::max(std::min(x0, x1) - half, clip.x1), std::max(std::min(y0, y1) - half, clip.y1),
      std::min(std::max(x0, x1) + half, clip.x2), std::min(std::max(y0, y1) + half, clip.y2));
  // The page and its width once for the whole line, not for every pixel.
  std::uint8_t* const pixels = ActivePixels();
  const auto width = static_cast<std::size_t>(State().width);
  const auto plot = [&](long long x, long long y) {
    if (clip.Contains(x, y)) pixels[Offset(x, y, width)] = color;
  };

  // The minor offset at step t is floor((2tm + n) / 2n): the nearest pixel,
  // halves rounded away from the start. Start it at the first visible step.
  const long long two_n = std::max(2 * n, 1LL);
  const __int128 start = static_cast<__int128>(2) * steps.first * m + n;
  long long q = static_cast<long long>(start / two_n);
  long long r = static_cast<long long>(start % two_n);
  for (long long t = steps.first; t <= steps.last; ++t) {
    if ((pattern >> (15 - (t & 15))) & 1) {
      const long long major = major0 + major_sign * t, minor = minor0 + minor_sign * q;
      for (int k = -half; k <= half; ++k) {
        if (x_major) {
          plot(major, minor + k);
        } else {
          plot(minor + k, major);
        }
      }
    }
    r += 2 * m;
    if (r >= two_n) {
      r -= two_n;
      ++q;
    }
  }
}

void DrawCircle(long long cx, long long cy, long long radius, std::uint8_t color,
                const TClip& clip) {
  if (radius < 0 || clip.Empty()) return;
  if (cx + radius < clip.x1 || cx - radius > clip.x2 || cy + radius < clip.y1 ||
      cy - radius > clip.y2) {
    return;
  }
  const long long r2 = radius * radius;
  auto y_at = [r2](long long x) { return RoundSqrt(r2 - x * x); };
  // The eighth from the top runs while x <= y.
  long long last = static_cast<long long>(static_cast<long double>(radius) * 0.70710678L);
  while (last + 1 <= radius && last + 1 <= y_at(last + 1)) ++last;
  while (last > 0 && last > y_at(last)) --last;

  // Each eighth is the first one mirrored (signs sx, sy) and possibly with
  // x and y swapped; x then moves along one screen axis, which bounds the
  // steps that can be seen.
  for (int eighth = 0; eighth < 8; ++eighth) {
    const int sx = (eighth & 1) ? -1 : 1, sy = (eighth & 2) ? -1 : 1;
    const bool swap = (eighth & 4) != 0;
    const TStepRange steps = swap ? StepsWithin(cy, sy, last, clip.y1, clip.y2)
                                  : StepsWithin(cx, sx, last, clip.x1, clip.x2);
    for (long long x = steps.first; x <= steps.last; ++x) {
      const long long y = y_at(x);
      if (swap) {
        Plot(cx + sx * y, cy + sy * x, color, clip);
      } else {
        Plot(cx + sx * x, cy + sy * y, color, clip);
      }
    }
  }
}

}  // namespace graph::internal
