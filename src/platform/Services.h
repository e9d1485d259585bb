#pragma once

namespace platform {

class Accessibility;
class Clock;
class Defaults;
class Formats;
class HostInfo;
class InputEvents;
class LoginItems;
class MainQueue;
class Pasteboard;
class PeerApproval;
class SystemActions;
class UserNotifications;
class Workspace;

// The platform services, installed once at start-up (the Linux ones by the application, fakes by the
// tests) before any core object uses them. Nothing here owns them.
struct Services {
  MainQueue* mainQueue = nullptr;
  Defaults* defaults = nullptr;
  HostInfo* hostInfo = nullptr;
  Formats* formats = nullptr;
  Clock* clock = nullptr;
  UserNotifications* notifications = nullptr;
  Pasteboard* pasteboard = nullptr;
  Accessibility* accessibility = nullptr;
  InputEvents* inputEvents = nullptr;
  SystemActions* systemActions = nullptr;
  PeerApproval* peerApproval = nullptr;
  Workspace* workspace = nullptr;
  LoginItems* loginItems = nullptr;
};

Services& services();

}  // namespace platform
