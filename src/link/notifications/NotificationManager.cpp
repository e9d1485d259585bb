#include "link/notifications/NotificationManager.h"

#include "link/UnicodeText.h"
#include "link/notifications/ReplyKey.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/UserNotifications.h"
#include "state/Uuid.h"

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

namespace {

using Date = std::chrono::system_clock::time_point;

struct RecentPost {
  Date date;
  std::string identifier;
  std::multimap<Date, const std::string*>::iterator byDate;
};

// Keyed by the trimmed body alone: app and title play no part in spotting a repeat. The posts are also
// ordered by date, so that dropping those past the retention looks at those alone: a flood of a
// thousand bodies a second would otherwise sweep tens of thousands of entries for each one.
class RecentBodies {
 public:
  const RecentPost* find(const std::string& body) const {
    const auto found = posts_.find(body);
    return found != posts_.end() ? &found->second : nullptr;
  }

  void record(const std::string& body, Date date, std::string identifier) {
    auto [entry, added] = posts_.try_emplace(body);
    if (!added) byDate_.erase(entry->second.byDate);
    entry->second.date = date;
    entry->second.identifier = std::move(identifier);
    entry->second.byDate = byDate_.emplace(date, &entry->first);
  }

  // Drops every post at least `age` older than `now`.
  void dropOlderThan(Date now, std::chrono::duration<double> age) {
    while (!byDate_.empty() && now - byDate_.begin()->first >= age) {
      posts_.erase(posts_.find(*byDate_.begin()->second));
      byDate_.erase(byDate_.begin());
    }
  }

  void clear() {
    byDate_.clear();
    posts_.clear();
  }

 private:
  std::unordered_map<std::string, RecentPost> posts_;
  std::multimap<Date, const std::string*> byDate_;
};

RecentBodies& recentBodies() {
  static RecentBodies table;
  return table;
}

constexpr const char* replyCategory = "REPLY_CATEGORY";

}  // namespace

void NotificationManager::post(const NotifPayload& payload) {
  auto& services = platform::services();
  const std::string trimmed = unicode::trimSpacesAndTabs(payload.body);
  const auto now = services.clock->now();
  auto& recent = recentBodies();

  if (const RecentPost* found = recent.find(trimmed)) {
    // A clock set backwards puts the old post in the future: that still counts as recent.
    if (now - found->date < dedupWindow) {
      // The phone often forwards one message twice, once titled with the sender's number: keep the first.
      if (looksLikePhoneNumber(payload.title)) return;
      const std::vector<std::string> earlier{found->identifier};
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

  recent.record(trimmed, now, identifier);
  recent.dropOlderThan(now, retention);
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
