#include "platform/linux/QLocaleFormats.h"

#include "platform/Services.h"
#include "state/NotifPayload.h"

#include <QDateTime>
#include <QLocale>

#include <boost/json/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

double nowSeconds() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

class QLocaleFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::services().formats = &formats; }
  void TearDown() override { platform::services().formats = nullptr; }

  static std::string formattedTime(double time) {
    const auto payload = NotifPayload::decode(boost::json::object{{"time", time}}, 0);
    return payload ? payload->formattedTime() : "(no payload)";
  }

  platform::QLocaleFormats formats;
};

TEST_F(QLocaleFormatsTest, TodayShowsOnlyTheTimeAnyOtherDayTheDateToo) {
  const double now = nowSeconds();
  const double twoDays = 2 * 86'400;
  EXPECT_TRUE(formats.isToday(now));
  EXPECT_FALSE(formats.isToday(now - twoDays));
  EXPECT_FALSE(formats.isToday(now + twoDays));

  EXPECT_EQ(formattedTime(now), formats.shortTime(now));
  EXPECT_EQ(formattedTime(now - twoDays), formats.shortDateAndTime(now - twoDays));
  EXPECT_EQ(formattedTime(now + twoDays), formats.shortDateAndTime(now + twoDays));
  EXPECT_NE(formattedTime(now - twoDays), formats.shortTime(now - twoDays));
}

TEST_F(QLocaleFormatsTest, FarTimesAreClampedNotOverflowed) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::string epoch = formats.shortDateAndTime(0);
  for (const double far : {1e300, 1e20, inf}) {
    EXPECT_FALSE(formats.isToday(far));
    EXPECT_EQ(formattedTime(far), formats.shortDateAndTime(1e300)) << far;
    EXPECT_NE(formats.shortDateAndTime(far), epoch) << far;
    EXPECT_FALSE(formats.shortTime(far).empty());
  }
  for (const double far : {-1e300, -inf}) {
    EXPECT_FALSE(formats.isToday(far));
    EXPECT_EQ(formattedTime(far), formats.shortDateAndTime(-1e300)) << far;
    EXPECT_NE(formats.shortDateAndTime(far), epoch) << far;
  }
  EXPECT_NE(formats.shortDateAndTime(1e300), formats.shortDateAndTime(-1e300));
  // The latest instant that is not clamped still formats as itself.
  EXPECT_NE(formats.shortDateAndTime(253402300799.0), formats.shortDateAndTime(253402300798.0 - 86'400));
  EXPECT_FALSE(formats.shortDateAndTime(std::nan("")).empty());
}

// Short times are hours and minutes in every locale, the C locale included, alone and after a date.
TEST_F(QLocaleFormatsTest, ShortTimesShowHoursAndMinutesWithoutSeconds) {
  struct Case {
    const char* locale;
    const char* time;
    const char* dateAndTime;
    const char* abbreviated;
  };
  const Case cases[] = {
      {"C", "06:06", "2 Jan 2026 06:06", "2 Jan 2026, 06:06"},
      {"en_US", "6:06 AM", "1/2/26 6:06 AM", "Jan 2, 2026, 6:06 AM"},
      {"de_DE", "06:06", "02.01.26 06:06", "2. Jan. 2026, 06:06"},
      {"fi_FI", "6.06", "2.1.2026 6.06", "2. tammik. 2026, 6.06"},
      {"ja_JP", "6:06", "2026/01/02 6:06", "2026年1月2日, 6:06"},
  };
  const double moment = static_cast<double>(QDateTime(QDate(2026, 1, 2), QTime(6, 6, 1)).toSecsSinceEpoch());
  const QLocale before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(formats.shortTime(moment), c.time);
    EXPECT_EQ(formats.shortDateAndTime(moment), c.dateAndTime);
    EXPECT_EQ(formats.abbreviatedDateAndShortTime(moment), c.abbreviated);
  }
  QLocale::setDefault(before);
}

}  // namespace
