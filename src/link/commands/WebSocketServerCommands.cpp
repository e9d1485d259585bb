#include "link/commands/OutboundEncoding.h"
#include "link/UnicodeText.h"
#include "link/WebSocketServer.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace {

// The general serialisation: a map of two text members.
std::string serialisedPair(std::string_view action, std::string_view key, const std::string& value) {
  boost::json::object message;
  message["action"] = action;
  message[key] = boost::json::string_view(value.data(), value.size());
  return boost::json::serialize(message);
}

}  // namespace

void WebSocketServer::sendCommand(const std::string& text) {
  // A std::string may hold any bytes; the phone reads UTF-8 JSON only, so a malformed text is dropped.
  if (!unicode::isValidUtf8(text)) return;
  if (commandObserver_) commandObserver_(text);
  send(text);
}

void WebSocketServer::requestSmsHistory() { sendCommand(R"({"action":"get_sms_history"})"); }
void WebSocketServer::requestCallHistory() { sendCommand(R"({"action":"get_call_history"})"); }
void WebSocketServer::findDevice() { sendCommand(R"({"action":"find_device"})"); }
void WebSocketServer::answerCall() { sendCommand(R"({"action":"answer_call"})"); }
void WebSocketServer::hangupCall() { sendCommand(R"({"action":"hangup_call"})"); }

void WebSocketServer::makeCall(const std::string& number, std::int64_t simSlot) {
  sendCommand(R"({"action":"make_call","number":")" + outbound::jsonStringContents(number) +
              R"(","simSlot":)" + std::to_string(simSlot) + "}");
}

void WebSocketServer::toggleSpeaker(bool enabled) {
  sendCommand(std::string(R"({"action":"toggle_speaker","enabled":)") + (enabled ? "true" : "false") + "}");
}

void WebSocketServer::toggleMute(bool enabled) {
  sendCommand(std::string(R"({"action":"toggle_mute","enabled":)") + (enabled ? "true" : "false") + "}");
}

void WebSocketServer::sendMediaCommand(const std::string& command) {
  sendCommand(serialisedPair("media_command", "command", command));
}

void WebSocketServer::sendNavCommand(const std::string& command) {
  sendCommand(serialisedPair("nav_command", "command", command));
}

void WebSocketServer::sendClipboard(const std::string& text) {
  sendCommand(serialisedPair("clipboard", "text", text));
}

void WebSocketServer::sendReply(const std::string& key, const std::string& text) {
  sendCommand(boost::json::serialize(boost::json::value_from(ReplyActionMessage(key, text))));
}

void WebSocketServer::sendSms(const std::string& number, const std::string& body, std::int64_t simSlot) {
  sendCommand(boost::json::serialize(boost::json::value_from(SendSmsActionMessage(number, body, simSlot))));
}
