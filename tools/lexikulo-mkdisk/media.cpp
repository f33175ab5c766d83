// The installation media of a SETUP.INF: planning the diskettes, packing
// their files, checking their room and writing their directories.
#include "tools/lexikulo-mkdisk/media.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>

#include "platform/cp437/cp437.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "setup/paths.h"
#include "setup/strings.h"

namespace mkdisk {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& cp437_text) {
  return "\"" + cp437::ToUtf8(cp437_text) + "\"";
}

// The source is read from "A:\" + source by the installer, which cuts paths
// to 79 characters: a longer source would name another file.
void CheckSource(const setup::TFileLine& entry, const std::string& line) {
  if (setup::SourceNames(entry.Source).empty()) {
    throw TMediaError("FILES line " + Quoted(line) +
                      ": the source must be a DOS name of a file below the diskette's root");
  }
  if (entry.Source.size() > setup::kMaxPath - 3) {
    throw TMediaError("FILES line " + Quoted(line) + ": the source is longer than " +
                      std::to_string(setup::kMaxPath - 3) + " characters");
  }
}

fs::path NormalAbsolute(const fs::path& path) {
  fs::path normal = fs::absolute(path).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

// The file of a source in the files directory, its name matched without
// regard to letter case as on a diskette.
fs::path FindOriginal(const fs::path& files_dir, const std::string& source) {
  std::optional<std::string> dir = dos::FromHostPath(NormalAbsolute(files_dir).string());
  if (!dir) throw TMediaError(files_dir.string() + ": the files directory lies on no DOS drive");
  std::optional<std::string> host = dos::ToHostPath(setup::JoinPath(*dir, source));
  std::error_code error;
  if (!host || !fs::is_regular_file(*host, error)) {
    throw TMediaError(cp437::ToUtf8(source) + ": no such file in " + files_dir.string());
  }
  return *host;
}

std::int64_t Kilobytes(std::uintmax_t bytes) {
  return static_cast<std::int64_t>((bytes + 1023) / 1024);
}

// Each file that the INI lines write, and SETUP.LOG, counted as 1 KB.
std::int64_t WrittenFilesKB(const setup::TInfFile& inf) {
  std::set<std::string> files;
  inf.ForEachInSection("INI", [&files](std::string line) {
    files.insert(setup::UpperCase(setup::NextField(line, ',')));
  });
  return 1 + static_cast<std::int64_t>(files.size());
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(error ? 0 : size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (error || !in) throw TMediaError(path.string() + ": cannot be read");
  return bytes;
}

std::vector<std::uint8_t> Implode(dcl::Imploder& imploder, const std::vector<std::uint8_t>& data,
                                  dcl::LiteralMode mode, std::size_t dictionary_size) {
  std::vector<std::uint8_t> out;
  if (imploder.Implode(data, out, mode, dictionary_size) != dcl::kOk) {
    throw TMediaError("the compressor refused its settings");
  }
  return out;
}

// How much of a file the choice of the compressor's settings looks at.
constexpr std::size_t kTrialSize = 64 * 1024;

struct TSettings {
  dcl::LiteralMode Mode = dcl::LiteralMode::kBinary;
  std::size_t Dictionary = 4096;
};

// The bytes of a file on a diskette, in 512-byte sectors.
std::uint64_t Footprint(std::uint64_t bytes) {
  return (bytes + kSectorSize - 1) / kSectorSize * kSectorSize;
}

// The host path of a DOS path below a diskette's root.
fs::path HostPath(const fs::path& root, std::string_view dos_path) {
  fs::path path = root;
  for (const std::string& part : setup::SourceNames(dos_path)) path /= cp437::ToUtf8(part);
  return path;
}

// One sector for each directory that the diskette's files lie in.
std::uint64_t DirectoryFootprint(const std::vector<TPacked>& files) {
  std::set<std::string> dirs;
  for (const TPacked& file : files) {
    std::vector<std::string> parts = setup::SourceNames(setup::UpperCase(file.Name));
    std::string dir;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) dirs.insert(dir += parts[i] + "\\");
  }
  return dirs.size() * kSectorSize;
}

struct TDiskImage {
  std::vector<TPacked> Files;
  std::vector<fs::path> Originals;  // whose permission bits each file keeps
};

void WriteBytes(const fs::path& path, const void* data, std::size_t size) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) throw TMediaError(path.string() + ": cannot be written");
}

// A program stays executable on the diskette.
void KeepPermissions(const fs::path& original, const fs::path& copy) {
  std::error_code error;
  fs::permissions(copy, fs::status(original).permissions(), error);
  if (error) throw TMediaError(copy.string() + ": " + error.message());
}

void WriteDisk(const fs::path& dir, const TDiskImage& image) {
  fs::create_directories(dir);
  for (std::size_t i = 0; i < image.Files.size(); ++i) {
    const TPacked& file = image.Files[i];
    fs::path path = HostPath(dir, file.Name);
    WriteBytes(path, file.Bytes.data(), file.Bytes.size());
    KeepPermissions(image.Originals[i], path);
  }
}

// Each disk directory replaces its earlier self by a rename, once all are
// written; the earlier ones go with the staging directory, or back into
// place when the new one cannot take it.
void Publish(const fs::path& staging, const fs::path& out_dir, std::size_t disks) {
  for (std::size_t n = 1; n <= disks; ++n) {
    const std::string name = "disk" + std::to_string(n);
    const fs::path disk = out_dir / name, earlier = staging / ("old-" + name);
    if (fs::exists(disk)) fs::rename(disk, earlier);
    std::error_code error;
    fs::rename(staging / name, disk, error);
    if (!error) continue;
    std::error_code ignored;
    if (fs::exists(earlier, ignored)) fs::rename(earlier, disk, ignored);
    throw TMediaError(disk.string() + ": " + error.message());
  }
}

std::string ReadInfText(const fs::path& path) {
  std::vector<std::uint8_t> bytes = ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

void Substitute(std::string& text, const std::string& placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

setup::TInfFile LoadInf(const fs::path& path) {
  setup::TInfFile inf;
  std::optional<std::string> dos_path = dos::FromHostPath(NormalAbsolute(path).string());
  if (!dos_path || inf.Load(*dos_path) != dos::kOk) {
    throw TMediaError(path.string() + ": cannot be read");
  }
  return inf;
}

// A NEEDSPACE written as a number must not promise less than the files need.
void WarnOfShortNeedSpace(const setup::TInfFile& inf, std::int64_t need_kb, std::ostream& report) {
  if (inf.GetInfString("SETUP", "NEEDSPACE", "") == kNeedSpacePlaceholder) return;
  std::int32_t given = inf.GetInfInt("SETUP", "NEEDSPACE", 0);
  if (given < need_kb) {
    report << "warning: NEEDSPACE is " << given << " KB, but the files need " << need_kb
           << " KB (write " << kNeedSpacePlaceholder << " to have it filled in)\n";
  }
}

// The installer reads NEEDSPACE as a whole number or not at all: a value it
// cannot read ("12 KB", "1,000", too large) would switch its space check off.
void CheckNeedSpace(const setup::TInfFile& inf, const std::string& need_kb) {
  std::string value = inf.GetInfString("SETUP", "NEEDSPACE", "");
  if (value.empty()) return;
  Substitute(value, kNeedSpacePlaceholder, need_kb);
  setup::TInfFile probe;
  probe.AddLine("[SETUP]");
  probe.AddLine("NEEDSPACE=" + value);
  // Read with two defaults: only a value that is no number gives both.
  if (probe.GetInfInt("SETUP", "NEEDSPACE", 0) != probe.GetInfInt("SETUP", "NEEDSPACE", 1)) {
    throw TMediaError("NEEDSPACE=" + Quoted(value) +
                      " is no whole number that the installer can read (write kilobytes in "
                      "digits, or " +
                      std::string(kNeedSpacePlaceholder) + ")");
  }
}

// The checksums are the tool's to write: one given in the description would
// be read instead of them.
void CheckNoChecksums(const setup::TInfFile& inf) {
  if (inf.HasSection(setup::kChecksumSection)) {
    throw TMediaError(std::string("SETUP.INF has a section [") + setup::kChecksumSection +
                      "]: lexikulo-mkdisk writes it itself");
  }
}

// Puts `lines` where the text ends for the installer: before the first
// end-of-file mark, after a line end.
void InsertAtTextEnd(std::string& text, const std::string& lines) {
  std::size_t end = std::min(text.find('\x1A'), text.size());
  std::string insert = lines;
  if (end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r') insert.insert(0, "\r\n");
  text.insert(end, insert);
}

void CheckRoom(const std::vector<TDiskImage>& images, std::uint64_t disk_size) {
  for (std::size_t n = 0; n < images.size(); ++n) {
    std::uint64_t used = DirectoryFootprint(images[n].Files);
    for (const TPacked& file : images[n].Files) used += Footprint(file.Bytes.size());
    if (used > disk_size) {
      throw TMediaError("disk" + std::to_string(n + 1) + " would need " + std::to_string(used) +
                        " bytes, more than the " + std::to_string(disk_size) +
                        " bytes of a diskette (--disk-size)");
    }
  }
}

void Report(std::ostream& report, const std::vector<TDiskImage>& images, std::uint64_t size) {
  for (std::size_t n = 0; n < images.size(); ++n) {
    std::uint64_t used = 0;
    report << "disk" << n + 1 << ":";
    for (const TPacked& file : images[n].Files) {
      report << " " << cp437::ToUtf8(file.Name) << " (" << file.Bytes.size() << ")";
      used += file.Bytes.size();
    }
    report << ", " << used << " of " << size << " bytes\n";
  }
}

}  // namespace

TPlan PlanMedia(const setup::TInfFile& inf, const fs::path& files_dir) {
  // The installer copies the lines in byte order, each once.
  std::set<std::string> lines;
  inf.ForEachInSection("FILES", [&lines](const std::string& line) { lines.insert(line); });
  if (lines.empty()) throw TMediaError("SETUP.INF lists no files in [FILES]");
  TPlan plan;
  std::map<char, std::size_t> disk_of;
  std::set<std::string> on_disk, installed;
  for (const std::string& line : lines) {
    setup::TFileLine entry = setup::SplitFileLine(line);
    if (entry.Disk == '\0') throw TMediaError("FILES line " + Quoted(line) + " names no disk");
    if (inf.GetInfString("DISKS", std::string(1, entry.Disk), "").empty()) {
      throw TMediaError("FILES line " + Quoted(line) + ": disk " +
                        cp437::ToUtf8(std::string(1, entry.Disk)) + " is not named in [DISKS]");
    }
    CheckSource(entry, line);
    auto [at, added] = disk_of.try_emplace(entry.Disk, plan.Disks.size());
    if (added) plan.Disks.push_back(TDisk{entry.Disk, {}});
    const std::string upper = setup::UpperCase(entry.Source);
    fs::path original = FindOriginal(files_dir, entry.Source);
    if (on_disk.insert(std::string(1, entry.Disk) + upper).second) {
      plan.Disks[at->second].Files.push_back(TDiskFile{entry.Source, original});
    }
    const std::string target =
        setup::UpperCase(entry.SubDir) + "|" + setup::UpperCase(setup::LastName(entry.Source));
    if (installed.insert(target).second) plan.NeedKB += Kilobytes(fs::file_size(original));
  }
  plan.NeedKB += WrittenFilesKB(inf);
  return plan;
}

TPacked PackFile(const TDiskFile& file) {
  TPacked packed{file.Source, ReadFile(file.Original), false, {}};
  packed.Installed = {packed.Bytes.size(), dcl::Crc32(0, packed.Bytes.data(), packed.Bytes.size())};
  // The settings are chosen on the file's start: the literal mode suits a
  // kind of data, and compressing a large file six times is slow.
  const std::size_t trial_size = std::min(packed.Bytes.size(), kTrialSize);
  const std::vector<std::uint8_t> trial(
      packed.Bytes.begin(), packed.Bytes.begin() + static_cast<std::ptrdiff_t>(trial_size));
  // One compressor for all seven streams: its tables are large to set up.
  dcl::Imploder imploder;
  std::vector<std::uint8_t> best;
  TSettings chosen;
  for (dcl::LiteralMode mode : {dcl::LiteralMode::kBinary, dcl::LiteralMode::kAscii}) {
    for (std::size_t dictionary : {1024, 2048, 4096}) {
      std::vector<std::uint8_t> bytes = Implode(imploder, trial, mode, dictionary);
      if (best.empty() || bytes.size() < best.size()) {
        best = std::move(bytes);
        chosen = TSettings{mode, dictionary};
      }
    }
  }
  if (trial_size < packed.Bytes.size())
    best = Implode(imploder, packed.Bytes, chosen.Mode, chosen.Dictionary);
  if (best.size() < packed.Bytes.size()) {
    packed = TPacked{setup::CompressedName(file.Source), std::move(best), true, packed.Installed};
  }
  return packed;
}

void MakeMedia(const TOptions& options, std::ostream& report) {
  setup::TInfFile inf = LoadInf(options.Inf);
  std::error_code error;
  if (!fs::is_regular_file(options.Setup, error)) {
    throw TMediaError(options.Setup.string() + ": no setup program there (--setup)");
  }
  CheckNoChecksums(inf);
  TPlan plan = PlanMedia(inf, options.FilesDir);
  const std::string need_kb = std::to_string(plan.NeedKB);
  CheckNeedSpace(inf, need_kb);
  WarnOfShortNeedSpace(inf, plan.NeedKB, report);

  std::vector<TDiskImage> images(plan.Disks.size());
  std::string checksums = "[" + std::string(setup::kChecksumSection) + "]\r\n";
  for (std::size_t n = 0; n < plan.Disks.size(); ++n) {
    for (const TDiskFile& file : plan.Disks[n].Files) {
      images[n].Files.push_back(PackFile(file));
      images[n].Originals.push_back(file.Original);
      checksums += std::string(1, plan.Disks[n].Id) + ":" + file.Source + "=" +
                   setup::FormatChecksum(images[n].Files.back().Installed) + "\r\n";
    }
  }
  std::string inf_text = ReadInfText(options.Inf);
  Substitute(inf_text, kNeedSpacePlaceholder, need_kb);
  InsertAtTextEnd(inf_text, checksums);
  images[0].Files.insert(images[0].Files.begin(),
                         {TPacked{"setup", ReadFile(options.Setup), false, {}},
                          TPacked{"SETUP.INF", {inf_text.begin(), inf_text.end()}, false, {}}});
  images[0].Originals.insert(images[0].Originals.begin(), {options.Setup, options.Inf});
  CheckRoom(images, options.DiskSize);

  fs::create_directories(options.OutDir);
  const fs::path staging = options.OutDir / (".mkdisk-" + std::to_string(::getpid()));
  try {
    for (std::size_t n = 0; n < images.size(); ++n) {
      WriteDisk(staging / ("disk" + std::to_string(n + 1)), images[n]);
    }
    Publish(staging, options.OutDir, images.size());
  } catch (...) {
    fs::remove_all(staging, error);
    throw;
  }
  fs::remove_all(staging, error);
  Report(report, images, options.DiskSize);
}

}  // namespace mkdisk
