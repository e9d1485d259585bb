#pragma once

#include "state/CallRecord.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Names from the call log by normalised number, built once per call log. Only the first entry of a
// number counts, even when it carries no name.
class ContactNames {
 public:
  ContactNames() = default;
  explicit ContactNames(const std::vector<CallRecord>& callLog);

  // The provided name when it is not empty, else the first call-log entry's name for the address when
  // that is not empty, else the address itself.
  std::string name(const std::string& address, const std::optional<std::string>& providedName) const;

 private:
  std::unordered_map<std::string, std::optional<std::string>> firstNames_;
};
