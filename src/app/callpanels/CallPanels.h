#pragma once

#include "platform/InProcessNotifications.h"
#include "state/Cancellable.h"
#include "state/IncomingCallInfo.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class CallPanel;
class HistoryStore;
class IncomingCallBanner;

// Opens and closes the two floating call panels: the incoming-call panel while the phone rings
// (HistoryStore::incomingCallInfo) and the active-call bar while a call is in progress
// ("PrepareActiveCall" opens it, "CallDurationUpdated" -1 closes it). Each reaction runs in a later
// turn of the main queue than the change that caused it and does nothing once this object is gone.
// Main thread only. Each panel is created when it is shown and dropped when it closes.
class CallPanels : public QObject {
  Q_OBJECT

 public:
  explicit CallPanels(std::shared_ptr<HistoryStore> store);
  ~CallPanels() override;

  void setupIncomingCallObservation();
  void setupActiveCallObservation();
  void setupCallEndObservation();

  // Shows the incoming-call panel, or puts a banner for `info` into the one already shown.
  void showIncomingCallBanner(const IncomingCallInfo& info);
  void closeIncomingCallBanner();
  // A banner whose Accept and Decline answer or reject the call and clear the ringing call.
  std::unique_ptr<IncomingCallBanner> createBannerView(const IncomingCallInfo& info);

  // Shows the active-call bar unless one is shown already.
  void showActiveCallWindow(const std::string& name, const std::string& number);
  void closeActiveCallWindow();

  CallPanel* incomingCallWindow() const { return incomingCallWindow_; }
  CallPanel* activeCallWindow() const { return activeCallWindow_; }

 private:
  void accept(const IncomingCallInfo& info);
  void decline();
  // Hides the panel, lets Qt delete it once its events are done, and forgets it.
  static void dismiss(CallPanel*& panel);

  std::shared_ptr<HistoryStore> historyStore_;
  CallPanel* incomingCallWindow_ = nullptr;
  CallPanel* activeCallWindow_ = nullptr;
  std::vector<Cancellable> cancellables_;
  std::vector<platform::InProcessNotifications::ObserverId> observers_;
};
