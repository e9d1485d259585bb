#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SettingsView;

// The Settings tab's notification row, chosen by the window's notification status: a button that
// reads the status again, a red button that opens the desktop's notification settings, or a green
// "Enabled". Main thread.
class NotificationRow : public QWidget {
  Q_OBJECT

 public:
  NotificationRow(SettingsView& view, QWidget* parent = nullptr);

  QPushButton* requestButton() const { return request_; }
  QPushButton* blockedButton() const { return blocked_; }
  QWidget* enabledPart() const { return enabled_; }

 private:
  void follow();
  void openSettings();

  SettingsView& view_;
  QPushButton* request_;
  QPushButton* blocked_;
  QWidget* enabled_;
};
