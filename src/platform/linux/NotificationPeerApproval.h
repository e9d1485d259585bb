#pragma once

#include "platform/MainQueue.h"
#include "platform/PeerApproval.h"
#include "platform/UserNotifications.h"
#include "platform/linux/NotificationCapabilityProbe.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QMessageBox;

namespace platform {

// Asks the user once per address, with a persistent system notification carrying Allow and Deny, or
// with a dialog where no notification server with actions runs (or the server refuses the post).
// A question stays until it is answered; asks for an address whose question is open only wait for the
// same answer. Construct, use handleResponse() and destroy on the main thread; ask() from any thread.
class NotificationPeerApproval final : public PeerApproval {
 public:
  static constexpr const char* allowAction = "allow";
  static constexpr const char* denyAction = "deny";

  // `notifications` and `mainQueue` must outlive this object.
  NotificationPeerApproval(UserNotifications& notifications, MainQueue& mainQueue,
                           NotificationCapabilityProbe probe = dbusNotificationCapabilityProbe());
  ~NotificationPeerApproval() override;
  NotificationPeerApproval(const NotificationPeerApproval&) = delete;
  NotificationPeerApproval& operator=(const NotificationPeerApproval&) = delete;

  void ask(const std::string& address, std::function<void(Decision)> answer) override;

  // The application's notification response handler calls this first. True when the response belongs
  // to one of this object's questions and has been taken; false leaves it to the other routes.
  bool handleResponse(const NotificationResponse& response);

 private:
  struct Question {
    std::vector<std::function<void(Decision)>> answers;
    std::string notification;  // identifier of the posted notification; empty while none is shown
    QPointer<QMessageBox> dialog;
  };

  void askOnMainThread(const std::string& address, std::function<void(Decision)> answer);
  void present(const std::string& address, bool actionsSupported);
  void postNotification(const std::string& address);
  void notificationFailed(const std::string& address, const std::string& identifier);
  void showDialog(const std::string& address);
  void dialogFinished(const std::string& address, QMessageBox* dialog, Decision decision);
  void decide(const std::string& address, Decision decision);
  // Runs `work` on the main thread unless this object is gone by then.
  void onMainThread(std::function<void()> work);

  UserNotifications& notifications_;
  MainQueue& mainQueue_;
  NotificationCapabilityProbe probe_;
  std::map<std::string, Question> questions_;        // by address
  std::map<std::string, std::string> postedAddresses_;  // identifier of a posted notification → address
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
