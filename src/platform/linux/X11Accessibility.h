#pragma once

#include "platform/Accessibility.h"

#include <mutex>

namespace platform {

// Trusted when this process has an X display open whose server offers XTest, outside a Wayland
// session: there XTest reaches only the X clients, not the desktop. X has no permission prompt, so
// the check with a prompt is the same check.
class X11Accessibility final : public Accessibility {
 public:
  X11Accessibility() = default;
  ~X11Accessibility() override;
  bool isTrusted() const override;
  bool isTrustedWithPrompt() override { return isTrusted(); }

 private:
  bool displayHasXTest() const;

  mutable std::once_flag opened_;
  mutable void* display_ = nullptr;  // the Display we keep open, or null
  mutable bool hasXTest_ = false;
};

}  // namespace platform
