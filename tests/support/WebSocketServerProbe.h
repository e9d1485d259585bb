#pragma once

#include "link/WebSocketServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/json/object.hpp>

#include <memory>

// Reaches the server's private operations from tests: a fresh server per test, and the seams that the
// receive loop and the dispatcher call.
struct WebSocketServerProbe {
  static std::shared_ptr<WebSocketServer> make() {
    return std::shared_ptr<WebSocketServer>(new WebSocketServer());
  }

  static void handle(WebSocketServer& server, std::string_view data) { server.handle(data); }
  // Sees every outbound command text that the server hands to send(), on the caller's thread.
  static void observeCommands(WebSocketServer& server, std::function<void(const std::string&)> observer) {
    server.commandObserver_ = std::move(observer);
  }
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
  // The server queue's context, for fakes whose handlers must run there.
  static boost::asio::io_context& queueContext(WebSocketServer& server);
  // Puts a connection into the server's list (as accepting it would), or takes it out again.
  static void addConnection(WebSocketServer& server, std::shared_ptr<transport::Connection> connection);
  static void dropConnection(WebSocketServer& server, const transport::Connection* connection);
  // Chunks of outgoing files handed to the connection and not yet completed.
  static int queuedFileChunks(WebSocketServer& server, const transport::Connection* connection);
  // Connections waiting for approval, and messages being read and dropped (begun, not yet complete).
  static std::size_t heldConnectionCount(WebSocketServer& server);
  static std::size_t messagesBeingDropped(WebSocketServer& server);
  static std::size_t incomingFileSessionCount(WebSocketServer& server);
  // How long a connection may wait for approval before it is ended. Set it before start().
  static void setHeldTimeout(WebSocketServer& server, std::chrono::milliseconds timeout) {
    server.heldTimeout_ = timeout;
  }
  // Runs `work` on the server queue and waits for it.
  static void onQueue(WebSocketServer& server, const std::function<void()>& work);
};
