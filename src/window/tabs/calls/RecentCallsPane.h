#pragma once

#include <QWidget>

class QLabel;
class RecentCallsList;
class RecentCallsModel;
class SettingsView;

// The Calls tab's right side: the title "Recent Calls" over the list of the window's call log.
// Main thread.
class RecentCallsPane : public QWidget {
  Q_OBJECT

 public:
  explicit RecentCallsPane(SettingsView& view, QWidget* parent = nullptr);

  RecentCallsList* list() const { return list_; }
  RecentCallsModel* model() const { return model_; }

 private:
  RecentCallsList* list_;
  RecentCallsModel* model_;
};
