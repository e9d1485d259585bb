#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <functional>
#include <thread>

// The server's serial queue "ws.server": one io_context run by one thread of that name. Every socket,
// the connection list, receive buffers and incoming files live on it; it never waits for the main thread.
class ServerQueue {
 public:
  ServerQueue();
  ~ServerQueue();
  ServerQueue(const ServerQueue&) = delete;
  ServerQueue& operator=(const ServerQueue&) = delete;

  boost::asio::io_context& context() { return context_; }
  void async(std::function<void()> work);
  // Runs the work on the queue and waits for it. Never call it from the queue itself.
  void sync(const std::function<void()>& work);
  bool isCurrent() const;

 private:
  boost::asio::io_context context_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
  std::thread thread_;
};
