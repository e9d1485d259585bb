#include "window/tabs/calls/RelativeDate.h"

#include "platform/Formats.h"
#include "platform/Services.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds of 1e300 seconds overflow qint64: clamp to the years 1 to 9999 first.
QDateTime localMoment(double millisecondsSince1970) {
  constexpr double first = -62135596800000.0;  // 0001-01-01T00:00:00Z
  constexpr double last = 253402300799000.0;   // 9999-12-31T23:59:59Z
  const double clamped = std::isnan(millisecondsSince1970) ? 0 : std::clamp(millisecondsSince1970, first, last);
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clamped)).toLocalTime();
}

}  // namespace

std::string relativeDateText(double millisecondsSince1970) {
  const platform::Formats* formats = platform::services().formats;
  if (formats == nullptr) return {};
  const QDateTime moment = localMoment(millisecondsSince1970);
  const double seconds = static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0;
  if (formats->isToday(seconds)) return formats->shortTime(seconds);
  // The same wall-clock time one calendar day later, so that a 23- or 25-hour day counts right.
  const double dayLater = static_cast<double>(moment.addDays(1).toMSecsSinceEpoch()) / 1000.0;
  if (formats->isToday(dayLater)) return "Yesterday";
  return QLocale().toString(moment.date(), QLocale::ShortFormat).toStdString();
}
