#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What one start of the program is asked to do: run (or reopen the running instance), send files
// to the phone (`--send FILE...`), or approve a phone's address (`--approve ADDRESS`).
struct CommandLine {
  enum class Mode { run, send, approve, help, invalid };
  Mode mode = Mode::run;
  // --send: absolute paths of the arguments that name existing files, in order, and the other
  // arguments, which are no files and are sent as nothing.
  std::vector<std::filesystem::path> files;
  std::vector<std::string> notFiles;
  // --approve: the canonical address.
  std::string address;
  // Mode::invalid: what to tell the user.
  std::string error;

  // Relative paths are resolved in `workingFolder`. Arguments that are not ours are left to Qt.
  static CommandLine parse(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder);
  static const char* usage();
};
