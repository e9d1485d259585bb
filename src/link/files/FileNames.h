#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fileNames {

// The last component of a "/"-separated path, trailing separators ignored: "a/b/" gives "b".
std::string lastPathComponent(std::string_view path);

// The name under which a file announced by the phone may be stored: its last path component, unless
// that is empty, ".", ".." or holds a NUL, which could never name a file inside the target folder.
std::optional<std::string> storableName(std::string_view announced);

// The text as valid UTF-8, each ill-formed sequence replaced by U+FFFD: a local file name may hold any
// bytes, but the phone reads the messages as text.
std::string validUtf8(std::string_view text);

// `name` with `suffix` put before its extension, in at most `maxBytes` bytes: when too long, the part
// before the extension is cut at a character boundary (grapheme cluster) so that the extension and
// the suffix stay. A name whose "extension" could not fit, or is longer than a real one, is cut as a
// whole. ("report.pdf", " (2)") gives "report (2).pdf".
std::string fittedName(std::string_view name, std::size_t maxBytes, std::string_view suffix = {});

}  // namespace fileNames
