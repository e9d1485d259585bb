#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The fixed system actions the phone may ask for.
//
// Called by the WebSocket server's remote control, on the main queue only. No call waits for a
// program, a bus or the disk; the completion runs once on the main thread (possibly before the call
// returns) with no value on success, or a one-line description of what failed.
class SystemActions {
 public:
  using Completion = std::function<void(std::optional<std::string> failure)>;

  virtual ~SystemActions() = default;

  // The output volume 5 points up (never above 100 %) or down (never below 0 %).
  virtual void volumeUp(Completion done) = 0;
  virtual void volumeDown(Completion done) = 0;
  virtual void lockScreen(Completion done) = 0;
  virtual void sleep(Completion done) = 0;
  virtual void emptyTrash(Completion done) = 0;
  // Opens a web address with the desktop's default handler; anything else is refused as a failure.
  virtual void openUrl(const std::string& url, Completion done) = 0;
};

}  // namespace platform
