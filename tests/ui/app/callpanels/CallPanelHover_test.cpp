#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/CallPanel.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/SymbolCircle.h"
#include "support/FakeServices.h"
#include "support/qt/QtWait.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// A panel as the host shows it, beside a window of ours that has the focus, as when the user works in
// the main window while the phone rings.
class CallPanelHover : public ::testing::Test {
 protected:
  void SetUp() override {
    other.move(40, 300);
    other.resize(300, 60);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return other.isActiveWindow(); }));
  }

  CallPanel* show(QWidget* content) {
    panel = std::make_unique<CallPanel>(CallPanel::Deactivation::Stays);
    panel->setContent(content);
    panel->move(500, 100);
    panel->orderFront();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    return panel.get();
  }

  // The tooltip shown once the pointer rests on `widget`, or an empty text when none shows.
  static QString toolTipOnHover(QWidget* widget) {
    QToolTip::hideText();
    QCursor::setPos(widget->mapToGlobal(QPoint(2, 2)));  // enter, then a move inside
    processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    processEventsUntil([] { return QToolTip::isVisible(); }, std::chrono::seconds(3));
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }

  FakeServices services;
  QLineEdit other;
  std::unique_ptr<CallPanel> panel;
};

TEST_F(CallPanelHover, TheBannersButtonsShowTheirHelpWhileThePanelIsInactive) {
  auto* banner = new IncomingCallBanner(IncomingCallInfo("555 0101", std::string("Alice")), [] {}, [] {});
  show(banner);
  EXPECT_FALSE(panel->isActiveWindow());
  EXPECT_EQ(toolTipOnHover(banner->declineButton()), QStringLiteral("Decline"));
  EXPECT_EQ(toolTipOnHover(banner->acceptButton()), QStringLiteral("Accept"));
  EXPECT_TRUE(other.isActiveWindow()) << "hovering leaves the focus where it was";
  QCursor::setPos(other.mapToGlobal(other.rect().center()));
}

TEST_F(CallPanelHover, ThePanelsHaveAThinOutlineInThePalettesMidColour) {
  for (QWidget* content : std::initializer_list<QWidget*>{
           new IncomingCallBanner(IncomingCallInfo("555", std::nullopt), [] {}, [] {}),
           new ActiveCallBanner("Bob", "555")}) {
    show(content);
    const QImage picture = panel->grab().toImage();
    const QColor mid = panel->palette().color(QPalette::Mid);
    for (const QPoint edge : {QPoint(175, 0), QPoint(175, 79), QPoint(0, 40), QPoint(349, 40)}) {
      EXPECT_EQ(picture.pixelColor(edge).rgb(), mid.rgb()) << edge.x() << "," << edge.y();
    }
    // One pixel wide: inside it the background shows.
    EXPECT_EQ(picture.pixelColor(175, 2).rgb(), panel->palette().color(QPalette::Window).rgb());
  }
}

}  // namespace
