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

std::string localShortTime(double seconds) {
  const auto local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000)).toLocalTime();
  return QLocale().toString(local.time(), QLocale::ShortFormat).toStdString();
}

std::string localShortDateAndTime(double seconds) {
  const auto local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000)).toLocalTime();
  return QLocale().toString(local, QLocale::ShortFormat).toStdString();
}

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

  EXPECT_EQ(formattedTime(now), localShortTime(now));
  EXPECT_EQ(formattedTime(now - twoDays), localShortDateAndTime(now - twoDays));
  EXPECT_EQ(formattedTime(now + twoDays), localShortDateAndTime(now + twoDays));
  EXPECT_NE(formattedTime(now - twoDays), localShortTime(now - twoDays));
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
  EXPECT_EQ(formats.shortDateAndTime(253402300799.0), localShortDateAndTime(253402300799.0));
  EXPECT_FALSE(formats.shortDateAndTime(std::nan("")).empty());
}

}  // namespace
