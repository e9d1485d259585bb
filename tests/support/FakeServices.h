#pragma once

#include "support/FakeDefaults.h"
#include "support/FakeMainQueue.h"
#include "support/FakePlatform.h"

// Installs fresh fakes of the core's platform services for its lifetime and removes them after.
// Services that a test needs beyond these (input, system actions, peer approval) it installs itself.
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
};
