// The environment as a DOS program reads it (host paths in their DOS form,
// PATH with ";" between its directories) and the date and time of day,
// whose source the headless machine replaces with its virtual clock.
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"

extern char** environ;

namespace dos {
namespace {

std::string DosFormOfPath(std::string_view host) {
  if (!host.empty() && host[0] == '/') {
    if (auto dos_path = FromHostPath(host)) return *dos_path;
  }
  return cp437::FromUtf8(host);
}

std::string DosFormOfSearchPath(std::string_view host_list) {
  std::string list;
  bool first = true;
  for (;;) {
    std::size_t cut = host_list.find(':');
    if (!first) list += ';';
    list += DosFormOfPath(host_list.substr(0, cut));
    first = false;
    if (cut == std::string_view::npos) return list;
    host_list.remove_prefix(cut + 1);
  }
}

std::string DosFormOfValue(std::string_view name, std::string_view value) {
  return name == "PATH" ? DosFormOfSearchPath(value) : DosFormOfPath(value);
}

std::string DosFormOfEntry(std::string_view entry) {
  std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return cp437::FromUtf8(entry);
  std::string_view name = entry.substr(0, equals);
  return cp437::FromUtf8(name) + "=" + DosFormOfValue(name, entry.substr(equals + 1));
}

// Whether the host's name of a variable is `wanted` in its DOS form. An
// ASCII name is its own DOS form, and one of another length cannot be it:
// only the rest are converted, for the environment holds many names.
bool NamesVariable(std::string_view host_name, std::string_view wanted) {
  const bool ascii = std::all_of(host_name.begin(), host_name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return host_name == wanted;
  return host_name.size() >= wanted.size() && cp437::FromUtf8(host_name) == wanted;
}

std::function<TDateTime()>& ClockSource() {
  static std::function<TDateTime()> source;
  return source;
}

TDateTime HostNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  TDateTime result;
  result.Year = local.tm_year + 1900;
  result.Month = local.tm_mon + 1;
  result.Day = local.tm_mday;
  result.DayOfWeek = local.tm_wday;
  result.Hour = local.tm_hour;
  result.Minute = local.tm_min;
  result.Second = local.tm_sec;
  result.Hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return result;
}

}  // namespace

std::vector<std::string> EnvStrings() {
  std::vector<std::string> strings;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    strings.push_back(DosFormOfEntry(*entry));
  }
  return strings;
}

// Only the value asked for is mapped: mapping a path looks up its links,
// and the environment holds many.
std::string GetEnv(std::string_view name) {
  std::string wanted(name);
  for (char& c : wanted) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view host_name = text.substr(0, equals);
    if (NamesVariable(host_name, wanted)) {
      return DosFormOfValue(host_name, text.substr(equals + 1));
    }
  }
  return {};
}

TDateTime Now() {
  return ClockSource() ? ClockSource()() : HostNow();
}

void SetClockSource(std::function<TDateTime()> source) {
  ClockSource() = std::move(source);
}

}  // namespace dos
