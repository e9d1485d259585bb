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
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

namespace inbound {

void connected(const WeakServer& server, const boost::json::object& message) {
  auto name = field::text(message, "deviceName");
  if (!name || name->empty()) return;
  hopToStore(server, [name = std::move(*name)](HistoryStore& store) { store.connectedDeviceName.set(name); });
}

namespace {

void postSmsHistory(std::vector<SmsRecord> list) {
  // Posted shared and immutable: every observer holds the same log, and a long history is never
  // copied or compared on the main thread.
  auto shared = std::make_shared<const std::vector<SmsRecord>>(std::move(list));
  platform::services().mainQueue->async([shared = std::move(shared)]() mutable {
    platform::InProcessNotifications::defaultCenter().post("SmsHistoryUpdated", std::any(std::move(shared)));
  });
}

void postCallHistory(std::vector<CallRecord> list) {
  platform::services().mainQueue->async([list = std::move(list)]() mutable {
    platform::InProcessNotifications::defaultCenter().post("CallHistoryUpdated", std::any(std::move(list)));
  });
}

}  // namespace

void smsHistory(const boost::json::value& message) {
  auto decoded = SmsHistoryMessage::decode(message);
  if (decoded) postSmsHistory(std::move(decoded->messages));
}

bool historyReadDirectly(std::string_view data, std::size_t maxDepth) {
  // Only a message that names a history is tried, and any that does not read whole is read again the
  // ordinary way, which logs and ignores what it must.
  if (data.find("_history\"") == std::string_view::npos) return false;
  if (auto sms = SmsHistoryMessage::decodeText(data, maxDepth)) {
    postSmsHistory(std::move(sms->messages));
    return true;
  }
  if (auto calls = CallHistoryMessage::decodeText(data, maxDepth)) {
    postCallHistory(std::move(calls->calls));
    return true;
  }
  return false;
}

void callHistory(const boost::json::value& message) {
  auto decoded = CallHistoryMessage::decode(message);
  if (decoded) postCallHistory(std::move(decoded->calls));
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

namespace {

// The number of the newest clipboard text handed to the main queue. Setting the system clipboard waits
// on the display server, so under a flood only a text with no newer one queued behind it is put there:
// nobody can paste the ones in between, and the newest always lands last.
std::atomic<std::uint64_t> newestClipboardText{0};

}  // namespace

void clipboard(const WeakServer& server, const boost::json::object& message) {
  auto text = field::text(message, "text");
  if (!text) return;
  const std::uint64_t number = ++newestClipboardText;
  platform::services().mainQueue->async([server, number, text = std::move(*text)] {
    if (number == newestClipboardText.load()) {
      auto& pasteboard = *platform::services().pasteboard;
      pasteboard.clearContents();
      pasteboard.setString(text);
    }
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
