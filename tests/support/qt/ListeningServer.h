#pragma once

#include "link/WebSocketServer.h"
#include "platform/Defaults.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class PhoneClient;

// Starts a server on a free loopback port and records what it reports through its status callback
// until stop(). `wait` runs the queue the server reports on (the fake main queue or Qt's event
// loop) until the condition holds or it gives up, and returns the condition.
class ListeningServer {
 public:
  using Wait = std::function<bool(const std::function<bool()>& done)>;

  ListeningServer(WebSocketServer& server, platform::Defaults& defaults, Wait wait);
  ~ListeningServer();
  ListeningServer(const ListeningServer&) = delete;
  ListeningServer& operator=(const ListeningServer&) = delete;

  // Starts the server on a free port (stored under "port") and returns it once the server says
  // "listening on :PORT"; a port the server fails on is traded for another. 0 when none took.
  std::uint16_t listen();
  // With phones from 127.0.0.1 approved, listen() and connect `phone` there and take its greeting;
  // `port` is where the server listens. A fatal test failure when either does not take.
  void listenWithPhone(PhoneClient& phone, std::uint16_t& port);
  // Whether the server has reported `status`, waiting for it.
  bool waitForStatus(const std::string& status);
  // Stops the server, runs the stop's reports while the caller's services still exist, then records
  // no more.
  void stop();

 private:
  // The status that ends the wait for "listening on :PORT": that one, or the first failure.
  std::string settledStatus(const std::string& listening);

  WebSocketServer& server_;
  platform::Defaults& defaults_;
  Wait wait_;
  std::mutex mutex_;
  std::vector<std::string> statuses_;
};
