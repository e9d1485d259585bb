#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Locale-aware texts for the user. Times are seconds since 1970 and may lie far outside any calendar
// (1e300): implementations clamp rather than overflow. Main thread.
class Formats {
 public:
  virtual ~Formats() = default;
  virtual bool isToday(double secondsSince1970) const = 0;
  virtual std::string shortTime(double secondsSince1970) const = 0;
  virtual std::string shortDateAndTime(double secondsSince1970) const = 0;
  virtual std::string byteCount(std::int64_t bytes) const = 0;
  // A file's size in decimal units (1000 bytes to the kilobyte), as file managers show it: "1.5 MB".
  virtual std::string fileByteCount(std::int64_t bytes) const = 0;
  // The date with an abbreviated month, then the short time: "Dec 19, 2026, 3:13 PM".
  virtual std::string abbreviatedDateAndShortTime(double secondsSince1970) const = 0;
  // The date alone, in the locale's short date style.
  virtual std::string shortDate(double secondsSince1970) const = 0;
  // Calendar days from the local date of `now` to that of `moment`: 0 on the same date, -1 for the
  // day before. Takes `now` from the caller so that "today" follows the Clock service.
  virtual std::int64_t calendarDaysFrom(double nowSecondsSince1970, double momentSecondsSince1970) const = 0;
};

}  // namespace platform
