#pragma once

#include <string>

namespace platform {
class Clock;
class Formats;
}  // namespace platform

// The window's date texts from a phone date in milliseconds since 1970, through the Formats service in
// the user's locale and time zone; nothing is kept between calls.

// The short time of day ("3:45 PM").
std::string formatDate(double millisecondsSince1970, const platform::Formats& formats);

// The short time on today's date by the clock, "Yesterday" on the day before, else the short date
// (future dates included).
std::string formatRelativeDate(double millisecondsSince1970, const platform::Formats& formats,
                               const platform::Clock& clock);
