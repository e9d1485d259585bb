#include "window/conversation/DateTexts.h"

#include "platform/Clock.h"
#include "platform/Formats.h"

std::string formatDate(double millisecondsSince1970, const platform::Formats& formats) {
  return formats.shortTime(millisecondsSince1970 / 1000);
}

std::string formatRelativeDate(double millisecondsSince1970, const platform::Formats& formats,
                               const platform::Clock& clock) {
  const double moment = millisecondsSince1970 / 1000;
  const std::int64_t days = formats.calendarDaysFrom(platform::secondsSince1970(clock.now()), moment);
  if (days == 0) return formats.shortTime(moment);
  if (days == -1) return "Yesterday";
  return formats.shortDate(moment);
}
