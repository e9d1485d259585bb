#include "window/widgets/ReadableColour.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadableColour, LuminanceAndContrastFollowWcag) {
  EXPECT_DOUBLE_EQ(ReadableColour::luminance(Qt::black), 0);
  EXPECT_DOUBLE_EQ(ReadableColour::luminance(Qt::white), 1);
  EXPECT_NEAR(ReadableColour::contrast(Qt::black, Qt::white), 21, 1e-9);
  EXPECT_NEAR(ReadableColour::contrast(Qt::white, Qt::black), 21, 1e-9);
  // Published reference values: #777 on white is 4.48:1, #767676 the lightest gray that passes.
  EXPECT_NEAR(ReadableColour::contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(ReadableColour::contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
  // A translucent text is seen blended onto its background: black at 40 % on white is a light gray.
  QColor faint(Qt::black);
  faint.setAlphaF(0.4f);
  EXPECT_NEAR(ReadableColour::contrast(faint, Qt::white), ReadableColour::contrast(QColor(153, 153, 153), Qt::white), 0.05);
}

TEST(ReadableColour, KeepsWhatReadsAndShadesWhatDoesNot) {
  const struct {
    const char* what;
    QColor background;
    QColor colour;
    bool kept;
  } cases[] = {
      {"black on white", Qt::white, Qt::black, true},
      {"a dark scheme's highlight on its row", QColor(0x3d, 0x3d, 0x3d), QColor(0x12, 0x60, 0x8a), false},
      {"a light scheme's highlight on white", Qt::white, QColor(0x30, 0x8c, 0xc6), false},
      {"white on the phone's blue", QColor(0, 122, 255), Qt::white, false},
      {"secondary text, 55 % black on white", Qt::white, QColor(0, 0, 0, 140), true},
      {"tertiary text, 40 % black on white", Qt::white, QColor(0, 0, 0, 102), false},
      {"tertiary text, 40 % white on a dark row", QColor(0x3d, 0x3d, 0x3d), QColor(255, 255, 255, 102), false},
      {"red on white", Qt::white, QColor(255, 59, 48), false},
      {"green on a dark window", QColor(0x22, 0x20, 0x20), QColor(52, 199, 89), true},
      {"mid gray on mid gray, the hardest case", QColor(0x76, 0x76, 0x76), QColor(0x80, 0x80, 0x80), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QColor chosen = ReadableColour::on(c.background, c.colour);
    EXPECT_EQ(chosen == c.colour, c.kept) << chosen.name(QColor::HexArgb).toStdString();
    EXPECT_GE(ReadableColour::contrast(QColor(chosen.rgba()), c.background), ReadableColour::minimumContrast);
    if (!c.kept) {
      // The nearest shade: one that falls short by a few steps only, not black or white outright.
      EXPECT_LT(ReadableColour::contrast(chosen, c.background), ReadableColour::minimumContrast + 0.3);
    }
  }
}

// A filled button's background: white text on a light scheme's highlight needs a darker fill.
TEST(ReadableColour, FillBehindATextIsShadedAwayFromIt) {
  const QColor highlight(0x30, 0x8c, 0xc6);
  const QColor fill = ReadableColour::behind(Qt::white, highlight);
  EXPECT_GE(ReadableColour::contrast(Qt::white, fill), ReadableColour::minimumContrast);
  EXPECT_LT(ReadableColour::luminance(fill), ReadableColour::luminance(highlight));
  EXPECT_GT(fill.blue(), fill.red()) << "still a blue";
}

}  // namespace
