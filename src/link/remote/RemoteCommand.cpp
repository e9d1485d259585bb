#include "link/remote/RemoteCommand.h"

#include <string_view>

namespace {

// Every separator splits, so empty pieces stay: "cmd__key_x" has the base "_key_x".
std::vector<std::string> splitAll(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool hasModifierMarker(const std::string& command) {
  return command.find("_key_") != std::string::npos || command.find("_slide_") != std::string::npos ||
         command.find("_presentation_") != std::string::npos;
}

}  // namespace

RemoteCommand RemoteCommand::parse(const std::string& command) {
  if (!hasModifierMarker(command)) return RemoteCommand{{}, command};
  const std::vector<std::string> pieces = splitAll(command, '_');
  RemoteCommand parsed;
  parsed.modifiers = splitAll(pieces.front(), '+');
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (i > 1) parsed.base += '_';
    parsed.base += pieces[i];
  }
  return parsed;
}
