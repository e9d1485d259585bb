#pragma once

#include <string>

// System notices for the phone's events. Any thread; nothing is awaited.
class NotificationManager {
 public:
  // A separate notice with the default sound under a fresh identifier.
  static void postSimple(const std::string& title, const std::string& body);
  // "Receiving File..." silently, or "File Received" with sound once progress reaches 1.0; the body
  // is the name with the whole percentage. The same identifier replaces the earlier notice.
  static void postFileProgress(const std::string& fileName, double progress,
                               const std::string& identifier);
};
