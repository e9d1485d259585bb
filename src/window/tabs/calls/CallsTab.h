#pragma once

#include <QWidget>

class SettingsView;

// The Calls tab: the dial pad and the recent calls. It reads and writes the window state through the view. Main thread.
class CallsTab : public QWidget {
  Q_OBJECT

 public:
  explicit CallsTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
