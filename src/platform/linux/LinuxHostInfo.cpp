#include "platform/linux/LinuxHostInfo.h"

#include <QStandardPaths>

#include <unistd.h>

#include <climits>
#include <fstream>

namespace platform {
namespace {

// machine-info(5) is an environment-like file: KEY=value, the value optionally quoted.
std::optional<std::string> prettyHostname(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view prefix = "PRETTY_HOSTNAME=";
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

}  // namespace

LinuxHostInfo::LinuxHostInfo(std::filesystem::path machineInfo) : machineInfo_(std::move(machineInfo)) {}

std::optional<std::string> LinuxHostInfo::computerName() const {
  if (auto pretty = prettyHostname(machineInfo_)) return pretty;
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') return std::nullopt;
  return std::string(name);
}

std::optional<std::filesystem::path> LinuxHostInfo::downloadsFolder() const {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (folder.isEmpty()) return std::nullopt;
  return std::filesystem::path(folder.toStdString());
}

}  // namespace platform
