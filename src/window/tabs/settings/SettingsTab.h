#pragma once

#include "state/Cancellable.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class LocalIPRow;
class NotificationRow;
class PhonesSection;
class PortRow;
class QCheckBox;
class SettingsView;
class StatusRow;

// The Settings tab: connection status, local address, port and restart, notification permission,
// launch at login and the approved phones, as a grouped form. It reads and writes the window state
// through the view; while on screen it follows the store's connection fields and reads the
// notification status again each time it appears. Main thread.
class SettingsTab : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsTab(SettingsView& view, QWidget* parent = nullptr);

  StatusRow* statusRow() const { return status_; }
  LocalIPRow* localIPRow() const { return localIP_; }
  PortRow* portRow() const { return port_; }
  NotificationRow* notificationRow() const { return notifications_; }
  QCheckBox* launchAtLoginToggle() const { return launchAtLogin_; }
  PhonesSection* phonesSection() const { return phones_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void followStore();
  void scheduleStatus();
  void showStatus();
  void switchLaunchAtLogin(bool on);
  void showLaunchAtLogin();

  SettingsView& view_;
  StatusRow* status_;
  LocalIPRow* localIP_;
  PortRow* port_;
  NotificationRow* notifications_;
  QCheckBox* launchAtLogin_;
  PhonesSection* phones_;
  std::vector<Cancellable> storeSubscriptions_;
  bool statusPending_ = false;
  // The network is an input of the address: it is looked up again while the tab is on screen.
  QTimer addressTimer_;
};
