#include "support/FakeServices.h"

#include "platform/Services.h"
#include "support/InstallFakes.h"

FakeServices::FakeServices() {
  installFakes(*this);
  auto& services = platform::services();
  services.inputEvents = &inputEvents;
  services.systemActions = &systemActions;
}

FakeServices::~FakeServices() { platform::services() = platform::Services{}; }
