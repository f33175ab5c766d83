// Copying and expanding the installation files.
//
// A target is written under a temporary name beside it and takes the
// target's name only once it is complete, so that a failed copy (a full
// disk, damaged compressed data) leaves a file installed before as it was.
#include "setup/install.h"

#include <array>
#include <set>

#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "platform/tv/app.h"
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

struct TFileLine {
  char Disk = '\0';
  std::string Source, Label, SubDir;
};

TFileLine SplitFileLine(std::string line) {
  TFileLine entry;
  std::string disk = NextField(line, ':');
  if (!disk.empty()) entry.Disk = disk[0];
  entry.Source = Cut(NextField(line, ','), kMaxPath);
  entry.Label = Cut(NextField(line, ','), 64);
  entry.SubDir = Cut(NextField(line, ','), kMaxPath);
  return entry;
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
    if (DiskPrompt(app, entry.Disk) != tv::cmOK) return false;
  }
}

int CopyPlain(dos::TFile& source, dos::TFile& target) {
  unsigned char* buffer = CopyBuffer();
  for (;;) {
    std::size_t got = 0, stored = 0;
    if (int result = source.Read(buffer, kCopyBufferSize, got); result != dos::kOk) return result;
    if (got == 0) return dos::kOk;
    if (int result = target.Write(buffer, got, stored); result != dos::kOk) return result;
  }
}

// Non-zero when the decoder failed or a read or write failed meanwhile.
int Expand(dos::TFile& source, dos::TFile& target) {
  int io_error = dos::kOk;
  auto read = [&](unsigned char* buf, std::size_t size) -> std::size_t {
    std::size_t got = 0;
    io_error = io_error != dos::kOk ? io_error : source.Read(buf, size, got);
    return io_error == dos::kOk ? got : 0;
  };
  auto write = [&](const unsigned char* buf, std::size_t size) {
    std::size_t stored = 0;
    if (io_error == dos::kOk) io_error = target.Write(buf, size, stored);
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

// A read-only file or a directory of the target's name cannot be replaced,
// as creating the file over it would fail.
bool Replaceable(const std::string& target) {
  std::uint8_t attr = 0;
  return dos::GetFAttr(target, attr) != dos::kOk ||
         (attr & (dos::kReadOnly | dos::kDirectory)) == 0;
}

// Copies or expands an open source into the target; false on any error.
bool Transfer(dos::TFile& source, bool compressed, const std::string& source_path,
              const std::string& target_path, const std::string& log_dir) {
  if (!Replaceable(target_path)) return false;
  dos::TPathParts parts = dos::FSplit(target_path);
  std::string temporary = parts.Dir + parts.Name + ".$$$";
  dos::TFile target;
  if (target.Create(temporary) != dos::kOk) return false;
  AppendLog(log_dir, source_path + " -> " + target_path);
  int result = compressed ? Expand(source, target) : CopyPlain(source, target);
  source.Close();
  if (int closed = target.Close(); result == dos::kOk) result = closed;
  if (result != dos::kOk) {
    dos::Erase(temporary);
    return false;
  }
  // The installed file keeps the permission bits of the diskette's file, so
  // that an installed program stays executable.
  dos::CopyPermissions(compressed ? CompressedName(source_path) : source_path, temporary);
  if (ReplaceFile(temporary, target_path) != dos::kOk) return false;
  ClearReadOnly(target_path);
  return true;
}

}  // namespace

void InstallFiles(TSetupApp& app) {
  // In byte order and once each: diskette by diskette, as every line
  // starts with its disk.
  std::set<std::string> files;
  app.Inf.ForEachInSection("FILES", [&files](const std::string& line) { files.insert(line); });
  for (const std::string& line : files) {
    CopyFile(app, line);
    if (app.Failed != 0) return;
  }
}

void CopyFile(TSetupApp& app, const std::string& line) {
  TFileLine entry = SplitFileLine(line);
  app.SetProgressText("Kopiere %S", entry.Label.empty() ? entry.Source : entry.Label);
  std::string target_dir = MakeDirPath(app.TargetDir, entry.SubDir);
  EnsureDir(target_dir);
  dos::TFile source;
  std::string source_path;
  bool compressed = false;
  if (!OpenSource(app, entry, source, source_path, compressed)) {
    app.Failed = 1;
    return;
  }
  std::string name = LastName(entry.Source);
  std::string target_path = Cut(target_dir + name, kMaxPath);
  if (!Transfer(source, compressed, source_path, target_path, app.TargetDir)) {
    tv::MessageBox("Datei %s konnte nicht installiert werden!", {name},
                   tv::mfError | tv::mfCancelButton);
    app.Failed = 1;
  }
}

int DiskPrompt(TSetupApp& app, char disk) {
  std::string value = app.Inf.GetInfString("DISKS", std::string(1, disk), "");
  NextField(value, ',');
  std::string name = NextField(value, ',');
  tv::TDialogData data{app.SourceDir};
  int command = app.ExecuteDialog(app.MakeDiskDialog(name), &data);
  if (command == tv::cmOK) app.SourceDir = Cut(data.at(0), kMaxPath);
  return command;
}

}  // namespace setup
