#include "window/tabs/calls/RelativeDate.h"

#include "platform/Formats.h"
#include "platform/Services.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// "Today" in the local time zone at a moment the test sets; times marked so the rule's choice shows.
class LocalFormats final : public platform::Formats {
 public:
  bool isToday(double seconds) const override { return local(seconds).date() == now.date(); }
  std::string shortTime(double seconds) const override {
    return "time " + local(seconds).toString(QStringLiteral("HH:mm")).toStdString();
  }
  std::string shortDateAndTime(double) const override { return "unused"; }
  std::string byteCount(std::int64_t) const override { return "unused"; }
  std::string fileByteCount(std::int64_t) const override { return "unused"; }
  std::string abbreviatedDateAndShortTime(double) const override { return "unused"; }

  static QDateTime local(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000)).toLocalTime();
  }
  QDateTime now;
};

class RelativeDate : public ::testing::Test {
 protected:
  // A zone with summer time, so that yesterday may have 23 or 25 hours.
  static void SetUpTestSuite() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  void SetUp() override { platform::services().formats = &formats; }
  void TearDown() override { platform::services() = platform::Services{}; }

  static double at(int year, int month, int day, int hour, int minute) {
    return static_cast<double>(QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch());
  }
  static std::string shortDate(QDate date) { return QLocale().toString(date, QLocale::ShortFormat).toStdString(); }

  LocalFormats formats;
};

TEST_F(RelativeDate, TodayIsATimeYesterdayIsAWordAndEverythingElseADate) {
  const struct {
    const char* name;
    QDateTime now;
    double moment;
    std::string text;
  } cases[] = {
      {"early today", QDateTime(QDate(2026, 6, 10), QTime(12, 0)), at(2026, 6, 10, 0, 30), "time 00:30"},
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
    formats.now = entry.now;
    EXPECT_EQ(relativeDateText(entry.moment), entry.text) << entry.name;
  }
}

TEST_F(RelativeDate, AnyNumberAPhoneSendsGivesADate) {
  formats.now = QDateTime(QDate(2026, 6, 10), QTime(12, 0));
  EXPECT_EQ(relativeDateText(0), shortDate(QDate(1970, 1, 1)));
  EXPECT_EQ(relativeDateText(std::nan("")), shortDate(QDate(1970, 1, 1)));
  EXPECT_EQ(relativeDateText(1e300), shortDate(QDate(10000, 1, 1)));
  EXPECT_EQ(relativeDateText(std::numeric_limits<double>::infinity()), shortDate(QDate(10000, 1, 1)));
  EXPECT_FALSE(relativeDateText(-1e300).empty());
}

}  // namespace
