#pragma once

#include <string>
#include <vector>

// A remote-control command read as its modifier names and its base command: "cmd+shift_key_right"
// is {cmd, shift} and "key_right". Only commands that name a key, slide or presentation carry a
// modifier prefix; any other command is its own base with no modifiers.
struct RemoteCommand {
  std::vector<std::string> modifiers;
  std::string base;

  static RemoteCommand parse(const std::string& command);
};
