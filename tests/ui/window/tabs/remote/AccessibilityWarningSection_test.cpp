#include "RemoteTabFixture.h"

#include "support/qt/Screenshots.h"

namespace {

// The first shown child of the tab's stack, by its object name.
QString firstCard(RemoteTab* tab) {
  auto* content = tab->findChild<QWidget*>(QStringLiteral("remote.content"));
  auto* stack = qobject_cast<QVBoxLayout*>(content->layout());
  for (int index = 0; index < stack->count(); ++index) {
    QWidget* widget = stack->itemAt(index)->widget();
    if (widget != nullptr && widget->isVisibleTo(tab)) return widget->objectName();
  }
  return {};
}

TEST_F(RemoteTabWithPhone, TheWarningCardLeadsWhileUntrustedAndRefreshReadsTrustWithoutPrompting) {
  openWindow(false);
  AccessibilityWarningSection* card = tab()->accessibilityWarningSection();
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(firstCard(tab()), QStringLiteral("remote.accessibilityWarning"));
  // The card spans the stack's width; the other cards are as wide as their content.
  EXPECT_GT(card->width(), tab()->findChild<QWidget*>(QStringLiteral("remote.card.Keyboard Shortcuts"))->width());

  // Still untrusted: the card stays, and the buttons below still send.
  QTest::mouseClick(card->refreshButton(), Qt::LeftButton);
  EXPECT_TRUE(card->isVisible());
  EXPECT_FALSE(view->isAccessibilityEnabled());
  QTest::mouseClick(buttonNamed(QStringLiteral("Play / Pause")), Qt::LeftButton);
  EXPECT_EQ(next(), (Command{"media_command", "play_pause"}));

  fakes.accessibility.trusted = true;
  QTest::mouseClick(card->refreshButton(), Qt::LeftButton);
  EXPECT_TRUE(view->isAccessibilityEnabled());
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(firstCard(tab()), QStringLiteral("remote.card.Control Android Device"));

  // Lost again and found again by the window's own re-reads: the card follows the state.
  view->setAccessibilityEnabled(false);
  EXPECT_TRUE(card->isVisible());
  view->setAccessibilityEnabled(true);
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(fakes.accessibility.prompts.load(), 0);
}

TEST_F(RemoteTabWithPhone, OpenSystemSettingsOpensTheReadmesRemoteControlSectionWithoutPrompting) {
  openWindow(false);
  AccessibilityWarningSection* card = tab()->accessibilityWarningSection();
  QTest::mouseClick(card->openSettingsButton(), Qt::LeftButton);
  ASSERT_EQ(workspace.opened.size(), 1u);
  const QUrl opened(QString::fromStdString(workspace.opened.front()));
  EXPECT_TRUE(opened.isLocalFile());
  EXPECT_EQ(opened.fragment(), QStringLiteral("remote-control"));
  // The test runs from a build folder inside the source tree: the README there, which has that anchor.
  QFile readme(opened.toLocalFile());
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << workspace.opened.front();
  EXPECT_EQ(QDir(QString::fromLocal8Bit(std::getenv("TESSARO_SOURCE_DIR"))).canonicalPath() + "/README.md",
            opened.toLocalFile());
  EXPECT_TRUE(readme.readAll().contains("<a id=\"remote-control\"></a>\n## Remote control"));
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(fakes.accessibility.prompts.load(), 0);
}

TEST_F(RemoteTabWithPhone, AWindowBuiltWhileTrustedHasNoCard) {
  openWindow(true);
  EXPECT_FALSE(tab()->accessibilityWarningSection()->isVisible());
  EXPECT_EQ(firstCard(tab()), QStringLiteral("remote.card.Control Android Device"));
  EXPECT_EQ(fakes.accessibility.prompts.load(), 0);
}

TEST_F(RemoteTabWithPhone, InTheNarrowestWindowTheWarningWrapsInsteadOfBeingCut) {
  openWindow(false, {800, 500});
  auto* description = tab()->findChild<QLabel*>(QStringLiteral("remote.accessibilityWarning.description"));
  ASSERT_NE(description, nullptr);
  EXPECT_GE(description->height(), description->heightForWidth(description->width()));
  EXPECT_GT(description->height(), description->fontMetrics().height() * 3 / 2);
  EXPECT_LE(description->geometry().right(), tab()->accessibilityWarningSection()->width());
}

TEST_F(RemoteTabWithPhone, Screenshots) {
  for (const bool trusted : {false, true}) {
    openWindow(trusted);
    // Tall enough to show the whole tab without scrolling.
    view->resize(850, 1000);
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    const QString name = trusted ? QStringLiteral("remote-tab.png") : QStringLiteral("remote-tab-accessibility-warning.png");
    EXPECT_TRUE(view->grab().save(screenshotPath(name), "PNG")) << name.toStdString();
  }
  openWindow(false, {800, 500});
  EXPECT_TRUE(view->grab().save(screenshotPath(QStringLiteral("remote-tab-narrow.png")), "PNG"));
}

}  // namespace
