#include "app/instance/CommandLine.h"

#include "app/instance/PeerAddress.h"

#include <system_error>

CommandLine CommandLine::parse(const std::vector<std::string>& arguments,
                               const std::filesystem::path& workingFolder) {
  CommandLine command;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      command.mode = Mode::help;
      return command;
    }
    if (argument == "--send") {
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
      if (i + 2 != arguments.size()) {
        command.mode = Mode::invalid;
        command.error = "--approve takes exactly one address";
        return command;
      }
      const auto canonical = canonicalPeerAddress(arguments[i + 1]);
      if (!canonical) {
        command.mode = Mode::invalid;
        command.error = "not an IPv4 or IPv6 address: " + arguments[i + 1];
        return command;
      }
      command.mode = Mode::approve;
      command.address = *canonical;
      return command;
    }
  }
  return command;
}

const char* CommandLine::usage() {
  return "Usage: tessaro                   start Tessaro, or show the running one's window\n"
         "       tessaro --send FILE...    send files to the connected phone\n"
         "       tessaro --approve ADDRESS allow the phone at this IPv4 or IPv6 address to connect\n";
}
