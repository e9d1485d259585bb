#include "support/LoopbackServer.h"

#include "state/HistoryStore.h"
#include "support/WebSocketServerProbe.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <algorithm>

LoopbackServer::LoopbackServer(FakeServices& fakes)
    : fakes_(fakes), store_(std::make_shared<HistoryStore>()), server_(WebSocketServerProbe::make()) {
  fakes_.defaults.setStringList("approvedPhones", {"127.0.0.1"});
  server_->historyStore = store_;
  server_->onStatusChange = [this](const std::string& status) {
    {
      std::lock_guard lock(mutex_);
      statuses_.push_back(status);
    }
    changed_.notify_all();
  };
  WebSocketServerProbe::observeHandOvers(*server_, [this](std::string_view data) {
    {
      std::lock_guard lock(mutex_);
      handedOver_.emplace_back(data);
    }
    changed_.notify_all();
  });
}

LoopbackServer::~LoopbackServer() {
  server_->stop();
  // Let the reports of the stop run while this object's members still exist, then end the server.
  WebSocketServerProbe::onQueue(*server_, [] {});
  WebSocketServerProbe::onQueue(*server_, [] {});
  fakes_.mainQueue.drain();
  server_.reset();
}

std::uint16_t LoopbackServer::freePort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::tcp::v6(), 0});
  return acceptor.local_endpoint().port();
}

bool LoopbackServer::start() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    port_ = freePort();
    fakes_.defaults.setInteger("port", port_);
    const std::size_t before = statuses().size();
    server_->start();
    const std::string listening = "listening on :" + std::to_string(port_);
    bool settled = false;
    bool listened = false;
    fakes_.mainQueue.drainUntil([&] {
      const auto all = statuses();
      for (std::size_t i = before; i < all.size(); ++i) {
        if (all[i] == listening) listened = settled = true;
        if (all[i].rfind("failed", 0) == 0 || all[i].rfind("error", 0) == 0) settled = true;
      }
      return settled;
    });
    if (listened) return true;
  }
  return false;
}

std::vector<std::string> LoopbackServer::statuses() const {
  std::lock_guard lock(mutex_);
  return statuses_;
}

bool LoopbackServer::waitForStatus(const std::string& status, std::chrono::milliseconds timeout) {
  return fakes_.mainQueue.drainUntil(
      [&] {
        const auto all = statuses();
        return std::find(all.begin(), all.end(), status) != all.end();
      },
      timeout);
}

bool LoopbackServer::waitForStatusPrefix(const std::string& prefix, std::chrono::milliseconds timeout) {
  return fakes_.mainQueue.drainUntil(
      [&] {
        for (const auto& status : statuses()) {
          if (status.rfind(prefix, 0) == 0) return true;
        }
        return false;
      },
      timeout);
}

std::vector<std::string> LoopbackServer::handedOver() const {
  std::lock_guard lock(mutex_);
  return handedOver_;
}

bool LoopbackServer::waitForHandOvers(std::size_t count, std::chrono::milliseconds timeout) {
  return fakes_.mainQueue.drainUntil([&] { return handedOver().size() >= count; }, timeout);
}

bool LoopbackServer::waitForConnections(std::size_t count, std::chrono::milliseconds timeout) {
  return fakes_.mainQueue.drainUntil(
      [&] { return WebSocketServerProbe::connectionCount(*server_) == count; }, timeout);
}
