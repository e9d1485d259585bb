#pragma once

#include <QWidget>

class SettingsView;

// The Clipboard tab: texts received from the phone's clipboard. It reads and writes the window state through the view. Main thread.
class ClipboardTab : public QWidget {
  Q_OBJECT

 public:
  explicit ClipboardTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
