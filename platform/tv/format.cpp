// FormatStr: the placeholders of the texts that dialogs and messages show.
#include <string>
#include <variant>

#include "platform/tv/app.h"

namespace tv {
namespace {
void AppendParam(std::string& out, const TFormatParam& param) {
  if (const auto* text = std::get_if<std::string_view>(&param)) {
    out += *text;
  } else {
    out += std::to_string(std::get<std::int32_t>(param));
  }
}

bool IsPlaceholder(char spec) {
  return spec == 's' || spec == 'S' || spec == 'd';
}
}  // namespace

// The text between placeholders is copied a stretch at a time.
std::string FormatStr(std::string_view format, TFormatParams params) {
  std::string out;
  out.reserve(format.size());
  auto next = params.begin();
  for (;;) {
    const std::size_t percent = format.find('%');
    out += format.substr(0, percent);
    if (percent == std::string_view::npos) return out;
    format.remove_prefix(percent + 1);
    const char spec = format.empty() ? '\0' : format[0];
    if (spec == '%') {
      out += '%';
      format.remove_prefix(1);
    } else if (IsPlaceholder(spec)) {
      format.remove_prefix(1);
      if (next != params.end()) AppendParam(out, *next++);
    } else {
      out += '%';
    }
  }
}

}  // namespace tv
