#pragma once

#include "platform/linux/QtMainQueue.h"
#include "support/FakeDefaults.h"
#include "support/FakePlatform.h"
#include "support/RecordingWorkspace.h"

// The real Qt main queue with fakes for the rest of the desktop, installed as the platform services for
// their lifetime. A fixture installs the other services it needs (login items, peer approval) itself.
struct QtDesktopFakes {
  explicit QtDesktopFakes(platform::Workspace::ActivationPolicy initialPolicy =
                              platform::Workspace::ActivationPolicy::regular);
  ~QtDesktopFakes();
  QtDesktopFakes(const QtDesktopFakes&) = delete;
  QtDesktopFakes& operator=(const QtDesktopFakes&) = delete;

  platform::QtMainQueue mainQueue;
  FakeDefaults defaults;
  FakeHostInfo hostInfo;
  FakeClock clock;
  FakeFormats formats{clock};
  FakePasteboard pasteboard;
  FakeUserNotifications notifications;
  FakeAccessibility accessibility;
  RecordingWorkspace workspace;
};
