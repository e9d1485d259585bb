#include "app/AppDelegate.h"

#include "app/callpanels/CallPanels.h"

CallPanels& AppDelegate::callPanels() {
  if (!callPanels_) callPanels_ = std::make_unique<CallPanels>(historyStore);
  return *callPanels_;
}

void AppDelegate::setupIncomingCallObservation() { callPanels().setupIncomingCallObservation(); }
void AppDelegate::setupActiveCallObservation() { callPanels().setupActiveCallObservation(); }
void AppDelegate::setupCallEndObservation() { callPanels().setupCallEndObservation(); }

void AppDelegate::showIncomingCallBanner(const IncomingCallInfo& info) {
  callPanels().showIncomingCallBanner(info);
}
void AppDelegate::closeIncomingCallBanner() { callPanels().closeIncomingCallBanner(); }
void AppDelegate::showActiveCallWindow(const std::string& name, const std::string& number) {
  callPanels().showActiveCallWindow(name, number);
}
void AppDelegate::closeActiveCallWindow() { callPanels().closeActiveCallWindow(); }

CallPanel* AppDelegate::incomingCallWindow() const {
  return callPanels_ ? callPanels_->incomingCallWindow() : nullptr;
}
CallPanel* AppDelegate::activeCallWindow() const {
  return callPanels_ ? callPanels_->activeCallWindow() : nullptr;
}
