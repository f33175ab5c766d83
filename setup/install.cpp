// Copying and expanding the installation files.
//
// A target is written under a temporary name beside it and takes the
// target's name only once it is complete and, where SETUP.INF gives them,
// its size and CRC-32 are right, so that a failed copy (a full disk, damaged
// compressed data, damaged media) leaves a file installed before as it was.
// A file is logged only once it is in place.
#include "setup/install.h"

#include <array>
#include <set>

#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "platform/tv/app.h"
#include "setup/inf_file.h"
#include "setup/paths.h"
#include "setup/setup_app.h"
#include "setup/strings.h"

namespace setup {
namespace {

// The transfer buffer of plain copies and the work area of the decoder.
constexpr std::size_t kCopyBufferSize = 35256;
static_assert(kCopyBufferSize >= dcl::kExplodeWorkSize);

unsigned char* CopyBuffer() {
  static std::array<unsigned char, kCopyBufferSize> buffer;
  return buffer.data();
}

// In byte order and once each: diskette by diskette, as every line starts
// with its disk.
std::set<std::string> CopyList(const TInfFile& inf) {
  std::set<std::string> files;
  inf.ForEachInSection("FILES", [&files](const std::string& line) { files.insert(line); });
  return files;
}

// Opens the plain or else the compressed source; false when the user
// cancelled the disk prompt.
bool OpenSource(TSetupApp& app, const TFileLine& entry, dos::TFile& source,
                std::string& source_path, bool& compressed) {
  for (;;) {
    source_path = Cut(MakeDirPath("", app.SourceDir) + entry.Source, kMaxPath);
    compressed = false;
    if (source.Open(source_path, dos::OpenMode::kRead) == dos::kOk) return true;
    compressed = true;
    if (source.Open(CompressedName(source_path), dos::OpenMode::kRead) == dos::kOk) return true;
    if (DiskPrompt(app, entry.Disk, entry.Source) != tv::cmOK) return false;
  }
}

// The target file being written: what went into it, and whether the user
// stopped the installation meanwhile.
struct TTarget {
  TSetupApp& App;
  dos::TFile& File;
  TChecksum Written;
  bool Stopped = false;

  int Store(const unsigned char* buf, std::size_t size) {
    std::size_t stored = 0;
    int result = File.Write(buf, size, stored);
    Written.Crc = dcl::Crc32(Written.Crc, buf, stored);
    Written.Size += stored;
    if (result == dos::kOk && !App.AdvanceProgress(stored)) Stopped = true;
    // A stop ends the copy as a failed write would; Stopped tells them apart.
    return Stopped ? dos::kDiskWriteError : result;
  }
};

int CopyPlain(dos::TFile& source, TTarget& target) {
  unsigned char* buffer = CopyBuffer();
  for (;;) {
    std::size_t got = 0;
    if (int result = source.Read(buffer, kCopyBufferSize, got); result != dos::kOk) return result;
    if (got == 0) return dos::kOk;
    if (int result = target.Store(buffer, got); result != dos::kOk) return result;
  }
}

// Non-zero when the decoder failed or a read or write failed meanwhile.
int Expand(dos::TFile& source, TTarget& target) {
  int io_error = dos::kOk;
  auto read = [&](unsigned char* buf, std::size_t size) -> std::size_t {
    std::size_t got = 0;
    io_error = io_error != dos::kOk ? io_error : source.Read(buf, size, got);
    return io_error == dos::kOk ? got : 0;
  };
  auto write = [&](const unsigned char* buf, std::size_t size) {
    if (io_error == dos::kOk) io_error = target.Store(buf, size);
    return io_error == dos::kOk;
  };
  int result = dcl::explode(read, write, CopyBuffer(), kCopyBufferSize);
  return io_error != dos::kOk ? io_error : result;
}

void ClearReadOnly(const std::string& path) {
  std::uint8_t attr = 0;
  if (dos::GetFAttr(path, attr) == dos::kOk && (attr & dos::kReadOnly) != 0) {
    dos::SetFAttr(path, static_cast<std::uint8_t>(attr & ~dos::kReadOnly));
  }
}

enum class TOutcome { kInstalled, kFailed, kStopped };

// Copies or expands an open source into the target, which it replaces only
// when all went well.
TOutcome Transfer(TSetupApp& app, dos::TFile& source, bool compressed,
                  const std::string& source_path, const std::string& target_path,
                  std::optional<TChecksum> expected) {
  dos::TReplacement replacement;
  if (replacement.Begin(target_path) != dos::kOk) return TOutcome::kFailed;
  TTarget target{app, replacement.File(), {}};
  int result = compressed ? Expand(source, target) : CopyPlain(source, target);
  source.Close();
  if (target.Stopped) return TOutcome::kStopped;
  if (result != dos::kOk || (expected && *expected != target.Written)) return TOutcome::kFailed;
  if (replacement.Commit() != dos::kOk) return TOutcome::kFailed;
  // The installed file keeps the permission bits of the diskette's file, so
  // that an installed program stays executable.
  dos::CopyPermissions(compressed ? CompressedName(source_path) : source_path, target_path);
  ClearReadOnly(target_path);
  return TOutcome::kInstalled;
}

// What all files come to, when [CHECKSUMS] tells it for every one.
std::optional<std::uint64_t> TotalSize(const TInfFile& inf) {
  std::uint64_t total = 0;
  for (const std::string& line : CopyList(inf)) {
    std::optional<TChecksum> checksum = inf.ChecksumOf(SplitFileLine(line));
    if (!checksum) return std::nullopt;
    total += checksum->Size;
  }
  return total;
}

}  // namespace

std::optional<std::string> TargetPathOf(std::string_view target_dir, const TFileLine& entry) {
  std::string path = MakeDirPath(target_dir, entry.SubDir) + LastName(entry.Source);
  if (path.size() > kMaxPath) return std::nullopt;
  return path;
}

std::optional<std::string> FileTooLong(const TInfFile& inf, std::string_view target_dir) {
  for (const std::string& line : CopyList(inf)) {
    TFileLine entry = SplitFileLine(line);
    if (!TargetPathOf(target_dir, entry)) return LastName(entry.Source);
  }
  if (MakeDirPath(target_dir, "").size() + std::string_view("SETUP.LOG").size() > kMaxPath) {
    return "SETUP.LOG";
  }
  return std::nullopt;
}

void InstallFiles(TSetupApp& app) {
  app.SetProgressTotal(TotalSize(app.Inf));
  for (const std::string& line : CopyList(app.Inf)) {
    CopyFile(app, line);
    if (app.Failed != 0) return;
  }
}

void CopyFile(TSetupApp& app, const std::string& line) {
  TFileLine entry = SplitFileLine(line);
  app.SetProgressText("Kopiere %S", entry.Label.empty() ? entry.Source : entry.Label);
  const std::string name = LastName(entry.Source);
  std::optional<std::string> target_path = TargetPathOf(app.TargetDir, entry);
  dos::TFile source;
  std::string source_path;
  bool compressed = false;
  TOutcome outcome = TOutcome::kFailed;
  if (target_path) {
    EnsureDir(MakeDirPath(app.TargetDir, entry.SubDir));
    if (!OpenSource(app, entry, source, source_path, compressed)) {
      app.Failed = 1;
      return;
    }
    outcome =
        Transfer(app, source, compressed, source_path, *target_path, app.Inf.ChecksumOf(entry));
  }
  if (outcome == TOutcome::kInstalled) {
    AppendLog(app.TargetDir, source_path + " -> " + *target_path);
    return;
  }
  if (outcome == TOutcome::kFailed) {
    tv::MessageBox("Datei %s konnte nicht installiert werden!", {name},
                   tv::mfError | tv::mfCancelButton);
  }
  app.Failed = 1;
}

int DiskPrompt(TSetupApp& app, char disk, std::string_view missing) {
  std::string value = app.Inf.GetInfString("DISKS", std::string(1, disk), "");
  NextField(value, ',');
  std::string name = NextField(value, ',');
  tv::TDialogData data{app.SourceDir};
  int command = app.ExecuteDialog(app.MakeDiskDialog(name, missing), &data);
  if (command == tv::cmOK) app.SourceDir = Cut(data.at(0), kMaxPath);
  return command;
}

}  // namespace setup
