#pragma once

#include "state/CallRecord.h"
#include "state/SimInfo.h"
#include "state/SmsRecord.h"

#include <boost/json/value.hpp>

#include <optional>
#include <vector>

// The lists of the "sms_history", "call_history" and "sim_info" messages, each decoded whole: one
// element that does not decode fails the whole message.
struct SmsHistoryMessage {
  std::vector<SmsRecord> messages;
  static std::optional<SmsHistoryMessage> decode(const boost::json::value& message);
};

struct CallHistoryMessage {
  std::vector<CallRecord> calls;
  static std::optional<CallHistoryMessage> decode(const boost::json::value& message);
};

struct SimInfoMessage {
  std::vector<SimInfo> sims;
  static std::optional<SimInfoMessage> decode(const boost::json::value& message);
};
