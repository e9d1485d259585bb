#include "window/conversation/AvatarInitials.h"

#include "link/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::string firstCharacter(std::string_view text) {
  const icu::UnicodeString string =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::int32_t end = string.moveIndex32(0, 1);
  if (U_SUCCESS(status)) {
    characters->setText(string);
    characters->first();
    const std::int32_t next = characters->next();
    if (next != icu::BreakIterator::DONE) end = next;
  }
  std::string first;
  string.tempSubString(0, end).toUTF8String(first);
  return first;
}

}  // namespace

std::string avatarInitials(std::string_view name) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t space = name.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? name.size() : space;
    if (end > start) pieces.push_back(name.substr(start, end - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  if (pieces.size() >= 2) return unicode::upperCased(firstCharacter(pieces[0]) + firstCharacter(pieces[1]));
  if (!name.empty()) return unicode::upperCased(firstCharacter(name));
  return "?";
}
