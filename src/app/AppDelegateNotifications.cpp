#include "app/AppDelegate.h"

#include "link/WebSocketServer.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <chrono>

namespace {
constexpr const char* replyCategory = "REPLY_CATEGORY";
constexpr const char* replyAction = "REPLY_ACTION";
}  // namespace

QString AppDelegate::notificationDeniedTitle() { return QStringLiteral("Notification Permission Required"); }

QString AppDelegate::notificationDeniedInformativeText() {
  return QStringLiteral(
      "Tessaro needs permission to show notifications forwarded from your Android device.\n\n"
      "Please open your desktop's notification settings and make sure notifications are on for Tessaro.");
}

void AppDelegate::requestNotificationPermission() {
  auto* notifications = platform::services().notifications;
  if (notifications == nullptr) return;
  // Launch never waits: the answer comes later and only schedules the branch on the main queue.
  notifications->requestAuthorizationStatus([delegate = QPointer<AppDelegate>(this)](platform::AuthorizationStatus status) {
    auto* queue = platform::services().mainQueue;
    if (queue == nullptr) return;
    queue->async([delegate, status] {
      if (!delegate) return;
      // A freedesktop notification server asks nobody: it answers or it is missing. There is no
      // system prompt to request, so "not determined" leaves things as they are.
      if (status == platform::AuthorizationStatus::denied) delegate->showNotificationDeniedAlert();
    });
  });
}

void AppDelegate::showNotificationDeniedAlert() {
  auto& services = platform::services();
  if (notificationDeniedAlert_) {  // already up: once is enough
    notificationDeniedAlert_->raise();
    return;
  }
  notificationDeniedAlert_ =
      std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Tessaro"), notificationDeniedTitle());
  QMessageBox& alert = *notificationDeniedAlert_;
  alert.setInformativeText(notificationDeniedInformativeText());
  QPushButton* open = alert.addButton(QStringLiteral("Open Settings"), QMessageBox::AcceptRole);
  alert.addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
  alert.setDefaultButton(open);
  alert.setObjectName(QStringLiteral("notificationDeniedAlert"));
  // Not modal and not waited for: the call panels, the menu and the main window go on working.
  alert.setWindowModality(Qt::NonModal);
  alert.setWindowFlag(Qt::WindowStaysOnTopHint);  // in front of other applications' windows

  if (services.workspace != nullptr) {
    services.workspace->setActivationPolicy(platform::Workspace::ActivationPolicy::regular);
  }
  connect(&alert, &QMessageBox::finished, this, [this, open] {
    auto& services = platform::services();
    if (notificationDeniedAlert_->clickedButton() == open && services.workspace != nullptr) {
      services.workspace->openNotificationSettings();  // a desktop without such settings: ignored
    }
    // Dropped in a later turn: the alert is the sender of this signal.
    notificationDeniedAlert_.release()->deleteLater();
    if (services.mainQueue != nullptr) {
      services.mainQueue->asyncAfter(std::chrono::milliseconds(100), [delegate = QPointer<AppDelegate>(this)] {
        if (!delegate) return;
        auto* workspace = platform::services().workspace;
        if (workspace == nullptr) return;
        if (!delegate->settingsWindow_ || !delegate->settingsWindow_->isVisible()) {
          workspace->setActivationPolicy(platform::Workspace::ActivationPolicy::accessory);
        }
      });
    }
  });
  alert.show();
  alert.raise();
  alert.activateWindow();
}

void AppDelegate::registerNotificationCategories() {
  auto* notifications = platform::services().notifications;
  if (notifications == nullptr) return;
  notifications->setCategories({platform::NotificationCategory{
      replyCategory, replyAction, "Reply", "Send", "Type your reply..."}});
}

void AppDelegate::userNotificationCenterDidReceive(const platform::NotificationResponse& response) {
  if (approvalResponses_ && approvalResponses_(response)) return;
  // The text goes as typed: not trimmed, not tested for emptiness. A click sends nothing.
  if (response.actionIdentifier == replyAction && response.userText) {
    server.sendReply(response.requestIdentifier, *response.userText);
  }
}
