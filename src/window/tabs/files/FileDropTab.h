#pragma once

#include <QWidget>

class SettingsView;

// The File Drop tab: files sent and received, and sending new ones. It reads and writes the window state through the view. Main thread.
class FileDropTab : public QWidget {
  Q_OBJECT

 public:
  explicit FileDropTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
