#include "platform/linux/HeadlessPasteboard.h"

namespace platform {

void HeadlessPasteboard::clearContents() {
  std::lock_guard lock(mutex_);
  text_.reset();
}

void HeadlessPasteboard::setString(const std::string& text) {
  std::lock_guard lock(mutex_);
  text_ = text;
}

std::optional<std::string> HeadlessPasteboard::string() const {
  std::lock_guard lock(mutex_);
  return text_;
}

}  // namespace platform
