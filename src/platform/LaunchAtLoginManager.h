#pragma once

// Whether Tessaro starts when the user logs in, through the LoginItems platform service. Main thread.
struct LaunchAtLoginManager {
  static bool isEnabled();
  // Failures are logged as "LaunchAtLogin error: " + the system's description and otherwise dropped.
  static void setEnabled(bool enabled);
};
