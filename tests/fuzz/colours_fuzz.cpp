// Any bytes as the colour file lexikulo.cfg. A file of at least 48 bytes
// gives the colours in use, red, green and blue of each of the 16 colours
// in turn, each the low six bits of its byte; a shorter one leaves them as
// they were. Encoding the colours gives those bits back, decoding that gives
// the colours, and the file the game writes reads back as the same colours.
#include <cstdint>
#include <string>

#include "game/core/palette.h"
#include "game/core/state.h"
#include "game/storage/palettefile.h"
#include "tests/fuzz/sandbox.h"

namespace {

using namespace lexikulo;
using fuzzsupport::Require;

constexpr char kFile[] = "lexikulo.cfg";

TPalette PaletteOf(const std::uint8_t* data) {
  TPalette palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(data[3 * i] % 64),
                  static_cast<std::uint8_t>(data[3 * i + 1] % 64),
                  static_cast<std::uint8_t>(data[3 * i + 2] % 64)};
  }
  return palette;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Sandbox();

  ResetAllState();
  fuzzsupport::WriteHostFile(kFile, data, size);
  LoadPaletteFile();
  const bool whole = size >= kPaletteFileSize;
  Require(CurrentPalette == (whole ? PaletteOf(data) : GamePalette),
          "the colours are not the file's (or, from a short file, the old ones)");

  const TPaletteImage image = SerializePalette(CurrentPalette);
  Require(PaletteOf(image.data()) == CurrentPalette,
          "the encoded colours are not in the file's layout");
  Require(DeserializePalette(image) == CurrentPalette, "decoding the encoded colours changes them");

  const TPalette shown = CurrentPalette;
  Require(SavePaletteFile() == 0, "the colours could not be written");
  Require(fuzzsupport::ReadHostFile(kFile) == fuzzsupport::TBytes(image.begin(), image.end()),
          "the file written is not the colours' 48 bytes");
  CurrentPalette = GamePalette;
  LoadPaletteFile();
  Require(CurrentPalette == shown, "the colours written read back otherwise");
  return 0;
}
