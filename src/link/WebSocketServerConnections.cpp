#include "link/WebSocketServer.h"

#include "link/Greeting.h"
#include "link/ServerQueue.h"
#include "link/StoreHop.h"
#include "link/transport/Connection.h"
#include "platform/HostInfo.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

#include <algorithm>
#include <exception>

namespace {

const std::string tag = "[WebSocketServer] ";

// A phone that is not approved yet may not make us hold more than this of one message.
constexpr std::size_t maxHeldMessageBytes = 64 * 1024;

}  // namespace

void WebSocketServer::accept(const std::shared_ptr<transport::Connection>& connection) {
  const std::string& endpoint = connection->endpoint();
  platform::log(tag + "Incoming connection from " + endpoint);
  if (const auto foreign = connection->foreignLocalPeer()) {
    platform::log(tag + "Connection " + endpoint + " refused: " + *foreign);
    connection->cancel();
    return;
  }
  const auto& host = connection->remoteHost();
  const bool approved = host && isApproved(*host);
  const bool denied = !approved && (!host || deniedAddresses_.count(*host) > 0);
  if (refuseBeyondAddressLimits(connection, approved)) return;
  if (!approved && refuseBeyondHeldLimits(connection)) return;
  if (approved) {
    connections_.push_back(connection);
  } else {
    heldConnections_.push_back({connection, false, denied});
  }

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
      case transport::ConnectionState::ready:
        platform::log(tag + "Connection " + endpoint + " is ready (handshake complete)");
        if (server->isHeld(connection.get())) {
          server->waitForApproval(connection);
        } else {
          server->admit(connection, true);
        }
        break;
      case transport::ConnectionState::setup:
      case transport::ConnectionState::preparing:
        break;
    }
  });
  // Denied for this run: closed before it can send or receive anything.
  if (denied) {
    connection->cancel();
  } else if (!approved) {
    // The phone reconnects when it is ended; the question stays asked.
    connection->expireAfter(heldTimeout_, [weak = weak_from_this(), weakConnection = std::weak_ptr(connection)] {
      const auto server = weak.lock();
      const auto expired = weakConnection.lock();
      if (server && expired) server->expireHeld(expired);
    });
  }
}

void WebSocketServer::admit(const std::shared_ptr<transport::Connection>& connection, bool armReceive) {
  if (const auto& host = connection->remoteHost()) {
    hopToStore(weak_from_this(), [host = *host](HistoryStore& store) { store.connectedRemoteIP.set(host); });
  }
  if (armReceive) receive(connection);
  const auto greeting =
      std::make_shared<const std::string>(greetingText(platform::services().hostInfo->computerName()));
  connection->send(greeting, [](const std::optional<std::string>&) {});  // outcome ignored
}

void WebSocketServer::receive(const std::shared_ptr<transport::Connection>& connection) {
  // Not approved (or let in during a message): read to notice its leaving, but never look at it.
  if (isHeld(connection.get()) || droppedBytes_.count(connection.get()) > 0) {
    skip(connection);
    return;
  }
  readMessage(connection, false);
}

void WebSocketServer::readMessage(const std::shared_ptr<transport::Connection>& connection, bool begunBySkip) {
  auto completion = [weak = weak_from_this(), connection](
                                 std::string_view message, bool isWebSocketMessage,
                                 std::optional<transport::Connection::ReceiveError> error) {
    const auto server = weak.lock();
    if (!server) return;
    if (error) {
      if (error->messageTooLarge) {
        platform::log(tag + "Message from " + connection->endpoint() + " refused: larger than " +
                      std::to_string(transport::Connection::maxMessageBytes) + " bytes (closed with 1009)");
      } else {
        platform::log(tag + "Receive error from " + connection->endpoint() + ": " + error->description);
      }
      return;
    }
    if (!message.empty()) {
      platform::log(tag + "Received complete message of " + std::to_string(message.size()) +
                    " bytes from " + connection->endpoint());
      if (isWebSocketMessage) {
        if (server->handOverObserver_) server->handOverObserver_(message);
        server->handling_ = connection.get();
        // An exception would end the server queue's thread and with it every phone's link.
        try {
          server->handle(message);
        } catch (const std::exception& failure) {
          platform::log(tag + "Message from " + connection->endpoint() + " not handled: " + failure.what());
        }
        server->handling_ = nullptr;
      }
    }
    server->receive(connection);
  };
  if (begunBySkip) {
    connection->receiveSkippedMessage(std::move(completion));
  } else {
    connection->receiveMessage(std::move(completion));
  }
}

void WebSocketServer::skip(const std::shared_ptr<transport::Connection>& connection) {
  connection->skipMessage([weak = weak_from_this(), connection](
                              std::size_t bytes, bool isComplete,
                              std::optional<transport::Connection::ReceiveError> error) {
    const auto server = weak.lock();
    if (!server) return;
    const auto key = connection.get();
    const bool held = server->isHeld(key);
    if (error) {
      platform::log(tag + "Receive error from " + connection->endpoint() + ": " + error->description);
      server->droppedBytes_.erase(key);
      return;
    }
    const auto dropping = server->droppedBytes_.find(key);
    if (!held && dropping == server->droppedBytes_.end()) {
      // Let in while this read waited: the piece begins a message the phone sent since.
      server->readMessage(connection, true);
      return;
    }
    const std::size_t dropped = (dropping == server->droppedBytes_.end() ? 0 : dropping->second) + bytes;
    if (held && dropped > maxHeldMessageBytes) {
      server->droppedBytes_.erase(key);
      connection->cancel();
      return;
    }
    if (isComplete) {
      server->droppedBytes_.erase(key);
    } else {
      server->droppedBytes_[key] = dropped;
    }
    server->receive(connection);
  });
}

void WebSocketServer::remove(const std::shared_ptr<transport::Connection>& connection) {
  droppedBytes_.erase(connection.get());
  closeIncomingFilesOf(connection.get());
  const auto held = std::find_if(heldConnections_.begin(), heldConnections_.end(),
                                 [&](const HeldConnection& entry) { return entry.connection == connection; });
  if (held != heldConnections_.end()) {
    // It never counted as a phone: its leaving changes nothing of the connection state.
    heldConnections_.erase(held);
    return;
  }
  std::erase(connections_, connection);
  if (!connections_.empty()) return;
  hopToStore(weak_from_this(), [](HistoryStore& store) {
    store.availableSIMs.set({});
    store.connectedRemoteIP.set(std::nullopt);
    store.connectedWifiName.set(std::nullopt);
    store.connectedDeviceName.set(std::nullopt);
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
