#include "support/FakePeerApproval.h"

#include <algorithm>

void FakePeerApproval::ask(const std::string& address, std::function<void(Decision)> answer) {
  {
    std::lock_guard lock(mutex_);
    asked_.push_back(address);
    open_.emplace_back(address, std::move(answer));
  }
  changed_.notify_all();
}

std::vector<std::string> FakePeerApproval::asked() const {
  std::lock_guard lock(mutex_);
  return asked_;
}

bool FakePeerApproval::waitForQuestion(const std::string& address, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return std::any_of(open_.begin(), open_.end(), [&](const auto& entry) { return entry.first == address; });
  });
}

bool FakePeerApproval::answer(const std::string& address, Decision decision) {
  std::function<void(Decision)> callback;
  {
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(open_.begin(), open_.end(), [&](const auto& entry) { return entry.first == address; });
    if (found == open_.end()) return false;
    callback = std::move(found->second);
    open_.erase(found);
  }
  callback(decision);
  return true;
}
