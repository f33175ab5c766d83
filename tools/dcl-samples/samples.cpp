// Deterministic test inputs for the compressor (see samples.h).
#include "tools/dcl-samples/samples.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/cp437/cp437.h"

namespace dclsamples {
namespace {

// xorshift32: small, and the same everywhere.
class Rng {
 public:
  // The shifts and XORs in Next() map zero to zero, so a zero seed would yield nothing but zeros;
  // it is swapped for a fixed nonzero state.
  explicit Rng(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  // The order and widths of the three shifts fix the sequence, and with it the bytes of every
  // sample. A nonzero state never becomes zero.
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Below `n`, with small values more likely (as frequent words are).
  std::size_t Skewed(std::size_t n) {
    // The upper 24 bits give u in [0, 1), and squaring pulls it towards 0: with n = 2000, u = 0.5
    // yields 500, so about half of all draws land in the lowest quarter. The result stays below n.
    double u = (Next() >> 8) / double(1u << 24);
    return static_cast<std::size_t>(u * u * static_cast<double>(n));
  }
  // `n` must not be zero.
  std::size_t Below(std::size_t n) { return Next() % n; }

 private:
  std::uint32_t state_;
};

// Skewed() favours the front of this list, so its order acts as the word frequency. Adding,
// removing or moving a word changes the output of Text() and Binary(). The conversion to code page
// 437 runs once, on the first call.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    const char* utf8[] = {
        "der",     "die",      "und",        "in",       "den",       "von",      "zu",
        "das",     "mit",      "sich",       "des",      "auf",       "für",      "ist",
        "im",      "dem",      "nicht",      "ein",      "eine",      "als",      "auch",
        "es",      "an",       "werden",     "aus",      "er",        "hat",      "daß",
        "sie",     "nach",     "wird",       "bei",      "einer",     "um",       "am",
        "sind",    "noch",     "wie",        "einem",    "über",      "einen",    "so",
        "zum",     "war",      "haben",      "nur",      "oder",      "aber",     "vor",
        "zur",     "bis",      "mehr",       "durch",    "man",       "Spieler",  "Stein",
        "Steine",  "Wort",     "Wörter",     "Feld",     "Felder",    "Punkte",   "Zug",
        "Brett",   "Computer", "Wörterbuch", "legen",    "gelegt",    "prüfen",   "Bänke",
        "Größe",   "Straße",   "Tür",        "Übung",    "schön",     "müssen",   "können",
        "wählen",  "Diskette", "Laufwerk",   "Datei",    "kopieren",  "Fenster",  "Maus",
        "Taste",   "Ende",     "Anfang",     "Spiel",    "spielen",   "Zeile",    "Spalte",
        "doppelt", "dreifach", "Buchstabe",  "Wertung",  "Ergebnis",  "Liste",    "neu",
        "Hilfe",   "Demo",     "Farbe",      "Ton",      "Regeln",    "weiter",   "zurück",
        "heute",   "morgen",   "immer",      "wieder",   "zwischen",  "gegen",    "ohne",
        "Abbruch", "Name",     "Runde",      "Gewinner", "Verlierer", "Punktzahl"};
    std::vector<std::string> list;
    for (const char* w : utf8) list.push_back(cp437::FromUtf8(w));
    return list;
  }();
  return words;
}

std::string Sentence(Rng& rng) {
  const auto& words = Words();
  std::string s;
  // 3 to 14 words.
  std::size_t count = 3 + rng.Below(12);
  for (std::size_t i = 0; i < count; ++i) {
    std::string w = words[rng.Skewed(words.size())];
    // Only ASCII letters are raised; a word that starts with an umlaut, such as "über", keeps its
    // small letter.
    if (i == 0 && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
    if (i > 0) s += rng.Below(9) == 0 ? ", " : " ";
    s += w;
  }
  return s + (rng.Below(6) == 0 ? "? " : ". ");
}

// Writes the low byte first whatever the host's byte order: 0x1234 with size 2 gives 34 12. `size`
// may be at most 8, the width of `value`.
void Append(Bytes& out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes Text(std::size_t size, std::uint32_t seed) {
  Rng rng(seed);
  Bytes out;
  std::string line;
  while (out.size() < size) {
    std::string sentence = Sentence(rng);
    // The length test comes first and short-circuits, so a random number is drawn only when the
    // sentence fits; swapping the two would shift all later text. A sentence longer than 72 still
    // goes on a line of its own.
    if (line.size() + sentence.size() > 72 || rng.Below(40) == 0) {
      out.insert(out.end(), line.begin(), line.end());
      out.push_back('\r');
      out.push_back('\n');
      line.clear();
    }
    line += sentence;
  }
  // The cut may fall inside a word or between CR and LF. With equal seeds a shorter text is
  // therefore a prefix of a longer one.
  out.resize(size);
  return out;
}

Bytes Binary(std::size_t size, std::uint32_t seed) {
  Rng rng(seed);
  const auto& words = Words();
  Bytes out;
  // Each record takes 32 bytes: 4 + 2 + 2 + 1 + 1 + 11 + 4 + 7.
  for (std::uint32_t id = 1; out.size() < size; ++id) {
    Append(out, id, 4);
    Append(out, rng.Below(640), 2);
    Append(out, rng.Below(480), 2);
    Append(out, rng.Below(16), 1);
    std::string name = words[rng.Skewed(words.size())].substr(0, 11);
    // The length is stored before the name is padded; after the resize it would be 11 every time.
    out.push_back(static_cast<std::uint8_t>(name.size()));
    name.resize(11, '\0');
    out.insert(out.end(), name.begin(), name.end());
    Append(out, rng.Skewed(2000), 4);
    Append(out, 0, 7);
    // After every 64 records, 2048 bytes, comes a run of 256 to 767 zeros.
    if (id % 64 == 0) out.insert(out.end(), 256 + rng.Below(512), 0);
  }
  out.resize(size);
  return out;
}

Bytes Random(std::size_t size, std::uint32_t seed) {
  Rng rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng.Next() >> 24);
  return out;
}

std::vector<Setting> AllSettings() {
  std::vector<Setting> all;
  // VerifiedSamples() picks entries by index, so this order matters: binary is 0 to 2, ascii 3 to
  // 5, each by growing size.
  for (auto mode : {dcl::LiteralMode::kBinary, dcl::LiteralMode::kAscii}) {
    for (std::size_t size : {1024, 2048, 4096}) {
      all.push_back({mode, size,
                     std::string(mode == dcl::LiteralMode::kAscii ? "ascii-" : "binary-") +
                         std::to_string(size)});
    }
  }
  return all;
}

Bytes Mixed(std::size_t size) {
  Bytes mixed;
  for (std::uint32_t part = 0; mixed.size() < size; ++part) {
    // Two text pieces, then one binary; seeding with part + 1 keeps the pieces from repeating one
    // another.
    Bytes piece = part % 3 == 2 ? Binary(100'000, part + 1) : Text(100'000, part + 1);
    mixed.insert(mixed.end(), piece.begin(), piece.end());
  }
  mixed.resize(size);
  return mixed;
}

std::vector<Sample> VerifiedSamples() {
  const auto all = AllSettings();
  // The three text sizes around 4096 straddle the largest dictionary. Indexes 2 and 5 are the
  // 4096-byte settings of the two modes. dcl-streams builds file names from the sample names, so
  // they must be unique and valid there.
  return {
      {"empty", [] { return Bytes{}; }, all},
      {"one-byte", [] { return Bytes{0xE1}; }, all},
      {"text-4095", [] { return Text(4095, 1); }, all},
      {"text-4096", [] { return Text(4096, 1); }, all},
      {"text-4097", [] { return Text(4097, 1); }, all},
      {"text-64k", [] { return Text(65536, 2); }, all},
      {"binary-64k", [] { return Binary(65536, 3); }, all},
      {"random-16k", [] { return Random(16384, 4); }, all},
      {"mixed-3m", [] { return Mixed(3'000'000); }, {all[2], all[5]}},
  };
}

Bytes Implode(const Bytes& input, dcl::LiteralMode mode, std::size_t dictionary_size, int* result) {
  std::size_t next = 0;
  Bytes out;
  int r = dcl::implode(
      [&](unsigned char* buf, std::size_t size) {
        std::size_t n = std::min(size, input.size() - next);
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes. Once the input is used up, the callback returns 0.
        if (n > 0) std::memcpy(buf, input.data() + next, n);
        next += n;
        return n;
      },
      [&](const unsigned char* buf, std::size_t size) {
        out.insert(out.end(), buf, buf + size);
        return true;
      },
      mode, dictionary_size);
  // The output is returned whatever the code says, so a caller that passes no `result` cannot tell
  // a failed run from a good one.
  if (result != nullptr) *result = r;
  return out;
}

// Unlike in Implode(), `result` is written unconditionally and must not be null.
Bytes Explode(const Bytes& stream, int* result) {
  std::size_t next = 0;
  Bytes out;
  Bytes work(dcl::kExplodeWorkSize);
  *result = dcl::explode(
      [&](unsigned char* buf, std::size_t size) {
        std::size_t n = std::min(size, stream.size() - next);
        if (n > 0) std::memcpy(buf, stream.data() + next, n);
        next += n;
        return n;
      },
      [&](const unsigned char* buf, std::size_t size) {
        out.insert(out.end(), buf, buf + size);
        return true;
      },
      work.data(), work.size());
  return out;
}

}  // namespace dclsamples
