#include "link/files/TransferNotices.h"

#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "platform/UserNotifications.h"

namespace transferNotices {

void postReceiveFailed(const std::string& fileName, const std::string& description, const std::string& identifier) {
  platform::services().mainQueue->async([fileName, description, identifier] {
    platform::NotificationContent content;
    content.title = "File Receive Failed";
    content.body = "Could not receive '" + fileName + "'. Error: " + description;
    content.playsSound = true;
    platform::services().notifications->add(identifier, content, nullptr);
  });
}

}  // namespace transferNotices
