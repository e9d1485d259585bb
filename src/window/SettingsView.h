#pragma once

#include "platform/Defaults.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class HistoryStore;
class QStackedWidget;

// The main window's root view. Made with no arguments; the window host gives it the one HistoryStore
// before showing it. Its selected tab is the setting "selectedSettingsTab" (0 while absent), and it
// follows every write of that key, also while it is on screen. Main thread.
class SettingsView : public QWidget {
  Q_OBJECT

 public:
  enum Tab : int { settings = 0, notifications, sms, info, call, fileDrop, clipboard, remote };
  static constexpr int tabCount = 8;

  SettingsView();
  ~SettingsView() override;

  void setHistory(std::shared_ptr<HistoryStore> history);
  const std::shared_ptr<HistoryStore>& history() const { return history_; }

  // The stored tab number, as stored.
  std::int64_t selectedTab() const;
  // The tab on screen: the stored one, or Call for numbers outside 0 to 7.
  Tab shownTab() const;
  static Tab tabFor(std::int64_t selectedTab);
  static const char* tabTitle(Tab tab);

 private:
  void followSelectedTab();

  std::shared_ptr<HistoryStore> history_;
  QStackedWidget* pages_ = nullptr;
  platform::Defaults::ObserverId observer_ = 0;
};
