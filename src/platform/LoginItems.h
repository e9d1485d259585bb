#pragma once

#include <optional>
#include <string>

namespace platform {

// The system's list of programs started when the user logs in, for this application only.
// Main thread; every call asks the system again, nothing is cached.
class LoginItems {
 public:
  virtual ~LoginItems() = default;

  // True only when the application is registered and the registration is in force.
  virtual bool isEnabled() const = 0;
  // Each returns the system's error description, or nothing on success.
  virtual std::optional<std::string> registerApplication() = 0;
  virtual std::optional<std::string> unregisterApplication() = 0;
};

}  // namespace platform
