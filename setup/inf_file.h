// SETUP.INF in memory: its meaningful lines (trimmed, comments dropped), the
// three lookups through which the installer reads it, and the records of
// its lists that the installer and lexikulo-mkdisk both take apart.
//
// Operations:
//   TInfFile::Load              - reads the file's lines (TSetupApp's LoadSetupInfo)
//   TInfFile::AddLine           - keeps one line as the reader would (Load, tests)
//   TInfFile::GetInfString      - one value of a key in a section (texts, DEFDIR, DISKS)
//   TInfFile::GetInfInt         - one whole number, decimal with sign or "$" hexadecimal
//                                 (NEEDSPACE)
//   TInfFile::ForEachInSection  - every line of a list section (FILES, INI)
//   TInfFile::HasSection        - whether a section is there (lexikulo-mkdisk)
//   TInfFile::ChecksumOf        - the size and CRC-32 that [CHECKSUMS] gives a file (CopyFile)
//   TInfFile::FindFault         - the first line that the installation cannot carry out
//                                 (LoadSetupInfo)
//   SplitFileLine, TFileLine    - the fields of a FILES line (CopyFile, lexikulo-mkdisk)
//   SourceNames, NamesAFile     - whether a FILES line names a file below the source directory
//   ChecksumKey, FormatChecksum, ParseChecksum - the lines of [CHECKSUMS] (lexikulo-mkdisk
//                                 writes them, the installer reads them)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// One line of [FILES]: disk ":" source "," label "," subdirectory, each
// field cut to its width.
struct TFileLine {
  char Disk = '\0';  // the first character of the disk field; '\0' when it is empty
  std::string Source, Label, SubDir;
};
TFileLine SplitFileLine(std::string_view line);

// The names of a source below the source directory, or nothing when it
// names no file there: empty, a leading "\", an empty, "." or ".." name, or
// a character that no DOS name holds (a control character, a wildcard, a
// double quote, "," ":" ";" "=" "<" ">" "|"). A comma in a source is what a
// quote left open takes in from the fields after it.
std::vector<std::string> SourceNames(std::string_view source);
bool NamesAFile(const TFileLine& entry);

// The expanded size and CRC-32 of a file as it is installed. [CHECKSUMS]
// holds one key line per file that lexikulo-mkdisk put on the media:
// disk ":" source "=" size "," CRC in eight hexadecimal digits.
constexpr const char* kChecksumSection = "CHECKSUMS";
struct TChecksum {
  std::uint64_t Size = 0;
  std::uint32_t Crc = 0;
  bool operator==(const TChecksum&) const = default;
};
std::string ChecksumKey(const TFileLine& entry);
std::string FormatChecksum(const TChecksum& checksum);
std::optional<TChecksum> ParseChecksum(std::string_view value);

// What makes a SETUP.INF unusable, found when it is loaded.
struct TInfFault {
  enum Kind { kNoFile, kBadChecksum } What;
  std::string Line;
};

class TInfFile {
 public:
  // Reads the file; the DOS result of opening it. A read error in the
  // middle keeps the lines read so far.
  int Load(std::string_view dos_path);

  // Keeps `line` cut to 255 characters and trimmed of blanks and double
  // quotes, unless it is then empty or a comment (";").
  void AddLine(std::string_view line);

  // The value of `key` in the first section named `section` (names without
  // regard to case), trimmed of blanks; the first such key wins.
  std::string GetInfString(std::string_view section, std::string_view key,
                           std::string_view default_value) const;

  // The value as an optional sign and decimal digits, or "$" and
  // hexadecimal digits (32 bits); `default_value` when it is missing or not
  // wholly a number.
  std::int32_t GetInfInt(std::string_view section, std::string_view key,
                         std::int32_t default_value) const;

  // Calls `action` for every line after the first header "[section]" (the
  // name compared as written, without trimming) up to the next line that
  // starts with "[".
  void ForEachInSection(std::string_view section,
                        const std::function<void(const std::string& line)>& action) const;

  // Whether a header names the section (as GetInfString finds it).
  bool HasSection(std::string_view section) const;

  // The checksum of the file of a FILES line; nothing when [CHECKSUMS] does
  // not list it (a SETUP.INF made without checksums).
  std::optional<TChecksum> ChecksumOf(const TFileLine& entry) const;

  // A FILES line that names no file, or a checksum that cannot be read.
  std::optional<TInfFault> FindFault() const;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // A line that starts with "[", kept as it is added so that a lookup
  // compares section names and not every line of the file; when it holds
  // "]" (a header), its name without blanks and double quotes starts at
  // `TrimmedAt`.
  struct TOpening {
    std::size_t Line = 0;
    std::uint8_t TrimmedAt = 1;
  };
  // The lines after the first header of `section` that `trimmed` (or not)
  // names, up to the next opening line (`to_header`: the next header).
  struct TRange {
    std::size_t First = 0, End = 0;
  };
  std::optional<TRange> FindSection(std::string_view section, bool trimmed, bool to_header) const;
  std::optional<TRange> SearchSection(std::string_view section, bool trimmed, bool to_header) const;
  std::string_view NameOf(std::size_t opening, bool trimmed) const;
  // The untrimmed value of the first line in the section that sets `key`.
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

  // The key of each line, found as it is added: `Given` when the line holds
  // "=", the name before it without blanks and double quotes at `At`
  // (`Size` characters), the "=" at `Equals`. A line holds at most 255
  // characters.
  struct TKey {
    bool Given = false;
    std::uint8_t At = 0, Size = 0, Equals = 0;
  };

  std::vector<std::string> lines_;
  std::vector<TKey> keys_;  // one for each line
  std::vector<TOpening> openings_;
  // The size of each opening's name, one byte for each, between "[" and "]"
  // as written and without blanks and double quotes; kNoName where there
  // is no "]". A lookup finds the headers whose name has its size with one
  // search of these bytes, and compares only their names.
  static constexpr char kNoName = '\xFF';
  std::string name_sizes_, trimmed_sizes_;

  // The last section that FindSection looked for, as it was asked, and
  // what it found: the installer asks for the keys of one section in a
  // row. AddLine forgets it.
  struct TLastSection {
    std::string Name;
    bool Trimmed = false, ToHeader = false;
    std::optional<TRange> Range;
  };
  mutable std::optional<TLastSection> last_section_;
};

}  // namespace setup
