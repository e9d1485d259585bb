#pragma once

#include <QDBusConnection>

#include <chrono>
#include <functional>

namespace platform {

// Answers whether a notification server runs that can show action buttons. Called on the main
// thread; calls `done` exactly once, possibly before returning, possibly later from the event loop.
using NotificationCapabilityProbe = std::function<void(std::function<void(bool actionsSupported)> done)>;

// Asks org.freedesktop.Notifications for its capabilities without blocking the event loop: no answer
// within `timeout` (no server, or a hung one) counts as "no actions".
NotificationCapabilityProbe dbusNotificationCapabilityProbe(
    QDBusConnection connection = QDBusConnection::sessionBus(),
    std::chrono::milliseconds timeout = std::chrono::seconds(3));

}  // namespace platform
