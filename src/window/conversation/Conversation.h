#pragma once

#include "state/SmsRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One SMS thread: every message whose address shares one key, oldest first. The messages stay in the
// log they were grouped from, named by their positions there, so that grouping a long history copies
// no record; that log must outlive the conversation and change meanwhile only by appends.
struct Conversation {
  std::string id;                          // the normalised address, unique within one grouping
  std::string displayAddress;              // the address of the newest message, as the phone sent it
  std::optional<std::string> contactName;  // the first present name in log order, even an empty one
  const std::vector<SmsRecord>* log = nullptr;
  std::vector<std::size_t> positions;      // in `log`, oldest message first

  std::size_t messageCount() const { return positions.size(); }
  const SmsRecord& message(std::size_t i) const { return (*log)[positions[i]]; }
  const SmsRecord* lastMessage() const { return positions.empty() ? nullptr : &(*log)[positions.back()]; }
  // Copies of the messages, oldest first.
  std::vector<SmsRecord> messages() const {
    std::vector<SmsRecord> copies;
    copies.reserve(positions.size());
    for (const std::size_t position : positions) copies.push_back((*log)[position]);
    return copies;
  }
};
