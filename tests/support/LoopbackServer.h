#pragma once

#include "link/WebSocketServer.h"
#include "support/FakeServices.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HistoryStore;

// A fresh WebSocketServer (not the shared one) listening on a free port of this machine, with the
// fakes of `fakes` installed and a HistoryStore of its own. It records every status text and every
// message handed to the dispatcher. The test thread is the main thread: drain `fakes.mainQueue`.
// Phones from 127.0.0.1 are approved ("approvedPhones" is set to it on construction); a test that
// needs other addresses approved, or none, writes the setting itself before the phones connect.
//
//   FakeServices fakes;
//   LoopbackServer server(fakes);
//   ASSERT_TRUE(server.start());
//   PhoneClient phone;
//   ASSERT_TRUE(phone.connect(server.port()));
class LoopbackServer {
 public:
  explicit LoopbackServer(FakeServices& fakes);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Picks a free port, writes it to the "port" setting and starts; tries another port when the
  // chosen one was taken in between. True once the status reads "listening on :<port>".
  bool start();

  WebSocketServer& server() { return *server_; }
  const std::shared_ptr<WebSocketServer>& shared() const { return server_; }
  const std::shared_ptr<HistoryStore>& store() const { return store_; }
  std::uint16_t port() const { return port_; }

  std::vector<std::string> statuses() const;
  // Waits for a status text equal to `status`, draining the main queue meanwhile.
  bool waitForStatus(const std::string& status, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for a status text that begins with `prefix`, draining the main queue meanwhile.
  bool waitForStatusPrefix(const std::string& prefix,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // The messages handed to the dispatcher so far, in order.
  std::vector<std::string> handedOver() const;
  bool waitForHandOvers(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Waits until the server's connection list has `count` entries.
  bool waitForConnections(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // A port that nothing listens on right now.
  static std::uint16_t freePort();

 private:
  FakeServices& fakes_;
  std::shared_ptr<HistoryStore> store_;
  std::shared_ptr<WebSocketServer> server_;
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> statuses_;
  std::vector<std::string> handedOver_;
};
