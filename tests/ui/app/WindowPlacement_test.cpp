#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, TheMinimumAndTheSizeStayWithinTheAvailableAreaAndTheFrameLiesInside) {
  const QMargins frame(4, 24, 4, 4);
  struct Row {
    const char* what;
    QRect available;
    QSize minimum;
    QSize size;
    QSize fittedMinimum;
    QSize fittedSize;
  };
  const Row rows[] = {
      {"a roomy screen", {0, 0, 1280, 800}, {800, 500}, {850, 550}, {800, 500}, {850, 550}},
      {"1440 x 900 at twice the scale", {0, 0, 720, 450}, {800, 500}, {850, 550}, {712, 422}, {712, 422}},
      {"a panel on top and one on the left", {40, 30, 1000, 560}, {800, 500}, {850, 550}, {800, 500}, {850, 532}},
      {"a second screen right of the first", {1920, 0, 1024, 768}, {800, 500}, {850, 550}, {800, 500}, {850, 550}},
      {"a screen lower than the minimum only", {0, 0, 1600, 480}, {800, 500}, {850, 550}, {800, 452}, {850, 452}},
  };
  for (const Row& row : rows) {
    const WindowPlacement::Fit fit = WindowPlacement::fit(row.minimum, row.size, frame, row.available);
    EXPECT_EQ(fit.minimum, row.fittedMinimum) << row.what;
    EXPECT_EQ(fit.geometry.size(), row.fittedSize) << row.what;
    const QRect outer = fit.geometry.marginsAdded(frame);
    EXPECT_TRUE(row.available.contains(outer)) << row.what;
    // Centred, to the pixel that an odd difference leaves over.
    EXPECT_LE(std::abs(outer.center().x() - row.available.center().x()), 1) << row.what;
    EXPECT_LE(std::abs(outer.center().y() - row.available.center().y()), 1) << row.what;
  }
}

}  // namespace
