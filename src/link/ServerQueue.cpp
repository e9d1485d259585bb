#include "link/ServerQueue.h"

#include <boost/asio/post.hpp>

#include <pthread.h>

#include <future>

ServerQueue::ServerQueue() : guard_(boost::asio::make_work_guard(context_)) {
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "ws.server");
    context_.run();
  });
}

ServerQueue::~ServerQueue() {
  guard_.reset();
  context_.stop();
  if (thread_.joinable()) thread_.join();
}

void ServerQueue::async(std::function<void()> work) { boost::asio::post(context_, std::move(work)); }

void ServerQueue::sync(const std::function<void()>& work) {
  std::promise<void> done;
  boost::asio::post(context_, [&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

bool ServerQueue::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
