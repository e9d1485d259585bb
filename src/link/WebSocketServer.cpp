#include "link/WebSocketServer.h"

#include "link/dispatch/MessageParser.h"
#include "link/files/OutgoingFiles.h"
#include "link/ServerQueue.h"
#include "link/StoreHop.h"
#include "link/transport/Connection.h"
#include "link/transport/Listener.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto restartDelay = std::chrono::milliseconds(5000);

// Phones nest little, but a message must never fail for depth alone; the limit stays so that a hostile
// peer cannot make the parser's stack grow without bound.
constexpr std::size_t maxNestingDepth = 10000;

}  // namespace

WebSocketServer& WebSocketServer::shared() {
  // Never destroyed: quitting runs no clean-up, and the queue thread must outlive every hop.
  static const auto instance = new std::shared_ptr<WebSocketServer>(new WebSocketServer());
  return **instance;
}

WebSocketServer::WebSocketServer()
    : queue_(std::make_unique<ServerQueue>()),
      outgoingFiles_(std::make_unique<OutgoingFiles>()),
      parser_(std::make_unique<MessageParser>(maxNestingDepth)) {}

WebSocketServer::~WebSocketServer() {
  // Sockets must go before the io_context they belong to, which the queue owns.
  const auto release = [this] {
    if (listener_) listener_->cancel();
    listener_.reset();
    connections_.clear();
    heldConnections_.clear();
  };
  if (!queue_->isCurrent()) {
    queue_->sync(release);
    return;
  }
  // The last owner let go on the queue itself (a hop that had locked its weak reference): the queue
  // thread cannot join itself, so another thread ends it once this handler has returned.
  release();
  std::thread([queue = std::move(queue_)]() mutable { queue.reset(); }).detach();
}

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

void WebSocketServer::recordListenerFailure(std::optional<std::string> failure) {
  hopToStore(weak_from_this(), [failure = std::move(failure)](HistoryStore& store) {
    if (store.listenerFailure.get() != failure) store.listenerFailure.set(failure);
  });
}

void WebSocketServer::start() {
  stop();

  const auto listenPort = port();
  if (!listenPort) {
    reportStatus("invalid port");
    recordListenerFailure("invalid port");
    return;
  }
  std::string error;
  auto listener = transport::Listener::create(queue_->context(), *listenPort, error);
  if (!listener) {
    reportStatus("error: " + error);
    recordListenerFailure(error);
    return;
  }
  listener_ = listener;

  const std::weak_ptr<WebSocketServer> weak = weak_from_this();
  const std::uint16_t startedOn = *listenPort;
  listener->start(
      [weak, startedOn](transport::ListenerState state, const std::string& description) {
        const auto server = weak.lock();
        if (!server) return;
        switch (state) {
          case transport::ListenerState::ready:
            server->reportStatus("listening on :" + std::to_string(startedOn));
            server->recordListenerFailure(std::nullopt);
            break;
          case transport::ListenerState::failed:
            server->reportStatus("failed \u2013 " + description);
            // Not tied to this listener: it runs start() whatever has happened in between.
            platform::services().mainQueue->asyncAfter(restartDelay, [weak] {
              if (const auto again = weak.lock()) again->start();
            });
            server->recordListenerFailure(description);
            break;
          case transport::ListenerState::cancelled:
            server->reportStatus("stopped");
            break;
          case transport::ListenerState::setup:
          case transport::ListenerState::waiting:
            break;
        }
      },
      [weak](std::shared_ptr<transport::Connection> connection) {
        if (const auto server = weak.lock()) server->accept(connection);
      });
}

void WebSocketServer::stop() {
  if (listener_) {
    listener_->cancel();
    listener_.reset();
  }

  const auto cancelAll = [this] {
    // Each cancelled connection reports later, through remove(), which finds the list already empty.
    const auto cancelled = std::move(connections_);
    connections_.clear();
    for (const auto& connection : cancelled) connection->cancel();
    // Held ones stay listed until they report, so that their leaving still counts for nothing.
    for (auto& held : heldConnections_) {
      if (held.cancelled) continue;
      held.cancelled = true;
      held.connection->cancel();
    }
  };
  if (queue_->isCurrent()) {
    cancelAll();
  } else {
    queue_->sync(cancelAll);
  }

  hopToStore(weak_from_this(), [](HistoryStore& store) { store.availableSIMs.set({}); });
}
