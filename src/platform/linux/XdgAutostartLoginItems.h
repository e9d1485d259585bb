#pragma once

#include "platform/LoginItems.h"

#include <filesystem>

namespace platform {

// The XDG autostart entry tessaro.desktop in $XDG_CONFIG_HOME/autostart (~/.config/autostart by
// default). It counts as registered while the file exists and does not say Hidden=true, which is how
// desktops mark an entry the user switched off.
// https://specifications.freedesktop.org/autostart-spec/latest/
class XdgAutostartLoginItems final : public LoginItems {
 public:
  // `program` is the absolute path that the entry starts.
  explicit XdgAutostartLoginItems(std::filesystem::path program);

  bool isEnabled() const override;
  std::optional<std::string> registerApplication() override;
  std::optional<std::string> unregisterApplication() override;

  // Read from the environment at each call, so that a changed XDG_CONFIG_HOME is followed.
  static std::filesystem::path entryPath();
  // The Exec value that runs `program` with no arguments, quoted as the desktop entry format asks.
  static std::string execValue(const std::filesystem::path& program);

 private:
  std::filesystem::path program_;
};

}  // namespace platform
