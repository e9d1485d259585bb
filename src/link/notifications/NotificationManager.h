#pragma once

#include "state/NotifPayload.h"

#include <chrono>
#include <string>
#include <string_view>

// Turns phone-link events into system notifications. Static members only; its one piece of state is the
// table of recently shown bodies that suppresses repeats arriving within a few seconds.
class NotificationManager {
 public:
  NotificationManager() = delete;

  // One forwarded phone notification, with the reply category. Main thread only: it alone uses the
  // table of recent bodies, which therefore has no lock.
  static void post(const NotifPayload& payload);

  // A plain notice under a fresh identifier, with sound. Any thread.
  static void postSimple(const std::string& title, const std::string& body);

  // The progress notice of an incoming file; the completed notice (progress 1.0 or more) replaces the
  // starting one under the same identifier. Any thread.
  static void postFileProgress(const std::string& fileName, double progress, const std::string& identifier);

  // Whether a notification title looks like a phone number rather than a name.
  static bool looksLikePhoneNumber(std::string_view text);

  // Forgets every recent body; for tests and the fuzzer, which start each case afresh. Main thread.
  static void resetRecentBodies();

  static constexpr std::chrono::duration<double> dedupWindow{3.0};
  static constexpr std::chrono::duration<double> retention{30.0};
};
