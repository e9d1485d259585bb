#include "app/callpanels/CallPanel.h"
#include "app/callpanels/CallPanels.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/PanelPlacement.h"
#include "link/WebSocketServer.h"
#include "platform/InProcessNotifications.h"
#include "state/HistoryStore.h"

#include <map>

void CallPanels::showIncomingCallBanner(const IncomingCallInfo& info) {
  if (incomingCallWindow_ != nullptr &&
      qobject_cast<IncomingCallBanner*>(incomingCallWindow_->content()) != nullptr) {
    // A new ring: new content, same place (the user may have dragged the panel).
    incomingCallWindow_->setContent(createBannerView(info).release());
    incomingCallWindow_->orderFront();
    return;
  }
  closeIncomingCallBanner();
  auto* panel = new CallPanel(CallPanel::Deactivation::Stays);
  panel->setContent(createBannerView(info).release());
  panel->move(PanelPlacement::topRight(panel->size()));
  panel->orderFront();
  incomingCallWindow_ = panel;
}

void CallPanels::closeIncomingCallBanner() { dismiss(incomingCallWindow_); }

std::unique_ptr<IncomingCallBanner> CallPanels::createBannerView(const IncomingCallInfo& info) {
  return std::make_unique<IncomingCallBanner>(
      info, [this, info] { accept(info); }, [this] { decline(); });
}

void CallPanels::accept(const IncomingCallInfo& info) {
  WebSocketServer::shared().answerCall();
  platform::InProcessNotifications::defaultCenter().post(
      "PrepareActiveCall",
      std::map<std::string, std::string>{{"number", info.number}, {"name", info.name.value_or("")}});
  historyStore_->incomingCallInfo.set(std::nullopt);
}

void CallPanels::decline() {
  WebSocketServer::shared().hangupCall();
  historyStore_->incomingCallInfo.set(std::nullopt);
}
