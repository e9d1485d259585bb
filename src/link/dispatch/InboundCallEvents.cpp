#include "link/dispatch/InboundSteps.h"
#include "link/UnicodeText.h"
#include "platform/InProcessNotifications.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/FieldReading.h"
#include "state/HistoryStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace inbound {
namespace {

// The phone's versions name the caller's number differently; the first key present wins, whatever
// its value.
constexpr std::array<std::string_view, 5> numberKeys{"number", "phoneNumber", "incomingNumber", "address",
                                                     "from"};

std::string numberText(const boost::json::object& message) {
  for (const auto key : numberKeys) {
    const auto* value = message.if_contains(key);
    if (value == nullptr) continue;
    std::string text;
    if (value->is_string()) {
      text.assign(value->get_string().data(), value->get_string().size());
    } else if (value->is_number()) {
      if (const auto whole = field::truncatedValue(*value)) text = std::to_string(*whole);
    }
    return unicode::trimWhitespaceAndNewlines(text);
  }
  return {};
}

void postDuration(std::int64_t duration) {
  platform::services().mainQueue->async(
      [duration] { platform::InProcessNotifications::defaultCenter().post("CallDurationUpdated", duration); });
}

}  // namespace

void callEvent(const WeakServer& server, const std::string& action, const boost::json::object& message) {
  platform::log("[WebSocketServer] Call Event: " + action);
  std::optional<std::string> state;
  if (const auto raw = field::text(message, "state")) state = unicode::upperCased(*raw);
  const auto duration = field::wholeNumber(message, "duration");

  if (action == "call_ended" || state == "IDLE" || (action == "call_update" && duration == -1)) {
    hopToStore(server, [](HistoryStore& store) { store.incomingCallInfo.set(std::nullopt); });
    postDuration(-1);
    return;
  }

  const std::string number = numberText(message);
  const auto name = field::text(message, "name");
  if ((action == "incoming_call" || state == "RINGING") && !number.empty()) {
    platform::log("[WebSocketServer] Setting Banner Info: " + platform::logText(number));
    IncomingCallInfo info(number, name);
    hopToStore(server, [info = std::move(info)](HistoryStore& store) { store.incomingCallInfo.set(info); });
  } else if (state == "OFFHOOK") {
    hopToStore(server, [](HistoryStore& store) { store.incomingCallInfo.set(std::nullopt); });
  }
  if (duration) postDuration(*duration);
}

}  // namespace inbound
