#include "platform/linux/XdgAutostartLoginItems.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

XdgAutostartLoginItems::XdgAutostartLoginItems(std::filesystem::path program) : program_(std::move(program)) {}

std::filesystem::path XdgAutostartLoginItems::entryPath() {
  // The base directory spec ignores a relative XDG_CONFIG_HOME.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config != nullptr && std::filesystem::path(config).is_absolute()) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : "") / ".config";
  }
  return base / "autostart" / "tessaro.desktop";
}

std::string XdgAutostartLoginItems::execValue(const std::filesystem::path& program) {
  // https://specifications.freedesktop.org/desktop-entry-spec/latest/exec-variables.html: an argument
  // with reserved characters is double-quoted with ", `, $ and \ escaped by a backslash; "%" is written
  // "%%"; then the whole value is escaped once more as a string, which doubles every backslash.
  const std::string text = program.string();
  const bool needsQuotes = text.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
  std::string argument;
  for (const char c : text) {
    if (c == '%') {
      argument += "%%";
    } else if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      argument += '\\';
      argument += c;
    } else {
      argument += c;
    }
  }
  if (needsQuotes) argument = "\"" + argument + "\"";
  std::string value;
  for (const char c : argument) {
    if (c == '\\') value += "\\\\";
    else value += c;
  }
  return value;
}

bool XdgAutostartLoginItems::isEnabled() const {
  std::ifstream file(entryPath());
  if (!file) return false;
  bool inMainGroup = false;
  std::string line;
  while (std::getline(file, line)) {
    const std::string text = trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    if (text.front() == '[') {
      inMainGroup = text == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup) continue;
    const auto equals = text.find('=');
    if (equals == std::string::npos) continue;
    if (trimmed(text.substr(0, equals)) == "Hidden" && trimmed(text.substr(equals + 1)) == "true") return false;
  }
  return true;
}

std::optional<std::string> XdgAutostartLoginItems::registerApplication() {
  const auto path = entryPath();
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return error.message();

  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Tessaro\n"
      "Comment=Companion for your Android phone\n"
      "Exec=" + execValue(program_) + "\n"
      "Icon=tessaro\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  // Written whole or not at all, so that a full disk never leaves half an entry behind.
  QSaveFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  file.write(QByteArray::fromStdString(entry));
  if (!file.commit()) return file.errorString().toStdString();
  return std::nullopt;
}

std::optional<std::string> XdgAutostartLoginItems::unregisterApplication() {
  std::error_code error;
  std::filesystem::remove(entryPath(), error);  // an absent entry is already unregistered
  if (error) return error.message();
  return std::nullopt;
}

}  // namespace platform
