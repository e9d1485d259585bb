#pragma once

#include "platform/PeerApproval.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Records every question; the test answers it with answer(), on its own (main) thread, as the real
// service does. Install it with `platform::services().peerApproval = &approval;`.
class FakePeerApproval final : public platform::PeerApproval {
 public:
  void ask(const std::string& address, std::function<void(Decision)> answer) override;

  // Every address asked about, in order (one entry per question).
  std::vector<std::string> asked() const;
  bool waitForQuestion(const std::string& address, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Answers the open question about `address`; false when there is none.
  bool answer(const std::string& address, Decision decision);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> asked_;
  std::vector<std::pair<std::string, std::function<void(Decision)>>> open_;
};
