#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct NotificationAction {
  std::string identifier;
  std::string title;
};

// What one system notification shows.
struct NotificationContent {
  std::string title;
  std::string subtitle;
  std::string body;
  bool playsSound = false;  // the default notification sound, or silent
  std::string threadIdentifier;
  std::string categoryIdentifier;
  // Buttons of their own, beside those of the category; the answer comes to the response handler.
  std::vector<NotificationAction> actions;
  // Stays until the user answers it, instead of expiring.
  bool persistent = false;
};

// A category whose notifications take a typed reply.
struct NotificationCategory {
  std::string identifier;
  std::string replyActionIdentifier;
  std::string replyActionTitle;
  std::string textInputButtonTitle;
  std::string textInputPlaceholder;
};

enum class AuthorizationStatus { notDetermined, denied, authorized };

// The user's answer to a notification of this run: a reply (with its typed text), an action, or a click.
struct NotificationResponse {
  std::string requestIdentifier;
  std::string actionIdentifier;
  std::optional<std::string> userText;
};

// The system notification centre. Callable from any thread; calls are carried out in call order and
// never block the caller. A second add with an identifier still shown replaces that notification.
class UserNotifications {
 public:
  virtual ~UserNotifications() = default;

  // The completion (optional) receives an error description when the system refused the request;
  // it runs on a thread of the implementation's choosing.
  virtual void add(const std::string& identifier, const NotificationContent& content,
                   std::function<void(std::optional<std::string> error)> completion) = 0;
  virtual void removeDelivered(const std::vector<std::string>& identifiers) = 0;
  virtual void removePending(const std::vector<std::string>& identifiers) = 0;

  // Answers on the main thread.
  virtual void requestAuthorizationStatus(std::function<void(AuthorizationStatus)> answer) = 0;
  // Replaces every category registered before.
  virtual void setCategories(const std::vector<NotificationCategory>& categories) = 0;
  // Runs on the main thread for each response.
  virtual void setResponseHandler(std::function<void(const NotificationResponse&)> handler) = 0;
};

}  // namespace platform
