#pragma once

#include <QWidget>

class SettingsView;

// The Info tab: the application and its maker. It reads and writes the window state through the view. Main thread.
class InfoTab : public QWidget {
  Q_OBJECT

 public:
  explicit InfoTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
