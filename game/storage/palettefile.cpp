// The colour file: reading it back when the credits restore the screen,
// writing it when the colour editor is left with changed colours. The
// screen shows the colours (game/ui/palette.h).
#include "game/storage/palettefile.h"

#include "game/storage/highscores.h"
#include "platform/dos/dos.h"

namespace lexikulo {
namespace {

constexpr std::string_view kPaletteFile = "lexikulo.cfg";

// A file that is shorter than one colour set (or cannot be read) is ignored:
// the colours in use stay, and the game goes on.
void ReadPaletteFile(dos::TFile& file) {
  TPaletteImage image{};
  std::size_t done = 0;
  if (file.Read(image.data(), image.size(), done) != dos::kOk || done != image.size()) return;
  CurrentPalette = DeserializePalette(image);
}

}  // namespace

TPaletteImage SerializePalette(const TPalette& palette) {
  TPaletteImage image{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    image[3 * i] = palette[i].R;
    image[3 * i + 1] = palette[i].G;
    image[3 * i + 2] = palette[i].B;
  }
  return image;
}

TPalette DeserializePalette(const TPaletteImage& image) {
  TPalette palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(image[3 * i] & 63),
                  static_cast<std::uint8_t>(image[3 * i + 1] & 63),
                  static_cast<std::uint8_t>(image[3 * i + 2] & 63)};
  }
  return palette;
}

void LoadPaletteFile() {
  dos::TFile file;
  if (OpenIfPresent(kPaletteFile, file)) ReadPaletteFile(file);
}

int SavePaletteFile() {
  const TPaletteImage image = SerializePalette(CurrentPalette);
  return dos::WriteWholeFile(kPaletteFile, image.data(), image.size());
}

}  // namespace lexikulo
