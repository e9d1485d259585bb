#include "link/WebSocketServer.h"

#include "link/OutgoingFiles.h"
#include "link/ServerQueue.h"
#include "link/transport/Connection.h"
#include "link/transport/Listener.h"
#include "platform/Defaults.h"
#include "platform/Services.h"

WebSocketServer& WebSocketServer::shared() {
  // Never destroyed: quitting runs no clean-up, and the queue thread must outlive every hop.
  static const auto instance = new std::shared_ptr<WebSocketServer>(new WebSocketServer());
  return **instance;
}

WebSocketServer::WebSocketServer()
    : queue_(std::make_unique<ServerQueue>()), outgoingFiles_(std::make_unique<OutgoingFiles>()) {}

WebSocketServer::~WebSocketServer() = default;

std::optional<std::uint16_t> WebSocketServer::portFromSetting(std::optional<std::int64_t> stored) {
  const std::int64_t value = stored.value_or(0);
  if (value <= 0) return defaultPort;
  if (value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::optional<std::uint16_t> WebSocketServer::port() const {
  return portFromSetting(platform::services().defaults->integer("port"));
}

void WebSocketServer::reportStatus(const std::string& status) const {
  if (onStatusChange) onStatusChange(status);
}

void WebSocketServer::start() {}
void WebSocketServer::stop() {}
