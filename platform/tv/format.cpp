// FormatStr: the placeholders of the texts that dialogs and messages show.
#include <string>
#include <variant>

#include "platform/tv/app.h"

namespace tv {
namespace {
std::string ParamText(const TFormatParam& param) {
  if (const auto* text = std::get_if<std::string_view>(&param)) return std::string(*text);
  return std::to_string(std::get<std::int32_t>(param));
}
}  // namespace

std::string FormatStr(std::string_view format, TFormatParams params) {
  std::string out;
  auto next = params.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    char spec = i + 1 < format.size() ? format[i + 1] : '\0';
    if (c != '%' || (spec != '%' && spec != 's' && spec != 'S' && spec != 'd')) {
      out += c;
      continue;
    }
    ++i;
    if (spec == '%') {
      out += '%';
    } else if (next != params.end()) {
      out += ParamText(*next++);
    }
  }
  return out;
}

}  // namespace tv
