#include "platform/LaunchAtLoginManager.h"

#include "platform/Log.h"
#include "platform/LoginItems.h"
#include "platform/Services.h"

bool LaunchAtLoginManager::isEnabled() {
  auto* items = platform::services().loginItems;
  return items != nullptr && items->isEnabled();
}

void LaunchAtLoginManager::setEnabled(bool enabled) {
  auto* items = platform::services().loginItems;
  if (items == nullptr) return;
  const auto error = enabled ? items->registerApplication() : items->unregisterApplication();
  if (error) platform::log("LaunchAtLogin error: " + *error);
}
