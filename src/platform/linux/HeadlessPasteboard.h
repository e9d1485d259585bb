#pragma once

#include "platform/Pasteboard.h"

#include <mutex>

namespace platform {

// Without a display there is no system clipboard: text the phone sends is kept in this process only,
// so that the clipboard history still works and nothing touches a missing display.
class HeadlessPasteboard final : public Pasteboard {
 public:
  void clearContents() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> text_;
};

}  // namespace platform
