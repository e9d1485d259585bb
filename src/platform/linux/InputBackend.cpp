#include "platform/linux/InputBackend.h"

#include "platform/linux/PortalAccessibility.h"
#include "platform/linux/PortalInputEvents.h"
#include "platform/linux/X11Accessibility.h"
#include "platform/linux/X11InputEvents.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

bool isWaylandSession() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  if (session != nullptr && std::string_view(session) == "wayland") return true;
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
         QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

}  // namespace

InputBackend InputBackend::forThisSession() {
  InputBackend backend;
  if (isWaylandSession()) {
    auto input = std::make_unique<PortalInputEvents>();
    const PortalInputEvents* portal = input.get();
    backend.accessibility =
        std::make_unique<PortalAccessibility>(QDBusConnection::sessionBus(), [portal] { return portal->declined(); });
    backend.inputEvents = std::move(input);
  } else {
    backend.accessibility = std::make_unique<X11Accessibility>();
    backend.inputEvents = std::make_unique<X11InputEvents>();
  }
  return backend;
}

}  // namespace platform
