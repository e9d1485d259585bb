#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/SymbolCircle.h"
#include "platform/InProcessNotifications.h"
#include "support/WebSocketServerProbe.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct CallerCase {
  const char* label;
  std::string name;
  std::string number;
  QString title;
  std::optional<QString> detail;
};

class ActiveCallBannerCallerText : public ::testing::TestWithParam<CallerCase> {};

TEST_P(ActiveCallBannerCallerText, ShowsNameOrNumberWithoutFiltering) {
  const CallerCase& c = GetParam();
  ActiveCallBanner banner(c.name, c.number);
  EXPECT_EQ(banner.title(), c.title);
  EXPECT_EQ(banner.detail(), c.detail);
  EXPECT_EQ(banner.status(), QStringLiteral("00:00"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveCallBannerCallerText,
    ::testing::Values(CallerCase{"noName", "", "555", "555", std::nullopt},
                      CallerCase{"nameIsNumber", "Alice", "Alice", "Alice", std::nullopt},
                      CallerCase{"unknownKept", "Unknown", "555", "Unknown", QStringLiteral("555")},
                      CallerCase{"blankName", " ", "555", " ", QStringLiteral("555")},
                      CallerCase{"untrimmed", " Bob ", "0170", " Bob ", QStringLiteral("0170")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ActiveCallBanner, FormatDurationPadsMinutesAndSecondsAndNeverFoldsHours) {
  const std::pair<std::int64_t, const char*> cases[] = {{0, "00:00"},  {59, "00:59"},   {60, "01:00"},
                                                        {61, "01:01"}, {3600, "60:00"}, {6005, "100:05"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(ActiveCallBanner::formatDuration(seconds), QString::fromLatin1(text)) << seconds;
  }
}

TEST(ActiveCallBanner, TakesEveryNonNegativeIntegerDurationAndIgnoresTheRest) {
  auto& center = platform::InProcessNotifications::defaultCenter();
  ActiveCallBanner banner("Alice", "555");

  center.post("CallDurationUpdated", std::int64_t{45});
  EXPECT_EQ(banner.status(), QStringLiteral("00:45"));
  center.post("CallDurationUpdated", std::int64_t{30});
  EXPECT_EQ(banner.status(), QStringLiteral("00:30"));
  EXPECT_EQ(banner.duration(), 30);

  const std::any ignored[] = {std::any(std::int64_t{-1}), std::any(std::string("75")), std::any(),
                              std::any(2.5)};
  for (const std::any& object : ignored) center.post("CallDurationUpdated", object);
  EXPECT_EQ(banner.status(), QStringLiteral("00:30"));

  center.post("CallDurationUpdated", 61);  // a plain int is an integer too
  EXPECT_EQ(banner.status(), QStringLiteral("01:01"));
}

TEST(ActiveCallBanner, DurationsPostedAfterTheBarIsGoneReachNothing) {
  auto& center = platform::InProcessNotifications::defaultCenter();
  { ActiveCallBanner banner("Alice", "555"); }
  center.post("CallDurationUpdated", std::int64_t{12});  // must not touch the destroyed banner
  ActiveCallBanner fresh("Bob", "777");
  EXPECT_EQ(fresh.status(), QStringLiteral("00:00"));
  EXPECT_FALSE(fresh.isMuted());
}

// What a screen reader announces for a widget.
QString accessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

TEST(ActiveCallBanner, MuteFlipsItsSymbolAndCircleAtEachPressAndHangUpLeavesTheBarAsItWas) {
  std::vector<std::string> sent;
  WebSocketServerProbe::observeCommands(WebSocketServer::shared(),
                                        [&](const std::string& text) { sent.push_back(text); });
  ActiveCallBanner banner("Alice", "555");
  banner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
  SymbolCircle* mute = banner.muteButton();
  EXPECT_EQ(mute->symbol(), QStringLiteral("mic.fill"));
  EXPECT_NEAR(mute->circleColour().alphaF(), 0.3, 0.01);
  EXPECT_EQ(accessibleName(mute), QStringLiteral("Mute"));
  EXPECT_EQ(accessibleName(banner.hangupButton()), QStringLiteral("Hang Up"));

  QTest::mouseClick(mute, Qt::LeftButton);
  EXPECT_TRUE(banner.isMuted());
  EXPECT_EQ(accessibleName(mute), QStringLiteral("Unmute"));
  EXPECT_EQ(mute->symbol(), QStringLiteral("mic.slash.fill"));
  EXPECT_EQ(mute->circleColour(), QColor(0, 122, 255));
  EXPECT_EQ(mute->symbolColour(), QColor(Qt::white));

  QTest::mouseClick(mute, Qt::LeftButton);
  EXPECT_FALSE(banner.isMuted());
  EXPECT_EQ(mute->symbol(), QStringLiteral("mic.fill"));
  EXPECT_EQ(sent, (std::vector<std::string>{R"({"action":"toggle_mute","enabled":true})",
                                            R"({"action":"toggle_mute","enabled":false})"}));
  sent.clear();

  QTest::mouseClick(mute, Qt::LeftButton);
  platform::InProcessNotifications::defaultCenter().post("CallDurationUpdated", std::int64_t{90});
  QTest::mouseClick(banner.hangupButton(), Qt::LeftButton);
  EXPECT_TRUE(banner.isVisible());
  EXPECT_TRUE(banner.isMuted());
  EXPECT_EQ(banner.status(), QStringLiteral("01:30"));
  EXPECT_EQ(banner.hangupButton()->symbol(), QStringLiteral("phone.down.fill"));
  EXPECT_EQ(banner.hangupButton()->circleColour(), QColor(255, 59, 48));
  EXPECT_EQ(banner.badge()->circleColour().rgb(), QColor(0, 122, 255).rgb());
  EXPECT_EQ(sent, (std::vector<std::string>{R"({"action":"toggle_mute","enabled":true})",
                                            R"({"action":"hangup_call"})"}));
  WebSocketServerProbe::observeCommands(WebSocketServer::shared(), nullptr);
}

}  // namespace
