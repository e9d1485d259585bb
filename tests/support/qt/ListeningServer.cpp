#include "support/qt/ListeningServer.h"

#include "support/LoopbackServer.h"
#include "support/PhoneSteps.h"
#include "support/WebSocketServerProbe.h"

#include <gtest/gtest.h>

ListeningServer::ListeningServer(WebSocketServer& server, platform::Defaults& defaults, Wait wait)
    : server_(server), defaults_(defaults), wait_(std::move(wait)) {
  server_.onStatusChange = [this](const std::string& status) {
    std::lock_guard lock(mutex_);
    statuses_.push_back(status);
  };
}

ListeningServer::~ListeningServer() { server_.onStatusChange = nullptr; }

std::uint16_t ListeningServer::listen() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::uint16_t port = LoopbackServer::freePort();
    defaults_.setInteger("port", port);
    server_.start();
    const std::string listening = "listening on :" + std::to_string(port);
    std::string settled;
    wait_([&] {
      settled = settledStatus(listening);
      return !settled.empty();
    });
    if (settled == listening) return port;
    server_.stop();
    // A failure seen here would otherwise end the wait of every later attempt at once.
    std::lock_guard lock(mutex_);
    statuses_.clear();
  }
  return 0;
}

void ListeningServer::listenWithPhone(PhoneClient& phone, std::uint16_t& port) {
  defaults_.setStringList("approvedPhones", {"127.0.0.1"});
  port = listen();
  ASSERT_NE(port, 0) << "the server did not listen";
  connectGreeted(phone, port);
}

std::string ListeningServer::settledStatus(const std::string& listening) {
  std::lock_guard lock(mutex_);
  std::string failure;
  for (const auto& status : statuses_) {
    if (status == listening) return status;
    if (failure.empty() && (status.rfind("failed", 0) == 0 || status.rfind("error", 0) == 0)) failure = status;
  }
  return failure;
}

bool ListeningServer::waitForStatus(const std::string& status) {
  return wait_([&] {
    std::lock_guard lock(mutex_);
    for (const auto& seen : statuses_) {
      if (seen == status) return true;
    }
    return false;
  });
}

void ListeningServer::stop() {
  server_.stop();
  WebSocketServerProbe::onQueue(server_, [] {});
  WebSocketServerProbe::onQueue(server_, [] {});
  wait_([] { return true; });
  server_.onStatusChange = nullptr;
}
