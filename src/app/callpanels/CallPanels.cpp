#include "app/callpanels/CallPanels.h"

#include "app/callpanels/CallPanel.h"
#include "platform/NotificationObject.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

#include <QPointer>

#include <map>

CallPanels::CallPanels(std::shared_ptr<HistoryStore> store) : historyStore_(std::move(store)) {}

CallPanels::~CallPanels() {
  auto& center = platform::InProcessNotifications::defaultCenter();
  for (auto id : observers_) center.removeObserver(id);
  delete incomingCallWindow_;
  delete activeCallWindow_;
}

void CallPanels::dismiss(CallPanel*& panel) {
  if (panel != nullptr) {
    panel->hide();
    panel->deleteLater();
  }
  panel = nullptr;
}

void CallPanels::setupIncomingCallObservation() {
  QPointer<CallPanels> weak(this);
  cancellables_.push_back(
      historyStore_->incomingCallInfo.subscribe([weak](const std::optional<IncomingCallInfo>& value) {
        platform::services().mainQueue->async([weak, value] {
          if (value) {
            platform::log("[AppDelegate] Incoming call detected: " + platform::logText(value->number));
          } else {
            platform::log("[AppDelegate] Incoming call cleared");
          }
          if (weak.isNull()) return;
          if (value) {
            weak->showIncomingCallBanner(*value);
          } else {
            weak->closeIncomingCallBanner();
          }
        });
      }));
}

void CallPanels::setupActiveCallObservation() {
  QPointer<CallPanels> weak(this);
  observers_.push_back(platform::InProcessNotifications::defaultCenter().addObserver(
      "PrepareActiveCall", [weak](const std::any& object) {
        std::string number;
        std::string name;
        if (const auto dictionary = NotificationObject::textDictionary(object)) {
          if (auto found = dictionary->find("number"); found != dictionary->end()) number = found->second;
          if (auto found = dictionary->find("name"); found != dictionary->end()) name = found->second;
        } else if (const auto text = NotificationObject::text(object)) {
          number = *text;
        }
        platform::services().mainQueue->async([weak, name, number] {
          if (weak.isNull() || number.empty()) return;
          weak->showActiveCallWindow(name, number);
        });
      }));
}

void CallPanels::setupCallEndObservation() {
  QPointer<CallPanels> weak(this);
  observers_.push_back(platform::InProcessNotifications::defaultCenter().addObserver(
      "CallDurationUpdated", [weak](const std::any& object) {
        if (NotificationObject::integer(object) != -1) return;
        platform::services().mainQueue->async([weak] {
          if (weak.isNull()) return;
          // Clearing the ringing call also closes a still open incoming-call panel, through the
          // incoming-call observation.
          weak->historyStore_->incomingCallInfo.set(std::nullopt);
          weak->closeActiveCallWindow();
        });
      }));
}
