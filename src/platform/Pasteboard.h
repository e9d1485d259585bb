#pragma once

#include <optional>
#include <string>

namespace platform {

// The system clipboard, plain text only. Main thread.
class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  virtual void clearContents() = 0;
  virtual void setString(const std::string& text) = 0;
  // Absent when the clipboard holds no text.
  virtual std::optional<std::string> string() const = 0;
};

}  // namespace platform
