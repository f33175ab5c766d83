// Installation media: which diskette holds which file of a SETUP.INF, in
// which form, and the diskette directories written from that. The SETUP.INF
// is read with the installer's own reader, so that the tool sees the same
// lines, disks and names as `setup` will.
//
// Operations:
//   PlanMedia   - the diskettes with their files, and the kilobytes an installation needs
//                 (MakeMedia, tests)
//   PackFile    - a file as a diskette holds it: compressed under its "$" name, or plain when
//                 compressing would not make it smaller (MakeMedia)
//   MakeMedia   - the whole tool: plans, packs, checks the room and NEEDSPACE, writes the
//                 checksums into SETUP.INF and OUT_DIR/disk1, ... (lexikulo-mkdisk)
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "setup/inf_file.h"

namespace mkdisk {

// What a 1.44 MB diskette holds in its files: 2847 clusters of 512 bytes.
constexpr std::uint64_t kDiskSize144 = 1457664;
constexpr std::uint64_t kSectorSize = 512;

// The placeholder in SETUP.INF that becomes the kilobytes needed.
constexpr const char* kNeedSpacePlaceholder = "@NEEDSPACE@";

// Every refusal of the tool; the message names what is wrong.
class TMediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TDiskFile {
  std::string Source;              // the FILES source, a DOS path below the disk's root
  std::filesystem::path Original;  // the file found for it in the files directory
};

struct TDisk {
  char Id = '\0';                // the identifier of the FILES lines and of [DISKS]
  std::vector<TDiskFile> Files;  // each source once, in the order setup copies them
};

struct TPlan {
  std::vector<TDisk> Disks;  // in the order setup asks for them
  std::int64_t NeedKB = 0;   // the installed files, each in whole kilobytes, and the log
};

TPlan PlanMedia(const setup::TInfFile& inf, const std::filesystem::path& files_dir);

struct TPacked {
  std::string Name;  // the DOS path on the diskette: the source or its compressed name
  std::vector<std::uint8_t> Bytes;
  bool Compressed = false;
  setup::TChecksum Installed;  // the size and CRC-32 of the file as it is installed
};

TPacked PackFile(const TDiskFile& file);

struct TOptions {
  std::filesystem::path Inf, FilesDir, OutDir;
  std::filesystem::path Setup;  // the installer program for the first diskette
  std::uint64_t DiskSize = kDiskSize144;
};

// Writes nothing unless every file was found, every diskette has room and
// the installer can read NEEDSPACE; each OUT_DIR/diskN replaces an earlier
// one only once it is complete. The SETUP.INF on the first diskette gets a
// section [CHECKSUMS] with the size and CRC-32 of every file, which the
// installer checks. Reports one line per diskette on `report`.
void MakeMedia(const TOptions& options, std::ostream& report);

}  // namespace mkdisk
