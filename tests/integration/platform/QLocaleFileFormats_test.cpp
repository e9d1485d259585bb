#include "platform/linux/QLocaleFormats.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Each case in a locale of its own, the process default restored after.
class QLocaleFileFormats : public ::testing::Test {
 protected:
  void TearDown() override { QLocale::setDefault(saved_); }
  static void use(QLocale::Language language, QLocale::Territory territory) {
    QLocale::setDefault(QLocale(language, territory));
  }

  platform::QLocaleFormats formats;

 private:
  QLocale saved_;
};

TEST_F(QLocaleFileFormats, FileSizesAreDecimalWithFewerDecimalsForSmallerUnits) {
  use(QLocale::English, QLocale::UnitedStates);
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {999, "999 bytes"},
      {1000, "1 kB"},
      {1024, "1 kB"},
      {1500, "2 kB"},
      {999'499, "999 kB"},
      {999'500, "1 MB"},  // rounding to 1000 kB moves up a unit
      {1'500'000, "1.5 MB"},
      {1'048'576, "1 MB"},
      {2'000'000, "2 MB"},
      {1'234'567'890, "1.23 GB"},
      {5'000'000'000'000, "5 TB"},
      {-2500, "-3 kB"},
      {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
      {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(formats.fileByteCount(c.bytes), c.text) << c.bytes;
}

TEST_F(QLocaleFileFormats, FileSizesUseTheLocalesDecimalSign) {
  use(QLocale::German, QLocale::Germany);
  EXPECT_EQ(formats.fileByteCount(1'500'000), "1,5 MB");
  EXPECT_EQ(formats.fileByteCount(1'234'567'890), "1,23 GB");
}

TEST_F(QLocaleFileFormats, AbbreviatedDateHasTheShortMonthNoWeekdayAndTheShortTime) {
  const QDateTime moment(QDate(2026, 12, 19), QTime(15, 13), Qt::LocalTime);
  const double seconds = static_cast<double>(moment.toSecsSinceEpoch());
  struct Case {
    QLocale::Language language;
    QLocale::Territory territory;
    std::string date;
  };
  const Case cases[] = {
      {QLocale::English, QLocale::UnitedStates, "Dec 19, 2026"},
      {QLocale::German, QLocale::Germany, "19. Dez. 2026"},
      {QLocale::French, QLocale::France, "19 déc. 2026"},
  };
  for (const auto& c : cases) {
    use(c.language, c.territory);
    const std::string time = QLocale().toString(moment.time(), QLocale::ShortFormat).toStdString();
    EXPECT_EQ(formats.abbreviatedDateAndShortTime(seconds), c.date + ", " + time);
  }
}

TEST_F(QLocaleFileFormats, AbbreviatedDateOfFarTimesIsClamped) {
  use(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(formats.abbreviatedDateAndShortTime(std::numeric_limits<double>::infinity()),
            formats.abbreviatedDateAndShortTime(1e300));
  EXPECT_FALSE(formats.abbreviatedDateAndShortTime(std::nan("")).empty());
}

}  // namespace
