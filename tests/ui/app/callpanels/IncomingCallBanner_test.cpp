#include "app/callpanels/IncomingCallBanner.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QIcon>
#include <QTest>
#include <optional>
#include <string>

#include "app/callpanels/SymbolCircle.h"

namespace {

struct CallerCase {
  const char* label;
  std::optional<std::string> name;
  std::string number;
  QString title;
  std::optional<QString> detail;
};

class IncomingCallBannerCallerText : public ::testing::TestWithParam<CallerCase> {};

TEST_P(IncomingCallBannerCallerText, ShowsTheCallerByTheTrimmingAndUnknownRules) {
  const CallerCase& c = GetParam();
  IncomingCallBanner banner(
      IncomingCallInfo(c.number, c.name), [] {}, [] {});
  EXPECT_EQ(banner.title(), c.title);
  EXPECT_EQ(banner.detail(), c.detail);
  EXPECT_EQ(banner.status(), QStringLiteral("Incoming Call"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncomingCallBannerCallerText,
    ::testing::Values(CallerCase{"trimmed", "  Alice\n", " 555 123 ", "Alice", QStringLiteral("555 123")},
                      CallerCase{"noName", std::nullopt, "+49 151", "+49 151", std::nullopt},
                      CallerCase{"upperUnknown", "UNKNOWN", "0123", "0123", std::nullopt},
                      CallerCase{"mixedUnknown", "Unknown", "0123", "0123", std::nullopt},
                      CallerCase{"unknownNumber", "Bob", "unknown", "Bob", std::nullopt},
                      CallerCase{"nothingEmpty", "Unknown", "", "Unknown Caller", std::nullopt},
                      CallerCase{"nothingBlanks", "Unknown", "   ", "Unknown Caller", std::nullopt},
                      CallerCase{"nothingUnknown", "Unknown", "uNkNoWn", "Unknown Caller", std::nullopt},
                      CallerCase{"equalAfterTrim", "555", " 555", "555", std::nullopt},
                      CallerCase{"unknownCaller", "unknown caller", "555", "unknown caller",
                                 QStringLiteral("555")},
                      CallerCase{"emptyName", "", "777", "777", std::nullopt},
                      // U+2003 EM SPACE and U+2028 LINE SEPARATOR count as white space too.
                      CallerCase{"unicodeSpace", "\u2003Zoë\u2028", "\t12\n", "Zoë", QStringLiteral("12")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(IncomingCallBanner, EachButtonRunsOnlyItsOwnCallbackOnceAndTheBannerStays) {
  int answers = 0;
  int hangups = 0;
  IncomingCallBanner banner(
      IncomingCallInfo("555", std::string("Alice")), [&] { ++answers; }, [&] { ++hangups; });
  banner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));

  QTest::mouseClick(banner.declineButton(), Qt::LeftButton);
  EXPECT_EQ(hangups, 1);
  EXPECT_EQ(answers, 0);
  QTest::mouseClick(banner.acceptButton(), Qt::LeftButton);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(hangups, 1);
  EXPECT_TRUE(banner.isVisible());
}

TEST(IncomingCallBanner, ButtonsCarryTheirColoursSymbolsAndHelpTexts) {
  IncomingCallBanner banner(
      IncomingCallInfo("555", std::nullopt), [] {}, [] {});
  EXPECT_EQ(banner.declineButton()->toolTip(), QStringLiteral("Decline"));
  EXPECT_EQ(banner.acceptButton()->toolTip(), QStringLiteral("Accept"));
  for (SymbolCircle* button : {banner.declineButton(), banner.acceptButton()}) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), button->toolTip());
  }
  EXPECT_EQ(banner.declineButton()->symbol(), QStringLiteral("phone.down.fill"));
  EXPECT_EQ(banner.acceptButton()->symbol(), QStringLiteral("phone.fill"));
  EXPECT_EQ(banner.declineButton()->circleColour(), QColor(255, 59, 48));
  EXPECT_EQ(banner.acceptButton()->circleColour(), QColor(52, 199, 89));
  EXPECT_EQ(banner.declineButton()->size(), QSize(32, 32));
  EXPECT_EQ(banner.badge()->size(), QSize(45, 45));
  EXPECT_NEAR(banner.badge()->circleColour().alphaF(), 0.2, 0.01);
  // The Decline button is left of Accept.
  banner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
  EXPECT_LT(banner.declineButton()->x(), banner.acceptButton()->x());
}

}  // namespace
