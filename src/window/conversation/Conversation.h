#pragma once

#include "state/SmsRecord.h"

#include <optional>
#include <string>
#include <vector>

// One SMS thread: every message whose address shares one key, oldest first.
struct Conversation {
  std::string id;                          // the normalised address, unique within one grouping
  std::string displayAddress;              // the address of the newest message, as the phone sent it
  std::optional<std::string> contactName;  // the first present name in log order, even an empty one
  std::vector<SmsRecord> messages;         // oldest first

  const SmsRecord* lastMessage() const { return messages.empty() ? nullptr : &messages.back(); }
};
