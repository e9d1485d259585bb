#include "link/dispatch/InboundSteps.h"
#include "link/dispatch/MessageParser.h"
#include "link/WebSocketServer.h"
#include "platform/Log.h"
#include "state/FieldReading.h"

#include <cstddef>
#include <string_view>

namespace {

void logParseFailure(std::string_view description, std::size_t size) {
  platform::log("[WebSocketServer] JSON parsing failed: " + std::string(description) + ". Payload size: " +
                std::to_string(size) + " bytes");
}

}  // namespace

void WebSocketServer::handle(std::string_view data) {
  // A long history is read into its records without building its tree first.
  if (inbound::historyReadDirectly(data, parser_->maxDepth())) return;
  boost::json::error_code error;
  const boost::json::value* const value = parser_->parse(data, error);
  if (!value) {
    logParseFailure(error.message(), data.size());
    return;
  }
  if (value->is_array()) {
    platform::log("[WebSocketServer] Error: Received data is not a valid JSON dictionary.");
    return;
  }
  if (!value->is_object()) {
    logParseFailure("the top-level value is neither an object nor an array", data.size());
    return;
  }
  const boost::json::value& parsed = *value;
  const auto& message = parsed.get_object();
  const auto server = weak_from_this();

  const auto action = field::text(message, "action");
  if (!action) {
    if (field::isPresent(message, "app")) inbound::forwardedNotification(server, parsed);
    return;
  }
  const std::string& name = *action;
  if (name == "connected") {
    inbound::connected(server, message);
  } else if (name == "sms_history") {
    inbound::smsHistory(parsed);
  } else if (name == "call_history") {
    inbound::callHistory(parsed);
  } else if (name == "incoming_call" || name == "call_state_changed" || name == "call_update" ||
             name == "call_ended") {
    inbound::callEvent(server, name, message);
  } else if (name == "sim_info") {
    inbound::simInfo(server, parsed);
  } else if (name == "file_transfer_start") {
    handleFileTransferStart(message);
  } else if (name == "file_transfer" || name == "file_chunk") {
    handleFileChunk(message, name == "file_transfer");
  } else if (name == "device_info") {
    inbound::deviceInfo(server, message);
  } else if (name == "clipboard") {
    inbound::clipboard(server, message);
  } else if (name == "battery_status") {
    handleBatteryStatusMessage(message);
  } else if (name == "remote_control") {
    handleRemoteControl(message);
  }
}
