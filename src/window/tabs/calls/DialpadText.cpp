#include "window/tabs/calls/DialpadText.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace dialpad {

bool isDialRun(std::string_view text) {
  return !text.empty() && dialCharacters.find(text) != std::string_view::npos;
}

std::string withoutLastCharacter(std::string_view number) {
  if (number.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  // Over UTF-8 UText, break offsets are byte offsets into `number`; ill-formed bytes count as U+FFFD.
  UText* text = utext_openUTF8(nullptr, number.data(), static_cast<int64_t>(number.size()), &status);
  std::unique_ptr<icu::BreakIterator> clusters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::size_t cut = 0;
  if (U_SUCCESS(status)) {
    clusters->setText(text, status);
    clusters->last();
    const int32_t start = clusters->previous();
    cut = start == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(start);
  }
  utext_close(text);
  // Without ICU's answer, drop one code point rather than nothing.
  if (U_FAILURE(status)) {
    cut = number.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(number[cut]) & 0xC0) == 0x80) --cut;
  }
  return std::string(number.substr(0, cut));
}

}  // namespace dialpad
