#include "platform/linux/QLocaleFormats.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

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

// The locale's long date without the weekday and with the month abbreviated: the medium style that
// QLocale lacks ("dddd, MMMM d, yyyy" becomes "MMM d, yyyy", "dddd d. MMMM yyyy" becomes "d. MMM yyyy").
QString abbreviatedDateFormat(const QLocale& locale) {
  QString format = locale.dateFormat(QLocale::LongFormat);
  static const QRegularExpression weekdayLast(QStringLiteral("[,\\s]*dddd\\s*$"));
  static const QRegularExpression weekdayInside(QStringLiteral("dddd[,\\s]*"));
  format.remove(weekdayLast).remove(weekdayInside);
  format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
  return format;
}

// A time format without its seconds and fractions, with the separator before them: the C locale's
// short time is "HH:mm:ss", every other locale's hours and minutes ("h:mm AP", "H.mm").
QString withoutSeconds(const QString& format) {
  QString result;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && (c == QLatin1Char('s') || c == QLatin1Char('z'))) {
      while (!result.isEmpty() && !result.back().isLetterOrNumber() && !result.back().isSpace() &&
             result.back() != QLatin1Char('\'')) {
        result.chop(1);
      }
      continue;
    }
    result.append(c);
  }
  return result;
}

QString shortTimeFormat(const QLocale& locale) { return withoutSeconds(locale.timeFormat(QLocale::ShortFormat)); }

// Up to `decimals` fraction digits, trailing zeros dropped: "1.5", "2", "1.25".
QString trimmedNumber(const QLocale& locale, double value, int decimals) {
  QString text = locale.toString(value, 'f', decimals);
  const QString point = locale.decimalPoint();
  if (decimals > 0 && text.contains(point)) {
    while (text.endsWith(locale.zeroDigit())) text.chop(locale.zeroDigit().size());
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text;
}

}  // namespace

bool QLocaleFormats::isToday(double secondsSince1970) const {
  return localDateTime(secondsSince1970).date() == QDate::currentDate();
}

std::string QLocaleFormats::shortTime(double secondsSince1970) const {
  const QLocale locale;
  return locale.toString(localDateTime(secondsSince1970).time(), shortTimeFormat(locale)).toStdString();
}

std::string QLocaleFormats::shortDateAndTime(double secondsSince1970) const {
  const QLocale locale;
  return locale.toString(localDateTime(secondsSince1970), withoutSeconds(locale.dateTimeFormat(QLocale::ShortFormat)))
      .toStdString();
}

std::string QLocaleFormats::byteCount(std::int64_t bytes) const {
  return QLocale().formattedDataSize(bytes).toStdString();
}

std::string QLocaleFormats::fileByteCount(std::int64_t bytes) const {
  const QLocale locale;
  const double magnitude = std::abs(static_cast<double>(bytes));
  if (magnitude < 1000) {
    const QString unit = magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes");
    return (locale.toString(static_cast<qlonglong>(bytes)) + unit).toStdString();
  }
  // Whole kilobytes, one decimal for megabytes, two from gigabytes on.
  struct Unit {
    const char* name;
    int decimals;
  };
  constexpr Unit units[] = {{"kB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};
  double value = static_cast<double>(bytes) / 1000.0;
  std::size_t unit = 0;
  // Move up also when rounding would show 1000 of a unit.
  while (unit + 1 < std::size(units) &&
         std::abs(std::round(value * std::pow(10, units[unit].decimals)) / std::pow(10, units[unit].decimals)) >= 1000) {
    value /= 1000.0;
    ++unit;
  }
  return (trimmedNumber(locale, value, units[unit].decimals) + QLatin1Char(' ') + QLatin1String(units[unit].name))
      .toStdString();
}

std::string QLocaleFormats::abbreviatedDateAndShortTime(double secondsSince1970) const {
  const QLocale locale;
  const QDateTime local = localDateTime(secondsSince1970);
  return (locale.toString(local.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
          locale.toString(local.time(), shortTimeFormat(locale)))
      .toStdString();
}

std::string QLocaleFormats::shortDate(double secondsSince1970) const {
  return QLocale().toString(localDateTime(secondsSince1970).date(), QLocale::ShortFormat).toStdString();
}

std::int64_t QLocaleFormats::calendarDaysFrom(double nowSecondsSince1970, double momentSecondsSince1970) const {
  return localDateTime(nowSecondsSince1970).date().daysTo(localDateTime(momentSecondsSince1970).date());
}

}  // namespace platform
