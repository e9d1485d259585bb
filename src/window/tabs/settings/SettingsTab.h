#pragma once

#include <QWidget>

class SettingsView;

// The Settings tab: connection status, port, notifications and start at login. It reads and writes the window state through the view. Main thread.
class SettingsTab : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
