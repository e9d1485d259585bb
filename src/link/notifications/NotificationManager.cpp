#include "link/notifications/NotificationManager.h"

#include "link/UnicodeText.h"
#include "link/notifications/ReplyKey.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/UserNotifications.h"
#include "state/Uuid.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

struct RecentPost {
  std::chrono::system_clock::time_point date;
  std::string identifier;
};

// Keyed by the trimmed body alone: app and title play no part in spotting a repeat.
std::unordered_map<std::string, RecentPost>& recentBodies() {
  static std::unordered_map<std::string, RecentPost> table;
  return table;
}

constexpr const char* replyCategory = "REPLY_CATEGORY";

}  // namespace

void NotificationManager::post(const NotifPayload& payload) {
  auto& services = platform::services();
  const std::string trimmed = unicode::trimSpacesAndTabs(payload.body);
  const auto now = services.clock->now();
  auto& table = recentBodies();

  if (const auto found = table.find(trimmed); found != table.end()) {
    // A clock set backwards puts the old post in the future: that still counts as recent.
    if (now - found->second.date < dedupWindow) {
      // The phone often forwards one message twice, once titled with the sender's number: keep the first.
      if (looksLikePhoneNumber(payload.title)) return;
      const std::vector<std::string> earlier{found->second.identifier};
      services.notifications->removeDelivered(earlier);
      services.notifications->removePending(earlier);
    }
  }

  platform::NotificationContent content;
  if (payload.app.empty() || payload.app == "Unknown") {
    content.title = payload.title.empty() ? "Tessaro" : payload.title;
  } else {
    content.title = payload.app;
    content.subtitle = payload.title;
  }
  content.body = payload.body;
  content.playsSound = true;
  content.threadIdentifier = payload.app;
  content.categoryIdentifier = replyCategory;

  // The identifier is the reply key that a typed answer is sent back with.
  const std::string identifier = replyKey(payload);
  services.notifications->add(identifier, content, [](std::optional<std::string> error) {
    if (error) platform::log("[Notifications] Post error: " + *error);
  });

  table[trimmed] = RecentPost{now, identifier};
  std::erase_if(table, [now](const auto& entry) { return now - entry.second.date >= retention; });
}

void NotificationManager::postSimple(const std::string& title, const std::string& body) {
  platform::NotificationContent content;
  content.title = title;
  content.body = body;
  content.playsSound = true;
  platform::services().notifications->add(uuidText(makeUuid()), content, nullptr);
}

void NotificationManager::postFileProgress(const std::string& fileName, double progress,
                                           const std::string& identifier) {
  const double percent = std::trunc(progress * 100);
  // 2^63: the signed 64-bit range is [-2^63, 2^63).
  if (!std::isfinite(percent) || percent < -9223372036854775808.0 || percent >= 9223372036854775808.0) return;
  const bool complete = progress >= 1.0;
  platform::NotificationContent content;
  content.title = complete ? "File Received" : "Receiving File...";
  content.body = fileName + " (" + std::to_string(static_cast<std::int64_t>(percent)) + "%)";
  content.playsSound = complete;
  platform::services().notifications->add(identifier, content, nullptr);
}

bool NotificationManager::looksLikePhoneNumber(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == '+') return true;
  const auto counts = unicode::countCharacters(text);
  if (counts.characters < 7) return false;
  return static_cast<double>(counts.numeric) / static_cast<double>(counts.characters) > 0.8;
}

void NotificationManager::resetRecentBodies() { recentBodies().clear(); }
