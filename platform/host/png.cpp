// The PNG writer (libpng) of the screen capture, whose file replaces the
// target only when it is complete.
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/host/host.h"

namespace host::internal {

namespace {

// libpng reports errors by longjmp; only plain data lives in this frame.
bool WritePngStream(std::FILE* file, const TScreenImage& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // An error in a later libpng call jumps back to this test, which then comes out true, so one
  // branch cleans up after a failed allocation and a failed write alike.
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
    // Rows lie packed at three bytes a pixel without padding: at a width of 640, row 2 starts at
    // byte 3840.
    png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

}  // namespace host::internal

namespace host {

std::string SavePng(const TScreenImage& image, const std::string& host_path) {
  // WritePngStream reads the rows without a check of its own, so the buffer must cover them here:
  // 640 x 480 needs 921600 bytes. A longer buffer passes and its tail is ignored.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < static_cast<std::size_t>(image.width) * image.height * 3) {
    return host_path + ": there is no picture to save";
  }
  std::filesystem::path target(host_path);
  // The temporary file goes into the target's own directory, because a rename replaces a file in
  // one step only within one file system. A bare file name has an empty parent, hence ".".
  std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  std::string temp = (dir / (".shot-XXXXXX")).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) return host_path + ": " + std::strerror(errno);
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives the
  // file mode 0644.
  mode_t mask = umask(0);  // mkstemp's 0600 would hide the picture from others
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* file = fdopen(fd, "wb");
  bool written = file != nullptr && internal::WritePngStream(file, image);
  // fclose writes out what is still buffered, so its result counts too. It stands first in the
  // condition so that the file is closed even after a failed write.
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

}  // namespace host
