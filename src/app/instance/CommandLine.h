#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// What one start of the program is asked to do: run (or reopen the running instance), send files
// to the phone (`--send FILE...`), approve a phone's address (`--approve ADDRESS`), or only print
// the help or the version. Decided before anything of Qt exists, so that a mistyped option starts
// nothing.
struct CommandLine {
  enum class Mode { run, send, approve, help, version, invalid };
  Mode mode = Mode::run;
  // --send: absolute paths of the arguments that name existing files, in order, and the other
  // arguments, which are no files and are sent as nothing.
  std::vector<std::filesystem::path> files;
  std::vector<std::string> notFiles;
  // --approve: the canonical address.
  std::string address;
  // Mode::invalid: what to tell the user.
  std::string error;

  // Relative paths are resolved in `workingFolder`. Qt's own options are left to Qt; any other
  // argument is invalid.
  static CommandLine parse(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder);
  static const char* usage();
  static const char* versionText();

  // For a start that only prints (help, version, an invalid command line): writes the answer to `out`
  // or the problem and the usage to `err`, and returns the exit status. Empty for a start that goes on.
  std::optional<int> answerWithoutStarting(std::ostream& out, std::ostream& err) const;
};
