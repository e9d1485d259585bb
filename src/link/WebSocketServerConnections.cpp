#include "link/WebSocketServer.h"

#include "link/Greeting.h"
#include "link/ServerQueue.h"
#include "link/transport/Connection.h"
#include "platform/HostInfo.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

#include <algorithm>
#include <exception>

namespace {

const std::string tag = "[WebSocketServer] ";

}  // namespace

void WebSocketServer::accept(const std::shared_ptr<transport::Connection>& connection) {
  const std::string& endpoint = connection->endpoint();
  platform::log(tag + "Incoming connection from " + endpoint);
  connections_.push_back(connection);

  // The handler holds the connection; the connection lets go of it after its last report.
  connection->start([weak = weak_from_this(), connection](transport::ConnectionState state,
                                                          const std::string& description) {
    const auto server = weak.lock();
    if (!server) return;
    const std::string& endpoint = connection->endpoint();
    platform::log(tag + "Connection " + endpoint + " state changed to " +
                  std::string(transport::stateName(state)));
    switch (state) {
      case transport::ConnectionState::failed:
        platform::log(tag + "Connection " + endpoint + " failed: " + description);
        server->remove(connection);
        break;
      case transport::ConnectionState::cancelled:
        platform::log(tag + "Connection " + endpoint + " cancelled");
        server->remove(connection);
        break;
      case transport::ConnectionState::ready: {
        platform::log(tag + "Connection " + endpoint + " is ready (handshake complete)");
        if (const auto& host = connection->remoteHost()) {
          platform::services().mainQueue->async([weak, host = *host] {
            const auto server = weak.lock();
            if (!server) return;
            if (const auto store = server->historyStore.lock()) store->connectedRemoteIP.set(host);
          });
        }
        server->receive(connection);
        const auto greeting = std::make_shared<const std::string>(
            greetingText(platform::services().hostInfo->computerName()));
        connection->send(greeting, [](const std::optional<std::string>&) {});  // outcome ignored
        break;
      }
      case transport::ConnectionState::setup:
      case transport::ConnectionState::preparing:
        break;
    }
  });
}

void WebSocketServer::receive(const std::shared_ptr<transport::Connection>& connection) {
  connection->receiveMessage([weak = weak_from_this(), connection](std::string bytes, bool isComplete,
                                                                   bool isWebSocketMessage,
                                                                   std::optional<std::string> error) {
    const auto server = weak.lock();
    if (!server) return;
    const auto key = connection.get();
    if (!bytes.empty()) server->connectionBuffers_[key].append(bytes);
    if (error) {
      platform::log(tag + "Receive error from " + connection->endpoint() + ": " + *error);
      server->connectionBuffers_.erase(key);
      return;
    }
    if (!isComplete) {
      server->receive(connection);
      return;
    }
    std::string message;
    if (const auto found = server->connectionBuffers_.find(key); found != server->connectionBuffers_.end()) {
      message = std::move(found->second);
      server->connectionBuffers_.erase(found);
    }
    if (!message.empty()) {
      platform::log(tag + "Received complete message of " + std::to_string(message.size()) +
                    " bytes from " + connection->endpoint());
      if (isWebSocketMessage) {
        if (server->handOverObserver_) server->handOverObserver_(message);
        // An exception would end the server queue's thread and with it every phone's link.
        try {
          server->handle(message);
        } catch (const std::exception& error) {
          platform::log(tag + "Message from " + connection->endpoint() + " not handled: " + error.what());
        }
      }
    }
    server->receive(connection);
  });
}

void WebSocketServer::remove(const std::shared_ptr<transport::Connection>& connection) {
  std::erase(connections_, connection);
  connectionBuffers_.erase(connection.get());
  if (!connections_.empty()) return;
  platform::services().mainQueue->async([weak = weak_from_this()] {
    const auto server = weak.lock();
    if (!server) return;
    const auto store = server->historyStore.lock();
    if (!store) return;
    store->availableSIMs.set({});
    store->connectedRemoteIP.set(std::nullopt);
    store->connectedWifiName.set(std::nullopt);
    store->connectedDeviceName.set(std::nullopt);
  });
}

void WebSocketServer::send(const std::string& text) {
  auto message = std::make_shared<const std::string>(text);
  queue_->async([weak = weak_from_this(), message] {
    const auto server = weak.lock();
    if (!server) return;
    for (const auto& connection : server->connections_) {
      connection->send(message, [](const std::optional<std::string>& error) {
        if (error) platform::log("Send error: " + *error);
      });
    }
  });
}

void WebSocketServer::approvePeer(const std::string&) {}
