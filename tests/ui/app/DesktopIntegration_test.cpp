#include "TrayFixture.h"
#include "X11Probe.h"

#include "support/TemporaryHome.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QSvgRenderer>

#include <string>

namespace {

class DesktopIntegration : public TrayFixture {};

// `cmake --install` of this build into a folder of its own.
QString installedPrefix() {
  const QString build = qEnvironmentVariable("TESSARO_BUILD_DIR");
  const QString prefix = QString::fromStdString((TemporaryHome::current() / "prefix").string());
  QProcess install;
  install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix});
  if (!install.waitForFinished(120000) || install.exitCode() != 0) {
    ADD_FAILURE() << install.readAllStandardError().toStdString() << install.readAllStandardOutput().toStdString();
  }
  return prefix;
}

TEST_F(DesktopIntegration, InstallPutsTheDesktopEntryAndTheIconInTheHicolorTheme) {
  const QString prefix = installedPrefix();
  EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/bin/tessaro")));

  QSettings entry(prefix + QStringLiteral("/share/applications/tessaro.desktop"), QSettings::IniFormat);
  ASSERT_EQ(entry.status(), QSettings::NoError);
  entry.beginGroup(QStringLiteral("Desktop Entry"));
  EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
  EXPECT_EQ(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("Tessaro"));
  EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("tessaro"));
  EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("tessaro"));

  const QString icons = prefix + QStringLiteral("/share/icons/hicolor");
  EXPECT_TRUE(QSvgRenderer(icons + QStringLiteral("/scalable/apps/tessaro.svg")).isValid());
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage png(icons + QStringLiteral("/%1x%1/apps/tessaro.png").arg(size));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(size, size));
    // Drawn, with the corners of the rounded tile left transparent.
    EXPECT_EQ(png.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(png.pixelColor(size / 2, size / 8).alpha(), 255);
  }

  // The name that the entries give (Icon=tessaro, the autostart entry's too) resolves in that theme,
  // whose folders the system's hicolor index names.
  if (!QFile::exists(QStringLiteral("/usr/share/icons/hicolor/index.theme"))) GTEST_SKIP() << "no hicolor theme";
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString theme = QIcon::themeName();
  QIcon::setThemeSearchPaths({prefix + QStringLiteral("/share/icons"), QStringLiteral("/usr/share/icons")});
  QIcon::setThemeName(QStringLiteral("hicolor"));
  const QIcon resolved = QIcon::fromTheme(QStringLiteral("tessaro"));
  EXPECT_FALSE(resolved.isNull());
  EXPECT_FALSE(resolved.pixmap(48).isNull());
  QIcon::setThemeSearchPaths(searchPaths);
  QIcon::setThemeName(theme);
}

TEST_F(DesktopIntegration, TheWindowsCarryTheIcon) {
  defaults.setInteger("port", LoopbackServer::freePort());
  delegate->applicationDidFinishLaunching();  // with no tray host here, the main window opens
  QMainWindow* window = delegate->settingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }));
  EXPECT_FALSE(window->windowIcon().isNull());

  // What window lists and task switchers read: _NET_WM_ICON on the real window.
  xcb_connection_t* x = x11probe::connection();
  const char name[] = "_NET_WM_ICON";
  auto atom = x11probe::own(xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof name - 1, name), nullptr));
  ASSERT_TRUE(atom && atom->atom != XCB_ATOM_NONE);
  auto icon = x11probe::own(xcb_get_property_reply(
      x, xcb_get_property(x, 0, x11probe::windowOf(window), atom->atom, XCB_ATOM_CARDINAL, 0, 2), nullptr));
  ASSERT_TRUE(icon);
  ASSERT_EQ(xcb_get_property_value_length(icon.get()), 8);
  const auto* dimensions = static_cast<const std::uint32_t*>(xcb_get_property_value(icon.get()));
  EXPECT_GE(dimensions[0], 16u);
  EXPECT_EQ(dimensions[0], dimensions[1]);
}

}  // namespace
