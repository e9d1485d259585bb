#include "platform/linux/QLocaleFormats.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// QDateTime covers far more than this, but milliseconds of 1e300 seconds overflow qint64: clamp to
// about 8000 years either side of 1970 first. A phone's 1e400 arrives as infinity and clamps like any
// other far time; only NaN has no place and counts as 1970.
QDateTime localDateTime(double secondsSince1970) {
  constexpr double limit = 253402300799.0;  // 9999-12-31T23:59:59Z
  double seconds = std::isnan(secondsSince1970) ? 0 : secondsSince1970;
  seconds = std::clamp(seconds, -limit - 62135596800.0, limit);
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000.0)).toLocalTime();
}

}  // namespace

bool QLocaleFormats::isToday(double secondsSince1970) const {
  return localDateTime(secondsSince1970).date() == QDate::currentDate();
}

std::string QLocaleFormats::shortTime(double secondsSince1970) const {
  return QLocale().toString(localDateTime(secondsSince1970).time(), QLocale::ShortFormat).toStdString();
}

std::string QLocaleFormats::shortDateAndTime(double secondsSince1970) const {
  return QLocale().toString(localDateTime(secondsSince1970), QLocale::ShortFormat).toStdString();
}

std::string QLocaleFormats::byteCount(std::int64_t bytes) const {
  return QLocale().formattedDataSize(bytes).toStdString();
}

std::string QLocaleFormats::shortDate(double secondsSince1970) const {
  return QLocale().toString(localDateTime(secondsSince1970).date(), QLocale::ShortFormat).toStdString();
}

std::int64_t QLocaleFormats::calendarDaysFrom(double nowSecondsSince1970, double momentSecondsSince1970) const {
  return localDateTime(nowSecondsSince1970).date().daysTo(localDateTime(momentSecondsSince1970).date());
}

}  // namespace platform
