#include "link/files/FileNames.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace fileNames {

namespace {

// A longer tail is no extension a program would look at ("notes.from the meeting of ...").
constexpr std::size_t longestExtension = 16;

// The largest boundary between user-perceived characters at or before `limit` bytes into the text.
std::size_t characterBoundaryBefore(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) return text.size();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, decltype(&utext_close)> utext(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status), &utext_close);
  std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status),
                                                                &ubrk_close);
  if (U_SUCCESS(status)) ubrk_setUText(breaks.get(), utext.get(), &status);
  // ICU moves an offset inside a UTF-8 sequence to the sequence's start before it looks for a boundary.
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  if (U_FAILURE(status)) return limit;  // without ICU's rules, at least no sequence is split
  const auto offset = static_cast<std::int32_t>(limit);
  if (ubrk_isBoundary(breaks.get(), offset)) return limit;
  const std::int32_t boundary = ubrk_preceding(breaks.get(), offset);
  return boundary == UBRK_DONE ? 0 : static_cast<std::size_t>(boundary);
}

}  // namespace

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

std::string fittedName(std::string_view name, std::size_t maxBytes, std::string_view suffix) {
  std::string_view extension;
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= longestExtension) {
    extension = name.substr(dot);
  }
  if (extension.size() + suffix.size() >= maxBytes) extension = {};
  std::string_view stem = name.substr(0, name.size() - extension.size());
  const std::size_t room = maxBytes > extension.size() + suffix.size() ? maxBytes - extension.size() - suffix.size() : 0;
  const std::size_t kept = characterBoundaryBefore(stem, room);
  // A cut between words leaves no blank before the extension or the copy's number.
  if (kept < stem.size()) {
    stem = stem.substr(0, kept);
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  }
  std::string fitted(stem);
  fitted += suffix;
  fitted += extension;
  return fitted;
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
