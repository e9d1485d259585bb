#include "support/FakeConnection.h"

#include <boost/asio/post.hpp>

FakeConnection::FakeConnection(boost::asio::io_context& queue, std::string endpoint)
    : queue_(queue), endpoint_(std::move(endpoint)) {
  host_ = endpoint_.substr(0, endpoint_.rfind(':'));
}

FakeConnection::~FakeConnection() = default;

void FakeConnection::start(StateHandler) {}
void FakeConnection::receiveMessage(ReceiveCompletion) {}
void FakeConnection::skipMessage(SkipCompletion) {}
void FakeConnection::receiveSkippedMessage(ReceiveCompletion) {}
// Nothing of the fake ever expires: tests drive it by hand.
void FakeConnection::expireAfter(std::chrono::milliseconds, std::function<void()>) {}
void FakeConnection::withdrawExpiry() {}

void FakeConnection::send(std::shared_ptr<const std::string> text, SendCompletion completion) {
  std::lock_guard lock(mutex_);
  sent_.push_back(*text);
  if (hold_) {
    held_.push_back(std::move(completion));
  } else {
    ++pending_;
    boost::asio::post(queue_, [this, completion = std::move(completion)] {
      {
        std::lock_guard inner(mutex_);
        --pending_;
      }
      if (completion) completion(std::nullopt);
    });
  }
  changed_.notify_all();
}

std::size_t FakeConnection::queuedSends() const {
  std::lock_guard lock(mutex_);
  return held_.size() + pending_;
}

void FakeConnection::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
}

void FakeConnection::holdSends(bool hold) {
  std::lock_guard lock(mutex_);
  hold_ = hold;
}

std::vector<std::string> FakeConnection::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::size_t FakeConnection::sentCount() const {
  std::lock_guard lock(mutex_);
  return sent_.size();
}

bool FakeConnection::waitForSent(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return sent_.size() >= count; });
}

bool FakeConnection::waitForHeld(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return held_.size() >= count; });
}

void FakeConnection::releaseOne(std::optional<std::string> error) {
  SendCompletion completion;
  {
    std::lock_guard lock(mutex_);
    if (held_.empty()) return;
    completion = std::move(held_.front());
    held_.pop_front();
    ++pending_;
  }
  boost::asio::post(queue_, [this, completion = std::move(completion), error = std::move(error)] {
    {
      std::lock_guard inner(mutex_);
      --pending_;
    }
    if (completion) completion(error);
  });
}

void FakeConnection::dropHeld() {
  std::deque<SendCompletion> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(held_);
  }
}

bool FakeConnection::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}
