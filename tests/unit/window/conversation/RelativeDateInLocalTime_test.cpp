#include "platform/linux/QLocaleFormats.h"
#include "support/FakePlatform.h"
#include "window/conversation/DateTexts.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// The recent-calls and conversation rows' date in a zone with summer time, so that yesterday may have
// 23 or 25 hours, with the real locale formats and a clock the test sets.
class RelativeDate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }

  static double at(int year, int month, int day, int hour, int minute) {
    return static_cast<double>(QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch());
  }
  static std::string shortDate(QDate date) { return QLocale().toString(date, QLocale::ShortFormat).toStdString(); }
  std::string shortTime(int hour, int minute) const { return formats.shortTime(at(2026, 6, 10, hour, minute) / 1000); }
  void setNow(const QDateTime& now) { clock.set(static_cast<double>(now.toSecsSinceEpoch())); }
  std::string relativeDateText(double milliseconds) const {
    return formatRelativeDate(milliseconds, formats, clock);
  }

  platform::QLocaleFormats formats;
  FakeClock clock;
};

TEST_F(RelativeDate, TodayIsATimeYesterdayIsAWordAndEverythingElseADate) {
  const struct {
    const char* name;
    QDateTime now;
    double moment;
    std::string text;
  } cases[] = {
      {"early today", QDateTime(QDate(2026, 6, 10), QTime(12, 0)), at(2026, 6, 10, 0, 30), shortTime(0, 30)},
      {"late yesterday, within the hour", QDateTime(QDate(2026, 6, 10), QTime(0, 20)), at(2026, 6, 9, 23, 50), "Yesterday"},
      {"early yesterday", QDateTime(QDate(2026, 6, 10), QTime(23, 0)), at(2026, 6, 9, 0, 10), "Yesterday"},
      {"the day before", QDateTime(QDate(2026, 6, 10), QTime(12, 0)), at(2026, 6, 8, 23, 59), shortDate(QDate(2026, 6, 8))},
      {"tomorrow", QDateTime(QDate(2026, 6, 10), QTime(12, 0)), at(2026, 6, 11, 0, 5), shortDate(QDate(2026, 6, 11))},
      {"yesterday had 25 hours", QDateTime(QDate(2026, 10, 26), QTime(12, 0)), at(2026, 10, 25, 0, 30), "Yesterday"},
      {"yesterday had 23 hours", QDateTime(QDate(2026, 3, 30), QTime(12, 0)), at(2026, 3, 29, 23, 30), "Yesterday"},
      {"the day before a 25-hour day", QDateTime(QDate(2026, 10, 26), QTime(12, 0)), at(2026, 10, 24, 23, 30),
       shortDate(QDate(2026, 10, 24))},
  };
  for (const auto& entry : cases) {
    setNow(entry.now);
    EXPECT_EQ(relativeDateText(entry.moment), entry.text) << entry.name;
  }
}

TEST_F(RelativeDate, AnyNumberAPhoneSendsGivesADate) {
  setNow(QDateTime(QDate(2026, 6, 10), QTime(12, 0)));
  EXPECT_EQ(relativeDateText(0), shortDate(QDate(1970, 1, 1)));
  EXPECT_EQ(relativeDateText(std::nan("")), shortDate(QDate(1970, 1, 1)));
  EXPECT_EQ(relativeDateText(1e300), shortDate(QDate(10000, 1, 1)));
  EXPECT_EQ(relativeDateText(std::numeric_limits<double>::infinity()), shortDate(QDate(10000, 1, 1)));
  EXPECT_FALSE(relativeDateText(-1e300).empty());
}

}  // namespace
