#pragma once

#include "state/Uuid.h"

#include <boost/json/value.hpp>

#include <chrono>
#include <optional>
#include <string>

// One notification forwarded by the phone.
struct NotifPayload {
  Uuid id;
  std::string app;
  std::string title;
  std::string body;
  double time = 0;  // seconds since 1970, fraction allowed
  std::optional<std::string> key;

  // Decodes the whole message object; `now` (seconds since 1970) is the time when "time" is absent.
  static std::optional<NotifPayload> decode(const boost::json::value& message, double now);

  std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>> date() const;
  // Only the time for today's notifications, the short date and the time otherwise. Main thread.
  std::string formattedTime() const;
};
