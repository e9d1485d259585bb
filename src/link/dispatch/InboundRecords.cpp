#include "link/dispatch/InboundSteps.h"
#include "link/notifications/NotificationManager.h"
#include "link/WebSocketServer.h"
#include "platform/Clock.h"
#include "platform/InProcessNotifications.h"
#include "platform/MainQueue.h"
#include "platform/Pasteboard.h"
#include "platform/Services.h"
#include "state/FieldReading.h"
#include "state/HistoryMessages.h"
#include "state/HistoryStore.h"

#include <any>

namespace inbound {

void connected(const WeakServer& server, const boost::json::object& message) {
  auto name = field::text(message, "deviceName");
  if (!name || name->empty()) return;
  hopToStore(server, [name = std::move(*name)](HistoryStore& store) { store.connectedDeviceName.set(name); });
}

void smsHistory(const boost::json::value& message) {
  auto decoded = SmsHistoryMessage::decode(message);
  if (!decoded) return;
  // The list moves into the post: a long history is never copied on the main thread.
  platform::services().mainQueue->async([list = std::move(decoded->messages)]() mutable {
    platform::InProcessNotifications::defaultCenter().post("SmsHistoryUpdated", std::any(std::move(list)));
  });
}

void callHistory(const boost::json::value& message) {
  auto decoded = CallHistoryMessage::decode(message);
  if (!decoded) return;
  platform::services().mainQueue->async([list = std::move(decoded->calls)]() mutable {
    platform::InProcessNotifications::defaultCenter().post("CallHistoryUpdated", std::any(std::move(list)));
  });
}

void simInfo(const WeakServer& server, const boost::json::value& message) {
  auto decoded = SimInfoMessage::decode(message);
  if (!decoded) return;
  hopToStore(server, [sims = std::move(decoded->sims)](HistoryStore& store) { store.availableSIMs.set(sims); });
}

void deviceInfo(const WeakServer& server, const boost::json::object& message) {
  if (auto wifi = field::text(message, "wifiName")) {
    hopToStore(server, [wifi = std::move(*wifi)](HistoryStore& store) { store.connectedWifiName.set(wifi); });
  }
  auto name = field::text(message, "deviceName");
  if (name && !name->empty()) {
    hopToStore(server, [name = std::move(*name)](HistoryStore& store) { store.connectedDeviceName.set(name); });
  }
}

void clipboard(const WeakServer& server, const boost::json::object& message) {
  auto text = field::text(message, "text");
  if (!text) return;
  platform::services().mainQueue->async([server, text = std::move(*text)] {
    auto& pasteboard = *platform::services().pasteboard;
    pasteboard.clearContents();
    pasteboard.setString(text);
    if (const auto alive = server.lock()) {
      if (const auto store = alive->historyStore.lock()) store->addClipboard(text);
    }
    NotificationManager::postSimple("Clipboard Synced", "Text from Android copied to your clipboard.");
  });
}

void forwardedNotification(const WeakServer& server, const boost::json::value& message) {
  auto payload = NotifPayload::decode(message, platform::secondsSince1970(platform::services().clock->now()));
  if (!payload) return;
  platform::services().mainQueue->async([server, payload = std::move(*payload)] {
    if (const auto alive = server.lock()) {
      if (const auto store = alive->historyStore.lock()) store->add(payload);
    }
    NotificationManager::post(payload);
  });
}

}  // namespace inbound
