#pragma once

#include <QWidget>

class SettingsView;

// The Remote tab: media and navigation commands for the phone. It reads and writes the window state through the view. Main thread.
class RemoteTab : public QWidget {
  Q_OBJECT

 public:
  explicit RemoteTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
