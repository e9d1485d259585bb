#include "app/instance/CommandLine.h"

#include "app/instance/PeerAddress.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>
#include <system_error>

namespace {

// The options every Qt application takes (QGuiApplication and QApplication read them from the same
// command line), so that `tessaro -platform xcb` still starts. Qt accepts them with one dash or two.
constexpr std::array<std::string_view, 12> qtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "display", "geometry", "session", "style", "stylesheet"};
constexpr std::array<std::string_view, 5> qtFlags = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

// The option's name without its dashes, or empty for an argument that is no option.
std::string_view optionName(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return {};
  argument.remove_prefix(argument[1] == '-' ? 2 : 1);
  return argument;
}

bool contains(const auto& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

CommandLine invalid(std::string error) {
  CommandLine command;
  command.mode = CommandLine::Mode::invalid;
  command.error = std::move(error);
  return command;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments,
                               const std::filesystem::path& workingFolder) {
  CommandLine command;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      command.mode = Mode::help;
      return command;
    }
    if (argument == "--version") {
      command.mode = Mode::version;
      return command;
    }
    if (argument == "--send") {
      if (i + 1 == arguments.size()) return invalid("--send needs at least one file");
      command.mode = Mode::send;
      // Everything after --send is a file, also names that begin with "-".
      for (std::size_t j = i + 1; j < arguments.size(); ++j) {
        std::filesystem::path path(arguments[j]);
        if (path.is_relative()) path = workingFolder / path;
        path = path.lexically_normal();
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (!arguments[j].empty() && !error && std::filesystem::is_regular_file(status)) {
          command.files.push_back(path);
        } else {
          command.notFiles.push_back(arguments[j]);
        }
      }
      return command;
    }
    if (argument == "--approve") {
      if (i + 2 != arguments.size()) return invalid("--approve takes exactly one address");
      const auto canonical = canonicalPeerAddress(arguments[i + 1]);
      if (!canonical) return invalid("not an IPv4 or IPv6 address: " + arguments[i + 1]);
      command.mode = Mode::approve;
      command.address = *canonical;
      return command;
    }
    const std::string_view name = optionName(argument);
    const std::string_view bare = name.substr(0, name.find('='));
    if (contains(qtOptionsWithValue, bare)) {
      if (bare.size() == name.size() && ++i == arguments.size()) return invalid(argument + " needs a value");
      continue;
    }
    if (contains(qtFlags, name)) continue;
    if (!name.empty()) return invalid("unknown option: " + argument);
    return invalid("unexpected argument: " + argument);
  }
  return command;
}

const char* CommandLine::usage() {
  return "Usage: tessaro                   start Tessaro, or show the running one's window\n"
         "       tessaro --send FILE...    send files to the connected phone\n"
         "       tessaro --approve ADDRESS allow the phone at this IPv4 or IPv6 address to connect\n"
         "       tessaro --version         print the version\n"
         "       tessaro --help            print this help\n"
         "Qt's own options (-platform NAME, -display DISPLAY, -style NAME, ...) are passed to Qt.\n";
}

const char* CommandLine::versionText() { return "tessaro 1.0 (1)\n"; }

std::optional<int> CommandLine::answerWithoutStarting(std::ostream& out, std::ostream& err) const {
  switch (mode) {
    case Mode::help: out << usage(); return 0;
    case Mode::version: out << versionText(); return 0;
    case Mode::invalid: err << "tessaro: " << error << "\n" << usage(); return 2;
    case Mode::run:
    case Mode::send:
    case Mode::approve: return std::nullopt;
  }
  return std::nullopt;
}
