#pragma once

#include "platform/HostInfo.h"

namespace platform {

// PRETTY_HOSTNAME of /etc/machine-info, else the host name; Downloads from the XDG user dirs.
class LinuxHostInfo final : public HostInfo {
 public:
  explicit LinuxHostInfo(std::filesystem::path machineInfo = "/etc/machine-info");
  std::optional<std::string> computerName() const override;
  std::optional<std::filesystem::path> downloadsFolder() const override;

 private:
  std::filesystem::path machineInfo_;
};

}  // namespace platform
