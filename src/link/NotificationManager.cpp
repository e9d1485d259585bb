#include "link/NotificationManager.h"

#include "platform/Services.h"
#include "platform/UserNotifications.h"
#include "state/Uuid.h"

#include <cmath>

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
  if (!std::isfinite(percent) || percent < -9223372036854775808.0 || percent >= 9223372036854775808.0) {
    return;
  }
  const bool complete = progress >= 1.0;
  platform::NotificationContent content;
  content.title = complete ? "File Received" : "Receiving File...";
  content.body = fileName + " (" + std::to_string(static_cast<long long>(percent)) + "%)";
  content.playsSound = complete;
  platform::services().notifications->add(identifier, content, nullptr);
}
