#pragma once

#include "platform/SystemActions.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Records every request ("volumeUp", "openUrl <url>", ...) and completes it at once, with
// `failWith` as the failure when it is set.
class FakeSystemActions final : public platform::SystemActions {
 public:
  void volumeUp(Completion done) override { complete("volumeUp", done); }
  void volumeDown(Completion done) override { complete("volumeDown", done); }
  void lockScreen(Completion done) override { complete("lockScreen", done); }
  void sleep(Completion done) override { complete("sleep", done); }
  void emptyTrash(Completion done) override { complete("emptyTrash", done); }
  void openUrl(const std::string& url, Completion done) override { complete("openUrl " + url, done); }

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  std::optional<std::string> failWith;

 private:
  void complete(std::string call, const Completion& done) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(call));
    }
    if (done) done(failWith);
  }

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};
