#include "link/notifications/NotificationManager.h"
#include "link/WebSocketServer.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/FieldReading.h"
#include "state/HistoryStore.h"

#include <boost/json/object.hpp>

#include <array>
#include <string_view>

namespace {

struct BatteryAlert {
  std::int64_t threshold;
  std::string_view symbol;
  std::string_view body;
};

// In scan order: the first threshold at or above the level that lies below the last alert wins.
constexpr std::array<BatteryAlert, 6> kAlerts{{
    {25, "\U0001F50B", "Battery is low \u2014 connect a charger."},
    {20, "\U0001F7E1", "Getting low \u2014 find a charger."},
    {15, "\U0001F7E1", "Running low \u2014 consider charging."},
    {10, "\U0001F7E0", "Very low \u2014 connect a charger soon."},
    {5, "\U0001F534", "Critically low \u2014 connect a charger now."},
    {0, "\U0001FAAB", "Battery is empty \u2014 plug in immediately!"},
}};

}  // namespace

void WebSocketServer::handleBatteryStatusMessage(const boost::json::object& json) {
  const std::optional<std::int64_t> level = field::integral(json, "level");
  const bool isCharging = field::boolean(json, "isCharging").value_or(false);
  platform::services().mainQueue->async([server = weak_from_this(), level, isCharging] {
    if (const auto strong = server.lock()) strong->handleBatteryStatus(level, isCharging);
  });
}

void WebSocketServer::handleBatteryStatus(std::optional<std::int64_t> level, bool isCharging) {
  const auto store = historyStore.lock();
  const bool wasCharging = store ? store->isCharging.get() : false;
  if (store) {
    store->batteryLevel.set(level);
    store->isCharging.set(isCharging);
  }
  if (isCharging && !wasCharging) lastBatteryAlertThreshold_.reset();
  if (isCharging || !level) return;

  const BatteryAlert* chosen = nullptr;
  for (const auto& alert : kAlerts) {
    if (alert.threshold < *level) continue;
    if (!lastBatteryAlertThreshold_ || alert.threshold < *lastBatteryAlertThreshold_) {
      chosen = &alert;
      break;
    }
  }
  if (chosen == nullptr) return;

  std::optional<std::string> deviceName;
  if (store) deviceName = store->connectedDeviceName.get();
  const std::string title = std::string(chosen->symbol) + " " + deviceName.value_or("Your Android") +
                            " \u2014 " + std::to_string(*level) + "% Battery";
  NotificationManager::postSimple(title, std::string(chosen->body));
  lastBatteryAlertThreshold_ = chosen->threshold;
}
