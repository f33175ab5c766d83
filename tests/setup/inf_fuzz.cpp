// Any bytes as SETUP.INF: the reader, the lookups, the field splitting of
// its list lines and checksums, the check for faults, and the layout of its
// texts on screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/tv/app.h"
#include "setup/edit_files.h"
#include "setup/inf_file.h"
#include "setup/strings.h"

namespace {
void TakeApart(const std::string& line) {
  std::string rest = line;
  setup::NextField(rest, ':');
  while (!rest.empty()) setup::NextField(rest, ',');
  std::string value = line;
  setup::ReplaceAll("{DIR}", "C:\\{DIR}", value);
  setup::IsSectionLine(line, "A");
  setup::IsOtherSection(line, "A");
  setup::IsKeyLine(line, "A");
  tv::LayOutText(line, 44, 2);
  tv::FormatStr(line, {"x", std::int32_t{1}});
  setup::NamesAFile(setup::SplitFileLine(line));
  setup::ParseChecksum(line);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  setup::TInfFile inf;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    inf.AddLine(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  for (const char* key : {"TITLE", "NEEDSPACE", "1", "Disk"}) {
    TakeApart(inf.GetInfString("SETUP", key, ""));
    inf.GetInfInt("SETUP", key, 0);
  }
  for (const char* section : {"FILES", "INI", "DISKS", "CHECKSUMS"}) {
    inf.ForEachInSection(section, TakeApart);
  }
  // A FILES line's checksum, and the fault a loaded SETUP.INF would be
  // refused for.
  inf.ForEachInSection(
      "FILES", [&inf](const std::string& line) { inf.ChecksumOf(setup::SplitFileLine(line)); });
  inf.FindFault();
  if (!inf.Lines().empty()) inf.ForEachInSection(inf.Lines()[0].substr(1), TakeApart);
  return 0;
}
