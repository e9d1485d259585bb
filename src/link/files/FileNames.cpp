#include "link/files/FileNames.h"

#include <unicode/utf8.h>

namespace fileNames {

std::string lastPathComponent(std::string_view path) {
  const auto lastKept = path.find_last_not_of('/');
  if (lastKept == std::string_view::npos) return {};
  path = path.substr(0, lastKept + 1);
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> storableName(std::string_view announced) {
  std::string name = lastPathComponent(announced);
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return name;
}

std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t index = 0;
  while (index < length) {
    const std::int32_t start = index;
    UChar32 c;
    U8_NEXT(bytes, index, length, c);
    if (c < 0) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(text.data() + start, static_cast<std::size_t>(index - start));
    }
  }
  return out;
}

}  // namespace fileNames
