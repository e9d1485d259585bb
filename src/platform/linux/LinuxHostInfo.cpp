#include "platform/linux/LinuxHostInfo.h"

#include <QStandardPaths>

#include <unistd.h>

#include <climits>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

// machine-info(5) is an environment-like file that hostnamectl writes with shell quoting:
// PRETTY_HOSTNAME="Ann's \"big\" PC". Values may be double-quoted (backslash escapes " \ ` $),
// single-quoted (literal) or bare (backslash escapes the next character, trailing blanks dropped);
// a later assignment wins, as in systemd's own reader.
std::string unquotedValue(std::string_view raw) {
  enum class Quote { none, single, dual } quote = Quote::none;
  std::string value;
  std::size_t kept = 0;  // length without trailing bare blanks
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    switch (quote) {
      case Quote::none:
        if (c == '"') {
          quote = Quote::dual;
        } else if (c == '\'') {
          quote = Quote::single;
        } else if (c == '\\' && i + 1 < raw.size()) {
          value.push_back(raw[++i]);
          kept = value.size();
        } else {
          value.push_back(c);
          if (c != ' ' && c != '\t' && c != '\r') kept = value.size();
        }
        break;
      case Quote::single:
        if (c == '\'') {
          quote = Quote::none;
        } else {
          value.push_back(c);
          kept = value.size();
        }
        break;
      case Quote::dual:
        if (c == '"') {
          quote = Quote::none;
        } else if (c == '\\' && i + 1 < raw.size() &&
                   std::string_view("\"\\`$").find(raw[i + 1]) != std::string_view::npos) {
          value.push_back(raw[++i]);
          kept = value.size();
        } else {
          value.push_back(c);
          kept = value.size();
        }
        break;
    }
  }
  value.resize(kept);
  return value;
}

std::optional<std::string> prettyHostname(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::optional<std::string> found;
  constexpr std::string_view blanks = " \t";
  while (std::getline(in, line)) {
    std::string_view rest(line);
    const auto start = rest.find_first_not_of(blanks);
    if (start == std::string_view::npos) continue;
    rest.remove_prefix(start);
    if (rest.front() == '#' || rest.front() == ';') continue;
    const auto equals = rest.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = rest.substr(0, equals);
    key = key.substr(0, key.find_last_not_of(blanks) + 1);
    if (key != "PRETTY_HOSTNAME") continue;
    std::string_view raw = rest.substr(equals + 1);
    const auto valueStart = raw.find_first_not_of(blanks);
    raw = valueStart == std::string_view::npos ? std::string_view() : raw.substr(valueStart);
    found = unquotedValue(raw);
  }
  if (found && found->empty()) return std::nullopt;
  return found;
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
