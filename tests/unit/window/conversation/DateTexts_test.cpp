#include "platform/linux/QLocaleFormats.h"
#include "support/FakePlatform.h"
#include "window/conversation/DateTexts.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

// 2026-12-19 00:10 UTC.
constexpr double midnightPlusTen = 1'797'639'000;

TEST(DateTexts, RelativeDatesAroundMidnight) {
  FakeClock clock;
  clock.set(midnightPlusTen);
  const FakeFormats formats(clock);
  struct Case {
    double seconds;
    std::string text;
  };
  const std::vector<Case> cases{
      {midnightPlusTen - 10 * 60, "00:00"},                 // midnight today
      {midnightPlusTen - 10 * 60 - 1, "Yesterday"},         // a second before midnight
      {midnightPlusTen - 20 * 60, "Yesterday"},              // 23:50 yesterday, less than an hour old
      {midnightPlusTen - 10 * 60 - 86'401, "17/12/2026"},   // the day before yesterday
      {midnightPlusTen + 24 * 3600, "20/12/2026"},          // tomorrow: a date
      {0, "1/1/1970"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatRelativeDate(c.seconds * 1000, formats, clock), c.text) << c.seconds;
  EXPECT_EQ(formatDate((midnightPlusTen + 5 * 3600) * 1000, formats), "05:10");

  // The clock is read at each call: a day later, the same time reads "Yesterday".
  const double tonight = (midnightPlusTen + 23 * 3600) * 1000;
  EXPECT_EQ(formatRelativeDate(tonight, formats, clock), "23:10");
  clock.advance(24 * 3600);
  EXPECT_EQ(formatRelativeDate(tonight, formats, clock), "Yesterday");
}

// The Linux formats count days in the user's time zone and clamp times no calendar holds.
TEST(QLocaleFormats, DaysInTheLocalTimeZone) {
  const char* previous = std::getenv("TZ");
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("TZ", "Asia/Tokyo", 1);
  ::tzset();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const platform::QLocaleFormats formats;
  // 00:10 in Tokyo is 15:10 UTC of the day before.
  const double now = midnightPlusTen - 9 * 3600;
  EXPECT_EQ(formats.calendarDaysFrom(now, now - 20 * 60), -1);
  EXPECT_EQ(formats.calendarDaysFrom(now, now - 10 * 60), 0);
  EXPECT_EQ(formats.calendarDaysFrom(now, now + 24 * 3600), 1);
  EXPECT_EQ(formats.shortTime(now), "12:10 AM");
  EXPECT_EQ(formats.shortDate(now), "12/19/26");
  for (const double far : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e300}) {
    EXPECT_FALSE(formats.shortDate(far).empty()) << far;
    EXPECT_NE(formats.calendarDaysFrom(now, far), 0) << far;
  }
  if (previous != nullptr) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
