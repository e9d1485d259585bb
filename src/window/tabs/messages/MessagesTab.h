#pragma once

#include <QWidget>

class SettingsView;

// The Messages tab: the conversation list with search and the open thread. It reads and writes the window state through the view. Main thread.
class MessagesTab : public QWidget {
  Q_OBJECT

 public:
  explicit MessagesTab(SettingsView& view, QWidget* parent = nullptr);

 private:
  SettingsView& view_;
};
