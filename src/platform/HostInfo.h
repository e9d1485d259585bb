#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Facts about this computer. Safe from any thread: the server queue asks for the Downloads folder.
class HostInfo {
 public:
  virtual ~HostInfo() = default;
  // The user-visible name of the computer; absent when the system gives none.
  virtual std::optional<std::string> computerName() const = 0;
  // The user's Downloads folder; absent when it cannot be determined.
  virtual std::optional<std::filesystem::path> downloadsFolder() const = 0;
};

}  // namespace platform
