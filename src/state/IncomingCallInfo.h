#pragma once

#include <optional>
#include <string>

// The call that is ringing now.
struct IncomingCallInfo {
  std::string number;  // trimmed, never empty when made by the dispatcher
  std::optional<std::string> name;

  IncomingCallInfo(std::string number, std::optional<std::string> name)
      : number(std::move(number)), name(std::move(name)) {}
};
