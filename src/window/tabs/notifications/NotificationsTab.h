#pragma once

#include <QWidget>

class SettingsView;

// The Notifications tab: the phone's latest notifications with inline reply. It reads and writes the window state through the view. Main thread.
class NotificationsTab : public QWidget {
  Q_OBJECT

 public:
  explicit NotificationsTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
