// Fuzz entry point: the input is read as a program of graphics calls with
// arbitrary arguments (and arbitrary image buffers), run on a fresh screen.
// Nothing may write or read outside the framebuffer or take unbounded time,
// and every pixel stays a colour index 0 to 15. A clear leaves its whole
// rectangle of the active page at index 0, however little of it the layer
// found it had to write again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graph/display.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_internal.h"

namespace {

// Reads never fail: once the data runs out each byte is 0, so a step cut off in the middle still
// gets all its arguments. The bytes are not copied, so the caller's buffer must outlive the
// object.
class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Half of the values land near the screen, the rest anywhere.
  int Int() {
    // The low bit of this first byte picks the form: an odd one takes one more byte, an even one
    // four more. At the end of the input it reads 0, which gives the value 0.
    const std::uint8_t kind = Byte();
    // Gives -64 to 701 in steps of 3, so coordinates fall on both sides of the screen edges.
    if (kind & 1) return static_cast<int>(Byte()) * 3 - 64;
    // Built unsigned, high byte first, so that the shifts cannot overflow a signed int: FF FF FF
    // FE becomes -2.
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int>(v);
  }
  // Stops at the end of the input instead of padding with zeros, so the result may be shorter than
  // `n`.
  std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> out;
    while (out.size() < n && More()) out.push_back(Byte());
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, pos_ = 0;
};

// Aborts on the first row with a non-zero pixel. It reads the active page's memory directly,
// because a clear acts on that page, which need not be the visible one.
void RequireCleared(bool viewport) {
  using namespace graph;
  const std::uint8_t* pixels = internal::ActivePixels();
  if (pixels == nullptr) return;
  TViewPortSettings view{0, 0, GetMaxX(), GetMaxY(), true};
  if (viewport) GetViewSettings(view);
  const int width = GetMaxX() + 1;
  for (int y = view.Y1; y <= view.Y2; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
    // The viewport's corners are inclusive, hence the + 1 for the end of the range.
    if (std::any_of(row + view.X1, row + view.X2 + 1, [](std::uint8_t p) { return p != 0; })) {
      std::abort();
    }
  }
}

// The first byte picks the call, and each call then reads its own arguments. At least one byte is
// used up per step.
void Step(TInput& in) {
  using namespace graph;
  switch (in.Byte() % 24) {
    case 0:
      SetViewPort(in.Int(), in.Int(), in.Int(), in.Int(), in.Byte() & 1);
      break;
    case 1:
      SetColor(in.Int());
      break;
    case 2:
      // The remainder keeps the sign, so the styles run from -13 to 13, negative ones included.
      SetFillStyle(in.Int() % 14, in.Int());
      break;
    case 3:
      SetLineStyle(in.Byte() % 6, static_cast<std::uint16_t>(in.Int()), in.Byte() % 4);
      break;
    case 4:
      Line(in.Int(), in.Int(), in.Int(), in.Int());
      break;
    case 5:
      Rectangle(in.Int(), in.Int(), in.Int(), in.Int());
      break;
    case 6:
      Circle(in.Int(), in.Int(), in.Int());
      break;
    case 7:
      Bar(in.Int(), in.Int(), in.Int(), in.Int());
      break;
    case 8:
      Bar3D(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Byte() & 1);
      break;
    case 9:
      PutPixel(in.Int(), in.Int(), in.Int());
      break;
    case 10:
      GetPixel(in.Int(), in.Int());
      break;
    case 11: {
      const int x = in.Int(), y = in.Int();
      const auto text = in.Bytes(in.Byte() % 17);
      OutTextXY(x, y, std::string(text.begin(), text.end()));
      break;
    }
    case 12:
      SetTextStyle(in.Byte() % 6, in.Byte() % 3, in.Int());
      break;
    case 13:
      SetTextJustify(in.Byte() % 4, in.Byte() % 4);
      break;
    case 14: {
      const int x1 = in.Int(), y1 = in.Int(), x2 = in.Int(), y2 = in.Int();
      const int px = in.Int(), py = in.Int();
      PutPicture(px, py, TakePicture(x1, y1, x2, y2));
      const std::size_t size = ImageSize(x1, y1, x2, y2);
      // Caps the buffer at 1 MiB, since arbitrary corners can ask for far more. The copy above is
      // taken before this check and so runs for any corners.
      if (size == 0 || size > (1u << 20)) break;
      std::vector<std::uint8_t> image(size);
      GetImage(x1, y1, x2, y2, image);
      PutImage(in.Int(), in.Int(), image, in.Byte() % 6);
      break;
    }
    case 15: {  // an image buffer of any bytes and any length
      const int x = in.Int(), y = in.Int(), op = in.Byte() % 6;
      const auto image = in.Bytes(in.Byte());
      PutImage(x, y, image, op);
      break;
    }
    case 16:
      SetGraphMode(in.Byte() % 4);
      break;
    case 17:
      // Gives -1 to 3, so a negative page number is tried too.
      SetActivePage(in.Byte() % 5 - 1);
      break;
    case 18:
      SetVisualPage(in.Byte() % 5 - 1);
      break;
    case 19:
      SetPalette(in.Int(), in.Int());
      break;
    case 20:
      SetRGBPalette(in.Int(), in.Int(), in.Int(), in.Int());
      break;
    case 21:
      SetBkColor(in.Int());
      break;
    case 22: {
      const bool viewport = in.Byte() & 1;
      viewport ? ClearViewPort() : ClearDevice();
      // Must follow the clear at once, before another step draws on the page.
      RequireCleared(viewport);
      break;
    }
    default: {
      MoveTo(in.Int(), in.Int());
      LineTo(in.Int(), in.Int());
      const auto text = in.Bytes(in.Byte() % 9);
      OutText(std::string(text.begin(), text.end()));
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace graph;
  // Runs once per process; later inputs reuse the registered driver and fonts.
  static const bool ready = [] {
    RegisterBGIdriver(EgaVgaDriverImage());
    for (const TFontImage* font :
         {GothicFontImage(), SansSerifFontImage(), SmallFontImage(), TriplexFontImage()}) {
      RegisterBGIfont(font);
    }
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    return GraphResult() == grOk;
  }();
  if (!ready) std::abort();
  // An earlier input may have left another mode set.
  SetGraphMode(VGAHi);
  TInput in(data, size);
  // The cap of 200 bounds the time spent on a long input.
  for (int steps = 0; in.More() && steps < 200; ++steps) Step(in);
  SetActivePage(0);
  const std::uint8_t* pixels = display::VisiblePixels();
  // The size is asked for here because a step may have changed the mode.
  for (int i = 0; i < display::Width() * display::Height(); ++i) {
    if (pixels[i] > 15) std::abort();
  }
  GraphResult();
  return 0;
}
