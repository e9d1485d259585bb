#pragma once

#include "link/transport/Connection.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// A connection without a socket, for driving the server's sending side from a test. Every send is
// recorded; its completion runs on the server queue, either at once (posted, as a socket that writes
// quickly would) or, while `holdSends` is set, only when the test releases it. The test side is safe
// from any thread.
class FakeConnection final : public transport::Connection {
 public:
  FakeConnection(boost::asio::io_context& queue, std::string endpoint = "127.0.0.1:50000");
  ~FakeConnection() override;

  const std::string& endpoint() const override { return endpoint_; }
  const std::optional<std::string>& remoteHost() const override { return host_; }
  void start(StateHandler handler) override;
  void receiveMessage(ReceiveCompletion completion) override;
  void skipMessage(SkipCompletion completion) override;
  void receiveSkippedMessage(ReceiveCompletion completion) override;
  std::size_t receiveCapacity() const override { return 0; }
  void send(std::shared_ptr<const std::string> text, SendCompletion completion) override;
  std::size_t queuedSends() const override;
  void cancel() override;
  void expireAfter(std::chrono::milliseconds delay, std::function<void()> expired) override;
  void withdrawExpiry() override;

  // Test side.
  void holdSends(bool hold);
  std::vector<std::string> sent() const;
  std::size_t sentCount() const;
  bool waitForSent(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Waits until this many sends are held unfinished.
  bool waitForHeld(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Runs the completion of the oldest held send on the server queue, with the given error.
  void releaseOne(std::optional<std::string> error = std::nullopt);
  // Drops every held completion without running it, as a torn-down socket would.
  void dropHeld();
  bool cancelled() const;

 private:
  boost::asio::io_context& queue_;
  std::string endpoint_;
  std::optional<std::string> host_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool hold_ = false;
  bool cancelled_ = false;
  std::vector<std::string> sent_;
  std::deque<SendCompletion> held_;
  std::size_t pending_ = 0;  // completions handed to the queue that have not run yet
};
