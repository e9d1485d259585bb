#pragma once

#include "support/FakeDefaults.h"
#include "support/FakeInputEvents.h"
#include "support/FakeMainQueue.h"
#include "support/FakePlatform.h"
#include "support/FakeSystemActions.h"

// Installs fresh fakes of the core's platform services for its lifetime and removes them after.
// A test that needs another service (peer approval) installs it itself.
struct FakeServices {
  FakeServices();
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  FakeMainQueue mainQueue;
  FakeDefaults defaults;
  FakeHostInfo hostInfo;
  FakeClock clock;
  FakeFormats formats{clock};
  FakeUserNotifications notifications;
  FakePasteboard pasteboard;
  FakeAccessibility accessibility;
  FakeInputEvents inputEvents;
  FakeSystemActions systemActions;
};
