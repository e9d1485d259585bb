#include "support/FakeServices.h"

#include "platform/Services.h"

FakeServices::FakeServices() {
  auto& services = platform::services();
  services.mainQueue = &mainQueue;
  services.defaults = &defaults;
  services.hostInfo = &hostInfo;
  services.clock = &clock;
  services.formats = &formats;
  services.notifications = &notifications;
  services.pasteboard = &pasteboard;
  services.accessibility = &accessibility;
  services.inputEvents = &inputEvents;
  services.systemActions = &systemActions;
}

FakeServices::~FakeServices() { platform::services() = platform::Services{}; }
