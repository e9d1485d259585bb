#pragma once

namespace platform {

// May this process synthesise keyboard and mouse input? Safe from any thread.
class Accessibility {
 public:
  virtual ~Accessibility() = default;
  virtual bool isTrusted() const = 0;
  // Asks the system to prompt the user where it can; answers like isTrusted().
  virtual bool isTrustedWithPrompt() = 0;
};

}  // namespace platform
