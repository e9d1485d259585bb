#pragma once

#include "state/Cancellable.h"

#include <QWidget>

#include <memory>

class DialerColumn;
class HistoryStore;
class QTimer;
class RecentCallsPane;
class SettingsView;

// The Calls tab: the dial pad on the left, the phone's recent calls on the right. It keeps no state of
// its own: the number, the SIM and the call log are the view's, the SIM list the store's. Main thread.
class CallsTab : public QWidget {
  Q_OBJECT

 public:
  explicit CallsTab(SettingsView& view, QWidget* parent = nullptr);

  // Asks the phone to dial the pad's number, exactly as it stands, with the selected SIM slot, and
  // announces the call ("PrepareActiveCall" with "number" and "name"); the pad keeps the number. An
  // empty pad places nothing.
  void startCall();

  DialerColumn* dialer() const { return dialer_; }
  RecentCallsPane* recentCalls() const { return recentCalls_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void dialRow(const QModelIndex& index);
  void followSims();
  // While the tab is shown, the rows' dates are read again when the day changes.
  void waitForNewDay();

  SettingsView& view_;
  DialerColumn* dialer_;
  RecentCallsPane* recentCalls_;
  std::shared_ptr<HistoryStore> followedStore_;
  Cancellable simsSubscription_;
  QTimer* newDay_;
};
