#pragma once

#include <functional>
#include <string>

namespace platform {

// Asks the user whether the phone at an address may connect. Called from the server queue; the question
// is put on the main thread and stays until it is answered. The answer runs on the main thread.
class PeerApproval {
 public:
  enum class Decision { allow, deny };
  virtual ~PeerApproval() = default;
  virtual void ask(const std::string& address, std::function<void(Decision)> answer) = 0;
};

}  // namespace platform
