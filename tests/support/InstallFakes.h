#pragma once

#include "platform/Services.h"

// Installs the fakes that every set of them has (a main queue, defaults, host, clock, formats,
// pasteboard, notifications, accessibility) as the platform services; the set adds its others.
template <class Fakes>
void installFakes(Fakes& fakes) {
  auto& services = platform::services();
  services.mainQueue = &fakes.mainQueue;
  services.defaults = &fakes.defaults;
  services.hostInfo = &fakes.hostInfo;
  services.clock = &fakes.clock;
  services.formats = &fakes.formats;
  services.pasteboard = &fakes.pasteboard;
  services.notifications = &fakes.notifications;
  services.accessibility = &fakes.accessibility;
}
