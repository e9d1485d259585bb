#pragma once

#include "platform/UserNotifications.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QDBusServiceWatcher;

namespace platform {

class ReplyWindow;

// The system notification centre over the freedesktop Notifications interface
// (https://specifications.freedesktop.org/notification-spec/latest/).
//
// Callable from any thread: every call hops to the main thread, where this object lives, and every
// D-Bus call is made asynchronously from there. The server names each notification by a number of its
// own; identifiers map onto those numbers, and a second add under an identifier replaces the shown
// notification through `replaces_id`. While a Notify for an identifier has not answered, later adds
// and removals for that identifier wait for its answer, so replacement holds however close they come.
// At most a few Notify calls are in flight at once; the others wait here, in order, so that a flood of
// notices never piles up calls (and their memory) on a server that shows them more slowly.
//
// Replies: where the server has the "inline-reply" capability (KDE Plasma) a notification of a reply
// category carries an inline text field; elsewhere it carries a "Reply" button that opens a small
// window of our own. Signals count only for notifications this run posted and only from the current
// owner of the service name.
class FreedesktopNotifications final : public QObject, public UserNotifications {
  Q_OBJECT

 public:
  // Construct on the main thread.
  explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
  ~FreedesktopNotifications() override;

  void add(const std::string& identifier, const NotificationContent& content,
           std::function<void(std::optional<std::string> error)> completion) override;
  void removeDelivered(const std::vector<std::string>& identifiers) override;
  void removePending(const std::vector<std::string>& identifiers) override;
  void requestAuthorizationStatus(std::function<void(AuthorizationStatus)> answer) override;
  void setCategories(const std::vector<NotificationCategory>& categories) override;
  void setResponseHandler(std::function<void(const NotificationResponse&)> handler) override;

 private Q_SLOTS:
  void onActionInvoked(uint id, const QString& actionKey);
  void onNotificationReplied(uint id, const QString& text);
  void onNotificationClosed(uint id, uint reason);
  void onOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

 private:
  // What this run knows about one notification the server is showing.
  struct Shown {
    std::string identifier;
    std::optional<NotificationCategory> category;  // a reply category, when the notification has one
    QString text;  // summary and body, shown above a reply typed in our own window
  };

  void onMain(std::function<void()> work);
  // Runs `work` now, or after the server's capabilities and any unanswered Notify for `identifier`.
  void whenReady(const std::string& identifier, std::function<void()> work);
  void fetchCapabilities();
  void notify(const std::string& identifier, const NotificationContent& content,
              std::function<void(std::optional<std::string>)> completion);
  void send(const std::string& identifier, const NotificationContent& content,
            const std::function<void(std::optional<std::string>)>& completion);
  // Sends waiting Notify calls while fewer than maxInFlight are unanswered.
  void sendWaiting();
  void close(const std::string& identifier);
  void runWaiting(const std::string& identifier);
  void forget(uint id);
  void respond(const NotificationResponse& response);
  void openReplyWindow(const Shown& shown);
  std::optional<NotificationCategory> categoryNamed(const std::string& identifier) const;

  QDBusConnection bus_;
  QDBusServiceWatcher* watcher_ = nullptr;
  std::optional<QStringList> capabilities_;  // absent until the server (or its absence) has answered
  std::vector<std::function<void()>> beforeCapabilities_;
  // A Notify not sent yet, for want of room in flight.
  struct Unsent {
    std::string identifier;
    NotificationContent content;
    std::function<void(std::optional<std::string>)> completion;
  };
  static constexpr int maxInFlight = 16;

  std::map<std::string, std::vector<std::function<void()>>> waiting_;  // identifiers with a Notify in flight or unsent
  std::deque<Unsent> unsent_;
  int inFlight_ = 0;
  std::map<std::string, uint> ids_;
  std::map<uint, Shown> shown_;
  std::vector<NotificationCategory> categories_;
  std::function<void(const NotificationResponse&)> handler_;
  std::vector<QPointer<ReplyWindow>> replyWindows_;
  std::uint64_t generation_ = 0;  // bumped when the service changes owner: older answers are stale
};

}  // namespace platform
