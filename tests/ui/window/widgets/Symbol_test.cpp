#include "window/widgets/Symbol.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>

#include <string>

namespace {

QStringList ownSymbols() {
  Symbol::icon(QStringLiteral("phone.fill"));  // registers the resources
  QStringList names;
  for (const QString& file : QDir(QStringLiteral(":/symbols")).entryList({QStringLiteral("*.svg")})) {
    names << file.chopped(4);
  }
  return names;
}

TEST(Symbol, EverySymbolDrawsAsASilhouetteFromOurOwnDrawingOrTheTheme) {
  const QStringList symbols = ownSymbols();
  ASSERT_FALSE(symbols.isEmpty());
  const QString before = QIcon::themeName();
  // A theme that does not exist leaves only our own drawings.
  for (const QString& theme : {QStringLiteral("no-such-theme"), QStringLiteral("Adwaita")}) {
    QIcon::setThemeName(theme);
    for (const QString& name : symbols) {
      const std::string label = theme.toStdString() + " " + name.toStdString();
      const QImage image = Symbol::tinted(name, Qt::red, 16, 1.0).toImage();
      ASSERT_FALSE(image.isNull()) << label;
      int painted = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          if (pixel.alpha() > 128) {
            ++painted;
            EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb()) << label;
          }
        }
      }
      EXPECT_GT(painted, 8) << label;
      EXPECT_LT(painted, 16 * 16 * 7 / 8) << label;  // a symbol, not a filled square
    }
  }
  QIcon::setThemeName(before);
}

// Each drawing is kept for reuse: asking again with another colour, size or pixel ratio still gets that.
TEST(Symbol, ARepeatedRequestGetsTheColourSizeAndPixelRatioItAsksFor) {
  struct Case {
    QColor colour;
    int size;
    qreal ratio;
  };
  const Case cases[] = {{Qt::red, 16, 1.0}, {Qt::blue, 16, 1.0}, {Qt::red, 20, 1.0}, {Qt::red, 16, 2.0}, {Qt::red, 16, 1.0}};
  for (const auto& c : cases) {
    const QPixmap pixmap = Symbol::tinted(QStringLiteral("folder"), c.colour, c.size, c.ratio);
    const std::string label = c.colour.name().toStdString() + " " + std::to_string(c.size) + "@" + std::to_string(c.ratio);
    EXPECT_EQ(pixmap.width(), static_cast<int>(c.size * c.ratio)) << label;
    EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio) << label;
    const QImage image = pixmap.toImage();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y).alpha() <= 128) continue;
        ++painted;
        EXPECT_EQ(image.pixelColor(x, y).rgb(), c.colour.rgb()) << label;
      }
    }
    EXPECT_GT(painted, 8) << label;
  }
}

TEST(Symbol, TheDesktopThemesSymbolicIconComesFirst) {
  const QString before = QIcon::themeName();
  QIcon::setThemeName(QStringLiteral("Adwaita"));
  if (!QIcon::hasThemeIcon(QStringLiteral("call-start-symbolic"))) {
    QIcon::setThemeName(before);
    GTEST_SKIP() << "no Adwaita icon theme on this machine";
  }
  EXPECT_EQ(Symbol::icon(QStringLiteral("phone.fill")).name(), QStringLiteral("call-start-symbolic"));
  EXPECT_EQ(Symbol::icon(QStringLiteral("mic.slash.fill")).name(),
            QStringLiteral("microphone-sensitivity-muted-symbolic"));

  QIcon::setThemeName(QStringLiteral("no-such-theme"));
  const QIcon fallback = Symbol::icon(QStringLiteral("phone.down.fill"));
  EXPECT_FALSE(fallback.isNull());
  EXPECT_NE(fallback.name(), QStringLiteral("call-stop-symbolic"));
  QIcon::setThemeName(before);
}

}  // namespace
