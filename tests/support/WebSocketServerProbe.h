#pragma once

#include "link/WebSocketServer.h"

#include <boost/json/object.hpp>

#include <memory>

// Reaches the server's private operations from tests: a fresh server per test, and the seams that the
// receive loop and the dispatcher call.
struct WebSocketServerProbe {
  static std::shared_ptr<WebSocketServer> make() {
    return std::shared_ptr<WebSocketServer>(new WebSocketServer());
  }

  static void handle(WebSocketServer& server, std::string_view data) { server.handle(data); }
  static void handleRemoteControl(WebSocketServer& server, const boost::json::object& json) {
    server.handleRemoteControl(json);
  }
  static void handleBatteryStatus(WebSocketServer& server, std::optional<std::int64_t> level,
                                  bool isCharging) {
    server.handleBatteryStatus(level, isCharging);
  }
  static std::optional<std::int64_t> lastBatteryAlertThreshold(const WebSocketServer& server) {
    return server.lastBatteryAlertThreshold_;
  }
  static void handleFileTransferStart(WebSocketServer& server, const boost::json::object& json) {
    server.handleFileTransferStart(json);
  }
  static void handleFileChunk(WebSocketServer& server, const boost::json::object& json,
                              bool alwaysCompletes) {
    server.handleFileChunk(json, alwaysCompletes);
  }
  static void handleBatteryStatusMessage(WebSocketServer& server, const boost::json::object& json) {
    server.handleBatteryStatusMessage(json);
  }
  static void sendSystemMediaKey(WebSocketServer& server, std::int32_t key) {
    server.sendSystemMediaKey(key);
  }
  static void sendCGKey(WebSocketServer& server, std::uint16_t keyCode,
                        const std::vector<std::string>& modifiers) {
    server.sendCGKey(keyCode, modifiers);
  }
  static void sendUnicodeText(WebSocketServer& server, const std::string& text) {
    server.sendUnicodeText(text);
  }
  // Sees every message handed to handle(), on the server queue. Set it before start().
  static void observeHandOvers(WebSocketServer& server, std::function<void(std::string_view data)> observer) {
    server.handOverObserver_ = std::move(observer);
  }
  static std::size_t connectionCount(WebSocketServer& server);
  // Connections waiting for approval, and messages being read and dropped (begun, not yet complete).
  static std::size_t heldConnectionCount(WebSocketServer& server);
  static std::size_t messagesBeingDropped(WebSocketServer& server);
  static std::size_t incomingFileSessionCount(WebSocketServer& server);
  // Runs `work` on the server queue and waits for it.
  static void onQueue(WebSocketServer& server, const std::function<void()>& work);
};
