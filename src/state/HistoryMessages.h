#pragma once

#include "state/CallRecord.h"
#include "state/SimInfo.h"
#include "state/SmsRecord.h"

#include <boost/json/value.hpp>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The lists of the "sms_history", "call_history" and "sim_info" messages, each decoded whole: one
// element that does not decode fails the whole message.
// decodeText reads the message's text straight into the records (see HistoryMessageStream): no result
// for text that is not such a message, which decode then reads from its parsed tree.
struct SmsHistoryMessage {
  std::vector<SmsRecord> messages;
  static std::optional<SmsHistoryMessage> decode(const boost::json::value& message);
  static std::optional<SmsHistoryMessage> decodeText(std::string_view text, std::size_t maxDepth);
};

struct CallHistoryMessage {
  std::vector<CallRecord> calls;
  static std::optional<CallHistoryMessage> decode(const boost::json::value& message);
  static std::optional<CallHistoryMessage> decodeText(std::string_view text, std::size_t maxDepth);
};

struct SimInfoMessage {
  std::vector<SimInfo> sims;
  static std::optional<SimInfoMessage> decode(const boost::json::value& message);
};
