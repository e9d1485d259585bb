#pragma once

#include "platform/linux/PortalInput.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <deque>

namespace platform {

// The one remote-desktop session of this run with the desktop's org.freedesktop.portal.RemoteDesktop
// (https://flatpak.github.io/xdg-desktop-portal/docs/doc-org.freedesktop.portal.RemoteDesktop.html),
// with keyboard and pointer. Lives on a thread of its own with an event loop, where the portal's
// Response and Closed signals arrive; `deliver` is called there only.
//
// The session starts with the first input and again after the desktop closes it. While it starts
// (the desktop asks the user), inputs wait in order; when it cannot start, each waiting input is
// logged once as "Remote input unavailable: ..." and dropped. A user who declines is not asked again
// in this run. Where the portal offers restore tokens (version 2 on), a restart within the run reuses
// the user's permission.
class RemoteDesktopSession final : public QObject {
  Q_OBJECT

 public:
  explicit RemoteDesktopSession(QDBusConnection bus, QObject* parent = nullptr);

  void deliver(PortalInput input);

  // Whether the user declined the session in this run. Safe from any thread.
  bool declined() const { return declined_.load(); }

 private Q_SLOTS:
  void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);
  void onClosed(const QDBusMessage& message);

 private:
  enum class State { idle, creating, selecting, starting, started };

  void begin();
  // Subscribes to the Response of the request named `token`, then makes the call; fails the session
  // when the call itself fails.
  void request(const QString& token, const QString& method, const QVariantList& arguments);
  QString nextToken();
  QString requestPath(const QString& token) const;
  void unsubscribeRequest();
  void fail(const QString& reason);
  void send(const PortalInput& input);
  bool allows(PortalInput::Device device) const;

  QDBusConnection bus_;
  State state_ = State::idle;
  std::atomic<bool> declined_ = false;
  uint version_ = 0;
  unsigned counter_ = 0;
  QString pendingRequest_;  // the request whose Response we wait for
  QString session_;         // the session's object path once created
  uint devices_ = 0;        // the device types the user allowed
  QString restoreToken_;
  std::deque<PortalInput> waiting_;
};

}  // namespace platform
