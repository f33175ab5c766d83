// The composed screen: the pointer drawn over the visible page, the RGB
// capture and the PNG writer (libpng), whose file replaces the target only
// when it is complete.
#include "platform/host/screen.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/graph/display.h"

namespace host::internal {

void DrawPointer(std::vector<std::uint8_t>& pixels, int width, int height,
                 const TPointerModel& pointer) {
  int left = pointer.x - pointer.shape.hot_x;
  int top = pointer.y - pointer.shape.hot_y;
  for (int row = 0; row < 16; ++row) {
    int y = top + row;
    if (y < 0 || y >= height) continue;
    for (int col = 0; col < 16; ++col) {
      int x = left + col;
      if (x < 0 || x >= width) continue;
      unsigned bit = 0x8000u >> col;
      std::uint8_t and_mask = (pointer.shape.screen_mask[row] & bit) ? 0x0F : 0x00;
      std::uint8_t xor_mask = (pointer.shape.cursor_mask[row] & bit) ? 0x0F : 0x00;
      std::uint8_t& pixel = pixels[static_cast<std::size_t>(y) * width + x];
      pixel = static_cast<std::uint8_t>((pixel & and_mask) ^ xor_mask);
    }
  }
}

std::vector<std::uint8_t> ComposeIndices(bool with_pointer, int& width, int& height) {
  namespace display = graph::display;
  width = height = 0;
  if (!display::GraphicsActive()) return {};
  width = display::Width();
  height = display::Height();
  const std::uint8_t* visible = display::VisiblePixels();
  std::vector<std::uint8_t> pixels(visible, visible + static_cast<std::size_t>(width) * height);
  const TPointerModel& pointer = PointerModel();
  if (with_pointer && pointer.visible) DrawPointer(pixels, width, height, pointer);
  return pixels;
}

namespace {

// libpng reports errors by longjmp; only plain data lives in this frame.
bool WritePngStream(std::FILE* file, const TScreenImage& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

}  // namespace host::internal

namespace host {

std::array<std::uint8_t, 3> TScreenImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
  std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

TScreenImage CaptureScreen(bool with_pointer) {
  TScreenImage image;
  std::vector<std::uint8_t> pixels =
      internal::ComposeIndices(with_pointer, image.width, image.height);
  std::array<std::uint32_t, 16> colours = graph::display::VisibleColours();
  image.rgb.reserve(pixels.size() * 3);
  for (std::uint8_t index : pixels) {
    std::uint32_t c = colours[index & 0x0F];
    image.rgb.push_back(static_cast<std::uint8_t>(c >> 16));
    image.rgb.push_back(static_cast<std::uint8_t>(c >> 8));
    image.rgb.push_back(static_cast<std::uint8_t>(c));
  }
  return image;
}

std::string SavePng(const TScreenImage& image, const std::string& host_path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < static_cast<std::size_t>(image.width) * image.height * 3) {
    return host_path + ": there is no picture to save";
  }
  std::filesystem::path target(host_path);
  std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  std::string temp = (dir / (".shot-XXXXXX")).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) return host_path + ": " + std::strerror(errno);
  mode_t mask = umask(0);  // mkstemp's 0600 would hide the picture from others
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* file = fdopen(fd, "wb");
  bool written = file != nullptr && internal::WritePngStream(file, image);
  if (file != nullptr)
    written = std::fclose(file) == 0 && written;
  else
    ::close(fd);
  std::error_code error;
  if (written) std::filesystem::rename(temp, target, error);
  if (!written || error) {
    std::filesystem::remove(temp, error);
    return host_path + ": the picture could not be written";
  }
  return {};
}

std::string SaveScreenshot(const std::string& host_path, bool with_pointer) {
  TScreenImage image = CaptureScreen(with_pointer);
  if (image.width == 0) return host_path + ": no picture in text mode";
  return SavePng(image, host_path);
}

}  // namespace host
