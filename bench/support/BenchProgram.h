#pragma once

#include <string>

// What the harnesses that start tessaro processes share: each is also the notification server of the
// desktops it makes, started as `SELF --notification-server` on that desktop's session bus.
namespace bench_program {

inline constexpr const char* notificationServerOption = "--notification-server";

// This harness's own executable.
std::string selfPath();
// The notification server role: registers on the session bus, prints "ready" and serves until ended.
int runNotificationServer(int argc, char** argv);

}  // namespace bench_program
