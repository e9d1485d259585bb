#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/BannerFrame.h"
#include "app/callpanels/ElidedLabel.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/SymbolCircle.h"
#include "support/qt/Screenshots.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

void saveScreenshot(QWidget& widget, const QString& name) {
  EXPECT_TRUE(widget.grab().save(screenshotPath(name), "PNG"));
}

// Every text line of the banner lies inside the strip, one line high, left of the buttons.
void expectLinesInside(const BannerFrame& banner, const QWidget& firstButton) {
  for (const ElidedLabel* line : banner.findChildren<ElidedLabel*>()) {
    if (line->isHidden()) continue;
    const QRect at = line->geometry();
    EXPECT_TRUE(QRect(0, 0, 350, 80).contains(at)) << line->text().toStdString();
    EXPECT_EQ(at.height(), line->fontMetrics().height()) << line->text().toStdString();
    EXPECT_LT(at.right(), firstButton.geometry().left()) << line->text().toStdString();
  }
}

TEST(BannerFrame, TheIncomingCallBannersLinesStayOnOneLineCutAtTheEnd) {
  const std::string longName(120, 'W');
  const std::string longNumber = "+49 151 " + std::string(60, '7') + " 0101 0101 0101";
  struct Case {
    std::string name, number;
    bool titleCut, detailCut;
  };
  for (const Case& c : {Case{longName, "555 0101", true, false}, Case{"Alice", longNumber, false, true},
                        Case{longName, longNumber, true, true}}) {
    IncomingCallBanner banner(IncomingCallInfo(c.number, c.name), [] {}, [] {});
    banner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
    EXPECT_EQ(banner.size(), QSize(350, 80));
    EXPECT_EQ(banner.title(), QString::fromStdString(c.name));
    EXPECT_EQ(banner.detail(), QString::fromStdString(c.number));
    EXPECT_EQ(banner.shownTitle().endsWith(QStringLiteral("…")), c.titleCut);
    EXPECT_EQ(banner.shownDetail().endsWith(QStringLiteral("…")), c.detailCut);
    EXPECT_EQ(banner.shownStatus(), QStringLiteral("Incoming Call"));
    expectLinesInside(banner, *banner.declineButton());
    // The buttons keep their place inside the strip.
    EXPECT_LE(banner.acceptButton()->geometry().right(), 350 - 16);
    if (c.titleCut && c.detailCut) saveScreenshot(banner, QStringLiteral("incoming-call-panel-long-caller.png"));
  }
}

TEST(BannerFrame, TheActiveCallBarsLinesStayOnOneLineCutAtTheEnd) {
  const std::string longNumber = "+44 20 " + std::string(70, '8');
  ActiveCallBanner bar(std::string(90, 'M'), longNumber);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  EXPECT_TRUE(bar.shownTitle().endsWith(QStringLiteral("…")));
  EXPECT_TRUE(bar.shownDetail().endsWith(QStringLiteral("…")));
  EXPECT_EQ(bar.shownStatus(), QStringLiteral("00:00"));
  expectLinesInside(bar, *bar.muteButton());
  EXPECT_LE(bar.hangupButton()->geometry().right(), 350 - 16);
}

}  // namespace
