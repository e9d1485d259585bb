#pragma once

#include "platform/Pasteboard.h"

namespace platform {

// Plain text on the system clipboard (QClipboard, clipboard mode, not the X selection). Main thread;
// needs a QGuiApplication.
class QtPasteboard final : public Pasteboard {
 public:
  void clearContents() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;
};

}  // namespace platform
