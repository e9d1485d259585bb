#include "platform/linux/PactlVolume.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

std::optional<int> parsePactlVolume(std::string_view output) {
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = std::min(output.find('\n', start), output.size());
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    const std::size_t label = line.find_first_not_of(" \t");
    if (label == std::string_view::npos || line.substr(label).rfind("Volume:", 0) != 0) continue;
    std::optional<int> loudest;
    for (std::size_t percent = line.find('%'); percent != std::string_view::npos;
         percent = line.find('%', percent + 1)) {
      std::size_t digits = percent;
      while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1]))) --digits;
      if (digits == percent || percent - digits > 6) continue;
      const int value = std::stoi(std::string(line.substr(digits, percent - digits)));
      loudest = std::max(loudest.value_or(value), value);
    }
    if (loudest) return loudest;
  }
  return std::nullopt;
}

std::optional<int> steppedVolume(int current, int points) {
  int target = current;
  if (points > 0) {
    if (current >= 100) return std::nullopt;
    target = std::min(100, current + points);
  } else {
    target = std::max(0, current + points);
  }
  if (target == current) return std::nullopt;
  return target;
}

}  // namespace platform
