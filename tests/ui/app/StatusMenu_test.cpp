#include "TrayFixture.h"

#include "support/qt/QtWait.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

struct Row {
  const char* title;  // nullptr: a separator
  const char* key;    // shown beside the title; "" for none
  bool enabled;
};

const Row expectedRows[] = {
    {"Tessaro", "", false},
    {nullptr, "", false},
    {"Server: starting…", "", false},
    {nullptr, "", false},
    {"Call…", "Ctrl+C", true},
    {"Send SMS…", "Ctrl+S", true},
    {"File Drop…", "Ctrl+F", true},
    {"Notifications…", "Ctrl+Y", true},
    {"Remote Control…", "Ctrl+R", true},
    {"Send Clipboard", "Ctrl+V", true},
    {"Clipboard History…", "Ctrl+H", true},
    {"Settings…", "Ctrl+,", true},
    {"Info…", "Ctrl+I", true},
    {nullptr, "", false},
    {"Quit Tessaro", "Ctrl+Q", true},
};

QString titleOf(const QAction* action) { return action->text().section(QLatin1Char('\t'), 0, 0); }
QString keyOf(const QAction* action) { return action->text().section(QLatin1Char('\t'), 1); }

QAction* statusRow(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (action->data().toInt() == 1) return action;
  }
  return nullptr;
}

class StatusMenu : public TrayFixture {};

TEST_F(StatusMenu, HasTheFifteenRowsInOrderWithTheirKeysShownButNotRegistered) {
  buildStatusMenu();
  QMenu* menu = delegate->menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(delegate->statusItem()->contextMenu(), menu);
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expectedRows)));
  for (qsizetype i = 0; i < actions.size(); ++i) {
    const Row& row = expectedRows[i];
    const QAction* action = actions[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    if (row.title == nullptr) {
      EXPECT_TRUE(action->isSeparator());
      continue;
    }
    EXPECT_FALSE(action->isSeparator());
    EXPECT_EQ(titleOf(action), QString::fromUtf8(row.title));
    EXPECT_EQ(keyOf(action), QString::fromUtf8(row.key));
    EXPECT_EQ(action->isEnabled(), row.enabled);
    EXPECT_TRUE(action->shortcut().isEmpty());
  }
  // One character U+2026, never three full stops.
  EXPECT_FALSE(menu->actions()[4]->text().contains(QStringLiteral("...")));
  EXPECT_EQ(statusRow(*menu), actions[2]);

  menu->adjustSize();
  saveScreenshot(*menu, QStringLiteral("status-menu.png"));
}

TEST_F(StatusMenu, StatusItemHasOurIcon) {
  buildStatusMenu();
  const QIcon icon = delegate->statusItem()->icon();
  EXPECT_FALSE(icon.isNull());
  const QImage picture = icon.pixmap(22).toImage();
  ASSERT_FALSE(picture.isNull());
  // Drawn, not blank: both the light strokes and their dark outline are there.
  int light = 0;
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor colour = picture.pixelColor(x, y);
      if (colour.alpha() < 200) continue;
      light += colour.lightness() > 200;
      dark += colour.lightness() < 60;
    }
  }
  EXPECT_GT(light, 10);
  EXPECT_GT(dark, 10);
  picture.save(screenshotPath(QStringLiteral("status-icon.png")));
}

TEST_F(StatusMenu, StatusItemNamesTheInstalledThemeIcon) {
  // An icon theme folder holding the icon as `cmake --install` puts it into hicolor.
  QTemporaryDir icons;
  ASSERT_TRUE(icons.isValid());
  ASSERT_TRUE(QDir().mkpath(icons.filePath(QStringLiteral("hicolor/scalable/apps"))));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARO_ICON_SVG),
                          icons.filePath(QStringLiteral("hicolor/scalable/apps/tessaro.svg"))));
  const QStringList searchPaths = QIcon::themeSearchPaths();
  // Ahead of the system's folders, which hold hicolor's index.theme, as with an install under /usr/local.
  QIcon::setThemeSearchPaths(QStringList{icons.path()} + searchPaths);
  buildStatusMenu();
  const QIcon icon = delegate->statusItem()->icon();
  // Read while the theme is there: a theme icon looks itself up when drawn.
  EXPECT_EQ(icon.name(), QStringLiteral("tessaro"));
  EXPECT_FALSE(icon.pixmap(22).isNull());
  QIcon::setThemeSearchPaths(searchPaths);
  EXPECT_EQ(delegate->statusItem()->toolTip(), QStringLiteral("Tessaro"));
}

TEST_F(StatusMenu, EachWindowRowOpensTheOneWindowAtItsTab) {
  buildStatusMenu();
  const struct {
    int row;
    int tab;
  } rows[] = {{5, 4}, {6, 2}, {7, 5}, {8, 1}, {9, 7}, {11, 6}, {12, 0}, {13, 3}};
  QMainWindow* first = nullptr;
  for (const auto& [row, tab] : rows) {
    SCOPED_TRACE("row " + std::to_string(row));
    delegate->menu()->actions()[row - 1]->trigger();
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    if (first == nullptr) first = delegate->settingsWindow();
    EXPECT_EQ(delegate->settingsWindow(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(defaults.integer("selectedSettingsTab"), tab);
    EXPECT_EQ(settingsView()->shownTab(), tab);
    EXPECT_EQ(workspace.activationPolicy(), platform::Workspace::ActivationPolicy::regular);
  }
}

TEST_F(StatusMenu, EachRowsKeyActsWhileTheMenuIsOpenAndOnlyThen) {
  buildStatusMenu();
  QMenu* menu = delegate->menu();
  const auto open = [&] {
    menu->popup(QPoint(100, 100));
    return processEventsUntil([&] { return menu->isVisible(); });
  };
  const struct {
    Qt::Key key;
    int tab;
  } keys[] = {{Qt::Key_C, 4}, {Qt::Key_S, 2}, {Qt::Key_F, 5}, {Qt::Key_Y, 1},
              {Qt::Key_R, 7}, {Qt::Key_H, 6}, {Qt::Key_Comma, 0}, {Qt::Key_I, 3}};
  for (const auto& [key, tab] : keys) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    ASSERT_TRUE(open());
    QTest::keyClick(menu, key, Qt::ControlModifier);
    EXPECT_EQ(defaults.integer("selectedSettingsTab"), tab);
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    EXPECT_TRUE(delegate->settingsWindow()->isVisible());
    EXPECT_TRUE(processEventsUntil([&] { return !menu->isVisible(); }));
  }

  // Without Ctrl the letter is no row's key.
  ASSERT_TRUE(open());
  QTest::keyClick(menu, Qt::Key_S);
  EXPECT_EQ(defaults.integer("selectedSettingsTab"), 3);
  menu->hide();

  // With the menu closed the keys belong to the main window: Ctrl+S there opens no tab.
  QTest::keyClick(delegate->settingsWindow(), Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(delegate->settingsWindow(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(defaults.integer("selectedSettingsTab"), 3);
}

TEST_F(StatusMenu, StatusRowFollowsTheServersTextsFromItsThread) {
  buildStatusMenu();
  QAction* status = statusRow(*delegate->menu());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("Server: starting…"));
  for (const std::string text : {"listening on :18765", "invalid port", "stopped", "listening on :18766"}) {
    std::thread([&] { server->onStatusChange(text); }).join();
    const QString expected = QStringLiteral("Server: ") + QString::fromStdString(text);
    EXPECT_TRUE(processEventsUntil([&] { return status->text() == expected; })) << text;
  }
}

TEST_F(StatusMenu, StatusTextAfterTheDelegateIsGoneIsDropped) {
  buildStatusMenu();
  const auto callback = server->onStatusChange;
  delegate.reset();
  callback("stopped");
  bool ran = false;
  mainQueue.async([&] { ran = true; });
  EXPECT_TRUE(processEventsUntil([&] { return ran; }));
}

}  // namespace
