#pragma once

#include "app/AppDelegate.h"

// Reaches the delegate's private steps from the tests.
struct AppDelegateProbe {
  static void setupStatusItem(AppDelegate& delegate) { delegate.setupStatusItem(); }
  static void showSettings(AppDelegate& delegate, std::int64_t tab) { delegate.showSettings(tab); }
  static void onMenuSendClipboard(AppDelegate& delegate) { delegate.onMenuSendClipboard(); }
};
