#include "platform/linux/FreedesktopNotifications.h"

#include "platform/linux/ReplyWindow.h"

#include <QDBusServiceWatcher>

#include <algorithm>

namespace platform {

void FreedesktopNotifications::onActionInvoked(uint id, const QString& actionKey) {
  const auto found = shown_.find(id);
  if (found == shown_.end()) return;
  const Shown shown = found->second;
  const std::string key = actionKey.toStdString();
  // The inline field answers through NotificationReplied; its action alone carries no text.
  if (actionKey == QStringLiteral("inline-reply")) return;
  if (shown.category && key == shown.category->replyActionIdentifier) {
    openReplyWindow(shown);
    return;
  }
  respond(NotificationResponse{shown.identifier, key, std::nullopt});
}

void FreedesktopNotifications::onNotificationReplied(uint id, const QString& text) {
  const auto found = shown_.find(id);
  if (found == shown_.end() || !found->second.category) return;
  respond(NotificationResponse{found->second.identifier, found->second.category->replyActionIdentifier,
                               text.toStdString()});
}

void FreedesktopNotifications::onNotificationClosed(uint id, uint) { forget(id); }

void FreedesktopNotifications::onOwnerChanged(const QString&, const QString&, const QString&) {
  // A new server knows none of the old numbers: start afresh and ask it what it can do.
  ++generation_;
  ids_.clear();
  shown_.clear();
  capabilities_.reset();
  fetchCapabilities();
  // Work held back for unanswered Notify calls of the old server goes ahead with the new one.
  auto held = std::move(waiting_);
  waiting_.clear();
  // Notify calls not sent yet go to the new server first, ahead of what waits behind them.
  for (const auto& unsent : unsent_) waiting_[unsent.identifier];
  for (auto& [identifier, works] : held) {
    for (auto& work : works) whenReady(identifier, std::move(work));
  }
}

void FreedesktopNotifications::respond(const NotificationResponse& response) {
  if (handler_) handler_(response);
}

void FreedesktopNotifications::openReplyWindow(const Shown& shown) {
  replyWindows_.erase(std::remove_if(replyWindows_.begin(), replyWindows_.end(),
                                     [](const QPointer<ReplyWindow>& window) { return window.isNull(); }),
                      replyWindows_.end());
  const auto& category = *shown.category;
  // The window answers for this identifier even after the notification itself has closed.
  QPointer<FreedesktopNotifications> self(this);
  auto* window = new ReplyWindow(QString::fromStdString(category.replyActionTitle), shown.text,
                                 QString::fromStdString(category.textInputPlaceholder),
                                 QString::fromStdString(category.textInputButtonTitle),
                                 [self, identifier = shown.identifier,
                                  action = category.replyActionIdentifier](const std::string& text) {
                                   if (self) self->respond(NotificationResponse{identifier, action, text});
                                 });
  replyWindows_.emplace_back(window);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace platform
